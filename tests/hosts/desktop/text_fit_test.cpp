// Every text a screen shows, in every language, laid out with the real fonts at the screens
// the game is made for: none overflows its box or is cut, and none is drawn under the floor.
// Texts are fitted as the scene renderer fits them: wrapped at their box's width and shrunk
// until they fit its height, down to the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "engine/engine.h"
#include "engine/widgets/text.h"
#include "hosts/desktop/text_renderer.h"
#include "platform/language.h"
#include "sim/sim_harness.h"

namespace tandrel::testing {
namespace {

struct Screen {
    int Width;
    int Height;
};
// The smallest and the common phone and desktop screens of the layout table
// (tests/road/screens_road_test.cpp), both ways up.
constexpr Screen kScreens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1280, 720}, {1920, 1080}};

// Labels the game fills in as it goes (by name, or by their parent's name and theirs), with every
// value they take, the longest numbers in them; which one is longest differs by language.
const std::map<std::string, std::vector<std::string>> kFilledIn = {
    {"TextLevelNumber", {"748/748  (REPEAT)"}},
    {"DebugMessage",
     {"Level 123456789 does not exist: enter 1 to 749", "Not a level number: enter 1 to 749",
      "All progress and settings go: tap again to reset"}},
    {"DebugResetGame/Text", {"Reset the game", "Tap again to wipe it all"}},
    {"ButtonLanguage/Text",
     {"English", "Español", "Português (Brasil)", "Français", "Deutsch", "Italiano", "Русский", "Türkçe",
      "Bahasa Indonesia", "العربية", "עברית", "हिन्दी", "日本語", "한국어", "简体中文"}},
    {"TextAchive", {"Steady eyes", "Sharp eyes", "Eagle eyes", "Quick as a flash", "Lightning!"}},
};

std::vector<std::string> ValuesOf(const Object& object, const std::string& value) {
    const Object* parent = object.Parent();
    if (parent != nullptr) {
        if (auto it = kFilledIn.find(parent->Name() + "/" + object.Name()); it != kFilledIn.end()) return it->second;
    }
    if (auto it = kFilledIn.find(object.Name()); it != kFilledIn.end()) return it->second;
    if (value.empty()) return {};
    return {value};
}

struct Checked {
    int Texts = 0;
    int Shrunk = 0;
};

// Lays out every text of the scene now loaded (inactive panels too) in the engine's language.
void ExpectEveryTextFits(Engine& engine, TextRenderer& text, const Screen& screen, const std::string& where,
                         Checked& checked) {
    text.SetLanguage(engine.Language());
    engine.ForEachObject(
        [&](Object& object) {
            auto* label = object.GetComponent<Text>();
            if (label == nullptr) return;
            const Rect r = object.ScreenRect();
            const Vec2 size = object.RectSize();
            if (size.X <= 0 || size.Y <= 0) return;
            const float scale = (r.Right - r.Left) / size.X;
            const int px = static_cast<int>(std::lround(static_cast<float>(label->FontSize) * scale));
            const int wrap = static_cast<int>(std::lround(size.X * scale));
            const int box = static_cast<int>(std::lround(size.Y * scale));
            for (const std::string& english : ValuesOf(object, label->Value)) {
                const std::string& shown = engine.Shown(english);
                const auto made = text.Get(shown, px, wrap, label->AlignmentSide(), box);
                ASSERT_TRUE(made.has_value()) << where << ": " << shown;
                ++checked.Texts;
                if (made->PixelSize < px) ++checked.Shrunk;
                EXPECT_TRUE(made->Fits) << where << " " << screen.Width << "x" << screen.Height << " "
                                        << engine.Language().Tag << ": " << object.Name() << " \"" << shown << "\" at "
                                        << made->PixelSize << " px (asked " << px << ") is " << made->Width << "x"
                                        << made->Height << " in a box of " << wrap << "x" << box;
                EXPECT_GE(made->PixelSize,
                          std::min(px, std::max(kMinFitPixels, static_cast<int>(std::ceil(px * kMinFitFraction)))));
            }
        },
        true);
    text.EndFrame();
}

TEST(TextFit, EveryTextOfEveryScreenFitsInEveryLanguage) {
    if (!std::filesystem::exists(BuiltContentDir() / "Languages" / "ar.po")) {
        GTEST_SKIP() << "no built content with the catalogues";
    }
    SdlDummy sdl;
    RenderSurface surface(16, 16);
    auto opened = TextRenderer::Open(surface.Renderer(), TANDREL_TEST_FONT);
    ASSERT_TRUE(opened) << opened.error();
    TextRenderer& text = **opened;
    Checked checked;
    for (const Screen& screen : kScreens) {
        const std::string size = std::to_string(screen.Width) + " " + std::to_string(screen.Height);
        // The consent panel, then the menu scene with the play screen and its panels.
        SimHarness sim;
        ASSERT_EQ(sim.Run("screen " + size + "\nlaunch\nrun 1"), 0) << sim.Errors();
        for (const LanguageInfo& language : Languages()) {
            ASSERT_TRUE(sim.Runner().Game()->SetLanguage(language.Tag));
            ExpectEveryTextFits(*sim.Runner().Game(), text, screen, "consent", checked);
        }
        ASSERT_EQ(sim.Run("language en\ntap ButtonAccepted\nrun 4"), 0) << sim.Errors();
        for (const LanguageInfo& language : Languages()) {
            ASSERT_TRUE(sim.Runner().Game()->SetLanguage(language.Tag));
            ExpectEveryTextFits(*sim.Runner().Game(), text, screen, "menu", checked);
        }
    }
    EXPECT_GT(checked.Texts, 1000);
    std::cout << "text fit: " << checked.Texts << " texts laid out, " << checked.Shrunk << " shrunk to fit\n";
}

}  // namespace
}  // namespace tandrel::testing
