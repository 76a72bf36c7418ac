// Addresses opened from the page.
#pragma once

#include <string>

#include "platform/browser.h"

namespace tandrel {

// Opens http and https addresses in a new tab; anything else is refused with an error line.
class WebBrowser : public IBrowser {
public:
    void Open(const std::string& address) override;
};

}  // namespace tandrel
