// Test helper for the installed program's smoke run: waits until a viewable top-level window of
// class "veskora" is on the display named by DISPLAY, then taps Shift through XTest, as a user
// would. Exits 0 once the key went out, 1 when no such window showed in time.
#include "xharness/ClientWindows.h"
#include "xharness/Connection.h"
#include "xharness/Input.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main() {
    try {
        const char* display = std::getenv("DISPLAY");
        xharness::Connection connection(display != nullptr ? display : "");
        if (!xharness::WaitForClient(connection, "veskora", std::chrono::seconds(20))) {
            std::cerr << "smoke-key: no viewable veskora window within 20 s\n";
            return 1;
        }
        const std::uint32_t shiftL = 0xffe1;
        xharness::Input(connection).Tap(shiftL);
        connection.Sync();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "smoke-key: " << error.what() << '\n';
        return 1;
    }
}
