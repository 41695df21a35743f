// Start-up: one window, one event loop.
#include <exception>
#include <iostream>

#include "app/Unit1.h"
#include "lcl/Application.h"

int main(int ArgC, char* ArgV[]) {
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
    Application.Run();
    return 0;
}
