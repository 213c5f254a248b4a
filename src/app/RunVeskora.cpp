#include "RunVeskora.h"

#include "FrmMainUnit1.h"

#include <exception>
#include <string>
#include <utility>

using namespace forms;

int RunVeskora(TApplication::TWindowSystemFactory openWindowSystem) {
    // Which display to talk to is the program's choice; the form library knows none.
    Application->UseWindowSystem(std::move(openWindowSystem));
    try {
        Application->Initialize();
        Application->Title = "Veskora";
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(&E);
        return 1;
    } catch (const std::exception& E) {
        // Out of memory, a file system or range error: the user still reads the reason.
        const Exception reason(std::string("Unexpected error: ") + E.what());
        Application->ShowException(&reason);
        return 1;
    } catch (...) {
        const Exception reason("Unexpected error");
        Application->ShowException(&reason);
        return 1;
    }
    return 0;
}
