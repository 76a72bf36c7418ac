// Gameplay: where the header, the bottom panel and the level's two pictures go on the screen.
// The screen is the window, and it changes: every change lays the play screen out again, with
// the level in play keeping all it holds (found zones, misses, zoom, hints, timers).
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/ads.h"
#include "play/gameplay.h"
#include "play/level_template_names.h"
#include "play/play_layout.h"
#include "services/ads_controller.h"
#include "state/core.h"

namespace tandrel {

namespace {

constexpr const char* kHeader = "PanelTop";

// A button of a bar as the scene has it: its X is taken the first time, before any layout moves it.
BarButton SceneButton(const Object* button, std::optional<float>& sceneX, BarButton fallback) {
    if (button == nullptr) return fallback;
    if (!sceneX) sceneX = button->LocalPosition.X;
    return {*sceneX, button->Size};
}

void Place(Object* object, Vec2 position, float scale) {
    if (object == nullptr) return;
    object->LocalPosition = {position.X, position.Y, 0};
    object->LocalScale = {scale, scale, 1};
}

void PlaceX(Object* object, float x) {
    if (object != nullptr) object->LocalPosition.X = x;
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
    Object* label = TextLevelNumber ? &TextLevelNumber->GetObject() : nullptr;
    PlayLayoutInput in;
    in.Canvas = units;
    // The controls' least size is counted in the points a person sees (CSS pixels in a browser).
    const float pixelRatio = std::max(GetEngine().Host().PixelRatio(), 1e-3f);
    in.PixelsPerUnit = unitsPerPixel > 0 ? 1 / unitsPerPixel / pixelRatio : 1;
    // The banner, once shown, stays at the bottom of the screen: the play screen keeps clear of it.
    if (AdsController::_lastAdView) in.BannerHeight = BannerHeightPixels(screenHeight) * unitsPerPixel;
    if (header != nullptr) in.HeaderHeight = header->Size.Y;
    if (bottom != nullptr) in.BottomPanelHeight = bottom->Size.Y;
    in.Exit = SceneButton(ButtonExit.Get(), sceneExitX_, in.Exit);
    in.Zoom = SceneButton(ButtonZoom.Get(), sceneZoomX_, in.Zoom);
    in.Help = SceneButton(ButtonHelp.Get(), sceneHelpX_, in.Help);
    if (label != nullptr) {
        if (!sceneLabelWidth_) sceneLabelWidth_ = label->Size.X;
        in.Label = {*sceneLabelWidth_, label->Size.Y};
    }
    // The counter shows one icon per difference of the level: those are the ones centred.
    std::vector<Object*> icons;
    for (const Ref<Object>& icon : DiffIcon) {
        if (Object* o = icon.Get(); o != nullptr && o->ActiveSelf()) icons.push_back(o);
    }
    if (!icons.empty()) in.DiffIcon = icons.front()->Size;
    in.DiffIcons = static_cast<int>(icons.size());
    in.RightToLeft = GetEngine().Language().RightToLeft;
    const PlayLayout layout = LayOutPlay(in);

    Place(header, {0, 0}, layout.BarScale);
    Place(bottom, {0, in.BannerHeight}, layout.BarScale);
    PlaceX(ButtonExit.Get(), layout.ExitX);
    PlaceX(ButtonZoom.Get(), layout.ZoomX);
    PlaceX(ButtonHelp.Get(), layout.HelpX);
    if (label != nullptr) label->Size.X = layout.LabelWidth;
    for (size_t i = 0; i < icons.size() && i < layout.DiffIconX.size(); ++i) {
        Place(icons[i], {layout.DiffIconX[i], icons[i]->LocalPosition.Y}, layout.DiffIconScale);
    }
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
