#include "FrmMainUnit1.h"
#include "PlatformWindowSystem.h"
#include "forms/Application.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

using namespace forms;

namespace {

int RunVeskora() {
    // Which display to talk to is the program's choice; the form library knows none.
    Application->UseWindowSystem(OpenPlatformWindowSystem);
    try {
        Application->Initialize();
        Application->Title = "Veskora";
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(&E);
        return 1;
    } catch (...) {
        try {
            throw Exception("");
        } catch (const Exception& E) {
            Application->ShowException(&E);
        }
        return 1;
    }
    return 0;
}

} // namespace

// No command line is read: the arguments are ignored.
#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    return RunVeskora();
}
#elif defined(__EMSCRIPTEN__)
// In a browser main comes back only after the waits it slept through, with no one left to
// take its status: the exit, with it, is what ends the page.
int main() {
    emscripten_force_exit(RunVeskora());
}
#else
int main() {
    return RunVeskora();
}
#endif
