/*
 * Writes and reads the JSON record of a level's picture, and judges a set of such records
 * together. JudgePictures passes one PictureJudgement through the judges in turn; each adds broken
 * rules to Problems, and those that measure something add their figures to Report. A broken rule
 * does not stop the judging, so one run shows them all. LevelRecordJson and ReadLevelRecord have
 * to agree on field names and value types, because the reader refuses a record that lacks a field.
 */
#include "picture_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "changes.h"
#include "kits.h"
#include "scene.h"
#include "sizes.h"

namespace tandrel::levels {
namespace {

using Json = nlohmann::json;

// Takes a fraction, not a percentage: 0.256 gives "25.6 %".
std::string Percent(double share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f %%", 100 * share);
    return buf;
}

// Null both for an unknown family and for an icon its kit lacks. The pointer leads into the kit
// itself, so it relies on KitOf giving access to storage that outlasts this call.
const KitKind* FindKind(const std::string& family, const std::string& icon) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        if (family != ThemeName(t)) continue;
        const int k = KitIndexOf(t, icon.c_str());
        return k < 0 ? nullptr : &KitOf(t)[static_cast<size_t>(k)];
    }
    return nullptr;
}

Theme FamilyNamed(const std::string& family) {
    for (int f = 0; f < kThemeCount; ++f) {
        if (family == ThemeName(static_cast<Theme>(f))) return static_cast<Theme>(f);
    }
    // JudgePlaces does not judge by this fallback: for an unknown family FindKind gives null, and
    // the placement is skipped before the theme is used.
    return Theme::Meadow;
}

bool KnownKind(const std::string& name) {
    for (int k = 0; k < kChangeKindCount; ++k) {
        if (name == ChangeKindName(static_cast<ChangeKind>(k))) return true;
    }
    return false;
}

bool IsPartLevel(const std::string& name) {
    return name == ChangeKindName(ChangeKind::RecolourPart) || name == ChangeKindName(ChangeKind::RemovePart);
}

// Looks at the program's own kits, not at the records, so it reports the same whatever levels are
// judged.
void JudgeKits(PictureJudgement& out) {
    size_t smallest = SIZE_MAX;
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        const size_t kinds = KitOf(t).size();
        smallest = std::min(smallest, kinds);
        if (kinds < static_cast<size_t>(kMinKitKinds))
            out.Problems.push_back(std::string("the kit of ") + ThemeName(t) + " has " + std::to_string(kinds) +
                                   " kinds, fewer than " + std::to_string(kMinKitKinds));
    }
    out.Report.push_back("kits: " + std::to_string(kThemeCount) + " families, the smallest kit " +
                         std::to_string(smallest) + " kinds");
}

void JudgeObjects(const std::vector<LevelRecord>& records, PictureJudgement& out) {
    for (const LevelRecord& r : records) {
        for (const std::string& o : r.Objects) {
            // With an unknown family this holds for every object of the level, so each one is
            // reported.
            if (FindKind(r.Family, o) == nullptr)
                out.Problems.push_back("level " + std::to_string(r.Level) + " shows \"" + o +
                                       "\", which is not in the kit of " + r.Family);
        }
    }
}

// Each object where its kind may stand, at an hour its kind shows, drawn at the size its class
// gives at its depth (within kSizeTolerance) and never under the size a player can see.
void JudgePlaces(const std::vector<LevelRecord>& records, PictureJudgement& out) {
    int judged = 0;
    // A factor of 1 is an exact fit, the least this can be.
    double widest = 1;
    for (const LevelRecord& r : records) {
        const Theme family = FamilyNamed(r.Family);
        for (const LevelRecord::Placed& p : r.Placements) {
            const KitKind* kind = FindKind(r.Family, p.Icon);
            if (kind == nullptr) continue;  // reported with the objects
            const std::string at = "level " + std::to_string(r.Level) + ": \"" + p.Icon + "\" ";
            if (p.Where != PlaceName(kind->Where))
                out.Problems.push_back(at + "stands in the " + p.Where + " place, its kind belongs in the " +
                                       PlaceName(kind->Where) + " place");
            if (!ShowsAtHour(family, p.Icon.c_str(), r.Hour))
                out.Problems.push_back(at + "shows at the hour " + std::to_string(r.Hour) + " (" +
                                       (r.Hour == 0   ? "day"
                                        : r.Hour == 1 ? "dusk"
                                                      : "night") +
                                       "), when it cannot");
            const double want = ClassSize(family, p.Icon.c_str(), r.Front, p.Depth);
            // The lower bounds here and on the next line keep a zero size from dividing by zero.
            const double ratio = p.Extent / std::max(1e-6, want);
            // The inverse counts too, so too small weighs like too large: 50 px where 100 are due
            // gives 0.5, and so a factor of 2.
            widest = std::max({widest, ratio, 1 / std::max(1e-6, ratio)});
            ++judged;
            if (ratio > kSizeTolerance || ratio < 1 / kSizeTolerance) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "is drawn %.0f px long at depth %.2f, its size class gives %.0f px",
                              p.Extent, p.Depth, want);
                out.Problems.push_back(at + buf);
            }
            // Up to half a pixel under the limit still passes.
            if (p.Extent < kMinObjectPixels - 0.5)
                out.Problems.push_back(at + "is drawn " + std::to_string(static_cast<int>(p.Extent)) +
                                       " px long, under the " + std::to_string(static_cast<int>(kMinObjectPixels)) +
                                       " px a player can see");
        }
    }
    if (judged == 0) return;
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "sizes: %d objects, the farthest from its size class by a factor of %.2f (at most %.2f)", judged,
                  widest, kSizeTolerance);
    out.Report.emplace_back(buf);
}

