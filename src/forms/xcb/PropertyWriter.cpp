/*
 * Queues whole-value property replacements, in units of 8 or 32 bits, without waiting for an
 * answer.
 */
#include "forms/xcb/PropertyWriter.h"

namespace forms::xcb {

void TPropertyWriter::Bytes(xcb_atom_t property, xcb_atom_t type, std::string_view bytes) const {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

void TPropertyWriter::Words(xcb_atom_t property, xcb_atom_t type,
                            std::span<const std::uint32_t> words) const {
    // The length counts 32-bit units, not bytes; an empty span leaves a property with no data.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, type, 32,
                        static_cast<std::uint32_t>(words.size()), words.data());
}

} // namespace forms::xcb
