// Menu: how the menu fits the screen. Portrait screens get the scene's layout (the title at the
// top, the picker in the middle, the buttons below it); landscape ones put the buttons to the
// right of the picker, which then shows as many columns as its width holds, with the title over
// the picker. The tiles move with every change of the screen, keeping the first row the player
// was looking at.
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
    Object* header = PanelUp.Get();
    if (header != nullptr && !headerKept_) {
        headerKept_ = true;
        headerPosition_ = header->LocalPosition;
        headerSize_ = header->Size;
    }
    // The banner's strip at the foot of the screen, in the canvas's units: nothing of the menu
    // goes under it.
    const float screenHeight = static_cast<float>(GetEngine().Host().Screen().Height);
    const float banner = screenHeight > 0 ? BannerHeightPixels(screenHeight) * units.Y / screenHeight : 0;
    // The columns the picker's width holds, never fewer than the scene asks for.
    layoutColumns_ = Columns > 0 ? Columns : 1;
    if (!landscape || picker == nullptr || !pickerStretch_) {
        // One above the other: the buttons stand on the banner's strip and the picker ends
        // above them.
        if (bottom != nullptr) {
            bottom->Anchor = bottomAnchor_;
            bottom->Pivot = bottomPivot_;
            bottom->LocalPosition = bottomPosition_ + Vec3{0, banner, 0};
        }
        if (picker != nullptr && pickerStretch_) {
            Margins stretch = *pickerStretch_;
            stretch.Bottom += banner;
            picker->Stretch = stretch;
        }
        if (header != nullptr) {
            header->LocalPosition = headerPosition_;
            header->Size = headerSize_;
        }
    } else {
        // Side by side: the picker as wide as its columns, the buttons beside it, the two kept
        // together in the middle of the screen with one margin between them; the buttons
        // centred on the picker's height, the title over the picker.
        const float buttons = bottom != nullptr ? bottom->Size.X : 0;
        const float cell = static_cast<float>(std::max(ItemW, 1));
        const float room = units.X - buttons - 3 * kMargin;
        layoutColumns_ = std::max(layoutColumns_, static_cast<int>(room / cell));
        const float pickerWidth = std::min(room, static_cast<float>(layoutColumns_) * cell + 2 * kMargin);
        const float side = kMargin + std::max(units.X - buttons - 3 * kMargin - pickerWidth, 0.0f) / 2;
        Margins stretch = *pickerStretch_;
        stretch.Left = side;
        stretch.Right = units.X - side - pickerWidth;
        stretch.Bottom = kMargin + banner;
        picker->Stretch = stretch;
        const float pickerMiddleY = (stretch.Bottom + units.Y - stretch.Top) / 2;
        if (bottom != nullptr) {
            bottom->Anchor = {1, 0.5f};
            bottom->Pivot = {1, 0.5f};
            bottom->LocalPosition = {-side, pickerMiddleY - units.Y / 2, 0};
        }
        if (header != nullptr) {
            header->LocalPosition = {side + pickerWidth / 2 - units.X / 2, headerPosition_.Y, 0};
            header->Size = {std::max(headerSize_.X, pickerWidth), headerSize_.Y};
        }
    }
    MirrorForLanguage();
    PlaceTiles();
    if (content != nullptr && oldColumns != GridColumns()) {
        const float row = std::floor(firstRow * static_cast<float>(oldColumns) / static_cast<float>(GridColumns()));
        content->LocalPosition.Y = row * static_cast<float>(GridItemH());
    }
}

void Menu::MirrorForLanguage() {
    if (mirroredX_.empty()) {
        for (const Ref<Object>& parent : {PanelBottom, PanelLanguages}) {
            if (Object* panel = parent.Get()) {
                for (const auto& child : panel->Children())
                    mirroredX_.emplace_back(child->Handle(), child->LocalPosition.X);
            }
        }
    }
    const float side = GetEngine().Language().RightToLeft ? -1.0f : 1.0f;
    for (const auto& [ref, x] : mirroredX_) {
        if (Object* object = ref.Get()) object->LocalPosition.X = side * x;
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
    // Every row whole, the last one too when it is not full.
    const int rows = (count + columns - 1) / columns;
    content->Size = {viewSize.X, static_cast<float>(cellH) / 6.0f + static_cast<float>(rows * cellH)};
    const float centre = static_cast<float>(columns - 1) / 2;
    // A right-to-left language reads the picker from the right: level 1 at the top right.
    const float side = GetEngine().Language().RightToLeft ? -1.0f : 1.0f;
    for (int i = 0; i < count; ++i) {
        Object* tile = PS[static_cast<size_t>(i)].Get();
        if (tile == nullptr) continue;
        const float x = side * (static_cast<float>(i % columns) - centre) * cellW;
        // NOLINTNEXTLINE(bugprone-integer-division): i / columns is the tile's row; half a cell is whole pixels
        const auto y = static_cast<float>(-((i / columns) * cellH) - (cellH / 2));
        tile->LocalPosition = {x, y, 0};
    }
}

}  // namespace tandrel
