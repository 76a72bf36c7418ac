// The small trees the play aids' tests build: a level with its two pictures and zones, and a
// play screen with just what the aids read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "play/aids_registration.h"
#include "play/gameplay.h"
#include "play/pictures.h"
#include "play/play_registration.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "support/engine_fixture.h"

namespace tandrel {

// Base of the play aids' tests. The constructor clears the static state in Core and AdsController
// and registers the play and aid components with this test's own engine, so a test body can go
// straight to MakeLevel and pass the level it returns to MakeGameplay. The objects belong to f.E;
// tests hold references and handles into it.
class PlayAids : public ::testing::Test {
public:
    // Runs before f and dir are destroyed, and keeps AdsController's state from reaching a later
    // test that does not use this fixture.
    ~PlayAids() override { AdsController::ResetForNewRun(); }

protected:
    PlayAids() {
        Core::ResetForNewRun();
        AdsController::ResetForNewRun();
        RegisterPlayComponents(f.E->Types());
        RegisterAidComponents(f.E->Types());
        f.Host.SetScreen(1080, 1920);
    }

    Object& Child(Object& parent, const std::string& name) { return f.E->CreateChild(parent, name); }

    // A level tree: ScrollViewA/Viewport/ImagePictureA with Zone1a..Zone<zones>a, the same for B,
    // and a "Script" with Pictures referencing the zones.
    Object& MakeLevel(int zones) {
        // Both sides get five zones whatever count is asked for, and those past it are inactive.
        // MakeLevel(3) therefore still puts five handles in DiffZoneA and five in DiffZoneB, the
        // last two of each switched off.
        Object& level = f.E->CreateRoot("Level");
        Object& script = Child(level, "Script");
        auto& pictures = script.AddComponent<Pictures>();
        for (const char side : {'A', 'B'}) {
            Object& view = Child(level, std::string("ScrollView") + side);
            Object& viewport = Child(view, "Viewport");
            Object& picture = Child(viewport, std::string("ImagePicture") + side);
            view.Size = viewport.Size = picture.Size = {1024, 768};
            // The views are 768 high and their positions 800 apart, which leaves a gap of 32 units
            // between the pictures.
            view.LocalPosition = {0, side == 'A' ? 400.0f : -400.0f, 0};
            picture.AddComponent<Image>();
            auto& scroll = view.AddComponent<ScrollRect>();
            scroll.Content = picture.Handle();
            scroll.Viewport = viewport.Handle();
            for (int k = 1; k <= 5; ++k) {
                Object& zone = Child(picture, "Zone" + std::to_string(k) + (side == 'A' ? "a" : "b"));
                // For k = 1 to 5, x runs from -200 to 200 and y from 20 to 100, so no two zones of
                // a picture share a place.
                zone.LocalPosition = {static_cast<float>(k * 100 - 300), static_cast<float>(k * 20), 0};
                auto& image = zone.AddComponent<Image>();
                image.Color = {1, 0, 0, 0};
                zone.SetActive(k <= zones);
                (side == 'A' ? pictures.DiffZoneA : pictures.DiffZoneB).push_back(zone.Handle());
            }
            (side == 'A' ? pictures.PhotoA : pictures.PhotoB) = picture.Handle();
        }
        return level;
    }

    // A play screen with just what the aids read.
    Gameplay& MakeGameplay(Object& level) {
        Object& holder = f.E->CreateRoot("GameplayScript");
        auto& g = holder.AddComponent<Gameplay>();
        g.PictureScene = level.Handle();
        Object& zoom = f.E->CreateRoot("ButtonZoom");
        zoom.AddComponent<Button>();
        g.ButtonZoom = zoom.Handle();
        g.ButtonZoomImagePlus = Child(zoom, "ImagePlus").Handle();
        Object& minus = Child(zoom, "ImageMinus");
        minus.SetActive(false);
        g.ButtonZoomImageMinus = minus.Handle();
        Object& help = f.E->CreateRoot("ButtonHelp");
        help.AddComponent<Button>();
        Child(help, "Image").AddComponent<Image>();
        g.ButtonHelp = help.Handle();
        return g;
    }

    // The path must lead to an existing object, since the result of FindPath is used unchecked.
    static float ScaleOf(Object& level, const char* path) { return level.FindPath(path)->LocalScale.X; }

    // Takes the path without its extension and writes beneath the directory that f was constructed
    // with.
    void Load(const std::string& path, const std::string& json) { dir.Write(path + ".json", json); }

    // Declared before f because members are constructed in this order: f needs dir.Path() at once,
    // and on the way out the engine goes before its directory.
    testing::TempDir dir;
    testing::EngineFixture f{dir.Path()};
};

// Relative to the level's root; both paths must match the names MakeLevel gives its objects.
inline constexpr const char* kPictureA = "ScrollViewA/Viewport/ImagePictureA";
inline constexpr const char* kPictureB = "ScrollViewB/Viewport/ImagePictureB";

}  // namespace tandrel