void JudgeShares(const std::vector<LevelRecord>& records, PictureJudgement& out) {
    std::map<std::string, int> counts;
    int total = 0;
    for (const LevelRecord& r : records) {
        for (const auto& d : r.Differences) {
            if (!KnownKind(d.Kind)) {
                out.Problems.push_back("level " + std::to_string(r.Level) + " has a difference of no known kind (\"" +
                                       d.Kind + "\")");
                // A difference of unknown kind is left out of the total as well, so it does not
                // thin the shares of the others.
                continue;
            }
            ++counts[d.Kind];
            ++total;
        }
        if (r.Level == 0) {
            std::set<std::string> kinds;
            for (const auto& d : r.Differences) kinds.insert(d.Kind);
            // Three different kinds are asked for, or as many as there are differences when fewer:
            // two differences must be of two kinds.
            if (kinds.size() < std::min<size_t>(3, r.Differences.size()))
                out.Problems.push_back("level 0 shows " + std::to_string(kinds.size()) +
                                       " kinds of difference, not three different ones");
        }
    }
    // Without a counted difference there is no share to work out, and the division below would be
    // by zero.
    if (total == 0) return;
    std::string line = "difference kinds of " + std::to_string(total) + ":";
    for (int k = 0; k < kChangeKindCount; ++k) {
        const std::string name = ChangeKindName(static_cast<ChangeKind>(k));
        // Looking up a kind that did not occur adds it with a count of 0, so the line lists it
        // with 0.0 %.
        const double share = counts[name] / static_cast<double>(total);
        line += " " + name + " " + Percent(share) + (k + 1 < kChangeKindCount ? "," : "");
        if (share > kMaxKindShare)
            out.Problems.push_back("the kind \"" + name + "\" makes " + Percent(share) +
                                   " of the differences, more than " + Percent(kMaxKindShare));
    }
    out.Report.push_back(line);
}

// Takes a copy, since it sorts. An even count gives the mean of the middle two: 10, 20, 40 and 90
// give 30. An empty list gives 0.
double Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

struct Span {
    int First = 0;
    std::vector<int> Areas;
    int Parts = 0;
    [[nodiscard]] double PartShare() const { return Areas.empty() ? 0 : Parts / static_cast<double>(Areas.size()); }
};

void JudgeCurve(const std::vector<LevelRecord>& records, PictureJudgement& out) {
    std::map<int, Span> spans;
    for (const LevelRecord& r : records) {
        // Whole-number division groups the levels: with a span of 10, level 27 falls under key 2,
        // whose first level is 20. The map is ordered by key, so its ends are the earliest and the
        // latest span, in whatever order the records come.
        Span& s = spans[r.Level / kCurveSpan];
        s.First = r.Level / kCurveSpan * kCurveSpan;
        for (const auto& d : r.Differences) {
            s.Areas.push_back(d.Changed);
            s.Parts += IsPartLevel(d.Kind) ? 1 : 0;
        }
    }
    for (const auto& [key, s] : spans) {
        if (s.Areas.empty()) continue;
        out.Report.push_back("difficulty: levels " + std::to_string(s.First) + "-" +
                             std::to_string(s.First + kCurveSpan - 1) + ": median changed area " +
                             std::to_string(static_cast<int>(std::lround(Median(s.Areas)))) + " px, part-level " +
                             Percent(s.PartShare()));
    }
    // A single span shows no trend, so nothing is compared.
    if (spans.size() < 2) return;
    // Overall: the last span against the first, the later half against the earlier.
    const Span& first = spans.begin()->second;
    const Span& last = spans.rbegin()->second;
    // This test and the next are strict: a median or a share that merely stays equal is a problem
    // too.
    if (Median(last.Areas) >= Median(first.Areas))
        out.Problems.push_back("the median changed area does not fall from levels " + std::to_string(first.First) +
                               " to " + std::to_string(last.First));
    if (last.PartShare() <= first.PartShare())
        out.Problems.push_back("the share of part-level changes does not rise from levels " +
                               std::to_string(first.First) + " to " + std::to_string(last.First));
}

}  // namespace

