#pragma once

namespace forms::web {

// What a record from the page (page.js) holds, by its first field.
enum class TPageRecord {
    Press = 1,  // MouseEvent.button, x, y in device pixels
    Key = 2,    // KeyboardEvent.keyCode, modifiers (PageInput's ShiftOf)
    Resize = 3, // the canvas's new width and height in device pixels
    Tap = 4,    // x of a touch and the canvas's width, in device pixels
    BoxOk = 5,  // the error box's OK button
};

} // namespace forms::web
