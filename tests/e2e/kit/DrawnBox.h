#pragma once

#include "kit/Driver.h"

#include <chrono>
#include <cstdint>
#include <string>

// Where the program draws its error box into its own frame (on Wayland, on the console), no
// window tells that the box is up: its face in the middle of the screen does.
namespace kit {

// The box's face, as the box draws it (the same word in any order of red, green and blue).
inline constexpr std::uint32_t BoxFace = 0xF0F0F0U;
// The first box loads the text library and its fonts, which a sanitizer build or an emulated
// guest takes its time over.
inline constexpr auto BoxBound = std::chrono::milliseconds(60000);

[[nodiscard]] std::uint32_t MiddleOf(const xharness::Image& image);
// Waits until the middle of the driver's screen shows the box's face; throws with what it
// shows and the program's standard error.
void AwaitDrawnBox(Driver& driver);
// Waits until the middle shows something else; after: what took the box away ("Enter").
void AwaitDrawnBoxGone(Driver& driver, const std::string& after);

} // namespace kit
