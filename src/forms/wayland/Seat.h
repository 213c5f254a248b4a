#pragma once

#include "forms/wayland/Input.h"
#include "forms/wayland/Keyboard.h"
#include "forms/wayland/Pointer.h"

#include <cstdint>
#include <memory>

struct wl_seat;

namespace forms::wayland {

// One seat and whichever of keyboard and pointer it has right now; either may come and go.
class TSeat {
  public:
    TSeat(wl_seat* seat, std::uint32_t name, wl_compositor* compositor, wl_shm* shm, TInput& input);
    TSeat(const TSeat&) = delete;
    TSeat& operator=(const TSeat&) = delete;
    ~TSeat();

    [[nodiscard]] std::uint32_t Name() const { return name_; }
    // The repeat timer to watch, or -1 without a keyboard.
    [[nodiscard]] int RepeatFd() const { return keyboard_ ? keyboard_->RepeatFd() : -1; }
    void OnRepeatTimer() {
        if (keyboard_) {
            keyboard_->OnRepeatTimer();
        }
    }

  private:
    struct TListener;
    void Capabilities(std::uint32_t capabilities);

    wl_seat* seat_;
    std::uint32_t name_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    TInput& input_;
    std::unique_ptr<TKeyboard> keyboard_;
    std::unique_ptr<TPointer> pointer_;
};

} // namespace forms::wayland
