/*
 * Decides from the text alone whether an address may be opened: no blanks or control characters,
 * an http or https scheme in either letter case, and a host that is not empty.
 */
#include "platform/browser.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tandrel {

bool IsBrowsableAddress(std::string_view address) {
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // Eight characters hold the longer scheme; substr shortens itself when the address has fewer.
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    if (lower.starts_with("https://")) {
        rest = 8;
    } else if (lower.starts_with("http://")) {
        rest = 7;
    } else {
        return false;
    }
    const std::string_view after = address.substr(rest);
    const size_t hostEnd = after.find_first_of("/?#");
    const std::string_view authority = after.substr(0, hostEnd);
    const size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

}  // namespace tandrel
