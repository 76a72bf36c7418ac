/*
 * Seeds a random generator and copies the browser's language settings once, at construction, so
 * later language queries never go back to the page. Each frame, AdvanceFrame takes the time step
 * from the pacer and then runs the event pump, if one is set. The remaining methods answer from
 * the system clock, the build's version or the generator.
 */
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>

#include "hosts/web/web_page.h"

// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
EM_JS(void, tandrel_js_culture, (char* out, int size), {
    const name = (navigator.language || "en-US").replace("-", "_");
    stringToUTF8(name, out, size);
});
// The page's preferred languages, most wanted first, with commas between them.
EM_JS(void, tandrel_js_languages, (char* out, int size), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(list.join(","), out, size);
});
// clang-format on
// NOLINTEND

namespace tandrel {

WebHost::WebHost()
    : random_(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<uint64_t>(std::time(nullptr))) {
    WebPageInit();
    char culture[64] = {};
    tandrel_js_culture(culture, sizeof culture);
    culture_ = culture;
    if (culture_.empty()) culture_ = "en_US";
    char languages[512] = {};
    tandrel_js_languages(languages, sizeof languages);
    // "en-US,fr" gives "en-US", then "fr". With no comma left, find returns npos and min cuts it
    // to the length, so the last piece ends the loop; empty pieces are skipped.
    for (std::string_view rest = languages; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        if (comma > 0) languages_.emplace_back(rest.substr(0, comma));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    UpdateScreen();
}

double WebHost::AdvanceFrame(int targetFrameRate) {
    const double step = pacer_.Advance(WebNowSeconds(), targetFrameRate);
    if (pump_) pump_();
    return step;
}

LocalDateTime WebHost::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string WebHost::Version() const { return TANDREL_VERSION; }

float WebHost::RandomFloat(float a, float b) {
    // Written as a negation so that a NaN bound also returns a.
    if (!(a < b)) return a;
    std::uniform_real_distribution<float> draw(a, std::nextafter(b, std::numeric_limits<float>::max()));
    return std::min(draw(random_), b);
}

int WebHost::RandomInt(int a, int b) {
    if (b <= a) return a;
    // b is excluded: 0 and 3 draw 0, 1 or 2.
    std::uniform_int_distribution<int> draw(a, b - 1);
    return draw(random_);
}

}  // namespace tandrel
