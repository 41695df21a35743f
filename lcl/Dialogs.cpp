#include "lcl/Dialogs.h"

#include <gtk/gtk.h>

#include "lcl/Application.h"
#include "lcl/GtkPtr.h"

namespace lcl {

namespace {

enum : int { ResponseContinue = 1, ResponseQuit = 2 };

GtkWindow* MainWindow() {
    const TApplication* Application = TApplication::Instance();
    const TForm* Form = Application ? Application->MainForm() : nullptr;
    return Form ? GTK_WINDOW(Form->Widget()) : nullptr;
}

TDialogPtr NewMessageDialog(GtkMessageType Type, GtkButtonsType Buttons, const std::string& Text,
                            const std::string& Title) {
    // The text goes in as an argument, not as a format: it may hold '%'.
    TDialogPtr Dialog(gtk_message_dialog_new(MainWindow(), GTK_DIALOG_MODAL, Type, Buttons, "%s", Text.c_str()));
    gtk_window_set_title(GTK_WINDOW(Dialog.get()), Title.c_str());
    return Dialog;
}

}  // namespace

void ShowMessage(const std::string& Text) {
    const TApplication* Application = TApplication::Instance();
    const TDialogPtr Dialog =
        NewMessageDialog(GTK_MESSAGE_INFO, GTK_BUTTONS_OK, Text, Application ? Application->Title() : "");
    gtk_dialog_run(GTK_DIALOG(Dialog.get()));
}

bool AskToContinueAfterError(const std::string& Message) {
    const TDialogPtr Dialog = NewMessageDialog(GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, Message, "Error");
    gtk_dialog_add_buttons(GTK_DIALOG(Dialog.get()), "_Quit", ResponseQuit, "_Continue", ResponseContinue, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(Dialog.get()), ResponseContinue);
    return gtk_dialog_run(GTK_DIALOG(Dialog.get())) != ResponseQuit;
}

}  // namespace lcl
