// Modal message boxes over the application's main window.
#pragma once

#include <string>

namespace lcl {

// Shows Text with an OK button and waits until the user closes it.
void ShowMessage(const std::string& Text);

// The default error report: shows Message and answers true when the user
// chooses to go on, false when the program is to end.
bool AskToContinueAfterError(const std::string& Message);

}  // namespace lcl
