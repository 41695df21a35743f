#include "lcl/Dialogs.h"

#include <gtk/gtk.h>

#include "lcl/Application.h"
#include "lcl/GtkPtr.h"

namespace lcl {

namespace {

enum : int { ResponseContinue = 1, ResponseQuit = 2 };

// GTK wraps a message only between words, so a long file name without a
// space would widen the dialog beyond the screen: let it break anywhere.
void WrapAnywhere(GtkMessageDialog* Dialog) {
    GList* const Children = gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(Dialog)));
    for (GList* Child = Children; Child; Child = Child->next)
        if (GTK_IS_LABEL(Child->data)) {
            gtk_label_set_line_wrap(GTK_LABEL(Child->data), TRUE);
            gtk_label_set_line_wrap_mode(GTK_LABEL(Child->data), PANGO_WRAP_WORD_CHAR);
        }
    g_list_free(Children);
}

TDialogPtr NewMessageDialog(GtkMessageType Type, GtkButtonsType Buttons, const std::string& Text,
                            const std::string& Title) {
    // The text goes in as an argument, not as a format: it may hold '%'.
    TDialogPtr Dialog(gtk_message_dialog_new(MainFormWindow(), GTK_DIALOG_MODAL, Type, Buttons, "%s", Text.c_str()));
    gtk_window_set_title(GTK_WINDOW(Dialog.get()), Title.c_str());
    WrapAnywhere(GTK_MESSAGE_DIALOG(Dialog.get()));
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
