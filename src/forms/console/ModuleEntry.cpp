// The module's one entry. Nothing may throw across it: a failure is a null, false or -1
// answer with its reason written into the caller's buffer.
#include "forms/console/Console.h"
#include "forms/console/ConsoleModule.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace forms::console {

namespace {

// Cuts the reason to fit and always ends it with a zero: a buffer of 8 takes 7 characters. A null
// or zero-sized buffer is left alone.
void Tell(std::string_view why, char* problem, std::size_t size) {
    if (problem == nullptr || size == 0) {
        return;
    }
    const std::size_t length = std::min(why.size(), size - 1);
    why.copy(problem, length);
    problem[length] = '\0'; // NOLINT(*-pointer-arithmetic)
}

TConsole& Of(void* console) {
    return *static_cast<TConsole*>(console);
}

// The handle is a TConsole the caller owns until it passes it to Close. The request is read again
// when opening fails, so it must be a valid pointer.
void* Open(const TConsoleOpenRequest* request) {
    try {
        return new TConsole(*request);
    } catch (const std::exception& error) {
        Tell(error.what(), request->Problem, request->ProblemSize);
    } catch (...) {
        Tell("cannot run on the console", request->Problem, request->ProblemSize);
    }
    return nullptr;
}

void Close(void* console) {
    delete &Of(console);
}

TSize Size(const void* console) {
    return static_cast<const TConsole*>(console)->Size();
}

int Fds(const void* console, int* fds, int max) {
    return static_cast<const TConsole*>(console)->Fds(fds, max);
}

// Returns how many inputs were written, 0 being no failure, or -1. Inputs left from an earlier
// call go out before the console is dispatched again, so a small max loses none: with 5 queued and
// a max of 2, three calls give 2, 2 and 1, and only the fourth dispatches.
int Dispatch(void* console, TConsoleInput* inputs, int max, char* problem,
             std::size_t problemSize) {
    try {
        auto& queue = Of(console).Inputs();
        if (queue.empty()) {
            Of(console).Dispatch();
        }
        int count = 0;
        for (; count < max && !queue.empty(); ++count) {
            inputs[count] = queue.front(); // NOLINT(*-pointer-arithmetic)
            queue.pop_front();
        }
        return count;
    } catch (const std::exception& error) {
        Tell(error.what(), problem, problemSize);
    } catch (...) {
        // What is not a std::exception has no text to pass on, so the reason is a fixed one.
        Tell("lost the display", problem, problemSize);
    }
    return -1;
}

// There is no buffer for a reason here. When the console throws, the assignment is not reached and
// the caller's frame stays as it was.
bool BeginFrame(void* console, TConsoleFrame* frame) {
    try {
        *frame = Of(console).BeginFrame();
        return true;
    } catch (...) {
        return false;
    }
}

bool Present(void* console, char* problem, std::size_t problemSize) {
    try {
        Of(console).Present();
        return true;
    } catch (const std::exception& error) {
        Tell(error.what(), problem, problemSize);
    } catch (...) {
        Tell("lost the display", problem, problemSize);
    }
    return false;
}

void SwitchTerminal(void* console, int vt) {
    Of(console).SwitchTerminal(vt);
}

// Filled by position: the order here has to follow the members of TConsoleApi, or a caller would
// reach the wrong function.
constexpr TConsoleApi Api{TConsoleApi::CurrentVersion,
                          &Open,
                          &Close,
                          &Size,
                          &Fds,
                          &Dispatch,
                          &BeginFrame,
                          &Present,
                          &SwitchTerminal};

} // namespace

} // namespace forms::console

// C linkage keeps the name unmangled, so that it can be looked up by that name in the loaded
// module. The table is static: the pointer holds while the module stays loaded.
extern "C" __attribute__((visibility("default"))) const forms::console::TConsoleApi*
veskora_console_api() {
    return &forms::console::Api;
}
