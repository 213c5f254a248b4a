#include "PlatformWindowSystem.h"
#include "ThrowingForm.h"
#include "forms/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace forms;

// Starts like the shipped program, with the same title, so that it is found and captioned
// the same way.
namespace {

int RunThrowing() {
    Application->UseWindowSystem(OpenPlatformWindowSystem);
    try {
        Application->Initialize();
        Application->Title = "Veskora";
        Application->CreateForm(ThrowingForm);
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(&E);
        return 1;
    }
    return 0;
}

} // namespace

int main() {
#ifdef __EMSCRIPTEN__
    // As the shipped program's main: the exit ends the page.
    emscripten_force_exit(RunThrowing());
#else
    return RunThrowing();
#endif
}
