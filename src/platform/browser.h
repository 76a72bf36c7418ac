// Opening a web address in the user's browser.
#pragma once

#include <string>

namespace tandrel {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    virtual void Open(const std::string& address) = 0;
};

}  // namespace tandrel
