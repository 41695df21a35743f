// Start-up: the command line, then one window and its event loop.
#include <gtk/gtk.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/Unit1.h"
#include "lcl/Application.h"

namespace {

constexpr const char* Usage =
    "Usage: kavrel [OPTION]\n"
    "Opens a window that turns text into a QR Code symbol: type or paste the text,\n"
    "press Generate (Ctrl+Enter) to see the symbol and Save (Ctrl+S) to write the\n"
    "preview as a BMP picture.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "GTK's own options (--display=DISPLAY and others) are taken as well.\n"
    "\n"
    "Exit status: 0 once the window is closed, 1 when there is no display or the\n"
    "window cannot be built, 2 for an unknown argument.\n";

// Answers --help and --version, and refuses what the program does not take,
// before a display is needed; an exit status when the program is to end.
std::optional<int> AnswerCommandLine(int& ArgC, char**& ArgV) {
    // Takes GTK's options out of the arguments; opens no display.
    gtk_parse_args(&ArgC, &ArgV);
    if (ArgC < 2) return std::nullopt;
    const std::string_view Argument = ArgV[1];
    const bool Help = Argument == "--help" || Argument == "-h";
    const bool Version = Argument == "--version";
    if (ArgC == 2 && Help) {
        std::cout << Usage;
        return 0;
    }
    if (ArgC == 2 && Version) {
        std::cout << "kavrel " KAVREL_VERSION "\n";
        return 0;
    }
    std::cerr << "kavrel: unknown argument '" << (Help || Version ? ArgV[2] : ArgV[1])
              << "'; 'kavrel --help' lists the options\n";
    return 2;
}

}  // namespace

int main(int ArgC, char* ArgV[]) {
    if (const std::optional<int> Status = AnswerCommandLine(ArgC, ArgV)) return *Status;
    lcl::TApplication Application(ArgC, ArgV);
    Application.SetRequireDerivedFormResource(true);
    Application.SetScaled(true);
    try {
        Application.Initialize();
    } catch (const std::exception& Error) {
        std::cerr << "kavrel: " << Error.what() << '\n';
        return 1;
    }
    Application.CreateForm(Form1);
    if (!Form1) {
        std::cerr << "kavrel: the window cannot be built: " << Application.LastErrorMessage() << '\n';
        return 1;
    }
    Application.Run();
    return 0;
}
