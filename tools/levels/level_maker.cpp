#include "level_maker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "changes.h"
#include "icons/icon_book.h"
#include "kits.h"
#include "paint.h"
#include "picture_report.h"
#include "plan.h"

namespace tandrel::levels {

namespace {

// The record of a generated level: its family and hour, the kinds of its kit its picture A
// shows with where each stands and how large, and each difference's kind and the pixels it
// changes.
std::string RecordOf(const Scene& scene, const std::vector<DifferenceRecord>& records) {
    LevelRecord r;
    r.Family = ThemeName(scene.Kind);
    r.Hour = scene.Back.TimeOfDay;
    r.Front = scene.Front;
    for (const Item& it : scene.Items) {
        if (it.IconName == nullptr) continue;
        r.Objects.emplace_back(it.IconName);
        r.Placements.push_back({it.IconName, PlaceName(it.Where), it.Size * std::max(1.0, it.Aspect), it.Depth});
    }
    for (const DifferenceRecord& d : records) r.Differences.push_back({ChangeKindName(d.Kind), d.Changed});
    return LevelRecordJson(r);
}

}  // namespace

Result<MadeLevel> MakeLevel(int level) {
    if (Result<const IconBook*> icons = KitIcons(); !icons) return Failure{icons.error()};
    MadeLevel made;
    // A scene whose objects offer too few differences that show is arranged anew (a few times
    // at most); the backdrop stays the level's own.
    constexpr int kArrangements = 4;
    Scene scene = PlanScene(level);
    const Raster backdrop = PaintBackdropOf(scene);
    made.A = PaintObjectsOver(backdrop, scene);
    Result<SpottedDifferences> spotted = ChooseDifferences(level, scene, made.A, backdrop);
    for (int attempt = 1; !spotted && attempt < kArrangements; ++attempt) {
        scene = PlanScene(level, attempt);
        made.A = PaintObjectsOver(backdrop, scene);
        spotted = ChooseDifferences(level, scene, made.A, backdrop);
    }
    if (!spotted) return Failure{"level " + std::to_string(level) + ": " + spotted.error()};
    made.B = std::move(spotted->B);
    made.Layer = std::move(spotted->Layer);
    made.Plan.Number = level;
    made.Plan.PictureWidth = kPictureWidth;
    made.Plan.PictureHeight = kPictureHeight;
    made.Plan.Zones = std::move(spotted->Zones);
    made.Plan.Colours = DeriveColours(made.A);
    made.Plan.Record = RecordOf(scene, spotted->Records);
    return made;
}

}  // namespace tandrel::levels
