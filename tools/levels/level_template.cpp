/*
 * Turns a level plan into the JSON object tree the game loads, and reads such a tree back into a
 * plan with a list of what is wrong in it. LevelTemplateJson builds the tree from small functions,
 * one for each kind of object; ReadLevelTemplate parses a text once and runs a table of part
 * readers over it, which share one result and add to one problem list. Both directions use the
 * same names and the same zone geometry, so a change to the written shape needs the matching
 * change in its reader. DeriveColours supplies the two colours of a plan from its picture A.
 */
#include "level_template.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "play/level_template_names.h"

namespace tandrel::levels {
namespace {

using Json = nlohmann::ordered_json;
using level_template::kPhotoA;
using level_template::kPhotoB;
using level_template::ZoneName;

constexpr double kViewWidth = 1024;
constexpr double kViewHeight = 768;
constexpr double kLineGap = 24;
constexpr double kRootWidth = 1080;
// Two views stacked with the gap between them: 2 * 768 + 24 = 1560.
constexpr double kRootHeight = 2 * kViewHeight + kLineGap;
// Spreading two fingers by a quarter of the screen's width doubles the pictures.
constexpr double kZoomSpeed = 4.0;
constexpr double kTutorialWait = 1.5;

// The slash-separated path from the root's children down to a zone; the root's own name is not
// part of it. The writer stores these paths and the reader resolves them with Reader::Path.
std::string ZonePath(char side, int k) { return std::string(level_template::Photo(side)) + "/" + ZoneName(k, side); }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

Json ColourJson(Rgb c, double alpha) {
    auto round4 = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 10000) / 10000; };
    return Json::array({round4(c.R), round4(c.G), round4(c.B), round4(alpha)});
}

// A click binding is a list even when it holds a single call; Reader::Click expects an array and
// searches it.
Json Action(std::string_view target, const char* component, const char* method) {
    return Json::array({Json{{"target", target}, {"component", component}, {"method", method}}});
}

