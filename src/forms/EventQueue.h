#pragma once

#include "forms/Event.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace forms {

// The events a window system has ready, in order, keeping the repaint rule of TWindowSystem:
// a Paint for a window that already has one waiting widens that one instead of queueing.
class TEventQueue {
  public:
    void Push(const TEvent& event) {
        if (event.Kind == TEventKind::Paint) {
            const auto waiting = std::find_if(events_.begin(), events_.end(), [&](const TEvent& e) {
                return e.Kind == TEventKind::Paint && e.Window == event.Window;
            });
            if (waiting != events_.end()) {
                waiting->Area = Union(waiting->Area, event.Area);
                return;
            }
        }
        events_.push_back(event);
    }

    [[nodiscard]] std::optional<TEvent> Take() {
        if (events_.empty()) {
            return std::nullopt;
        }
        TEvent event = events_.front();
        events_.pop_front();
        return event;
    }

    [[nodiscard]] bool Empty() const { return events_.empty(); }

    // A destroyed window's events go with it.
    void Forget(THandle window) {
        std::erase_if(events_, [window](const TEvent& e) { return e.Window == window; });
    }

  private:
    std::deque<TEvent> events_;
};

} // namespace forms
