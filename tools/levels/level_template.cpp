#include "level_template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tandrel::levels {
namespace {

using Json = nlohmann::ordered_json;

const char* const kPhotoA = "ScrollViewA/Viewport/ImagePictureA";
const char* const kPhotoB = "ScrollViewB/Viewport/ImagePictureB";
constexpr double kViewWidth = 1024;
constexpr double kViewHeight = 768;
constexpr double kLineGap = 24;
constexpr double kRootWidth = 1080;
constexpr double kRootHeight = 2 * kViewHeight + kLineGap;
// Spreading two fingers by a quarter of the screen's width doubles the pictures.
constexpr double kZoomSpeed = 4.0;
constexpr double kTutorialWait = 1.5;

std::string ZonePath(char side, int k) {
    return std::string(side == 'a' ? kPhotoA : kPhotoB) + "/Zone" + std::to_string(k) + side;
}

Json ColourJson(Rgb c, double alpha) {
    auto round4 = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 10000) / 10000; };
    return Json::array({round4(c.R), round4(c.G), round4(c.B), round4(alpha)});
}

Json Action(const std::string& target, const char* component, const char* method) {
    return Json::array({Json{{"target", target}, {"component", component}, {"method", method}}});
}

Json ZoneObject(const LevelPlan& level, char side, int k) {
    const bool used = k <= static_cast<int>(level.Zones.size());
    Zone z{0, 0, kMinZoneSide, kMinZoneSide};
    if (used) z = level.Zones[static_cast<size_t>(k - 1)];
    const double x = z.X + z.W / 2.0 - level.PictureWidth / 2.0;
    const double y = level.PictureHeight / 2.0 - (z.Y + z.H / 2.0);
    const char twin = side == 'a' ? 'b' : 'a';
    Json o;
    o["name"] = "Zone" + std::to_string(k) + side;
    o["active"] = used;
    o["position"] = Json::array({x, y});
    o["size"] = Json::array({z.W, z.H});
    // The game makes a used zone's mark transparent when it starts and opaque when found; the
    // spare slots stay opaque so that the hint, which picks the first transparent mark, never
    // points at a zone the level does not use.
    o["components"] = Json::array({
        Json{{"type", "Image"},
             {"Color", ColourJson(level.Colours.Icon, used ? 0.0 : 1.0)},
             {"Picture", "UI/zone_mark"}},
        Json{{"type", "Button"}, {"OnClick", Action(ZonePath(side, k), "ZoneDiff", "ClickZoneButton")}},
        Json{
            {"type", "ZoneDiff"}, {"AnotherZone", ZonePath(twin, k)}, {"ExplosiveAnimatorPref", "templates/Explosion"}},
    });
    return o;
}

Json PictureObject(const LevelPlan& level, char side) {
    Json o;
    o["name"] = side == 'a' ? "ImagePictureA" : "ImagePictureB";
    o["size"] = Json::array({level.PictureWidth, level.PictureHeight});
    o["scale"] = Json::array({1, 1, 1});
    o["components"] = Json::array({
        Json{{"type", "Image"}, {"Color", Json::array({1, 1, 1, 1})}},
        Json{{"type", "Button"}, {"OnClick", Action("Script", "Pictures", side == 'a' ? "ClickMissA" : "ClickMissB")}},
    });
    Json children = Json::array();
    if (side == 'b') {
        children.push_back(Json{
            {"name", "ImageDiffs"},
            {"stretch", Json::array({0, 0, 0, 0})},
            {"components",
             Json::array({Json{{"type", "Image"}, {"Color", Json::array({1, 1, 1, 1})}, {"RaycastTarget", false}}})}});
    }
    for (int k = 1; k <= kMaxDifferences; ++k) children.push_back(ZoneObject(level, side, k));
    o["children"] = children;
    return o;
}

