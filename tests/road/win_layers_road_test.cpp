// What the win screens show on top of what: the popped-bubble counter above both win panels,
// and on the last level's win the badge, the stamp, the emoji and the rate offer in view with
// the game-complete panel (nothing opaque drawn above their centres).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "road.h"
#include "support/draw_order.h"

namespace tandrel::road {
namespace {

size_t IndexOf(const std::vector<const Object*>& order, const std::string& path) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->PathFromRoot() == path) return i;
    }
    return order.size();
}

// What is drawn above the centre of an object and hides it: images that are not see-through
// and labels. Bubbles fly over everything and go.
std::vector<std::string> Covering(const std::vector<const Object*>& order, const std::string& path) {
    std::vector<std::string> out;
    const size_t at = IndexOf(order, path);
    if (at == order.size()) return {path + " is not drawn"};
    const Rect r = order[at]->ScreenRect();
    const Vec2 centre{(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
    for (size_t i = at + 1; i < order.size(); ++i) {
        const Object& o = *order[i];
        if (o.IsDescendantOf(*order[at]) || o.Tag() == "Bubble" || !o.RectContains(centre)) continue;
        const auto* image = o.GetComponent<Image>();
        const auto* text = o.GetComponent<Text>();
        const bool hides = (image != nullptr && image->Enabled() && image->Color.A > 0.05f) ||
                           (text != nullptr && text->Enabled() && !text->Value.empty());
        if (hides) out.push_back(o.PathFromRoot());
    }
    return out;
}

TEST(WinLayersRoad, TheBubbleCounterIsDrawnAboveBothWinPanels) {
    Road road;
    ROAD(road, "settings int CCPAStatus 1\nsettings int Progress 747\nlaunch\nrun 2.5\n" + std::string(kPlay) +
                   "solve\nrun 3");
    const auto order = testing::ObjectsInDrawOrder(*road.Sim().Runner().Game());
    const size_t counter = IndexOf(order, "/CanvasGameplay/TextBubblesCount");
    ASSERT_LT(counter, order.size());
    for (const char* panel : {"/CanvasGameplay/PanelWin", "/CanvasGameplay/PanelGameWin"}) {
        const size_t at = IndexOf(order, panel);
        ASSERT_LT(at, order.size()) << panel << " is shown";
        EXPECT_GT(counter, at) << panel;
        for (size_t i = at; i < order.size() && order[i]->IsDescendantOf(*order[at]); ++i) {
            EXPECT_GT(counter, i) << order[i]->PathFromRoot();
        }
    }
    EXPECT_TRUE(Covering(order, "/CanvasGameplay/TextBubblesCount").empty());
}

// The game-complete panel brings the one rate offer of the last win; the win panel's own stays
// hidden, and so does its "Level complete!".
TEST(WinLayersRoad, TheLastWinShowsBadgeStampEmojiAndRateOfferWithTheGameCompletePanel) {
    Road road;
    ROAD(road, "settings int CCPAStatus 1\nsettings int Progress 747\nlaunch\nrun 2.5\n" + std::string(kPlay) +
                   "solve\nrun 3");
    const auto dump =
        road.Dump("PanelGameWin Achives4 StampCompleted Emoji ButtonRate ButtonAchiveRate TextLevelDone TextAchive");
    for (const char* name : {"PanelGameWin", "Achives4", "StampCompleted", "Emoji", "ButtonRate", "TextAchive"}) {
        ASSERT_TRUE(Active(dump, name)) << name;
    }
    EXPECT_FALSE(Active(dump, "ButtonAchiveRate")) << "one rate offer";
    EXPECT_FALSE(Active(dump, "TextLevelDone")) << "the game, not a level, is complete";
    const auto order = testing::ObjectsInDrawOrder(*road.Sim().Runner().Game());
    for (const char* path : {"/CanvasGameplay/PanelWin/Achives4", "/CanvasGameplay/PanelWin/StampCompleted",
                             "/CanvasGameplay/PanelWin/Emoji", "/CanvasGameplay/PanelWin/TextAchive",
                             "/CanvasGameplay/PanelGameWin/ButtonRate"}) {
        std::string over;
        for (const std::string& above : Covering(order, path)) over += " " + above;
        EXPECT_TRUE(over.empty()) << path << " is under" << over;
    }
}

}  // namespace
}  // namespace tandrel::road
