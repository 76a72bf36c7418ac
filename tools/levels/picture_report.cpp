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

namespace tandrel::levels {
namespace {

using Json = nlohmann::json;

std::string Percent(double share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f %%", 100 * share);
    return buf;
}

const KitKind* FindKind(const std::string& family, const std::string& icon) {
    for (int f = 0; f < kThemeCount; ++f) {
        const Theme t = static_cast<Theme>(f);
        if (family != ThemeName(t)) continue;
        const int k = KitIndexOf(t, icon.c_str());
        return k < 0 ? nullptr : &KitOf(t)[static_cast<size_t>(k)];
    }
    return nullptr;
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
            if (FindKind(r.Family, o) == nullptr)
                out.Problems.push_back("level " + std::to_string(r.Level) + " shows \"" + o +
                                       "\", which is not in the kit of " + r.Family);
        }
    }
}

void JudgeShares(const std::vector<LevelRecord>& records, PictureJudgement& out) {
    std::map<std::string, int> counts;
    int total = 0;
    for (const LevelRecord& r : records) {
        for (const auto& d : r.Differences) {
            if (!KnownKind(d.Kind)) {
                out.Problems.push_back("level " + std::to_string(r.Level) + " has a difference of no known kind (\"" +
                                       d.Kind + "\")");
                continue;
            }
            ++counts[d.Kind];
            ++total;
        }
        if (r.Level == 0) {
            std::set<std::string> kinds;
            for (const auto& d : r.Differences) kinds.insert(d.Kind);
            if (kinds.size() < std::min<size_t>(3, r.Differences.size()))
                out.Problems.push_back("level 0 shows " + std::to_string(kinds.size()) +
                                       " kinds of difference, not three different ones");
        }
    }
    if (total == 0) return;
    std::string line = "difference kinds of " + std::to_string(total) + ":";
    for (int k = 0; k < kChangeKindCount; ++k) {
        const std::string name = ChangeKindName(static_cast<ChangeKind>(k));
        const double share = counts[name] / static_cast<double>(total);
        line += " " + name + " " + Percent(share) + (k + 1 < kChangeKindCount ? "," : "");
        if (share > kMaxKindShare)
            out.Problems.push_back("the kind \"" + name + "\" makes " + Percent(share) +
                                   " of the differences, more than " + Percent(kMaxKindShare));
    }
    out.Report.push_back(line);
}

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
    if (spans.size() < 2) return;
    // Overall: the last span against the first, the later half against the earlier.
    const Span& first = spans.begin()->second;
    const Span& last = spans.rbegin()->second;
    if (Median(last.Areas) >= Median(first.Areas))
        out.Problems.push_back("the median changed area does not fall from levels " + std::to_string(first.First) +
                               " to " + std::to_string(last.First));
    if (last.PartShare() <= first.PartShare())
        out.Problems.push_back("the share of part-level changes does not rise from levels " +
                               std::to_string(first.First) + " to " + std::to_string(last.First));
}

}  // namespace

Result<LevelRecord> ReadLevelRecord(const std::string& text, int level) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failure{"not a JSON object"};
    LevelRecord r;
    r.Level = level;
    if (!doc.contains("family") || !doc["family"].is_string()) return Failure{"no \"family\""};
    r.Family = doc["family"].get<std::string>();
    if (!doc.contains("objects") || !doc["objects"].is_array()) return Failure{"no \"objects\" list"};
    for (const Json& o : doc["objects"]) {
        if (!o.is_string()) return Failure{"an object that is not a name"};
        r.Objects.push_back(o.get<std::string>());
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
    Json differences = Json::array();
    for (const auto& d : record.Differences) differences.push_back({{"kind", d.Kind}, {"changed", d.Changed}});
    const Json doc = {{"family", record.Family}, {"objects", record.Objects}, {"differences", differences}};
    return doc.dump() + "\n";
}

PictureJudgement JudgePictures(const std::vector<LevelRecord>& records) {
    PictureJudgement out;
    JudgeKits(out);
    JudgeObjects(records, out);
    JudgeShares(records, out);
    JudgeCurve(records, out);
    return out;
}

}  // namespace tandrel::levels
