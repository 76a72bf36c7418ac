#include "hosts/web/web_browser.h"

#include <emscripten.h>

#include "hosts/web/web_page.h"

// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
EM_JS(void, tandrel_js_open_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });
// clang-format on
// NOLINTEND

namespace tandrel {

void WebBrowser::Open(const std::string& address) {
    if (!IsBrowsableAddress(address)) {
        WebLog(LogLevel::Error, "not opening \"" + address + "\": only http and https addresses are opened");
        return;
    }
    tandrel_js_open_tab(address.c_str());
}

}  // namespace tandrel
