// Every text the player can see reads on what is drawn behind it: a contrast ratio of at least
// 4.5:1 (WCAG 2.x relative luminance) on the consent panel, in the menu with its theme, and on
// the play screen with every level's two colours, while playing, on the win panel and on the
// game-complete panel.
//
// What lies behind a text is worked out the way the renderer draws: canvases by sort order,
// each tree in tree order, every earlier image whose rectangle holds the point, its picture's
// pixel tinted by its colour and laid over what was below (masks clip). An interface picture
// is sampled from the painted file; a photo (a level's pictures, a thumbnail, an emoji) may be
// anything, so it counts once as black and once as white, and the text must read on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codecs.h"
#include "engine/contrast.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "level_template.h"
#include "play/level_template_names.h"
#include "sim/sim_harness.h"
#include "state/core.h"
#include "support/draw_order.h"

namespace tandrel::levels {
namespace {

namespace fs = std::filesystem;

// The build's content folder, with the levels its preset paints (all 748 in the dev build).
bool HaveBuiltContent() {
    const fs::path dir = tandrel::testing::BuiltContentDir();
    return fs::exists(dir / "scenes" / "Menu.json") && fs::exists(dir / "Pictures" / "Picture_0000.json");
}

// The darkest and the lightest that can lie behind a point.
struct Behind {
    Color Dark{0, 0, 0, 1};
    Color Light{0, 0, 0, 1};
};

// The painted interface pictures, decoded once.
class Sprites {
public:
    explicit Sprites(fs::path content) : content_(std::move(content)) {}
    const Raster* Get(const std::string& path) {
        auto [it, fresh] = cache_.try_emplace(path);
        if (fresh) {
            const Result<std::string> bytes = ReadWholeFile(content_ / (path + ".png"));
            Result<Raster> raster = bytes ? DecodePicture(*bytes) : Result<Raster>(Failure{bytes.error()});
            if (raster) it->second = std::make_unique<Raster>(std::move(*raster));
        }
        return it->second.get();
    }

private:
    fs::path content_;
    std::map<std::string, std::unique_ptr<Raster>> cache_;
};

bool InsideMasks(const Object& o, Vec2 p) {
    for (const Object* up = o.Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetComponent<Mask>() != nullptr && !up->RectContains(p)) return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(const fs::path& content) : sprites_(content / "") {}

    // Every visible text of the screen that reads worse than 4.5:1, one line each.
    std::vector<std::string> Unreadable(const Engine& engine, const std::string& where) {
        std::vector<std::string> out;
        const std::vector<const Object*> order = testing::ObjectsInDrawOrder(engine);
        for (size_t t = 0; t < order.size(); ++t) {
            const auto* text = order[t]->GetComponent<Text>();
            if (text == nullptr || !text->Enabled() || text->Value.empty() || text->Color.A <= 0) continue;
            const Rect r = order[t]->ScreenRect();
            const float cy = (r.Bottom + r.Top) / 2;
            const float cx = (r.Left + r.Right) / 2;
            for (const float dx : {-r.Width() / 4, 0.0f, r.Width() / 4}) {
                const Vec2 p{cx + dx, cy};
                if (!InsideMasks(*order[t], p)) continue;
                // A text under a panel is not there to be read; a lighter veil over it dims
                // the text and its backdrop alike.
                const std::optional<Behind> veil = VeilOver(order, t, p);
                if (!veil) continue;
                Behind behind = BehindPoint(order, t, p);
                Color textDark = Over(text->Color, behind.Dark);
                Color textLight = Over(text->Color, behind.Light);
                if (veil->Dark.A > 0) {
                    behind = {Over(veil->Dark, behind.Dark), Over(veil->Light, behind.Light)};
                    textDark = Over(veil->Dark, textDark);
                    textLight = Over(veil->Light, textLight);
                }
                const float ratio = Contrast(textDark, textLight, behind);
                if (ratio < kReadableContrast) {
                    std::ostringstream line;
                    line << where << ": " << order[t]->PathFromRoot() << " \"" << text->Value.substr(0, 24)
                         << "\" reads " << ratio << ":1 at (" << p.X << ", " << p.Y << ")";
                    out.push_back(line.str());
                    break;
                }
            }
        }
        return out;
    }

private:
    // The contrast of a text (as drawn over the darkest and the lightest backdrop) with them.
    static float Contrast(Color onDark, Color onLight, const Behind& b) {
        const float lo = RelativeLuminance(b.Dark);
        const float hi = RelativeLuminance(b.Light);
        const float l = RelativeLuminance(onDark);
        // A backdrop anywhere between the two can match an opaque text's luminance.
        if (onDark == onLight && l >= std::min(lo, hi) && l <= std::max(lo, hi) && lo != hi) return 1;
        return std::min(ContrastRatio(onDark, b.Dark), ContrastRatio(onLight, b.Light));
    }

    // The images drawn above a text at a point, as one veil (its alpha the most opaque's);
    // nothing when one of them is opaque enough to hide the text.
    std::optional<Behind> VeilOver(const std::vector<const Object*>& order, size_t text, Vec2 p) {
        Behind veil{{0, 0, 0, 0}, {0, 0, 0, 0}};
        for (size_t i = text + 1; i < order.size(); ++i) {
            const Object& o = *order[i];
            const auto* image = o.GetComponent<Image>();
            if (image == nullptr || !image->Enabled() || image->Color.A <= 0) continue;
            if (!o.RectContains(p) || !InsideMasks(o, p)) continue;
            const Behind layer = Pixel(o, *image, p);
            if (layer.Dark.A >= 0.5f) return std::nullopt;
            if (layer.Dark.A > veil.Dark.A) veil = layer;
        }
        return veil;
    }

    Behind BehindPoint(const std::vector<const Object*>& order, size_t upTo, Vec2 p) {
        Behind b;
        for (size_t i = 0; i < upTo; ++i) {
            const Object& o = *order[i];
            const auto* image = o.GetComponent<Image>();
            if (image == nullptr || !image->Enabled() || image->Color.A <= 0) continue;
            if (!o.RectContains(p) || !InsideMasks(o, p)) continue;
            const Behind layer = Pixel(o, *image, p);
            const Color dark = layer.Dark;
            const Color light = layer.Light;
            b.Dark = Over(dark, b.Dark);
            b.Light = Over(light, b.Light);
        }
        return b;
    }

    // An image's colour at a point, its picture's pixel tinted: one colour for an interface
    // picture, black and white for a photo.
    Behind Pixel(const Object& o, const Image& image, Vec2 p) {
        if (!image.Picture) return {image.Color, image.Color};
        const std::string& path = image.Picture->Path();
        const Raster* sprite = path.starts_with("UI/") ? sprites_.Get(path) : nullptr;
        if (sprite == nullptr || sprite->Empty()) return {{0, 0, 0, image.Color.A}, image.Color};
        const Rect r = o.ScreenRect();
        const int x = std::clamp(static_cast<int>((p.X - r.Left) / r.Width() * static_cast<float>(sprite->Width)), 0,
                                 sprite->Width - 1);
        const int y = std::clamp(static_cast<int>((r.Top - p.Y) / r.Height() * static_cast<float>(sprite->Height)), 0,
                                 sprite->Height - 1);
        const uint32_t px = sprite->At(x, y);
        auto channel = [](uint32_t v) { return static_cast<float>(v) / 255; };
        const Color c{image.Color.R * channel(Red(px)), image.Color.G * channel(Green(px)),
                      image.Color.B * channel(Blue(px)), image.Color.A * channel(Alpha(px))};
        return {c, c};
    }

    Sprites sprites_;
};

Object* At(const Engine& engine, const std::string& path) {
    const auto slash = path.find('/');
    Object* root = engine.Find(path.substr(0, slash));
    return root == nullptr || slash == std::string::npos ? root : root->FindPath(path.substr(slash + 1));
}

void Show(const Engine& engine, const std::string& path, bool on = true) {
    Object* o = At(engine, path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(on);
}

std::string Joined(const std::vector<std::string>& lines, size_t most = 20) {
    std::string out;
    for (size_t i = 0; i < lines.size() && i < most; ++i) out += lines[i] + "\n";
    if (lines.size() > most) out += "... and " + std::to_string(lines.size() - most) + " more\n";
    return out;
}

// On a tall phone, a small one and a landscape screen.
class ReadableText : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!HaveBuiltContent()) GTEST_SKIP() << "the build has painted no content yet";
    }
    // The set-up lines of the screen, then the script.
    int Run(const std::string& script) { return sim.Run(std::string("screen ") + GetParam() + "\n" + script); }
    tandrel::testing::SimHarness sim;
    Reader reader{tandrel::testing::BuiltContentDir()};
};
INSTANTIATE_TEST_SUITE_P(Screens, ReadableText, ::testing::Values("1080 1920", "540 960", "1920 1080"),
                         [](const ::testing::TestParamInfo<const char*>& screen) {
                             std::string name = screen.param;
                             std::replace(name.begin(), name.end(), ' ', 'x');
                             return name;
                         });

