#include "forms/console/ConsoleWindowSystem.h"

#include "forms/Exception.h"
#include "forms/cursor/CursorSettings.h"
#include "forms/evdev/EvdevButtons.h"
#include "forms/posix/WaitForInput.h"

#include <algorithm>
#include <array>
#include <poll.h>
#include <span>

namespace forms::console {

namespace {

constexpr std::size_t ProblemSize = 512;
constexpr int InputsAtOnce = 32;
constexpr int MostModuleFds = 7;

[[nodiscard]] const TConsoleApi& LoadModule(posix::TModuleLoader& module) {
    const auto* api =
        module.EntryApi<TConsoleApi>(TConsoleApi::EntryName, TConsoleApi::CurrentVersion);
    if (api == nullptr) {
        throw EWindowSystemError(std::string("cannot load its module ") + ConsoleModuleName);
    }
    return *api;
}

// The console, opened by the module; throws EWindowSystemError with its reason when it cannot.
[[nodiscard]] void* OpenConsole(const TConsoleApi& api) {
    std::array<char, ProblemSize> problem{};
    const cursor::TCursorSettings cursor = cursor::CursorSettingsFromEnvironment();
    const TConsoleOpenRequest request{cursor.Theme ? cursor.Theme->c_str() : nullptr,
                                      static_cast<std::uint32_t>(cursor.Size), problem.data(),
                                      problem.size()};
    void* console = api.Open(&request);
    if (console == nullptr) {
        throw EWindowSystemError(problem.front() != '\0' ? problem.data()
                                                         : "cannot run on the console");
    }
    // The module keeps nothing of the request: what it hands back is its own.
    // cppcheck-suppress returnDanglingLifetime
    return console;
}

} // namespace

// The error box's face from its module, centred on the screen, and its rule for keys and
// clicks. The console has no scale of its own: the face is drawn at one pixel a pixel.
struct TConsoleWindowSystem::TBox {
    TBox(const errorbox::TErrorBoxFaceApi& api, void* face, THandle handle, TSize screen)
        : Api(api), Face(face), Handle(handle), Input(api.FaceButton(face)) {
        const TSize size = api.FaceSize(face);
        Origin = {std::max(0, (screen.Width - size.Width) / 2),
                  std::max(0, (screen.Height - size.Height) / 2)};
        Visible = {std::min(size.Width, screen.Width - Origin.X),
                   std::min(size.Height, screen.Height - Origin.Y)};
    }
    TBox(const TBox&) = delete;
    TBox& operator=(const TBox&) = delete;
    ~TBox() { Api.CloseFace(Face); }

