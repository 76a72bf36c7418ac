// Menu: how the menu fits the screen. Portrait screens get the scene's layout (the title at the
// top, the picker in the middle, the buttons below it); landscape ones put the buttons to the
// right of the picker, which then shows as many columns as its width holds. The tiles move with
// every change of the screen, keeping the first row the player was looking at.
#include <algorithm>

#include "engine/engine.h"
#include "menu/menu.h"
#include "platform/ads.h"
#include "state/core.h"

namespace tandrel {

namespace {

constexpr float kMargin = 40;

}  // namespace

int Menu::GridColumns() const {
    if (layoutColumns_ > 0) return layoutColumns_;
    return Columns > 0 ? Columns : 1;
}

void Menu::OnScreenChanged() { LayOutScreen(); }

void Menu::LayOutScreen() {
    Object* canvas = CanvasMenu.Get();
    Object* bottom = PanelBottom.Get();
    Object* picker = PanelLevelsManager.Get();
    if (canvas == nullptr) return;
    if (!sceneLayoutKept_) {
        sceneLayoutKept_ = true;
        if (bottom != nullptr) {
            bottomAnchor_ = bottom->Anchor;
            bottomPivot_ = bottom->Pivot;
            bottomPosition_ = bottom->LocalPosition;
        }
        if (picker != nullptr) pickerStretch_ = picker->Stretch;
    }

    // Where the first row in view is, to keep it there.
    Object* content = LevelsMngPanel.Get();
    const int oldColumns = GridColumns();
    const float firstRow = content != nullptr ? content->LocalPosition.Y / static_cast<float>(GridItemH()) : 0;

    const Vec2 units = canvas->RectSize();
    const bool landscape = units.X > units.Y;
    if (bottom != nullptr) {
        bottom->Anchor = landscape ? Vec2{1, 0.5f} : bottomAnchor_;
        bottom->Pivot = landscape ? Vec2{1, 0.5f} : bottomPivot_;
        bottom->LocalPosition = landscape ? Vec3{-kMargin, 0, 0} : bottomPosition_;
    }
    if (picker != nullptr && pickerStretch_) {
        Margins stretch = *pickerStretch_;
        if (landscape) {
            const float screenHeight = static_cast<float>(GetEngine().Host().Screen().Height);
            const float banner = screenHeight > 0 ? BannerHeightPixels(screenHeight) * units.Y / screenHeight : 0;
            const float buttons = bottom != nullptr ? bottom->Size.X : 0;
            stretch.Bottom = kMargin + banner;
            stretch.Right = buttons + 2 * kMargin;
        }
        picker->Stretch = stretch;
    }

    // The columns the picker's width holds, never fewer than the scene asks for.
    layoutColumns_ = Columns > 0 ? Columns : 1;
    if (landscape && picker != nullptr && ItemW > 0) {
        layoutColumns_ = std::max(layoutColumns_, static_cast<int>(picker->RectSize().X / static_cast<float>(ItemW)));
    }
    PlaceTiles();
    if (content != nullptr && oldColumns != GridColumns()) {
        const float row = std::floor(firstRow * static_cast<float>(oldColumns) / static_cast<float>(GridColumns()));
        content->LocalPosition.Y = row * static_cast<float>(GridItemH());
    }
}

void Menu::PlaceTiles() {
    Object* content = LevelsMngPanel.Get();
    if (content == nullptr || PS.empty()) return;
    const int columns = GridColumns();
    const int cellH = ItemH;
    const auto cellW = static_cast<float>(ItemW);
    const int count = static_cast<int>(PS.size());
    const Object* view = PanelLevelsManager.Get();
    const Vec2 viewSize = view != nullptr ? view->RectSize() : Vec2{};
    // NOLINTNEXTLINE(bugprone-integer-division): the grid's height is counted in whole pixels
    content->Size = {viewSize.X, static_cast<float>(cellH) / 6.0f + static_cast<float>((count * cellH) / columns)};
    const float centre = static_cast<float>(columns - 1) / 2;
    for (int i = 0; i < count; ++i) {
        Object* tile = PS[static_cast<size_t>(i)].Get();
        if (tile == nullptr) continue;
        const float x = (static_cast<float>(i % columns) - centre) * cellW;
        // NOLINTNEXTLINE(bugprone-integer-division): i / columns is the tile's row; half a cell is whole pixels
        const auto y = static_cast<float>(-((i / columns) * cellH) - (cellH / 2));
        tile->LocalPosition = {x, y, 0};
    }
}

}  // namespace tandrel
