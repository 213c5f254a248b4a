#pragma once

#include "forms/wayland/OutputScale.h"

#include <cstdint>
#include <functional>

struct wl_output;

namespace forms::wayland {

// One monitor as the compositor describes it; Changed runs after each complete update.
class TOutput {
  public:
    TOutput(wl_output* output, std::uint32_t name, std::function<void()> changed);
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;
    ~TOutput();

    [[nodiscard]] wl_output* Object() const { return output_; }
    [[nodiscard]] std::uint32_t Name() const { return name_; }
    [[nodiscard]] const TOutputInfo& Info() const { return info_; }

  private:
    struct TListener;

    wl_output* output_;
    std::uint32_t name_;
    std::function<void()> changed_;
    TOutputInfo info_;
    TOutputInfo pending_;
};

} // namespace forms::wayland
