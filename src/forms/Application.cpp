#include "forms/Application.h"

#include "forms/ErrorText.h"
#include "forms/FormDescription.h"
#include "forms/Resources.h"

#include <algorithm>
#include <cstdio>

namespace forms {

namespace {
// Starts without a factory, so UseWindowSystem must be called before anything needs a window.
TApplication TheApplication; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
} // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
TApplication* Application = &TheApplication;

TApplication::TApplication(TWindowSystemFactory factory)
    : TComponent(nullptr), factory_(std::move(factory)) {}

TApplication::~TApplication() {
    // Windows go before the connection they live on.
    forms_.clear();
    system_.reset();
}

TWindowSystem& TApplication::WindowSystem() {
    if (!system_) {
        if (!factory_) {
            throw EWindowSystemError("no window system was chosen");
        }
        system_ = factory_();
    }
    return *system_;
}

const TIcon& TApplication::Icon() {
    if (!iconLoaded_) {
        // Set before the lookup, so a missing or unreadable icon is tried once and later calls
        // return the default icon.
        iconLoaded_ = true;
        if (auto xpm = FindResource("MAINICON")) {
            icon_ = ReadXpmIcon(*xpm);
        }
    }
    return icon_;
}

std::string_view FormDescriptionOf(std::string_view className) {
    if (auto text = FindResource(className)) {
        return *text;
    }
    throw Exception("no form description for " + std::string(className));
}

void TApplication::LoadDescription(TForm& form, std::string_view className) {
    ApplyFormDescription(form, className, ParseFormDescription(FormDescriptionOf(className)),
                         form.Handlers());
}

void TApplication::AdoptForm(TForm* form) {
    // The first form to be created completely becomes the main form; later ones leave it alone.
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
}

void TApplication::Run() {
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->Show();
    while (!terminated_) {
        HandleMessage(true);
    }
}

void TApplication::PostMessage(THandle window, TMessage message) {
    posted_.push_back({window, message});
}

bool PostMessage(THandle hWnd, TMessage Msg, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
    Application->PostMessage(hWnd, Msg);
    return true;
}

// Gives nullptr for a handle that no form has, so callers drop messages for such windows.
TForm* TApplication::FormOf(THandle window) const {
    auto it = std::find_if(forms_.begin(), forms_.end(),
                           [window](const auto& f) { return f->Handle == window; });
    return it == forms_.end() ? nullptr : it->get();
}

TForm* TApplication::InvalidForm() const {
    auto it =
        std::find_if(forms_.begin(), forms_.end(), [](const auto& f) { return f->NeedsRepaint(); });
    return it == forms_.end() ? nullptr : it->get();
}

// Posted messages first, then what the window system has ready; repaints only once both
// are empty, so a burst of colour changes shows as one repaint in the last colour.
bool TApplication::HandleMessage(bool wait) {
    for (;;) {
        if (!posted_.empty()) {
            // Copied and removed before dispatch, because the handler may throw or open an error
            // box whose nested loop reads this same queue.
            const TPostedMessage m = posted_.front();
            posted_.pop_front();
            DispatchGuarded([this, m] {
                if (TForm* form = FormOf(m.Window)) {
                    form->HandleMessage(m.Message);
                }
            });
            return true;
        }
        if (auto event = WindowSystem().PollEvent()) {
            DispatchGuarded([this, &event] { Dispatch(*event); });
            return true;
        }
        if (TForm* form = InvalidForm()) {
            DispatchGuarded([form] { form->Repaint(); });
            // A repaint does not count as a message. Going round again picks up whatever the paint
            // handler posted, and any other invalid form, before the loop waits or returns false.
            continue;
        }
        if (!wait) {
            return false;
        }
        const TEvent event = WindowSystem().WaitEvent();
        DispatchGuarded([this, &event] { Dispatch(event); });
        return true;
    }
}

void TApplication::Dispatch(const TEvent& event) {
    switch (event.Kind) {
    case TEventKind::BoxDismissed:
        // With no box up, box_ is NoHandle: a dismissal naming no window closes nothing.
        if (box_ != NoHandle && event.Window == box_) {
            WindowSystem().CloseErrorBox(box_);
            box_ = NoHandle;
        }
        return;
    case TEventKind::EndSession:
        Terminate();
        return;
    case TEventKind::CloseRequest:
        if (event.Window == NoHandle) {
            if (mainForm_ != nullptr) {
                mainForm_->Close();
            } else {
                Terminate();
            }
            return;
        }
        break;
    default:
        break;
    }
    if (TForm* form = FormOf(event.Window)) {
        // The second argument is false while an error box is up, which tells the form that it is
        // behind a modal box.
        form->Dispatch(event, box_ == NoHandle);
    }
}

void TApplication::DispatchGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const EWindowSystemError&) {
        throw; // nothing can be shown any more: the loop ends
    } catch (...) {
        // A handler that threw may have left the mouse captured, so capture is released before the
        // box opens. The check avoids opening a window system just for this.
        if (system_) {
            system_->ReleaseCapture();
        }
        ReportException(std::current_exception());
    }
}

void TApplication::ReportException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        // silent by design
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        const Exception generic(std::string("Unexpected error: ") + e.what());
        ShowException(&generic);
    } catch (...) {
        const Exception generic("Unexpected error");
        ShowException(&generic);
    }
}

void TApplication::ShowException(const Exception* E) {
    const std::string text = WithFullStop(E->Message());
    // stdio, not iostreams: their start-up (every locale's facets) would cost a browser's
    // page milliseconds before its first frame. A lost standard error still has the box.
    (void)std::fputs((Title + ": " + text + "\n").c_str(), stderr);
    // One box at a time; a lost display can show none.
    if (box_ != NoHandle || dynamic_cast<const EWindowSystemError*>(E) != nullptr) {
        return;
    }
    RunErrorBox(text);
}

void TApplication::RunErrorBox(const std::string& text) {
    TWindowSystem* system = nullptr;
    try {
        system = &WindowSystem();
        box_ = system->OpenErrorBox(mainForm_ != nullptr ? THandle{mainForm_->Handle} : NoHandle,
                                    Title, text);
    } catch (...) {
        return; // no display for a box: standard error already carries the message
    }
    while (box_ != NoHandle && !terminated_) {
        HandleMessage(true);
    }
    if (box_ != NoHandle) {
        system->CloseErrorBox(box_);
        box_ = NoHandle;
    }
}

} // namespace forms
