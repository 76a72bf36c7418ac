// A whole number written as text, the one rule for every place that reads one from a person or
// from a store: decimal digits with an optional sign and blanks around them, fitting 32 bits.
#pragma once

#include <optional>
#include <string_view>

namespace tandrel {

// The number `text` spells, or nullopt: "42", " -7 ", "+3" are numbers; "", "4.5", "1e3",
// "0x10", "12abc" and anything beyond a 32-bit integer are not.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace tandrel