Json ScrollView(const LevelPlan& level, char side) {
    const std::string name = side == 'a' ? "ScrollViewA" : "ScrollViewB";
    Json o;
    o["name"] = name;
    o["position"] = Json::array({0, (side == 'a' ? 1 : -1) * (kViewHeight + kLineGap) / 2});
    o["size"] = Json::array({kViewWidth, kViewHeight});
    o["components"] = Json::array({Json{{"type", "ScrollRect"},
                                        {"Content", side == 'a' ? kPhotoA : kPhotoB},
                                        {"Viewport", name + "/Viewport"},
                                        {"Horizontal", true},
                                        {"Vertical", true}}});
    o["children"] = Json::array({Json{{"name", "Viewport"},
                                      {"stretch", Json::array({0, 0, 0, 0})},
                                      {"components", Json::array({Json{{"type", "Mask"}}})},
                                      {"children", Json::array({PictureObject(level, side)})}}});
    return o;
}

Json Swatch(const char* name, Rgb colour) {
    return Json{{"name", name},
                {"active", false},
                {"size", Json::array({64, 64})},
                {"components", Json::array({Json{{"type", "Image"}, {"Color", ColourJson(colour, 1.0)}}})}};
}

// ---------------------------------------------------------------------------------------------
// Reading back

struct Reader {
    const Json& Root;
    std::vector<std::string>& Problems;

    void Fail(const std::string& what) const { Problems.push_back(what); }

