// The browser's key values that type into a text field (built natively too, for its tests).
#pragma once

#include <string_view>

namespace tandrel {

// Whether a key press's key value (the browser's KeyboardEvent.key) types one character into a
// text field: one printable Unicode character ("a", "Ж", " "), not a named key ("Shift",
// "ArrowLeft", "Dead", "Backspace").
bool IsTypedCharacter(std::string_view key);

}  // namespace tandrel
