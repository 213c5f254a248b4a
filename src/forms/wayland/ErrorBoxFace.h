#pragma once

#include "forms/BoxFaceModule.h"
#include "forms/wayland/ShmBuffer.h"

namespace forms::wayland {

// One error box's face from the module, owned: its size, its button and its drawing.
class TErrorBoxFace {
  public:
    TErrorBoxFace(const TBoxFaceApi& api, void* face) : api_(api), face_(face) {}
    TErrorBoxFace(const TErrorBoxFace&) = delete;
    TErrorBoxFace& operator=(const TErrorBoxFace&) = delete;
    ~TErrorBoxFace() { api_.Close(face_); }

    // Logical pixels.
    [[nodiscard]] TSize Size() const { return api_.Size(face_); }
    [[nodiscard]] bool OnButton(TPoint logical) const {
        return api_.Button(face_).Contains(logical);
    }
    bool Draw(TShmBuffer& buffer, int scale) const {
        const TSize size = buffer.Size();
        return api_.Draw(face_, buffer.Pixels().data(), size, size.Width * 4, scale, Pressed);
    }

    bool Pressed = false;

  private:
    const TBoxFaceApi& api_;
    void* face_;
};

} // namespace forms::wayland
