/*
 * Lets a form be created without a display: windows are only pretended, and painting or waiting
 * for an event throws.
 */
#include "BenchWindowSystem.h"

#include "forms/Exception.h"

namespace bench {

TBenchWindowSystem::TBenchWindowSystem(forms::TSize screen) : screen_(screen) {}

forms::THandle TBenchWindowSystem::CreateWindow(const forms::TWindowParams& /*params*/) {
    // Every window gets the same handle, as no method here tells them apart.
    return 1;
}

forms::TRasterTarget& TBenchWindowSystem::BeginPaint(forms::THandle /*window*/) {
    throw forms::EWindowSystemError("the benchmark screen is never painted through the form");
}

forms::TEvent TBenchWindowSystem::WaitEvent() {
    throw forms::EWindowSystemError("the benchmark screen has no events");
}

} // namespace bench
