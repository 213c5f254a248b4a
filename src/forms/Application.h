#pragma once

#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/FormHost.h"
#include "forms/Icon.h"
#include "forms/Messages.h"
#include "forms/Object.h"
#include "forms/Types.h"
#include "forms/WindowSystem.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

struct TPostedMessage {
    THandle Window = NoHandle;
    TMessage Message{};
};

// The program's one application object: creates and owns the forms, runs the message loop,
// reports what the handlers throw.
class TApplication : public TComponent, public TFormHost {
  public:
    using TWindowSystemFactory = std::function<std::unique_ptr<TWindowSystem>()>;

    // The window system is opened on first need, by factory. The form library knows no
    // platform: the program hands the application its factory before anything needs a window.
    explicit TApplication(TWindowSystemFactory factory = {});
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication() override;

    std::string Title;

    void Initialize() {}
    // Where the window system comes from; takes effect if none is open yet.
    void UseWindowSystem(TWindowSystemFactory factory) { factory_ = std::move(factory); }

    // Builds a T from its description, hidden. Reference is set before T's constructor runs.
    template <class T> void CreateForm(T*& Reference);

    // Shows the main form and handles messages until the application terminates.
    void Run();
    void Terminate() override { terminated_ = true; }
    [[nodiscard]] bool Terminated() const { return terminated_; }
    [[nodiscard]] TForm* MainForm() const override { return mainForm_; }

    // Puts the message (with the "." rule) on standard error and in a modal error box.
    void ShowException(const Exception* E);

    // Queues a message behind everything already waiting.
    void PostMessage(THandle window, TMessage message);

    // Handles one message; false when none is left without waiting.
    bool HandleMessage(bool wait);

    // Opens the window system on first call; throws EWindowSystemError when it cannot, and
    // when the program has handed no factory.
    [[nodiscard]] TWindowSystem& WindowSystem() override;
    [[nodiscard]] const TIcon& Icon() override;
    [[nodiscard]] std::string WindowTitle() const override { return Title; }

  private:
    static void LoadDescription(TForm& form, std::string_view className);
    void AdoptForm(TForm* form);
    void Dispatch(const TEvent& event);
    void DispatchGuarded(const std::function<void()>& work);
    void ReportException(const std::exception_ptr& error);
    void RunErrorBox(const std::string& text);
    [[nodiscard]] TForm* FormOf(THandle window) const;
    [[nodiscard]] TForm* InvalidForm() const;

    TWindowSystemFactory factory_;
    std::unique_ptr<TWindowSystem> system_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::deque<TPostedMessage> posted_;
    THandle box_ = NoHandle;
    bool terminated_ = false;
    bool iconLoaded_ = false;
    TIcon icon_;
};

extern TApplication* Application; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Queues message for window on the application's queue; wParam and lParam carry nothing here.
bool PostMessage(THandle hWnd, TMessage Msg, std::uintptr_t wParam, std::intptr_t lParam);

[[nodiscard]] std::string_view FormDescriptionOf(std::string_view className);

template <class T> void TApplication::CreateForm(T*& Reference) {
    // Raw storage first, so that Reference names the form while its constructor runs.
    void* storage = ::operator new(sizeof(T));
    Reference = static_cast<T*>(storage);
    T* form = nullptr;
    try {
        form = new (storage) T(this);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    Reference = form;
    forms_.emplace_back(form);
    try {
        LoadDescription(*form, T::ClassName);
        form->CreateHandle();
    } catch (...) {
        Reference = nullptr;
        forms_.pop_back();
        throw;
    }
    AdoptForm(form);
}

} // namespace forms
