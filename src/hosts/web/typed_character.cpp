/*
 * Tells a typed character from a named key by its UTF-8 bytes: the first byte gives the length the
 * whole key must have, and control characters are refused.
 */
#include "hosts/web/typed_character.h"

#include <cstddef>

namespace tandrel {

bool IsTypedCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // "Shift" starts with a one-byte character but has five bytes; a stray continuation byte
    // leaves length 0.
    if (length == 0 || key.size() != length) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) return false;
    }
    if (length == 1) return lead >= 0x20 && lead != 0x7F;
    // C1 controls (U+0080 to U+009F) type nothing either.
    return !(length == 2 && lead == 0xC2 && static_cast<unsigned char>(key[1]) < 0xA0);
}

}  // namespace tandrel
