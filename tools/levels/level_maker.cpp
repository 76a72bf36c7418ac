#include "level_maker.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "changes.h"
#include "icons/icon_book.h"
#include "paint.h"
#include "plan.h"

namespace tandrel::levels {

namespace {

// The record of a generated level: its family, the kinds of its kit its picture A shows, and
// each difference's kind and the pixels it changes.
std::string RecordOf(const Scene& scene, const std::vector<DifferenceRecord>& records) {
    nlohmann::json objects = nlohmann::json::array();
    for (const Item& it : scene.Items) {
        if (it.IconName != nullptr) objects.push_back(it.IconName);
    }
    nlohmann::json differences = nlohmann::json::array();
    for (const DifferenceRecord& r : records) differences.push_back({{"kind", ChangeKindName(r.Kind)}, {"changed", r.Changed}});
    const nlohmann::json doc = {{"family", ThemeName(scene.Kind)}, {"objects", objects}, {"differences", differences}};
    return doc.dump() + "\n";
}

}  // namespace

Result<MadeLevel> MakeLevel(int level) {
    if (Result<const IconBook*> icons = KitIcons(); !icons) return Failure{icons.error()};
    MadeLevel made;
    const Scene scene = PlanScene(level);
    made.A = PaintScene(scene);
    Result<SpottedDifferences> spotted = ChooseDifferences(level, scene, made.A);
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
