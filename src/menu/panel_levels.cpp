#include "menu/panel_levels.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/image.h"
#include "menu/menu.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& PanelLevels::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelLevels>("PanelLevels")
                                     .Field("VisibleNumber", &PanelLevels::VisibleNumber)
                                     .Field("MenuScript", &PanelLevels::MenuScript)
                                     .RoutineNamed("PanelLevelsUpdater", &PanelLevels::PanelLevelsUpdater)
                                     .Build();
    return info;
}

namespace {
// Tiles kept active above the first visible one, and from it on.
// The tiles kept awake around the first one in view, in rows of the grid (12 and 34 tiles on
// four columns).
constexpr double kRowsAbove = 3;
constexpr double kRowsBelow = 8.5;
}  // namespace

void PanelLevels::OnStart() { StartRoutine("PanelLevelsUpdater"); }

Routine PanelLevels::PanelLevelsUpdater() {
    co_await Seconds(0.05);
    for (;;) {
        UpdateWindow();
        co_await Seconds(0.1);
    }
}

void PanelLevels::UpdateWindow() {
    Menu* menu = ComponentOf<Menu>(MenuScript);
    if (menu == nullptr) return;
    const auto scrolled = static_cast<double>(GetObject().LocalPosition.Y);
    const int columns = menu->GridColumns();
    const double first = scrolled / menu->GridItemH() * columns + 1.5 * columns;
    // Truncated toward zero, kept inside int for any scroll offset.
    VisibleNumber = static_cast<int>(std::clamp(first, -1.0e9, 1.0e9));

    const int last = std::min(Core::AllLevelCount, static_cast<int>(menu->PS.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        Object* tile = menu->PS[static_cast<size_t>(i)].Get();
        if (tile == nullptr) continue;
        if (i < VisibleNumber - static_cast<int>(kRowsAbove * columns) ||
            i >= VisibleNumber + static_cast<int>(kRowsBelow * columns)) {
            tile->SetActive(false);
            continue;
        }
        auto* image = ComponentAt<Image>(tile, "PanelFrame/ImageP");
        if (image != nullptr && !image->Picture && ThumbnailReady(i)) {
            if (std::shared_ptr<Picture> picture = PictureLoader(i)) {
                image->Picture = std::move(picture);
            } else {
                GetEngine().LogError("превьюшка для " + std::to_string(i) + " не найдена в папке");
            }
        }
        tile->SetActive(true);
    }
}

bool PanelLevels::ThumbnailReady(int PNumber) {
    // In a browser page a thumbnail arrives some frames after it is asked for: the tile waits
    // for it. Without one the full photo stands in, so that is asked for next.
    ResourceStore& store = GetEngine().Resources();
    const std::string thumbnail = paths::Thumbnail(PNumber);
    if (!store.Prepare({thumbnail})) return false;
    return store.Resolve(thumbnail, {".png", ".jpg"}).has_value() || store.Prepare({paths::PhotoA(PNumber)});
}

std::shared_ptr<Picture> PanelLevels::PictureLoader(int PNumber) {
    ResourceStore& store = GetEngine().Resources();
    PictureSprite = store.LoadPicture(paths::Thumbnail(PNumber));
    if (PictureSprite) return PictureSprite;
    PictureSprite = store.LoadPicture(paths::PhotoA(PNumber));
    if (!PictureSprite) {
        GetEngine().LogError("Ваще не нашли картинку - превьюшку  " + paths::PhotoA(PNumber));
        return nullptr;
    }
    GetEngine().LogError("Подгружен полноразмер т.к. НЕТ ПРЕВЬЮШКИ  " + paths::PhotoA(PNumber));
    return PictureSprite;
}

}  // namespace tandrel