    static const Json* Child(const Json& object, const std::string& name) {
        if (!object.is_object() || !object.contains("children") || !object["children"].is_array()) return nullptr;
        for (const Json& c : object["children"]) {
            if (c.is_object() && c.value("name", "") == name) return &c;
        }
        return nullptr;
    }
    const Json* Path(const std::string& path) const {
        const Json* at = &Root;
        size_t start = 0;
        while (at != nullptr && start <= path.size()) {
            const size_t slash = path.find('/', start);
            at = Child(*at, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    static const Json* Component(const Json* object, const std::string& type) {
        if (object == nullptr || !object->contains("components") || !(*object)["components"].is_array()) return nullptr;
        for (const Json& c : (*object)["components"]) {
            if (c.is_object() && c.value("type", "") == type) return &c;
        }
        return nullptr;
    }
    static bool Active(const Json* object) { return object != nullptr && object->value("active", true); }
    static std::string Str(const Json* c, const char* field) {
        if (c == nullptr || !c->contains(field) || !(*c)[field].is_string()) return {};
        return (*c)[field].get<std::string>();
    }

    const Json* Need(const std::string& path, const char* type = nullptr) const {
        const Json* o = Path(path);
        if (o == nullptr) {
            Fail("no object \"" + path + "\"");
            return nullptr;
        }
        if (type != nullptr && Component(o, type) == nullptr) Fail("\"" + path + "\" has no " + type);
        return o;
    }
    void Field(const Json* component, const char* type, const char* field, const std::string& expected) const {
        if (component == nullptr) return;
        const std::string got = Str(component, field);
        if (got != expected)
            Fail(std::string(type) + "." + field + " is \"" + got + "\", expected \"" + expected + "\"");
    }
    void Click(const std::string& path, const std::string& target, const char* type, const char* method) const {
        const Json* button = Component(Path(path), "Button");
        if (button == nullptr) {
            Fail("\"" + path + "\" has no Button");
            return;
        }
        const Json& actions = button->contains("OnClick") ? (*button)["OnClick"] : Json();
        const bool bound = actions.is_array() && std::any_of(actions.begin(), actions.end(), [&](const Json& a) {
                               return a.is_object() && a.value("target", "") == target &&
                                      a.value("component", "") == type && a.value("method", "") == method;
                           });
        if (!bound)
            Fail("the Button of \"" + path + "\" does not call " + type + "." + method + " on \"" + target + "\"");
    }
    static int Count(const Json& object, const std::string& type) {
        int n = Component(&object, type) != nullptr ? 1 : 0;
        if (object.contains("children") && object["children"].is_array()) {
            for (const Json& c : object["children"]) n += Count(c, type);
        }
        return n;
    }
    static const Json* FindWith(const Json& object, const std::string& type) {
        if (Component(&object, type) != nullptr) return &object;
        if (object.contains("children") && object["children"].is_array()) {
            for (const Json& c : object["children"]) {
                if (const Json* f = FindWith(c, type)) return f;
            }
        }
        return nullptr;
    }
    static bool Vec(const Json* object, const char* key, double& x, double& y) {
        if (object == nullptr || !object->contains(key)) return false;
        const Json& v = (*object)[key];
        if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
        x = v[0].get<double>();
        y = v[1].get<double>();
        return true;
    }
    static bool ColourOf(const Json* object, Rgb& out) {
        const Json* image = Component(object, "Image");
        if (image == nullptr || !image->contains("Color")) return false;
        const Json& c = (*image)["Color"];
        if (!c.is_array() || c.size() < 3) return false;
        for (const Json& v : c) {
            if (!v.is_number()) return false;
        }
        out = {c[0].get<double>(), c[1].get<double>(), c[2].get<double>()};
        return true;
    }
};

}  // namespace

std::string Digits4(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

LevelColours DeriveColours(const Raster& a) {
    double r = 0, g = 0, b = 0;
    double hueWeight[36] = {};
    int n = 0;
    for (int y = 0; y < a.Height; y += 4) {
        for (int x = 0; x < a.Width; x += 4) {
            const uint32_t p = a.At(x, y);
            const Rgb c{Red(p) / 255.0, Green(p) / 255.0, Blue(p) / 255.0};
            r += c.R;
            g += c.G;
            b += c.B;
            ++n;
            const Hsl h = ToHsl(c);
            if (h.S > 0.35 && h.L > 0.2 && h.L < 0.85) hueWeight[static_cast<int>(h.H / 10) % 36] += h.S;
        }
    }
    LevelColours out;
    if (n == 0) return out;
    const Hsl mean = ToHsl({r / n, g / n, b / n});
    out.Background = FromHsl({mean.H, std::min(0.5, mean.S + 0.15), 0.24});
    int best = 0;
    for (int i = 1; i < 36; ++i) {
        if (hueWeight[i] > hueWeight[best]) best = i;
    }
    const double vivid = hueWeight[best] > 0 ? best * 10 + 5 : std::fmod(mean.H + 180, 360);
    out.Icon = FromHsl({vivid, 0.8, 0.7});
    return out;
}

std::string LevelTemplateJson(const LevelPlan& level) {
    const std::string nnnn = Digits4(level.Number);
    Json pictures{{"type", "Pictures"},
                  {"PictureNumber", level.Number},
                  {"ScrollA", "ScrollViewA#ScrollRect"},
                  {"ScrollB", "ScrollViewB#ScrollRect"},
                  {"DiffZoneA", Json::array()},
                  {"DiffZoneB", Json::array()},
                  {"PhotoA", kPhotoA},
                  {"PhotoB", kPhotoB},
                  {"MissClickMarkerPref", "templates/MissClickMarker"},
                  {"BKG_color", "BKG_color"},
                  {"ICO_color", "ICO_color"},
                  {"ImageLine", "ImageLine"},
                  {"PanelMissClick", "PanelMissClick"}};
    for (int k = 1; k <= kMaxDifferences; ++k) {
        pictures["DiffZoneA"].push_back(ZonePath('a', k));
        pictures["DiffZoneB"].push_back(ZonePath('b', k));
    }
    const Rgb bkg = level.Colours.Background;
    Json children = Json::array();
    children.push_back(Json{{"name", "Script"}, {"components", Json::array({pictures})}});
    children.push_back(Json{{"name", "Sprite1"}, {"size", Json::array({kRootWidth, kRootHeight})}});
    children.push_back(ScrollView(level, 'a'));
    children.push_back(ScrollView(level, 'b'));
    children.push_back(Swatch("BKG_color", level.Colours.Background));
    children.push_back(Swatch("ICO_color", level.Colours.Icon));
    children.push_back(Json{{"name", "ImageLine"},
                            {"size", Json::array({kViewWidth, 8})},
                            {"components", Json::array({Json{{"type", "Image"},
                                                             {"Color", ColourJson(level.Colours.Icon, 1.0)},
                                                             {"RaycastTarget", false}}})}});
    children.push_back(Json{
        {"name", "PanelMissClick"},
        {"active", false},
        {"stretch", Json::array({0, 0, 0, 0})},
        {"components", Json::array({Json{{"type", "PanelMCStarter"},
                                         {"PanelMC", "PanelMissClick/PanelMC"},
                                         {"TextTimerMC", "PanelMissClick/TextTimerMC"},
                                         {"BKGColor", ColourJson(bkg, 0.4)}}})},
        {"children",
         Json::array({Json{{"name", "PanelMC"},
                           {"stretch", Json::array({0, 0, 0, 0})},
                           {"components", Json::array({Json{{"type", "Image"}, {"Color", ColourJson(bkg, 0.4)}}})}},
                      Json{{"name", "TextTimerMC"},
                           {"size", Json::array({400, 300})},
                           {"components", Json::array({Json{{"type", "Text"},
                                                            {"Text", ""},
                                                            {"Color", Json::array({1, 1, 1, 1})},
                                                            {"FontSize", 220},
                                                            {"RaycastTarget", false}}})}}})}});
    children.push_back(Json{{"name", "PinchZoom"},
                            {"components", Json::array({Json{{"type", "PinchZoom"},
                                                             {"ZoomSpeed", kZoomSpeed},
                                                             {"PhotoA", kPhotoA},
                                                             {"PhotoB", kPhotoB},
                                                             {"ScrollViewA", "ScrollViewA"},
                                                             {"ScrollViewB", "ScrollViewB"}}})}});
    if (level.Number == 0) {
        // The first level's introduction: it fades in over picture A and lets taps through.
        children.push_back(
            Json{{"name", "Tutorial"},
                 {"position", Json::array({0, (kViewHeight + kLineGap) / 2})},
                 {"size", Json::array({560, 560})},
                 {"components", Json::array({Json{{"type", "Image"},
                                                  {"Color", Json::array({1, 1, 1, 0})},
                                                  {"Picture", "UI/tutorial"},
                                                  {"RaycastTarget", false}},
                                             Json{{"type", "Tutorial_02"}, {"WaitTimer", kTutorialWait}}})}});
    }
    Json root{{"name", "Picture_" + nnnn}, {"size", Json::array({kRootWidth, kRootHeight})}, {"children", children}};
    return Json{{"object", root}}.dump(1) + "\n";
}

TemplateReading ReadLevelTemplate(const std::string& text, int expectedNumber) {
    TemplateReading out;
    out.Level.Number = expectedNumber;
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        out.Problems.push_back("not a template (a JSON object with \"object\")");
        return out;
    }
    const Json& root = doc["object"];
    Reader rd{root, out.Problems};
    for (const char* name :
         {"Script", "Sprite1", "ScrollViewA", "ScrollViewB", "BKG_color", "ICO_color", "ImageLine", "PanelMissClick"}) {
        if (Reader::Child(root, name) == nullptr) rd.Fail("the root has no child \"" + std::string(name) + "\"");
    }
    if (Reader::Count(root, "Pictures") != 1) rd.Fail("the template must hold exactly one Pictures component");
    const Json* pictures = Reader::Component(Reader::Child(root, "Script"), "Pictures");
    if (pictures == nullptr) {
        rd.Fail("\"Script\" has no Pictures");
    } else {
        if (!pictures->contains("PictureNumber") || !(*pictures)["PictureNumber"].is_number_integer() ||
            (*pictures)["PictureNumber"].get<int>() != expectedNumber) {
            rd.Fail("Pictures.PictureNumber is not " + std::to_string(expectedNumber));
        }
        rd.Field(pictures, "Pictures", "ScrollA", "ScrollViewA#ScrollRect");
        rd.Field(pictures, "Pictures", "ScrollB", "ScrollViewB#ScrollRect");
        rd.Field(pictures, "Pictures", "PhotoA", kPhotoA);
        rd.Field(pictures, "Pictures", "PhotoB", kPhotoB);
        rd.Field(pictures, "Pictures", "MissClickMarkerPref", "templates/MissClickMarker");
        for (const char* f : {"BKG_color", "ICO_color", "ImageLine", "PanelMissClick"})
            rd.Field(pictures, "Pictures", f, f);
        for (const char* f : {"DiffZoneA", "DiffZoneB"}) {
            const char side = f[8] == 'A' ? 'a' : 'b';
            const Json& slots = pictures->contains(f) ? (*pictures)[f] : Json();
            bool right = slots.is_array() && slots.size() == kMaxDifferences;
            for (int k = 1; right && k <= kMaxDifferences; ++k) {
                right = slots[static_cast<size_t>(k - 1)].is_string() &&
                        slots[static_cast<size_t>(k - 1)].get<std::string>() == ZonePath(side, k);
            }
            if (!right)
                rd.Fail(std::string("Pictures.") + f + " must list Zone1" + side + " to Zone5" + side + " in order");
        }
    }
    for (char side : {'a', 'b'}) {
        const std::string view = side == 'a' ? "ScrollViewA" : "ScrollViewB";
        const std::string photo = side == 'a' ? kPhotoA : kPhotoB;
        const Json* scroll = Reader::Component(rd.Need(view, "ScrollRect"), "ScrollRect");
        rd.Field(scroll, "ScrollRect", "Content", photo);
        rd.Field(scroll, "ScrollRect", "Viewport", view + "/Viewport");
        rd.Need(view + "/Viewport", "Mask");
        const Json* picture = rd.Need(photo, "Image");
        rd.Click(photo, "Script", "Pictures", side == 'a' ? "ClickMissA" : "ClickMissB");
        double sx = 1, sy = 1;
        if (Reader::Vec(picture, "scale", sx, sy) && (sx != 1 || sy != 1))
            rd.Fail("\"" + photo + "\" must start at scale 1");
        double pw = 0, ph = 0;
        if (!Reader::Vec(picture, "size", pw, ph) || pw <= 0 || ph <= 0) {
            rd.Fail("\"" + photo + "\" has no size");
        } else if (side == 'a') {
            out.Level.PictureWidth = static_cast<int>(pw);
            out.Level.PictureHeight = static_cast<int>(ph);
        }
    }
    if (const Json* b = rd.Path(kPhotoB)) {
        const Json* first = b->contains("children") && (*b)["children"].is_array() && !(*b)["children"].empty()
                                ? &(*b)["children"][0]
                                : nullptr;
        const Json* image = Reader::Component(first, "Image");
        if (first == nullptr || first->value("name", "") != "ImageDiffs" || image == nullptr) {
            rd.Fail("the first child of \"" + std::string(kPhotoB) + "\" must be \"ImageDiffs\" with an Image");
        } else if (image->value("RaycastTarget", true)) {
            rd.Fail("the Image of \"ImageDiffs\" must not be a raycast target (taps go through it to the picture)");
        }
    }
    bool unusedSeen = false;
    for (int k = 1; k <= kMaxDifferences; ++k) {
        const Json* za = rd.Need(ZonePath('a', k), "ZoneDiff");
        const Json* zb = rd.Need(ZonePath('b', k), "ZoneDiff");
        if (za == nullptr || zb == nullptr) continue;
        for (char side : {'a', 'b'}) {
            const std::string path = ZonePath(side, k);
            const Json* zone = side == 'a' ? za : zb;
            if (Reader::Component(zone, "Image") == nullptr) rd.Fail("\"" + path + "\" has no Image");
            rd.Click(path, path, "ZoneDiff", "ClickZoneButton");
            const Json* diff = Reader::Component(zone, "ZoneDiff");
            rd.Field(diff, "ZoneDiff", "AnotherZone", ZonePath(side == 'a' ? 'b' : 'a', k));
            rd.Field(diff, "ZoneDiff", "ExplosiveAnimatorPref", "templates/Explosion");
        }
        const bool used = Reader::Active(za);
        if (used != Reader::Active(zb))
            rd.Fail("Zone" + std::to_string(k) + "a and Zone" + std::to_string(k) + "b differ in being active");
        if (!used) {
            unusedSeen = true;
            continue;
        }
        if (unusedSeen)
            rd.Fail("zone " + std::to_string(k) +
                    " is used after an unused one: zones must be numbered from 1 without a gap");
        double ax = 0, ay = 0, aw = 0, ah = 0, bx = 0, by = 0, bw = 0, bh = 0;
        if (!Reader::Vec(za, "position", ax, ay) || !Reader::Vec(za, "size", aw, ah) ||
            !Reader::Vec(zb, "position", bx, by) || !Reader::Vec(zb, "size", bw, bh)) {
            rd.Fail("zone " + std::to_string(k) + " has no position or size");
            continue;
        }
        if (ax != bx || ay != by || aw != bw || ah != bh)
            rd.Fail("zone " + std::to_string(k) + " is not at the same place on both pictures");
        Zone z;
        z.W = static_cast<int>(std::lround(aw));
        z.H = static_cast<int>(std::lround(ah));
        z.X = static_cast<int>(std::lround(ax - aw / 2 + out.Level.PictureWidth / 2.0));
        z.Y = static_cast<int>(std::lround(out.Level.PictureHeight / 2.0 - ay - ah / 2));
        out.Level.Zones.push_back(z);
    }
    for (const char* swatch : {"BKG_color", "ICO_color"}) {
        const Json* o = Reader::Child(root, swatch);
        Rgb c;
        if (o == nullptr) continue;
        if (Reader::Active(o)) rd.Fail("the swatch \"" + std::string(swatch) + "\" must be inactive");
        if (!Reader::ColourOf(o, c)) rd.Fail("the swatch \"" + std::string(swatch) + "\" has no Image with a Color");
        (swatch[0] == 'B' ? out.Level.Colours.Background : out.Level.Colours.Icon) = c;
    }
    if (Reader::Component(Reader::Child(root, "ImageLine"), "Image") == nullptr) rd.Fail("\"ImageLine\" has no Image");
    if (const Json* panel = Reader::Child(root, "PanelMissClick")) {
        if (Reader::Active(panel)) rd.Fail("\"PanelMissClick\" must be inactive");
        const Json* starter = Reader::Component(panel, "PanelMCStarter");
        if (starter == nullptr) {
            rd.Fail("\"PanelMissClick\" has no PanelMCStarter");
        } else {
            rd.Need(Reader::Str(starter, "PanelMC"), "Image");
            rd.Need(Reader::Str(starter, "TextTimerMC"), "Text");
        }
    }
    const Json* zoomObject = Reader::FindWith(root, "PinchZoom");
    if (zoomObject == nullptr) {
        rd.Fail("the template has no PinchZoom");
    } else {
        const Json* zoom = Reader::Component(zoomObject, "PinchZoom");
        rd.Field(zoom, "PinchZoom", "PhotoA", kPhotoA);
        rd.Field(zoom, "PinchZoom", "PhotoB", kPhotoB);
        rd.Field(zoom, "PinchZoom", "ScrollViewA", "ScrollViewA");
        rd.Field(zoom, "PinchZoom", "ScrollViewB", "ScrollViewB");
        if (!zoom->contains("ZoomSpeed") || !(*zoom)["ZoomSpeed"].is_number() ||
            (*zoom)["ZoomSpeed"].get<double>() <= 0) {
            rd.Fail("PinchZoom.ZoomSpeed must be a positive number");
        }
    }
    if (expectedNumber == 0) {
        const Json* tutorial = Reader::FindWith(root, "Tutorial_02");
        if (tutorial == nullptr)
            rd.Fail("the first level must carry the Tutorial_02 introduction");
        else if (Reader::Component(tutorial, "Image") == nullptr)
            rd.Fail("the Tutorial_02 object has no Image");
    }
    return out;
}

}  // namespace tandrel::levels
