/*
 * Checks two parts of the desktop host that work without a window: turning a locale string into a
 * culture name, and drawing random numbers within their ranges.
 */
#include "hosts/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandrel {
namespace {

TEST(CultureFromLocale, TakesLanguageAndTerritoryOnly) {
    // What follows a dot or an @ is cut off; "C", "POSIX" and the empty string name no language
    // and give en_US.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ar_EG.UTF-8", "ar_EG"},       {"th_TH.utf8", "th_TH"}, {"th", "th"},   {"de_DE@euro", "de_DE"},
        {"sr_RS.UTF-8@latin", "sr_RS"}, {"en_US", "en_US"},      {"C", "en_US"}, {"POSIX", "en_US"},
        {"C.UTF-8", "en_US"},           {"", "en_US"},
    };
    for (const auto& [locale, culture] : cases) EXPECT_EQ(CultureFromLocale(locale), culture) << locale;
}

TEST(DesktopHost, RandomRangesAsTheGameExpects) {
    DesktopHost host(nullptr);
    bool sawLow = false;
    bool sawHigh = false;
    // With 400 draws from 1, 2 and 3, an even generator all but surely hits both ends.
    for (int i = 0; i < 400; ++i) {
        const int n = host.RandomInt(1, 4);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 4) << "the upper end of an integer range is never drawn";
        sawLow = sawLow || n == 1;
        sawHigh = sawHigh || n == 3;
        const float x = host.RandomFloat(0.25f, 0.5f);
        ASSERT_GE(x, 0.25f);
        ASSERT_LE(x, 0.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower end.
    EXPECT_EQ(host.RandomInt(5, 5), 5);
    EXPECT_EQ(host.Screen().Width, 0) << "no window, no screen";
}

}  // namespace
}  // namespace tandrel
