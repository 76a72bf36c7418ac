// Opening a web address in the user's browser.
#pragma once

#include <string>
#include <string_view>

namespace tandrel {

// The addresses a browser is asked to open: http or https with a host, and no blanks or
// control characters anywhere.
bool IsBrowsableAddress(std::string_view address);

class IBrowser {
public:
    virtual ~IBrowser() = default;
    virtual void Open(const std::string& address) = 0;
};

}  // namespace tandrel
