// Every difference of every level can be found where it is: on each screen of the table, a tap
// on the centre of each zone, on picture A and on picture B, reaches that zone's own button —
// no panel, button, label or the ad banner lies over it. Checked with the game's own layout and
// the engine's own hit test, on the full content the build paints.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input_router.h"
#include "engine/widgets/button.h"
#include "platform/ads.h"
#include "play/gameplay.h"
#include "play/pictures.h"
#include "road.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel::road {
namespace {

struct Screen {
    int Width;
    int Height;
};

const Screen kScreens[] = {{540, 960},   {720, 1280}, {1080, 1920}, {1080, 2340}, {1440, 3200}, {1536, 2048},
                           {1200, 1920}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3840, 2160}};

TEST(ZonesReachableRoad, EveryZoneOfEveryLevelTakesTheTapAtItsCentreOnEveryScreen) {
    if (!HaveBuiltContent()) GTEST_SKIP() << "needs all 748 levels of the built content";
    int checked = 0;
    for (const Screen s : kScreens) {
        const std::string name = std::to_string(s.Width) + "x" + std::to_string(s.Height);
        testing::SimHarness sim;
        ASSERT_EQ(sim.Run("screen " + std::to_string(s.Width) + " " + std::to_string(s.Height) +
                          "\nsettings int CCPAStatus 1\nsettings int Progress 748\nlaunch\nrun 2.5\n"
                          "tap ButtonPlay\nrun 2.5\n"),
                  0)
            << sim.Errors();
        Engine& engine = *sim.Runner().Game();
        auto* gameplay = engine.FindComponent<Gameplay>();
        ASSERT_NE(gameplay, nullptr);
        // The strip a banner takes, when the menu showed one.
        const float banner = AdsController::_lastAdView ? BannerHeightPixels(static_cast<float>(s.Height)) : 0;

        for (int level = 0; level <= Core::AllLevelCount; ++level) {
            gameplay->ExitGameplay();
            Core::CurrentPictureNumber = level;
            gameplay->StartGameplay();
            ASSERT_EQ(sim.Run("frames 9\n"), 0) << sim.Errors();
            const Object* root = gameplay->PictureScene.Get();
            ASSERT_NE(root, nullptr) << name << " level " << level;
            const auto* pictures = root->FindChild("Script")->GetComponent<Pictures>();
            ASSERT_NE(pictures, nullptr);
            for (const auto* zones : {&pictures->DiffZoneA, &pictures->DiffZoneB}) {
                for (const Ref<Object>& ref : *zones) {
                    const Object* zone = ref.Get();
                    if (zone == nullptr || !zone->ActiveInHierarchy()) continue;
                    const Rect r = zone->ScreenRect();
                    const Vec2 centre{(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
                    Object* hit = engine.Router().Raycast(centre);
                    const Button* button = InputRouter::ButtonFor(hit);
                    EXPECT_EQ(button, zone->GetComponent<Button>())
                        << name << " level " << level + 1 << " " << zone->Name() << " at (" << centre.X << ", "
                        << centre.Y << ") reaches " << (hit != nullptr ? hit->Name() : std::string("nothing"));
                    EXPECT_GE(centre.Y, banner)
                        << name << " level " << level + 1 << " " << zone->Name() << ": under the banner";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 748 * 11 * 6);
}

}  // namespace
}  // namespace tandrel::road
