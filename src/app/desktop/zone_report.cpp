/*
 * Walks the engine's object tree and writes one JSON line of click points and panel rectangles
 * when that line differs from the last one. Tick gathers buttons, zones and rects into separate
 * JSON objects and serializes them with the scene name. The text is then compared with last_, the
 * one result kept from tick to tick.
 */
#include "app/desktop/zone_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string_view>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/button.h"
#include "play/level_template_names.h"
#include "play/zone_diff.h"

namespace tandrel {
namespace {

// The panels the test looks at in its screenshots.
constexpr std::string_view kReportedRects[] = {
    "PanelGDPR",      "PanelWin", "PanelGameWin", level_template::kPictureA, level_template::kPictureB, "CanvasMenu",
    "CanvasGameplay", "cL",       "cR",           "DebugLevelTextIF"};

// The object's name, or where names repeat (the level tiles' buttons), the shortest trailing
// path of names that is not taken yet: "PhotoThumb_7/PanelFrame/ImageP".
std::string KeyFor(const Object& o, const nlohmann::json& taken) {
    // If the full path up to the root is taken as well, the loop ends with a key that is still in
    // use, so the caller checks again before storing.
    std::string key = o.Name();
    for (const Object* at = o.Parent(); taken.contains(key) && at != nullptr; at = at->Parent()) {
        key = at->Name() + "/" + key;
    }
    return key;
}

}  // namespace

void ZoneReport::Tick(const Engine& engine, int screenHeight) {
    using Json = nlohmann::json;
    const auto h = static_cast<float>(screenHeight);
    // A scale of zero or less cannot be divided by and counts as 1.
    const float ppp = pixelsPerPoint_ > 0 ? pixelsPerPoint_ : 1;
    // Centre of a rect, turned from pixels with y up to points with y down. With h 800 and ppp 2,
    // Left 100, Right 200, Bottom 500 and Top 600 give 150 / 2 = 75 and (800 - 550) / 2 = 125.
    auto point = [&](const Rect& r) {
        return Json::array(
            {std::lround((r.Left + r.Right) / 2 / ppp), std::lround((h - (r.Bottom + r.Top) / 2) / ppp)});
    };
    Json buttons = Json::object();
    Json zones = Json::object();
    Json rects = Json::object();
    engine.ForEachObject([&](Object& o) {
        // Only buttons and the named panels are measured: the rest of the tree costs a look.
        const auto* button = o.GetComponent<Button>();
        const bool reportsButton = button != nullptr && button->Enabled() && button->Interactable;
        const auto named = std::find(std::begin(kReportedRects), std::end(kReportedRects), o.Name());
        // The first object in the walk with a listed name supplies the rectangle; later namesakes
        // are passed over.
        const bool reportsRect = named != std::end(kReportedRects) && !rects.contains(*named);
        if (!reportsButton && !reportsRect) return;
        const Rect r = o.ScreenRect();
        const float cx = (r.Left + r.Right) / 2;
        const float cy = (r.Bottom + r.Top) / 2;
        const bool onScreen = cx >= 0 && cy >= 0 && cy <= h;
        if (reportsButton && onScreen) {
            Json& into = o.GetComponent<ZoneDiff>() != nullptr ? zones : buttons;
            const std::string key = KeyFor(o, into);
            if (!into.contains(key)) into[key] = point(r);
        }
        if (reportsRect) {
            rects[*named] = Json::array({std::lround(r.Left / ppp), std::lround((h - r.Top) / ppp),
                                         std::lround(r.Right / ppp), std::lround((h - r.Bottom) / ppp)});
        }
    });
    Json line = {{"scene", engine.SceneName()}, {"buttons", buttons}, {"zones", zones}, {"rects", rects}};
    std::string now = line.dump();
    if (now == last_) return;
    last_ = std::move(now);
    // The time joins after the comparison, or its steady change would make the line new at nearly
    // every tick.
    line["t"] = std::round(engine.Time() * 100) / 100;
    out_ << line.dump() << std::endl;
}

}  // namespace tandrel
