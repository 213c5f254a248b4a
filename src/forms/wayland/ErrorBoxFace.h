#pragma once

#include "forms/errorbox/BoxInput.h"
#include "forms/errorbox/ErrorBoxModule.h"
#include "forms/wayland/Buffers.h"

namespace forms::wayland {

// One error box's face from the module, owned: its size, its drawing into a frame, and the
// box's input rule over its OK button.
class TErrorBoxFace {
  public:
    TErrorBoxFace(const errorbox::TErrorBoxFaceApi& api, void* face)
        : Input(api.FaceButton(face)), api_(api), face_(face) {}
    TErrorBoxFace(const TErrorBoxFace&) = delete;
    TErrorBoxFace& operator=(const TErrorBoxFace&) = delete;
    ~TErrorBoxFace() { api_.CloseFace(face_); }

    // Logical pixels.
    [[nodiscard]] TSize Size() const { return api_.FaceSize(face_); }
    bool Draw(TShmBuffer& buffer, int scale) const {
        const TSize size = buffer.Size();
        return api_.DrawFace(face_, buffer.Pixels().data(), size, size.Width * 4, scale,
                             Input.Pressed());
    }

    errorbox::TBoxInput Input;

  private:
    const errorbox::TErrorBoxFaceApi& api_;
    void* face_;
};

} // namespace forms::wayland
