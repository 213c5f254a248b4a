#pragma once

#include "kit/Driver.h"

#include <string>

namespace console_e2e {

// QEMU's key name (its QKeyCode) for the key an XKB keysym name stands for on a US
// keyboard; throws for a name the guest's keyboard cannot type.
[[nodiscard]] std::string QcodeOf(const kit::Key& key);

} // namespace console_e2e
