#include "forms/ErrorText.h"

namespace forms {

std::string WithFullStop(std::string_view message) {
    std::string text(message);
    // Compared as bytes, so the last byte of any multi-byte UTF-8 character counts as greater.
    if (!text.empty() &&
        static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

} // namespace forms
