#include "forms/win32/ErrorBoxThread.h"

#include <memory>
#include <utility>

namespace forms::win32 {

namespace {

// Long enough for a box to go once told; a thread that still hangs is left to the exit.
constexpr DWORD CloseWait = 2000;

} // namespace

TErrorBoxThread::TErrorBoxThread(HWND owner, std::wstring caption, std::wstring text, UINT done,
                                 WPARAM id) {
    auto request = std::make_unique<TRequest>(
        TRequest{owner, std::move(caption), std::move(text), done, id, GetCurrentThreadId()});
    thread_ = CreateThread(nullptr, 0, Run, request.get(), 0, &threadId_);
    if (thread_ != nullptr) {
        static_cast<void>(request.release()); // the thread's now
    }
}

TErrorBoxThread::~TErrorBoxThread() {
    if (thread_ == nullptr) {
        return;
    }
    if (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
        // The box is the only window of its thread; WM_CLOSE ends it as OK would.
        EnumThreadWindows(threadId_, CloseBox, 0);
        WaitPumpingSentMessages();
    }
    CloseHandle(thread_);
}

// While the box goes it re-enables its owner, a window of this thread, by a sent message:
// those are handled during the wait, or the two threads would wait for each other.
void TErrorBoxThread::WaitPumpingSentMessages() const {
    const ULONGLONG end = GetTickCount64() + CloseWait;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return;
        }
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread_, FALSE,
                                                     static_cast<DWORD>(end - now), QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) {
            return;
        }
        MSG msg{};
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

BOOL CALLBACK TErrorBoxThread::CloseBox(HWND hwnd, LPARAM /*unused*/) {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

DWORD WINAPI TErrorBoxThread::Run(LPVOID request) {
    const std::unique_ptr<TRequest> box(static_cast<TRequest*>(request));
    MessageBoxW(box->Owner, box->Text.c_str(), box->Caption.c_str(),
                MB_ICONSTOP | MB_OK | MB_SETFOREGROUND);
    PostThreadMessageW(box->Opener, box->Done, box->Id, 0);
    return 0;
}

} // namespace forms::win32