    const errorbox::TErrorBoxFaceApi& Api;
    void* Face;
    THandle Handle;
    errorbox::TBoxInput Input;
    TPoint Origin;
    TSize Visible; // the part on screen
};

TConsoleWindowSystem::TConsoleWindowSystem(const TConsoleApi* devices)
    : api_(devices != nullptr ? devices : &LoadModule(module_)), console_(OpenConsole(*api_)),
      screen_(api_->Size(console_)), keyboard_(SystemKeyboardSettings()) {}

TConsoleWindowSystem::~TConsoleWindowSystem() {
    box_.reset();
    api_->Close(console_);
}

THandle TConsoleWindowSystem::CreateWindow(const TWindowParams& params) {
    const THandle handle = next_++;
    windows_[handle] = {params.Background, false};
    return handle;
}

void TConsoleWindowSystem::DestroyWindow(THandle window) {
    HideWindow(window);
    windows_.erase(window);
    queue_.Forget(window);
}

void TConsoleWindowSystem::ShowWindow(THandle window) {
    if (TWindow* w = Find(window)) {
        w->Shown = true;
        onScreen_ = window;
        queue_.Push(TEvent::Paint(window, RectOfSize(screen_)));
    }
}

// The frame shown stays until another window paints: there is nothing underneath to show.
void TConsoleWindowSystem::HideWindow(THandle window) {
    TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    w->Shown = false;
    if (onScreen_ == window) {
        const auto shown =
            std::ranges::find_if(windows_, [](const auto& e) { return e.second.Shown; });
        onScreen_ = shown != windows_.end() ? shown->first : NoHandle;
    }
}

TSize TConsoleWindowSystem::ClientSize(THandle window) const {
    return Find(window) != nullptr ? screen_ : TSize{};
}

void TConsoleWindowSystem::SetBackground(THandle window, TColor rgb) {
    if (TWindow* w = Find(window)) {
        w->Background = rgb;
    }
}

// Every frame is drawn whole, so any erase is of the whole screen, and only the window on it
// has one.
void TConsoleWindowSystem::Erase(THandle window, const TRect& /*area*/) {
    if (window != NoHandle && window == onScreen_) {
        queue_.Push(TEvent::Paint(window, RectOfSize(screen_)));
    }
}

TRasterTarget& TConsoleWindowSystem::BeginPaint(THandle window) {
    const TWindow* w = Find(window);
    TConsoleFrame frame{};
    if (w == nullptr || window != onScreen_ || !api_->BeginFrame(console_, &frame)) {
        return noTarget_;
    }
    return painting_.emplace(frame, w->Background);
}

void TConsoleWindowSystem::EndPaint(THandle window) {
    if (!painting_ || window != onScreen_) {
        return;
    }
    DrawBox(painting_->Frame());
    painting_.reset();
    Present();
}

void TConsoleWindowSystem::Present() {
    std::array<char, ProblemSize> problem{};
    if (!api_->Present(console_, problem.data(), problem.size())) {
        // Called as a paint unwinds, where nothing may throw: the next wait reports it.
        failure_ = problem.data();
    }
}

void TConsoleWindowSystem::DrawBox(const TConsoleFrame& frame) const {
    if (!box_) {
        return;
    }
    const std::ptrdiff_t words = frame.Stride / 4;
    std::uint32_t* corner = frame.Pixels + (box_->Origin.Y * words) + box_->Origin.X; // NOLINT
    box_->Api.DrawFace(box_->Face, corner, box_->Visible, frame.Stride, 1, box_->Input.Pressed());
}

// The box over the window on screen; with no window shown yet, over black.
void TConsoleWindowSystem::Redraw() {
    if (onScreen_ != NoHandle) {
        queue_.Push(TEvent::Paint(onScreen_, RectOfSize(screen_)));
        return;
    }
    TConsoleFrame frame{};
    if (api_->BeginFrame(console_, &frame)) {
        FillFrame(frame, RectOfSize(screen_), XrgbOf(clBlack));
        DrawBox(frame);
        Present();
    }
}

std::optional<TEvent> TConsoleWindowSystem::PollEvent() {
    if (queue_.Empty()) {
        Pump(0);
    }
    return queue_.Take();
}

TEvent TConsoleWindowSystem::WaitEvent() {
    while (queue_.Empty()) {
        Pump(-1);
    }
    return *queue_.Take();
}

THandle TConsoleWindowSystem::OpenErrorBox(THandle /*owner*/, const std::string& /*caption*/,
                                           const std::string& text) {
    const errorbox::TErrorBoxFaceApi* api = boxes_.Get();
    void* face = api != nullptr ? api->OpenFace(text.c_str(), screen_) : nullptr;
    if (face == nullptr) {
        return NoHandle; // no text library: standard error carries the message alone
    }
    box_ = std::make_unique<TBox>(*api, face, next_++, screen_);
    Redraw();
    return box_->Handle;
}

void TConsoleWindowSystem::CloseErrorBox(THandle box) {
    if (box_ && box_->Handle == box) {
        box_.reset();
        queue_.Forget(box);
        Redraw();
    }
}

// The one translation of the devices' input into the form library's events.
void TConsoleWindowSystem::Translate(const TConsoleInput& input) {
    switch (input.Kind) {
    case TConsoleInputKind::Key:
        Key(input.Code, input.Pressed);
        break;
    case TConsoleInputKind::Button:
        Button(input.Code, input.Pressed, {input.X, input.Y});
        break;
    case TConsoleInputKind::Resumed:
        // What was held when the console was switched away was let go on another one.
        keyboard_.Reset();
        buttons_ = 0;
        break;
    }
}

void TConsoleWindowSystem::Key(std::uint32_t code, bool pressed) {
    const TKeyAction action = keyboard_.Key(code, pressed);
    if (action.SwitchTo != 0) {
        api_->SwitchTerminal(console_, action.SwitchTo);
    }
    if (!action.KeyDown) {
        return;
    }
    if (box_) {
        if (box_->Input.Key(*action.KeyDown).Dismiss) {
            queue_.Push(TEvent::BoxDismissed(box_->Handle));
        }
    } else if (onScreen_ != NoHandle) {
        queue_.Push(TEvent::KeyDown(onScreen_, *action.KeyDown,
                                    static_cast<std::uint8_t>(keyboard_.Modifiers() | buttons_)));
    }
}

void TConsoleWindowSystem::Button(std::uint32_t code, bool pressed, TPoint at) {
    const auto button = evdev::MouseButtonOf(code);
    if (!button) {
        return; // the buttons that do nothing do nothing
    }
    const std::uint8_t held = buttons_;
    const std::uint8_t flag = ShiftFlagOf(*button);
    buttons_ = static_cast<std::uint8_t>(pressed ? buttons_ | flag : buttons_ & ~flag);
    if (box_) {
        const TPoint inBox{at.X - box_->Origin.X, at.Y - box_->Origin.Y};
        const errorbox::TBoxAction action = box_->Input.Button(*button == mbLeft, pressed, inBox);
        if (action.Dismiss) {
            queue_.Push(TEvent::BoxDismissed(box_->Handle));
        } else if (action.Redraw) {
            Redraw();
        }
    } else if (pressed && onScreen_ != NoHandle) {
        queue_.Push(TEvent::MouseDown(onScreen_, *button,
                                      static_cast<std::uint8_t>(keyboard_.Modifiers() | held), at));
    }
}

// One round of the loop: whatever the devices and the signals have, waiting up to timeoutMs
// (-1: as long as it takes) when nothing is there yet.
void TConsoleWindowSystem::Pump(int timeoutMs) {
    if (failure_) {
        throw EWindowSystemError(*failure_);
    }
    std::array<int, MostModuleFds> moduleFds{};
    const int count = api_->Fds(console_, moduleFds.data(), MostModuleFds);
    std::array<pollfd, MostModuleFds + 1> fds{};
    for (int i = 0; i < count; ++i) {
        fds.at(static_cast<std::size_t>(i)) = {moduleFds.at(static_cast<std::size_t>(i)), POLLIN,
                                               0};
    }
    fds.at(static_cast<std::size_t>(count)) = {signals_.Fd(), POLLIN, 0};
    const int ready = posix::WaitForInput(std::span(fds).first(static_cast<std::size_t>(count) + 1),
                                          queue_.Empty() ? timeoutMs : 0, "the console's devices");
    if (ready == 0) {
        return; // nothing, or a signal that the watch reads next round
    }
    bool devices = false;
    for (int i = 0; i < count; ++i) {
        const short events = fds.at(static_cast<std::size_t>(i)).revents;
        if ((events & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            throw EWindowSystemError("lost the console's devices");
        }
        devices = devices || events != 0;
    }
    std::array<char, ProblemSize> problem{};
    std::array<TConsoleInput, InputsAtOnce> inputs{};
    for (int got = InputsAtOnce; devices && got == InputsAtOnce;) {
        got = api_->Dispatch(console_, inputs.data(), InputsAtOnce, problem.data(), problem.size());
        if (got < 0) {
            throw EWindowSystemError(problem.data());
        }
        for (int i = 0; i < got; ++i) {
            Translate(inputs.at(static_cast<std::size_t>(i)));
        }
    }
    if ((fds.at(static_cast<std::size_t>(count)).revents & POLLIN) != 0 && signals_.Take()) {
        queue_.Push(TEvent::Close(NoHandle));
    }
}

TConsoleWindowSystem::TWindow* TConsoleWindowSystem::Find(THandle window) {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

const TConsoleWindowSystem::TWindow* TConsoleWindowSystem::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

} // namespace forms::console