TEST_P(ReadableText, OnTheConsentPanel) {
    ASSERT_EQ(Run("launch\nrun 0.5\n"), 0) << sim.Errors();
    const Engine& engine = *sim.Runner().Game();
    ASSERT_NE(engine.Find("PanelGDPR"), nullptr);
    const auto bad = reader.Unreadable(engine, "consent");
    EXPECT_TRUE(bad.empty()) << Joined(bad);
}

TEST_P(ReadableText, InTheMenuAndItsPickerAndDebugPanel) {
    // Some levels reached, the rest locked, the like button shown.
    ASSERT_EQ(Run("settings int CCPAStatus 1\nsettings int Progress 12\nlaunch\nrun 2.5\n"), 0) << sim.Errors();
    const Engine& engine = *sim.Runner().Game();
    auto bad = reader.Unreadable(engine, "menu");
    Show(engine, "CanvasMenu/DebugHiddenPanel");
    for (std::string& line : reader.Unreadable(engine, "debug panel")) bad.push_back(std::move(line));
    EXPECT_TRUE(bad.empty()) << Joined(bad);
}

// The colours of every level the build painted, as its template's swatches give them.
std::vector<LevelColours> EveryLevelsColours() {
    std::vector<LevelColours> out;
    const fs::path dir = tandrel::testing::BuiltContentDir() / "Pictures";
    for (int n = 0; n <= Core::AllLevelCount; ++n) {
        const fs::path file = dir / ("Picture_" + Digits4(n) + ".json");
        if (!fs::exists(file)) continue;
        const Result<std::string> text = ReadWholeFile(file);
        EXPECT_TRUE(text) << file;
        if (text) out.push_back(ReadLevelTemplate(*text, n).Level.Colours);
    }
    return out;
}

