// Gameplay: where the header, the bottom panel and the level's two pictures go on the screen.
// The screen is the window, and it changes: every change lays the play screen out again, with
// the level in play keeping all it holds (found zones, misses, zoom, hints, timers).
#include <optional>

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "platform/ads.h"
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/play_layout.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel {

namespace {

constexpr const char* kHeader = "PanelTop";

// Puts a button of a bar at the side of the pictures in landscape (an X in the bar's units),
// and back where the scene has it in portrait.
void PlaceAtSide(Object* button, std::optional<float>& sceneX, bool landscape, float x) {
    if (button == nullptr) return;
    if (!sceneX) sceneX = button->LocalPosition.X;
    button->LocalPosition.X = landscape ? x : *sceneX;
}

void Place(Object* object, Vec2 position, float scale) {
    if (object == nullptr) return;
    object->LocalPosition = {position.X, position.Y, 0};
    object->LocalScale = {scale, scale, 1};
}

}  // namespace

void Gameplay::OnScreenChanged() {
    const ScreenSize size = GetEngine().Host().Screen();
    // Until the curtain has measured the screen for the first time, the level waits for it.
    if (Core::ScreenWidth == 0 || Core::ScreenHeight == 0) return;
    Core::ScreenWidth = size.Width;
    Core::ScreenHeight = size.Height;
    LayOutScreen();
}

void Gameplay::LayOutScreen() {
    Object* canvas = CanvasGameplay.Get();
    if (canvas == nullptr) return;
    const Vec2 units = canvas->RectSize();
    const float screenHeight = static_cast<float>(GetEngine().Host().Screen().Height);
    const float unitsPerPixel = screenHeight > 0 ? units.Y / screenHeight : 1;

    Object* header = canvas->FindChild(kHeader);
    Object* bottom = PanelBottom.Get();
    PlayLayoutInput in;
    in.Canvas = units;
    // The banner, once shown, stays at the bottom of the screen: the play screen keeps clear of it.
    if (AdsController::_lastAdView) in.BannerHeight = BannerHeightPixels(screenHeight) * unitsPerPixel;
    if (header != nullptr) in.HeaderHeight = header->Size.Y;
    if (bottom != nullptr) in.BottomPanelHeight = bottom->Size.Y;
    const PlayLayout layout = LayOutPlay(in);

    Place(header, {0, 0}, layout.BarScale);
    Place(bottom, {0, in.BannerHeight}, layout.BarScale);
    // Side by side, the pictures are wider than the bars: the exit button goes above picture
    // A's left edge, zoom and help below the outer edges of the pair.
    const float halfPair = layout.PairSize.X * layout.LevelScale / 2 / layout.BarScale;
    PlaceAtSide(ButtonExit.Get(), sceneExitX_, layout.Landscape, -halfPair + 60);
    PlaceAtSide(ButtonZoom.Get(), sceneZoomX_, layout.Landscape, -halfPair + 80);
    PlaceAtSide(ButtonHelp.Get(), sceneHelpX_, layout.Landscape, halfPair - 80);
    Place(PictureScenePanel.Get(), layout.PairCentre, 1);
    if (Object* frame = PanelPictures.Get()) {
        const float margin = 10;
        frame->LocalPosition = {layout.PairCentre.X, layout.PairCentre.Y, 0};
        frame->Size = {layout.PairSize.X * layout.LevelScale + 2 * margin,
                       layout.PairSize.Y * layout.LevelScale + 2 * margin};
    }

    Object* level = PictureScene.Get();
    if (level == nullptr) return;
    level->LocalPosition = {0, 0, 0};
    level->LocalScale = {layout.LevelScale, layout.LevelScale, 1};
    level->Size = layout.PairSize;
    namespace lt = level_template;
    Place(level->FindChild(lt::kScrollViewA), layout.CentreA, 1);
    Place(level->FindChild(lt::kScrollViewB), layout.CentreB, 1);
    if (Object* tutorial = level->FindChild(lt::kTutorial)) {
        tutorial->LocalPosition = {layout.CentreA.X, layout.CentreA.Y, 0};
    }
    if (Object* frame = level->FindChild(lt::kFrame)) frame->Size = layout.PairSize;
    if (Object* line = level->FindChild(lt::kImageLine)) {
        // The line between the pictures: across in portrait, upright in landscape.
        const float length = layout.Landscape ? in.Picture.Y : in.Picture.X;
        const float thickness = layout.Gap * 2 / 3;
        line->LocalPosition = {0, 0, 0};
        line->Size = layout.Landscape ? Vec2{thickness, length} : Vec2{length, thickness};
    }
}

}  // namespace tandrel
