// The application object: GTK's start, the icon, the forms and the event
// loop, and the default report of errors that escape event handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lcl/Form.h"
#include "lcl/Guarded.h"

namespace lcl {

class TApplication {
public:
    // There is at most one application at a time; it takes GTK's arguments.
    TApplication(int& ArgC, char**& ArgV);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // The running application, or null.
    static TApplication* Instance();

    // With scaling on, designed geometry is multiplied by the screen's pixels
    // per inch over 96.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    // With this on, creating a form whose layout is missing is an error.
    bool RequireDerivedFormResource() const { return FRequireDerivedFormResource; }
    void SetRequireDerivedFormResource(bool Value) { FRequireDerivedFormResource = Value; }
    // The main form's caption unless set.
    std::string Title() const;
    void SetTitle(const std::string& Value) { FTitle = Value; }

    // Opens the display (std::runtime_error when there is none) and gives
    // every window the icon linked in as "MAINICON".
    void Initialize();

    // Creates a TFormClass from its layout into Reference and runs its
    // OnCreate; the first form becomes the main form. An error goes to the
    // error report, and Reference stays null when the form could not be built.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference) {
        Reference = nullptr;
        try {
            auto Form = std::make_unique<TFormClass>();
            Form->ReadLayout(LayoutScale(), FRequireDerivedFormResource);
            Reference = Form.get();
            AddForm(std::move(Form));
            Reference->DoCreate();
        } catch (...) {
            ReportCurrentException();
        }
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the event loop until it closes; returns at
    // once when there is no main form or the application was terminated.
    void Run();
    // Ends the event loop.
    void Terminate();

    // The default error report: Message in a dialog that lets the user go on
    // or end the program; on standard error when there is no display.
    void ShowException(const std::string& Message);
    // The message of the last error reported; empty when there was none.
    const std::string& LastErrorMessage() const { return FLastErrorMessage; }

    // The screen's pixels per inch; 96 before Initialize.
    double PixelsPerInch() const;

private:
    double LayoutScale() const;
    void AddForm(std::unique_ptr<TForm> Form);

    int& FArgC;
    char**& FArgV;
    bool FScaled = false;
    bool FRequireDerivedFormResource = false;
    bool FInitialized = false;
    bool FTerminated = false;
    std::string FTitle;
    std::string FLastErrorMessage;
    TForm* FMainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> FForms;
};

// The window of the running application's main form, which dialogs belong
// to; null when there is no application or no main form yet.
GtkWindow* MainFormWindow();

}  // namespace lcl
