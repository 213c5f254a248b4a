#include "FrmMainUnit1.h"
#include "PlatformWindowSystem.h"
#include "forms/Application.h"

using namespace forms;

// No command line is read: the arguments are ignored.
int main() {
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
