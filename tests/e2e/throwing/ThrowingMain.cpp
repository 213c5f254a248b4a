#include "PlatformWindowSystem.h"
#include "ThrowingForm.h"
#include "forms/Application.h"

using namespace forms;

// Starts like the shipped program, with the same title, so that it is found and captioned
// the same way.
int main() {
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
