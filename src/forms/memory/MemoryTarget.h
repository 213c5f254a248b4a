#pragma once

#include "forms/RasterTarget.h"

#include <cstdint>
#include <vector>

namespace forms::memory {

// A pixel buffer in client memory, for tests and for systems that hand the compositor
// a buffer. A fill outside it is a fault of the caller and throws std::out_of_range.
class TMemoryTarget final : public TRasterTarget {
  public:
    explicit TMemoryTarget(TSize size, TColor fill = 0);

    [[nodiscard]] TSize Size() const override { return size_; }
    void FillRects(TColor rgb, std::span<const TRect> rects) override;

    [[nodiscard]] TColor At(int x, int y) const;
    [[nodiscard]] int FillCalls() const { return fillCalls_; }
    [[nodiscard]] const std::vector<TColor>& Pixels() const { return pixels_; }

  private:
    TSize size_;
    std::vector<TColor> pixels_;
    int fillCalls_ = 0;
};

} // namespace forms::memory