// Slots count from 1 while Zones counts from 0. A slot past the end of Zones is still written,
// inactive and with a placeholder size, because Pictures lists a fixed number of slots on each
// side and the reader looks for them all.
Json ZoneObject(const LevelPlan& level, char side, int k) {
    const bool used = k <= static_cast<int>(level.Zones.size());
    Zone z{0, 0, kMinZoneSide, kMinZoneSide};
    if (used) z = level.Zones[static_cast<size_t>(k - 1)];
    // The plan measures from the picture's top left corner with y going down; the template wants
    // the zone's centre relative to the picture's centre with y going up. On a 1000 x 800 picture,
    // a zone at 100, 200 of size 50 x 60 gets x = 100 + 25 - 500 = -375 and y = 400 - (200 + 30) =
    // 170. ZonePlace undoes this, so the two must change together.
    const double x = z.X + z.W / 2.0 - level.PictureWidth / 2.0;
    const double y = level.PictureHeight / 2.0 - (z.Y + z.H / 2.0);
    // Each zone names its counterpart on the other picture, so the link runs both ways between the
    // two objects of a slot.
    const char twin = side == 'a' ? 'b' : 'a';
    Json o;
    o["name"] = ZoneName(k, side);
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

// One picture with its miss button and zone slots. The picture's own Button reports a miss, while
// each zone beneath it carries a Button for a hit.
Json PictureObject(const LevelPlan& level, char side) {
    Json o;
    o["name"] = level_template::Picture(side);
    o["size"] = Json::array({level.PictureWidth, level.PictureHeight});
    o["scale"] = Json::array({1, 1, 1});
    o["components"] = Json::array({
        Json{{"type", "Image"}, {"Color", Json::array({1, 1, 1, 1})}},
        Json{{"type", "Button"},
             {"OnClick", Action(level_template::kScript, "Pictures", side == 'a' ? "ClickMissA" : "ClickMissB")}},
    });
    // Order matters on side b: the differences image has to be the first child, ahead of the
    // zones, and ReadImageDiffs checks that position. It takes no raycasts, so a tap on it reaches
    // the picture.
    Json children = Json::array();
    if (side == 'b') {
        children.push_back(Json{
            {"name", level_template::kImageDiffs},
            {"stretch", Json::array({0, 0, 0, 0})},
            {"components",
             Json::array({Json{{"type", "Image"}, {"Color", Json::array({1, 1, 1, 1})}, {"RaycastTarget", false}}})}});
    }
    // The loop runs over the slots, not over the plan's zones, so a plan entry beyond
    // kMaxDifferences would not be written.
    for (int k = 1; k <= kMaxDifferences; ++k) children.push_back(ZoneObject(level, side, k));
    o["children"] = children;
    return o;
}

Json ScrollView(const LevelPlan& level, char side) {
    Json o;
    o["name"] = level_template::ScrollView(side);
    // Picture A sits above the middle and B below it, at +396 and -396. With a half height of 384
    // each view stops 12 short of the centre, which leaves the gap of 24 for the line.
    o["position"] = Json::array({0, (side == 'a' ? 1 : -1) * (kViewHeight + kLineGap) / 2});
    o["size"] = Json::array({kViewWidth, kViewHeight});
    o["components"] = Json::array({Json{{"type", "ScrollRect"},
                                        {"Content", level_template::Photo(side)},
                                        {"Viewport", level_template::Viewport(side)},
                                        {"Horizontal", true},
                                        {"Vertical", true}}});
    // The viewport stretches over the whole view and masks it, so a picture larger than the view,
    // or one zoomed in, is cut off at the view's edge.
    o["children"] = Json::array({Json{{"name", level_template::kViewport},
                                      {"stretch", Json::array({0, 0, 0, 0})},
                                      {"components", Json::array({Json{{"type", "Mask"}}})},
                                      {"children", Json::array({PictureObject(level, side)})}}});
    return o;
}

// A swatch only carries a colour in its Image for others to read. It is inactive so that it is not
// drawn, and ReadSwatches reports one that is active.
Json Swatch(std::string_view name, Rgb colour) {
    return Json{{"name", name},
                {"active", false},
                {"size", Json::array({64, 64})},
                {"components", Json::array({Json{{"type", "Image"}, {"Color", ColourJson(colour, 1.0)}}})}};
}

// ---------------------------------------------------------------------------------------------
// Reading back

struct Reader {
    // Both members are references: the parsed document and the problem list must outlive the
    // reader. Since Problems is a reference, the const methods can still add to it.
    const Json& Root;
    std::vector<std::string>& Problems;

    void Fail(const std::string& what) const { Problems.push_back(what); }

    // A field of an object when it has the type asked for, else the fallback: a field of another
    // type is the file's problem (the loader names it), never a reason to stop reading.
    static std::string_view StringField(const Json& object, const char* key) {
        // The view returned points into the JSON value itself, so it is good only while the
        // document lives. A missing or mistyped field gives an empty view.
        if (!object.is_object()) return {};
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                                     : std::string_view();
    }
    static bool BoolField(const Json& object, const char* key, bool fallback) {
        if (!object.is_object()) return fallback;
        const auto it = object.find(key);
        return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
    }

    // Looks at direct children only and returns the first with the name, so a later sibling of the
    // same name is not reached.
    static const Json* Child(const Json& object, std::string_view name) {
        // The key is tested with contains first because operator[] on a const JSON value must not
        // be given a key that is absent. The other readers here follow the same rule.
        if (!object.is_object() || !object.contains("children") || !object["children"].is_array()) return nullptr;
        for (const Json& c : object["children"]) {
            if (StringField(c, "name") == name) return &c;
        }
        return nullptr;
    }
    // Walks one name at a time from the root. For "A/B" the first round takes "A" and moves start
    // to 2, the second takes "B", finds no further slash and stops. A step that finds no child
    // makes the result null and ends the walk.
    const Json* Path(std::string_view path) const {
        const Json* at = &Root;
        size_t start = 0;
        while (at != nullptr && start <= path.size()) {
            const size_t slash = path.find('/', start);
            at = Child(*at,
                       path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return at;
    }
    // Accepts a null object, so the result of Path or Child can be passed straight in; null comes
    // back for no object, no component list or no component of that type. The first match wins.
    static const Json* Component(const Json* object, const std::string& type) {
        if (object == nullptr || !object->contains("components") || !(*object)["components"].is_array()) return nullptr;
        for (const Json& c : (*object)["components"]) {
            if (StringField(c, "type") == type) return &c;
        }
        return nullptr;
    }
    // An object without the flag counts as active, and a null object as inactive.
    static bool Active(const Json* object) { return object != nullptr && BoolField(*object, "active", true); }
    // Absent, mistyped and empty fields all come back as an empty string, so a caller cannot tell
    // them apart.
    static std::string Str(const Json* c, const char* field) {
        if (c == nullptr || !c->contains(field) || !(*c)[field].is_string()) return {};
        return (*c)[field].get<std::string>();
    }

    // Null comes back only when the object itself is missing. One that lacks the wanted component
    // is reported but still returned, so the caller can go on to check the rest of it and list
    // more problems in one pass.
    const Json* Need(std::string_view path, const char* type = nullptr) const {
        const Json* o = Path(path);
        if (o == nullptr) {
            Fail("no object " + Quoted(path));
            return nullptr;
        }
        if (type != nullptr && Component(o, type) == nullptr) Fail(Quoted(path) + " has no " + type);
        return o;
    }
    void Field(const Json* component, const char* type, const char* field, std::string_view expected) const {
        // Silent on null because the callers have already reported the missing component; a second
        // message for each of its fields would only add noise.
        if (component == nullptr) return;
        const std::string got = Str(component, field);
        if (got != expected)
            Fail(std::string(type) + "." + field + " is " + Quoted(got) + ", expected " + Quoted(expected));
    }
    void Click(std::string_view path, std::string_view target, const char* type, const char* method) const {
        const Json* button = Component(Path(path), "Button");
        if (button == nullptr) {
            Fail(Quoted(path) + " has no Button");
            return;
        }
        // A button without OnClick gives a null value here, which fails the array test below and
        // is reported as not bound. The reference extends the life of the temporary that the
        // conditional yields.
        const Json& actions = button->contains("OnClick") ? (*button)["OnClick"] : Json();
        // One matching action is enough, and further actions beside it are allowed. Target,
        // component and method must all match within the same action.
        const bool bound = actions.is_array() && std::any_of(actions.begin(), actions.end(), [&](const Json& a) {
                               return StringField(a, "target") == target && StringField(a, "component") == type &&
                                      StringField(a, "method") == method;
                           });
        if (!bound)
            Fail("the Button of " + Quoted(path) + " does not call " + type + "." + method + " on " + Quoted(target));
    }
    // Counts objects that carry the component, through the whole tree below and including the
    // given one. An object with two components of the same type still counts once.
    static int Count(const Json& object, const std::string& type) {
        int n = Component(&object, type) != nullptr ? 1 : 0;
        if (object.contains("children") && object["children"].is_array()) {
            for (const Json& c : object["children"]) n += Count(c, type);
        }
        return n;
    }
    // Searches depth first, testing an object before its children and children in file order, so
    // the first holder met that way is returned.
    static const Json* FindWith(const Json& object, const std::string& type) {
        if (Component(&object, type) != nullptr) return &object;
        if (object.contains("children") && object["children"].is_array()) {
            for (const Json& c : object["children"]) {
                if (const Json* f = FindWith(c, type)) return f;
            }
        }
        return nullptr;
    }
    // Needs at least two numbers and ignores the rest, so a three-part scale can be read too. The
    // outputs are left untouched on failure, and callers rely on the values they set beforehand.
    static bool Vec(const Json* object, const char* key, double& x, double& y) {
        if (object == nullptr || !object->contains(key)) return false;
        const Json& v = (*object)[key];
        if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
        x = v[0].get<double>();
        y = v[1].get<double>();
        return true;
    }
    // Every entry must be a number, the alpha included if there is one, but only the first three
    // are returned. The range is not checked.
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

// Pads to at least four digits: 7 gives "0007", while 12345 keeps all five. The buffer holds the
// longest int with its sign and terminator.
std::string Digits4(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// Samples every fourth pixel in both directions, about a sixteenth of the picture. The background
// comes from the average colour, the icon colour from the hue that the vivid samples favour, so
// that marks suit the picture's strongest colour rather than its average.
LevelColours DeriveColours(const Raster& a) {
    double r = 0, g = 0, b = 0;
    // One bin for each ten degrees of hue, holding the summed saturation of the samples that fall
    // in it.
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
            // Greyish, very dark and very light samples are left out, since their hue is hardly
            // visible. Weighting by saturation lets a few strong pixels outweigh many dull ones.
            // The modulo folds a hue of exactly 360 into bin 0 and keeps the index inside the
            // array.
            if (h.S > 0.35 && h.L > 0.2 && h.L < 0.85) hueWeight[static_cast<int>(h.H / 10) % 36] += h.S;
        }
    }
    LevelColours out;
    // A raster without pixels would divide by zero below; it gets the default colours instead.
    if (n == 0) return out;
    const Hsl mean = ToHsl({r / n, g / n, b / n});
    // Keeps the picture's average hue but fixes a dark lightness. Saturation gains 0.15 up to a
    // ceiling of 0.5: 0.2 becomes 0.35, and 0.4 becomes 0.5.
    out.Background = FromHsl({mean.H, std::min(0.5, mean.S + 0.15), 0.24});
    int best = 0;
    for (int i = 1; i < 36; ++i) {
        // The strict comparison lets the lower hue win a tie. It also leaves best at 0 when all
        // bins are empty, which is why the next step tests the weight and not the index.
        if (hueWeight[i] > hueWeight[best]) best = i;
    }
    // Takes the middle of the winning bin, so bin 3, hues 30 to 40, gives 35. With no vivid sample
    // the icon takes the hue opposite the average: 200 + 180 = 380 wraps to 20.
    const double vivid = hueWeight[best] > 0 ? best * 10 + 5 : std::fmod(mean.H + 180, 360);
    out.Icon = FromHsl({vivid, 0.8, 0.7});
    return out;
}

// Builds the tree top down as an ordered JSON value, so keys are written in the order they are set
// here and the same plan gives the same text. Number 0 is the first level and the only one to get
// the introduction.
std::string LevelTemplateJson(const LevelPlan& level) {
    const std::string nnnn = Digits4(level.Number);
    // These fields refer to other objects by path or name, or to shared templates. The fixed ones
    // are repeated in kPicturesFields, which checks them on reading; the two zone lists start
    // empty and are filled just below.
    Json pictures{{"type", "Pictures"},
                  {"PictureNumber", level.Number},
                  {"ScrollA", level_template::kScrollRectA},
                  {"ScrollB", level_template::kScrollRectB},
                  {"DiffZoneA", Json::array()},
                  {"DiffZoneB", Json::array()},
                  {"PhotoA", kPhotoA},
                  {"PhotoB", kPhotoB},
                  {"MissClickMarkerPref", "templates/MissClickMarker"},
                  {"BKG_color", level_template::kBackgroundSwatch},
                  {"ICO_color", level_template::kIconSwatch},
                  {"ImageLine", level_template::kImageLine},
                  {"PanelMissClick", level_template::kPanelMissClick}};
    // Lists all slots, the inactive ones included, so both arrays have the same length in every
    // level. ReadZoneList insists on that length and order.
    for (int k = 1; k <= kMaxDifferences; ++k) {
        pictures["DiffZoneA"].push_back(ZonePath('a', k));
        pictures["DiffZoneB"].push_back(ZonePath('b', k));
    }
    const Rgb bkg = level.Colours.Background;
    // Apart from the differences image inside picture B, the reader finds objects by name or
    // component, so it would not notice a changed order of these children.
    Json children = Json::array();
    children.push_back(Json{{"name", level_template::kScript}, {"components", Json::array({pictures})}});
    children.push_back(Json{{"name", level_template::kFrame}, {"size", Json::array({kRootWidth, kRootHeight})}});
    children.push_back(ScrollView(level, 'a'));
    children.push_back(ScrollView(level, 'b'));
    children.push_back(Swatch(level_template::kBackgroundSwatch, level.Colours.Background));
    children.push_back(Swatch(level_template::kIconSwatch, level.Colours.Icon));
    children.push_back(Json{{"name", level_template::kImageLine},
                            {"size", Json::array({kViewWidth, 8})},
                            {"components", Json::array({Json{{"type", "Image"},
                                                             {"Color", ColourJson(level.Colours.Icon, 1.0)},
                                                             {"RaycastTarget", false}}})}});
    // The panel starts inactive. Its PanelMCStarter refers to the three children by path from the
    // root, so renaming or moving a child means changing its path constant as well; ReadMissPanel
    // follows those paths.
    children.push_back(Json{
        {"name", level_template::kPanelMissClick},
        {"active", false},
        {"stretch", Json::array({0, 0, 0, 0})},
        {"components", Json::array({Json{{"type", "PanelMCStarter"},
                                         {"PanelMC", level_template::kPanelMCPath},
                                         {"TextTimerMC", level_template::kTextTimerMCPath},
                                         {"TextReasonMC", level_template::kTextReasonMCPath},
                                         {"BKGColor", ColourJson(bkg, 0.4)}}})},
        {"children",
         Json::array({Json{{"name", level_template::kPanelMC},
                           {"stretch", Json::array({0, 0, 0, 0})},
                           {"components", Json::array({Json{{"type", "Image"}, {"Color", ColourJson(bkg, 0.4)}}})}},
                      Json{{"name", level_template::kTextTimerMC},
                           {"size", Json::array({400, 300})},
                           {"components", Json::array({Json{{"type", "Text"},
                                                            {"Text", ""},
                                                            {"Color", Json::array({1, 1, 1, 1})},
                                                            {"FontSize", 220},
                                                            {"RaycastTarget", false}}})}},
                      // Above the countdown, the line that says why the player waits; its
                      // outline keeps it readable over any photo.
                      Json{{"name", level_template::kTextReasonMC},
                           {"position", Json::array({0, 260})},
                           {"size", Json::array({1000, 120})},
                           {"components", Json::array({Json{{"type", "Text"},
                                                            {"Text", ""},
                                                            {"Color", Json::array({1, 1, 1, 1})},
                                                            {"FontSize", 52},
                                                            {"RaycastTarget", false}},
                                                       Json{{"type", "Outline"},
                                                            {"EffectColor", Json::array({0, 0, 0, 0.85})},
                                                            {"EffectDistance", Json::array({3, -3})}}})}}})}});
    // An object with no size or picture of its own, there to carry the component. It names both
    // pictures and both scroll views, so one pinch can act on the two sides.
    children.push_back(Json{{"name", level_template::kPinchZoom},
                            {"components", Json::array({Json{{"type", "PinchZoom"},
                                                             {"ZoomSpeed", kZoomSpeed},
                                                             {"PhotoA", kPhotoA},
                                                             {"PhotoB", kPhotoB},
                                                             {"ScrollViewA", level_template::kScrollViewA},
                                                             {"ScrollViewB", level_template::kScrollViewB}}})}});
    if (level.Number == 0) {
        // The first level's introduction: it fades in over picture A and lets taps through.
        children.push_back(
            Json{{"name", level_template::kTutorial},
                 {"position", Json::array({0, (kViewHeight + kLineGap) / 2})},
                 {"size", Json::array({560, 560})},
                 {"components", Json::array({Json{{"type", "Image"},
                                                  {"Color", Json::array({1, 1, 1, 0})},
                                                  {"Picture", "UI/tutorial"},
                                                  {"RaycastTarget", false}},
                                             Json{{"type", "Tutorial_02"}, {"WaitTimer", kTutorialWait}}})}});
    }
    // The object's name repeats the number in the four-digit form used for the file name, so the
    // two agree.
    Json root{{"name", "Picture_" + nnnn}, {"size", Json::array({kRootWidth, kRootHeight})}, {"children", children}};
    // The root goes under the key "object", which ReadLevelTemplate requires. The text is indented
    // by one space a level and ends with a newline.
    return Json{{"object", root}}.dump(1) + "\n";
}

namespace {

// Reading a template back is a table of readers, each for one part of the tree, in the order
// their problems are listed.
struct TemplateParts {
    // The root, the reader and the result are borrowed from ReadLevelTemplate and shared by every
    // part. Expected is the level number the caller asked for, not the one found in the file.
    const Json& Root;
    const Reader& Rd;
    // Filled step by step, so a part may depend on what an earlier one stored here: the zones need
    // the picture size.
    TemplateReading& Out;
    int Expected;
};
using PartReader = void (*)(const TemplateParts& t);

void ReadRootChildren(const TemplateParts& t) {
    // The later parts for the swatches and the miss panel return quietly when their object is
    // absent, because it has been reported here. PinchZoom is not in this list, as ReadPinchZoom
    // looks for it anywhere in the tree.
    for (const std::string_view name :
         {level_template::kScript, level_template::kFrame, level_template::kScrollViewA, level_template::kScrollViewB,
          level_template::kBackgroundSwatch, level_template::kIconSwatch, level_template::kImageLine,
          level_template::kPanelMissClick}) {
        if (Reader::Child(t.Root, name) == nullptr) t.Rd.Fail("the root has no child " + Quoted(name));
    }
    // Counts over the whole tree, so a second Pictures on some nested object is caught as well as
    // a missing one.
    if (Reader::Count(t.Root, "Pictures") != 1) t.Rd.Fail("the template must hold exactly one Pictures component");
}

// The Pictures component's fields that name an object or a template, and what each must name.
struct NamedField {
    const char* Field;
    std::string_view Names;
};
// Mirrors the values LevelTemplateJson writes; a field added or renamed there needs its row here.
constexpr NamedField kPicturesFields[] = {
    {"ScrollA", level_template::kScrollRectA},
    {"ScrollB", level_template::kScrollRectB},
    {"PhotoA", kPhotoA},
    {"PhotoB", kPhotoB},
    {"MissClickMarkerPref", "templates/MissClickMarker"},
    {"BKG_color", level_template::kBackgroundSwatch},
    {"ICO_color", level_template::kIconSwatch},
    {"ImageLine", level_template::kImageLine},
    {"PanelMissClick", level_template::kPanelMissClick},
};

// Pictures.DiffZoneA / DiffZoneB: every zone slot of its side, in order.
void ReadZoneList(const TemplateParts& t, const Json& pictures, const char* field, char side) {
    const Json& slots = pictures.contains(field) ? pictures[field] : Json();
    // The length is checked first, which keeps the indexing below in range, and the loop ends at
    // the first wrong entry. Whatever the fault, one message covers the whole list.
    bool right = slots.is_array() && slots.size() == kMaxDifferences;
    for (int k = 1; right && k <= kMaxDifferences; ++k) {
        right = slots[static_cast<size_t>(k - 1)].is_string() &&
                slots[static_cast<size_t>(k - 1)].get<std::string>() == ZonePath(side, k);
    }
    if (!right)
        t.Rd.Fail(std::string("Pictures.") + field + " must list " + ZoneName(1, side) + " to " +
                  ZoneName(kMaxDifferences, side) + " in order");
}

void ReadPictures(const TemplateParts& t) {
    const Json* pictures = Reader::Component(Reader::Child(t.Root, level_template::kScript), "Pictures");
    // Nothing further can be checked without the component, so one message stands for all its
    // fields.
    if (pictures == nullptr) {
        t.Rd.Fail(Quoted(level_template::kScript) + " has no Pictures");
        return;
    }
    // The tests run from left to right, so the number is only fetched once it is known to exist
    // and to be an integer; 5.0 or "5" is refused.
    if (!pictures->contains("PictureNumber") || !(*pictures)["PictureNumber"].is_number_integer() ||
        (*pictures)["PictureNumber"].get<int>() != t.Expected) {
        t.Rd.Fail("Pictures.PictureNumber is not " + std::to_string(t.Expected));
    }
    for (const NamedField& f : kPicturesFields) t.Rd.Field(pictures, "Pictures", f.Field, f.Names);
    ReadZoneList(t, *pictures, "DiffZoneA", 'a');
    ReadZoneList(t, *pictures, "DiffZoneB", 'b');
}

// Checks both sides alike and takes the picture size from side a. It has to run before ReadZones,
// which needs that size to turn centres back into corners.
void ReadScrollViews(const TemplateParts& t) {
    for (char side : {'a', 'b'}) {
        const std::string_view photo = level_template::Photo(side);
        const Json* scroll = Reader::Component(t.Rd.Need(level_template::ScrollView(side), "ScrollRect"), "ScrollRect");
        t.Rd.Field(scroll, "ScrollRect", "Content", photo);
        t.Rd.Field(scroll, "ScrollRect", "Viewport", level_template::Viewport(side));
        t.Rd.Need(level_template::Viewport(side), "Mask");
        const Json* picture = t.Rd.Need(photo, "Image");
        t.Rd.Click(photo, level_template::kScript, "Pictures", side == 'a' ? "ClickMissA" : "ClickMissB");
        // The defaults of 1 let a picture without a scale pass; only a scale that is present and
        // different is reported.
        double sx = 1, sy = 1;
        if (Reader::Vec(picture, "scale", sx, sy) && (sx != 1 || sy != 1))
            t.Rd.Fail(Quoted(photo) + " must start at scale 1");
        double pw = 0, ph = 0;
        if (!Reader::Vec(picture, "size", pw, ph) || pw <= 0 || ph <= 0) {
            t.Rd.Fail(Quoted(photo) + " has no size");
        } else if (side == 'a') {
            // Only side a sets the size; side b is just required to have a positive one.
            t.Out.Level.PictureWidth = static_cast<int>(pw);
            t.Out.Level.PictureHeight = static_cast<int>(ph);
        }
    }
}

void ReadImageDiffs(const TemplateParts& t) {
    const Json* b = t.Rd.Path(kPhotoB);
    // A missing picture B has been reported by ReadScrollViews, which runs earlier.
    if (b == nullptr) return;
    // The position is checked, not just the presence: the differences image must come before the
    // zone objects. An absent or empty child list leaves the pointer null, and the test below
    // reports it.
    const Json* first = b->contains("children") && (*b)["children"].is_array() && !(*b)["children"].empty()
                            ? &(*b)["children"][0]
                            : nullptr;
    const Json* image = Reader::Component(first, "Image");
    if (first == nullptr || Reader::StringField(*first, "name") != level_template::kImageDiffs || image == nullptr) {
        t.Rd.Fail("the first child of " + Quoted(kPhotoB) + " must be " + Quoted(level_template::kImageDiffs) +
                  " with an Image");
    } else if (Reader::BoolField(*image, "RaycastTarget", true)) {
        // Also reached when the flag is absent, since a missing RaycastTarget counts as true. The
        // template has to switch it off explicitly.
        t.Rd.Fail("the Image of " + Quoted(level_template::kImageDiffs) +
                  " must not be a raycast target (taps go through it to the picture)");
    }
}

// One side's zone object of slot k: its Image, its Button and its ZoneDiff.
void ReadZoneObject(const TemplateParts& t, const Json* zone, char side, int k) {
    const std::string path = ZonePath(side, k);
    if (Reader::Component(zone, "Image") == nullptr) t.Rd.Fail(Quoted(path) + " has no Image");
    // A zone's Button must call the ZoneDiff on its own object, so the path serves as both the
    // button's place and the call's target.
    t.Rd.Click(path, path, "ZoneDiff", "ClickZoneButton");
    const Json* diff = Reader::Component(zone, "ZoneDiff");
    // A missing ZoneDiff gives null here and passes without a message, as ReadZones has already
    // asked for it through Need.
    t.Rd.Field(diff, "ZoneDiff", "AnotherZone", ZonePath(side == 'a' ? 'b' : 'a', k));
    t.Rd.Field(diff, "ZoneDiff", "ExplosiveAnimatorPref", "templates/Explosion");
}

// Where zone k lies on the picture, from its objects on both sides; nothing when they do not say.
std::optional<Zone> ZonePlace(const TemplateParts& t, const Json* za, const Json* zb, int k) {
    // Four pairs are read: position and size on each side. If one of them is missing the zone has
    // no usable place and is left out of the plan.
    double ax = 0, ay = 0, aw = 0, ah = 0, bx = 0, by = 0, bw = 0, bh = 0;
    if (!Reader::Vec(za, "position", ax, ay) || !Reader::Vec(za, "size", aw, ah) ||
        !Reader::Vec(zb, "position", bx, by) || !Reader::Vec(zb, "size", bw, bh)) {
        t.Rd.Fail("zone " + std::to_string(k) + " has no position or size");
        return std::nullopt;
    }
    // Exact comparison works because the writer computes both sides from the same expression. A
    // mismatch is reported, yet the place on picture A is still returned.
    if (ax != bx || ay != by || aw != bw || ah != bh)
        t.Rd.Fail("zone " + std::to_string(k) + " is not at the same place on both pictures");
    Zone z;
    z.W = static_cast<int>(std::lround(aw));
    z.H = static_cast<int>(std::lround(ah));
    // The reverse of the sum in ZoneObject. On a 1000 x 800 picture, a centre of -375, 170 and a
    // size of 50 x 60 give X = -375 - 25 + 500 = 100 and Y = 400 - 170 - 30 = 200. An odd size
    // puts the centre on a half pixel, which cancels out here: width 51 at X = 100 is stored as
    // -374.5.
    z.X = static_cast<int>(std::lround(ax - aw / 2 + t.Out.Level.PictureWidth / 2.0));
    z.Y = static_cast<int>(std::lround(t.Out.Level.PictureHeight / 2.0 - ay - ah / 2));
    return z;
}

// Every slot must exist on both sides with its ZoneDiff, used or not. Only active slots are turned
// into zones of the plan.
void ReadZones(const TemplateParts& t) {
    bool unusedSeen = false;
    for (int k = 1; k <= kMaxDifferences; ++k) {
        const Json* za = t.Rd.Need(ZonePath('a', k), "ZoneDiff");
        const Json* zb = t.Rd.Need(ZonePath('b', k), "ZoneDiff");
        // Need has reported the missing object, and the pair cannot be compared without it.
        if (za == nullptr || zb == nullptr) continue;
        ReadZoneObject(t, za, 'a', k);
        ReadZoneObject(t, zb, 'b', k);
        // Side a decides whether the slot is used; side b only has to agree.
        const bool used = Reader::Active(za);
        if (used != Reader::Active(zb))
            t.Rd.Fail(ZoneName(k, 'a') + " and " + ZoneName(k, 'b') + " differ in being active");
        if (!used) {
            unusedSeen = true;
            continue;
        }
        // With slots 1, 2 and 4 active, slot 3 sets unusedSeen and slot 4 is reported. Its zone is
        // still added, so it becomes the third entry in the plan, and its index no longer matches
        // its slot number.
        if (unusedSeen)
            t.Rd.Fail("zone " + std::to_string(k) +
                      " is used after an unused one: zones must be numbered from 1 without a gap");
        if (const std::optional<Zone> z = ZonePlace(t, za, zb, k)) t.Out.Level.Zones.push_back(*z);
    }
}

void ReadSwatches(const TemplateParts& t) {
    for (const std::string_view swatch : {level_template::kBackgroundSwatch, level_template::kIconSwatch}) {
        const Json* o = Reader::Child(t.Root, swatch);
        Rgb c;
        if (o == nullptr) continue;
        // An inactive flag must be written out, because an object without one counts as active.
        if (Reader::Active(o)) t.Rd.Fail("the swatch " + Quoted(swatch) + " must be inactive");
        if (!Reader::ColourOf(o, c)) t.Rd.Fail("the swatch " + Quoted(swatch) + " has no Image with a Color");
        (swatch == level_template::kBackgroundSwatch ? t.Out.Level.Colours.Background : t.Out.Level.Colours.Icon) = c;
    }
}

void ReadImageLine(const TemplateParts& t) {
    if (Reader::Component(Reader::Child(t.Root, level_template::kImageLine), "Image") == nullptr)
        t.Rd.Fail(Quoted(level_template::kImageLine) + " has no Image");
}

void ReadMissPanel(const TemplateParts& t) {
    const Json* panel = Reader::Child(t.Root, level_template::kPanelMissClick);
    // ReadRootChildren has already listed a missing panel.
    if (panel == nullptr) return;
    if (Reader::Active(panel)) t.Rd.Fail(Quoted(level_template::kPanelMissClick) + " must be inactive");
    const Json* starter = Reader::Component(panel, "PanelMCStarter");
    if (starter == nullptr) {
        t.Rd.Fail(Quoted(level_template::kPanelMissClick) + " has no PanelMCStarter");
    } else {
        // Follows the paths that the component itself holds instead of comparing them with
        // constants: what counts is that each leads to an object with the right kind of component.
        t.Rd.Need(Reader::Str(starter, "PanelMC"), "Image");
        t.Rd.Need(Reader::Str(starter, "TextTimerMC"), "Text");
        t.Rd.Need(Reader::Str(starter, "TextReasonMC"), "Text");
    }
}

// The counterpart of the PinchZoom fields in LevelTemplateJson. ZoomSpeed is checked apart, since
// it is a number and may have any positive value.
constexpr NamedField kPinchZoomFields[] = {
    {"PhotoA", kPhotoA},
    {"PhotoB", kPhotoB},
    {"ScrollViewA", level_template::kScrollViewA},
    {"ScrollViewB", level_template::kScrollViewB},
};

void ReadPinchZoom(const TemplateParts& t) {
    const Json* zoomObject = Reader::FindWith(t.Root, "PinchZoom");
    if (zoomObject == nullptr) {
        t.Rd.Fail("the template has no PinchZoom");
        return;
    }
    // FindWith only returns an object that has this component, so the pointer cannot be null and
    // may be used directly below.
    const Json* zoom = Reader::Component(zoomObject, "PinchZoom");
    for (const NamedField& f : kPinchZoomFields) t.Rd.Field(zoom, "PinchZoom", f.Field, f.Names);
    if (!zoom->contains("ZoomSpeed") || !(*zoom)["ZoomSpeed"].is_number() || (*zoom)["ZoomSpeed"].get<double>() <= 0) {
        t.Rd.Fail("PinchZoom.ZoomSpeed must be a positive number");
    }
}

void ReadTutorial(const TemplateParts& t) {
    // The introduction is required of level 0 only; in other levels its presence or absence is not
    // looked at.
    if (t.Expected != 0) return;
    const Json* tutorial = Reader::FindWith(t.Root, "Tutorial_02");
    if (tutorial == nullptr)
        t.Rd.Fail("the first level must carry the Tutorial_02 introduction");
    else if (Reader::Component(tutorial, "Image") == nullptr)
        t.Rd.Fail("the Tutorial_02 object has no Image");
}

// The order is more than the order of messages. ReadRootChildren comes first because later parts
// leave missing children to it, and ReadScrollViews must precede ReadZones, which uses the picture
// size it stores. A new part must be added here to be run.
constexpr PartReader kTemplateParts[] = {
    ReadRootChildren, ReadPictures,  ReadScrollViews, ReadImageDiffs, ReadZones,
    ReadSwatches,     ReadImageLine, ReadMissPanel,   ReadPinchZoom,  ReadTutorial,
};

}  // namespace

// Bad input never stops it with an exception: a text that is no template gives a single problem,
// otherwise all parts run and add theirs. The plan may be incomplete when Problems is not empty,
// so callers should look there first. Record is not part of a template and is not filled in.
TemplateReading ReadLevelTemplate(const std::string& text, int expectedNumber) {
    TemplateReading out;
    // The expected number is stored even when the file holds another; ReadPictures reports the
    // difference.
    out.Level.Number = expectedNumber;
    // The last argument turns off parse exceptions, so broken JSON comes back as a discarded value
    // that the next test catches.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        out.Problems.push_back("not a template (a JSON object with \"object\")");
        return out;
    }
    const Json& root = doc["object"];
    // The reader writes into out.Problems directly, while the parts fill out.Level through the
    // same object. All of them refer to doc, which lives until the return; what is kept in out is
    // copied from it.
    const Reader rd{root, out.Problems};
    const TemplateParts parts{root, rd, out, expectedNumber};
    for (const PartReader read : kTemplateParts) read(parts);
    return out;
}

}  // namespace tandrel::levels
