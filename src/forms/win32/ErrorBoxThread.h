#pragma once

#include "forms/win32/WinApi.h"

#include <string>

namespace forms::win32 {

// A MessageBoxW with the stop icon and OK, run on a thread of its own so that the program's
// loop goes on while it is up: the form keeps painting, and a session's end is still heard.
// When the user dismisses it, the thread posts done (with wParam id) to the thread that
// opened it.
class TErrorBoxThread {
  public:
    TErrorBoxThread(HWND owner, std::wstring caption, std::wstring text, UINT done, WPARAM id);
    TErrorBoxThread(const TErrorBoxThread&) = delete;
    TErrorBoxThread& operator=(const TErrorBoxThread&) = delete;
    // Closes the box if it is still up, and waits for its thread.
    ~TErrorBoxThread();

    [[nodiscard]] bool Started() const { return thread_ != nullptr; }

  private:
    // What the box's thread needs, owned by that thread, so that it outlives this object if
    // the thread outlives the wait for it.
    struct TRequest {
        HWND Owner;
        std::wstring Caption;
        std::wstring Text;
        UINT Done;
        WPARAM Id;
        DWORD Opener;
    };

    static DWORD WINAPI Run(LPVOID request);
    static BOOL CALLBACK CloseBox(HWND hwnd, LPARAM unused);
    void WaitPumpingSentMessages() const;

    DWORD threadId_ = 0;
    HANDLE thread_ = nullptr;
};

} // namespace forms::win32