TEST_P(ReadableText, OnThePlayScreenWithEveryLevelsColours) {
    ASSERT_EQ(Run("settings int CCPAStatus 1\nlaunch\nrun 2.5\ntap ButtonPlay\nrun 2.5\n"), 0) << sim.Errors();
    Engine& engine = *sim.Runner().Game();
    Object* script = engine.Find("GameplayScript");
    ASSERT_NE(script, nullptr);
    Component* gameplay = script->GetComponent("Gameplay");
    ASSERT_NE(gameplay, nullptr);
    Object* bubbles = At(engine, "CanvasGameplay/TextBubblesCount");
    ASSERT_NE(bubbles, nullptr);

    const std::vector<LevelColours> levels = EveryLevelsColours();
    ASSERT_FALSE(levels.empty());
    RecordProperty("levels", static_cast<int>(levels.size()));
    // The screens a level shows: playing; the win panel with a badge, the stamp, the emoji and
    // the rate offer; the game-complete panel over it, with and without the rate buttons.
    struct Screen {
        const char* Name;
        std::vector<const char*> Shown;
        std::vector<const char*> Hidden;
        const char* Popped = "12";  // the bubble counter, empty until a win's first pop
    };
    const std::vector<Screen> screens = {
        {"playing", {}, {"CanvasGameplay/PanelWin", "CanvasGameplay/PanelGameWin"}, ""},
        {"win",
         {"CanvasGameplay/PanelWin", "CanvasGameplay/PanelWin/Achives3", "CanvasGameplay/PanelWin/StampCompleted",
          "CanvasGameplay/PanelWin/Emoji", "CanvasGameplay/PanelWin/ButtonAchiveRate"},
         {}},
        {"game complete",
         {"CanvasGameplay/PanelGameWin", "CanvasGameplay/PanelGameWin/ButtonRate",
          "CanvasGameplay/PanelGameWin/ButtonNotRate"},
         {"CanvasGameplay/PanelGameWin/ButtonOkRate"}},
        {"game complete, rated",
         {"CanvasGameplay/PanelGameWin/ButtonOkRate"},
         {"CanvasGameplay/PanelGameWin/ButtonRate", "CanvasGameplay/PanelGameWin/ButtonNotRate"}},
    };
    std::vector<std::string> bad;
    for (const Screen& screen : screens) {
        for (const char* path : screen.Shown) Show(engine, path);
        for (const char* path : screen.Hidden) Show(engine, path, false);
        bubbles->GetComponent<Text>()->SetText(screen.Popped);
        for (size_t n = 0; n < levels.size(); ++n) {
            const LevelColours& c = levels[n];
            Core::BKG_color = {static_cast<float>(c.Background.R), static_cast<float>(c.Background.G),
                               static_cast<float>(c.Background.B), 1};
            Core::ICO_color = {static_cast<float>(c.Icon.R), static_cast<float>(c.Icon.G), static_cast<float>(c.Icon.B),
                               1};
            ASSERT_TRUE(engine.CallMethod(*gameplay, "AdaptiveColorizer", Arg{}));
            for (std::string& line : reader.Unreadable(engine, "level " + std::to_string(n + 1) + ", " + screen.Name)) {
                bad.push_back(std::move(line));
            }
        }
    }
    EXPECT_TRUE(bad.empty()) << Joined(bad);
}

}  // namespace
}  // namespace tandrel::levels
