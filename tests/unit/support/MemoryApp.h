/*
 * Gives a test an application whose window system lives in memory. Events are queued through the
 * helpers and take effect once Drain has the application handle them; Window then gives access to
 * a window's state. The global Application and the pattern position are shared with the code under
 * test, so nested instances must end in reverse order.
 */
#pragma once

#include "forms/Application.h"
#include "forms/memory/MemoryWindowSystem.h"
#include "patterns/Patterns.h"

#include <memory>

// A fresh application on an in-memory screen, installed as the global Application for its
// lifetime, with the pattern position back at the start.
class TMemoryApp {
  public:
    // The initializer list saves the old global before the body replaces it. The screen size is
    // captured by value, so the factory does not depend on the parameter's lifetime.
    explicit TMemoryApp(forms::TSize screen = {800, 600})
        : app_([screen] { return std::make_unique<forms::memory::TMemoryWindowSystem>(screen); }),
          previous_(forms::Application) {
        forms::Application = &app_;
        app_.Title = "Veskora";
        patterns::PatternIndex = 0;
    }
    // The global holds the address of app_, which a copy would not share.
    TMemoryApp(const TMemoryApp&) = delete;
    TMemoryApp& operator=(const TMemoryApp&) = delete;
    ~TMemoryApp() { forms::Application = previous_; }

    forms::TApplication& App() { return app_; }
    forms::memory::TMemoryWindowSystem& System() {
        return dynamic_cast<forms::memory::TMemoryWindowSystem&>(app_.WindowSystem());
    }
    forms::memory::TMemoryWindowSystem::TWindow& Window(forms::THandle h) {
        return System().Window(h);
    }

    void Press(forms::THandle window, forms::TMouseButton button) {
        System().Queue(forms::TEvent::MouseDown(window, button, {}, {}));
    }
    void Key(forms::THandle window, forms::Word key, forms::TShiftState shift = {}) {
        System().Queue(forms::TEvent::KeyDown(window, key, shift));
    }
    void Send(forms::TEventKind kind, forms::THandle window) {
        forms::TEvent e;
        e.Kind = kind;
        e.Window = window;
        System().Queue(e);
    }
    // Handles everything queued, repaints included, without waiting.
    void Drain() {
        while (app_.HandleMessage(false)) {
        }
    }

  private:
    forms::TApplication app_;
    forms::TApplication* previous_;
};
