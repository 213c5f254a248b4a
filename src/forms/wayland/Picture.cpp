/*
 * Paints back to front: the background over the whole image, then each fill clipped to it, so
 * later fills cover earlier ones and none writes outside.
 */
#include "forms/wayland/Picture.h"

#include "forms/wayland/Buffers.h"

namespace forms::wayland {

void DrawPicture(std::span<std::uint32_t> pixels, const TPicture& picture) {
    const TRect all = RectOfSize(picture.Size);
    FillPixels(pixels, picture.Size.Width, all, XrgbOf(picture.Background));
    for (const TFill& fill : picture.Fills) {
        FillPixels(pixels, picture.Size.Width, Intersect(fill.Rect, all), XrgbOf(fill.Rgb));
    }
}

} // namespace forms::wayland