// Stops at the first field that is missing or of the wrong type and names it in the Failure. The
// level number comes from the caller, not from the text.
Result<LevelRecord> ReadLevelRecord(const std::string& text, int level) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line refuses.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failure{"not a JSON object"};
    LevelRecord r;
    r.Level = level;
    // contains() has to come first, here and below: on a const Json, operator[] with a missing key
    // is undefined.
    if (!doc.contains("family") || !doc["family"].is_string()) return Failure{"no \"family\""};
    r.Family = doc["family"].get<std::string>();
    if (!doc.contains("objects") || !doc["objects"].is_array()) return Failure{"no \"objects\" list"};
    for (const Json& o : doc["objects"]) {
        if (!o.is_string()) return Failure{"an object that is not a name"};
        r.Objects.push_back(o.get<std::string>());
    }
    // The hour must be a JSON integer, so 1.0 is refused, while the sizes further down may be
    // written either way.
    if (!doc.contains("hour") || !doc["hour"].is_number_integer()) return Failure{"no \"hour\""};
    r.Hour = doc["hour"].get<int>();
    if (!doc.contains("front") || !doc["front"].is_number()) return Failure{"no \"front\" size"};
    r.Front = doc["front"].get<double>();
    if (!doc.contains("placed") || !doc["placed"].is_array()) return Failure{"no \"placed\" list"};
    for (const Json& p : doc["placed"]) {
        if (!p.is_object() || !p.contains("icon") || !p["icon"].is_string() || !p.contains("where") ||
            !p["where"].is_string() || !p.contains("extent") || !p["extent"].is_number() || !p.contains("depth") ||
            !p["depth"].is_number())
            return Failure{"a placed object without its \"icon\", \"where\", \"extent\" and \"depth\""};
        // The values fill the fields by position, so their order must follow the declaration of
        // Placed.
        r.Placements.push_back({p["icon"].get<std::string>(), p["where"].get<std::string>(), p["extent"].get<double>(),
                                p["depth"].get<double>()});
    }
    if (!doc.contains("differences") || !doc["differences"].is_array()) return Failure{"no \"differences\" list"};
    for (const Json& d : doc["differences"]) {
        if (!d.is_object() || !d.contains("kind") || !d["kind"].is_string() || !d.contains("changed") ||
            !d["changed"].is_number_integer())
            return Failure{"a difference without its \"kind\" and \"changed\" pixels"};
        r.Differences.push_back({d["kind"].get<std::string>(), d["changed"].get<int>()});
    }
    return r;
}

std::string LevelRecordJson(const LevelRecord& record) {
    // Made as arrays from the start, here and for `placed`, so that a level with none writes []
    // and not null, which ReadLevelRecord would refuse.
    Json differences = Json::array();
    // The library turns a brace list of name and value pairs into a JSON object.
    for (const auto& d : record.Differences) differences.push_back({{"kind", d.Kind}, {"changed", d.Changed}});
    Json placed = Json::array();
    for (const auto& p : record.Placements) {
        // Two decimals are enough for the check and keep the record short.
        const auto round2 = [](double v) { return std::round(v * 100) / 100; };
        placed.push_back(
            {{"icon", p.Icon}, {"where", p.Where}, {"extent", round2(p.Extent)}, {"depth", round2(p.Depth)}});
    }
    const Json doc = {
        {"family", record.Family},   {"hour", record.Hour}, {"front", std::round(record.Front * 100) / 100},
        {"objects", record.Objects}, {"placed", placed},    {"differences", differences}};
    // Json keeps its keys sorted and dump() writes one compact line, so equal records give equal
    // text.
    return doc.dump() + "\n";
}

// The order of the calls settles the order of the lines in Problems and Report.
PictureJudgement JudgePictures(const std::vector<LevelRecord>& records) {
    PictureJudgement out;
    JudgeKits(out);
    JudgeObjects(records, out);
    JudgePlaces(records, out);
    JudgeShares(records, out);
    JudgeCurve(records, out);
    return out;
}

}  // namespace tandrel::levels
