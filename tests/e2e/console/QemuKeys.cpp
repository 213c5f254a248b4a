/*
 * Translates the key names the kit's checks use into the ones QEMU takes. Names that differ only
 * in case are lowered by rule, the others are looked up in a fixed table, and a name found in
 * neither throws.
 */
#include "QemuKeys.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace console_e2e {

std::string QcodeOf(const kit::Key& key) {
    // Letters, digits and F1..F12 have the same name in both but for the case.
    const bool plain = key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])) != 0;
    // Needs a digit after the F: "F2" and "F12" match, while a lone "F" counts as a letter above.
    const bool function = key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
                          std::isdigit(static_cast<unsigned char>(key[1])) != 0;
    // "A" and "a" both give "a", so the case of a letter never adds a Shift press.
    if (plain || function) {
        std::string qcode = key;
        for (auto& c : qcode) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return qcode;
    }
    static constexpr std::array<std::pair<const char*, const char*>, 16> names = {{
        {"Tab", "tab"},
        {"Escape", "esc"},
        {"Return", "ret"},
        {"space", "spc"},
        {"BackSpace", "backspace"},
        {"Shift_L", "shift"},
        {"Shift_R", "shift_r"},
        {"Control_L", "ctrl"},
        {"Control_R", "ctrl_r"},
        {"Alt_L", "alt"},
        {"Alt_R", "alt_r"},
        {"Super_L", "meta_l"},
        {"Left", "left"},
        {"Right", "right"},
        {"Up", "up"},
        {"Down", "down"},
    }};
    for (const auto& [name, qcode] : names) {
        if (key == name) {
            return qcode;
        }
    }
    throw std::invalid_argument("no QEMU key for the keysym name " + key);
}

} // namespace console_e2e
