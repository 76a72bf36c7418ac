/*
 * Trims the blanks, takes one optional sign, then gathers the digits in 64 bits and checks the
 * range before narrowing to int.
 */
#include "platform/whole_number.h"

#include <cstdint>
#include <limits>

namespace tandrel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Nothing but blanks, or a lone sign.
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    // One above the largest int, so that "-2147483648" gets through the loop; without a minus the
    // range check below turns 2147483648 away.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so a long text cannot overflow the 64 bits.
        if (value > kLimit) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace tandrel
