#pragma once

// The page's side of the web window system (page.js), as the program calls it.
extern "C" {
// Takes the page's canvas (id "veskora") at its size in device pixels and starts listening.
void veskora_page_open();
[[nodiscard]] int veskora_page_width();
[[nodiscard]] int veskora_page_height();
// One input record into record[0..3] (see PageRecord); 0 when none waits.
[[nodiscard]] int veskora_page_take(int* record);
// Sleeps until a record waits: the browser's event loop runs meanwhile.
void veskora_page_wait();
// count rectangles as x, y, width, height quadruples, in one colour (0x00BBGGRR).
void veskora_page_fill(unsigned rgb, const int* rects, int count);
void veskora_page_box(const char* caption, const char* text);
void veskora_page_unbox();
}
