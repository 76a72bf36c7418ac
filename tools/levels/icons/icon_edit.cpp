/*
 * Parses an icon's markup into an element tree, finds the layer that holds its drawing, groups
 * that layer's drawable elements into parts, and changes those parts before Body() writes the tree
 * out again. Part members are numbers among the drawables, not child indices, so RemovePart and
 * RecolourPart turn them into positions through DrawableIndices(). MergeParts keeps members
 * ascending, which RemovePart relies on when it erases and renumbers. Recolouring a part copies
 * the definitions it refers to into a new defs element, so a gradient used elsewhere keeps its
 * colours.
 */
#include "icons/icon_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace tandrel::levels {

using svg::Element;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDrawable(const std::string& tag) {
    return tag == "path" || tag == "circle" || tag == "ellipse" || tag == "rect" || tag == "polygon" ||
           tag == "polyline" || tag == "line" || tag == "g" || tag == "use";
}

// What outline an element draws: equal keys mean one shape painted in several layers.
std::string OutlineKey(const Element& e) {
    // A group counts as its single drawable child, however deep that lies. With none or several
    // there is no one outline, and the empty key keeps the group from joining a neighbour.
    if (e.Tag == "g") {
        const Element* only = nullptr;
        for (const Element& c : e.Children) {
            if (!IsDrawable(c.Tag)) continue;
            if (only != nullptr) return {};
            only = &c;
        }
        return only != nullptr ? OutlineKey(*only) : std::string();
    }
    std::string key = e.Tag;
    // Only geometry goes into the key, so two paths with the same d but different fills get equal
    // keys.
    for (const char* a : {"d", "cx", "cy", "r", "rx", "ry", "x", "y", "width", "height", "points", "href"}) {
        if (const std::string* v = e.Attr(a)) key += std::string("|") + a + "=" + *v;
    }
    return key == e.Tag ? std::string() : key;
}

// "url(#abc)" -> "abc".
std::string UrlId(const std::string& v) {
    if (v.size() < 7 || v.compare(0, 5, "url(#") != 0 || v.back() != ')') return {};
    // The prefix takes five characters and the bracket one: "url(#abc)" has nine, so three are
    // kept.
    return v.substr(5, v.size() - 6);
}

bool IsColourAttr(const std::string& name) {
    return name == "fill" || name == "stroke" || name == "stop-color" || name == "flood-color" || name == "color";
}

void RecolourOwn(Element& e, const ColourMap& map) {
    for (auto& [k, v] : e.Attrs) {
        if (!IsColourAttr(k)) continue;
        // Values that do not parse, such as "none" or "url(#a)", stay as written; RecolourTree
        // deals with the references.
        if (const auto c = ParseColour(v)) v = HexColour(map(*c));
    }
}

Element* FindById(std::vector<Element>& roots, const std::string& id) {
    Element* found = nullptr;
    for (Element& r : roots) {
        svg::Walk(r, [&](Element& e) {
            // Walk cannot stop early, so this test is what makes the first match in document order
            // win.
            if (found == nullptr) {
                if (const std::string* v = e.Attr("id"); v != nullptr && *v == id) found = &e;
            }
        });
    }
    return found;
}

}  // namespace

std::optional<Rgb> ParseColour(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    struct Named {
        std::string_view Name;
        Rgb Colour;
    };
    static constexpr Named kNamed[] = {
        {"white", {1, 1, 1}},      {"black", {0, 0, 0}},           {"red", {1, 0, 0}},
        {"gray", {0.5, 0.5, 0.5}}, {"silver", {0.75, 0.75, 0.75}}, {"orange", {1, 0.647, 0}}};
    for (const Named& n : kNamed) {
        if (t == n.Name) return n.Colour;
    }
    if (t.empty() || t[0] != '#') return std::nullopt;
    t.remove_prefix(1);
    if (t.size() != 3 && t.size() != 6) return std::nullopt;
    int v[6] = {};
    for (size_t i = 0; i < t.size(); ++i) {
        v[i] = HexDigit(t[i]);
        if (v[i] < 0) return std::nullopt;
    }
    // A short digit stands for itself doubled, and 17 * v equals 16 * v + v: "#f80" gives 255, 136
    // and 0 before the division.
    if (t.size() == 3) return Rgb{v[0] * 17 / 255.0, v[1] * 17 / 255.0, v[2] * 17 / 255.0};
    return Rgb{(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0};
}

std::string HexColour(Rgb c) {
    // Clamping keeps each channel within two hex digits, so the text always fits the buffer with
    // its terminator. A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.R), byte(c.G), byte(c.B));
    return buf;
}

EditableIcon::EditableIcon(std::string_view body) : roots_(svg::ParseFragment(body)) {
    // Go down through wrappers: a layer holding a single drawable <g> is only its frame.
    std::vector<Element>* layer = &roots_;
    for (;;) {
        size_t only = 0;
        size_t count = 0;
        for (size_t i = 0; i < layer->size(); ++i) {
            if (IsDrawable((*layer)[i].Tag)) {
                only = i;
                ++count;
            }
        }
        if (count != 1 || (*layer)[only].Tag != "g") break;
        // A deeper wrapper overwrites the fill of an outer one, as inheritance in SVG does.
        if (const std::string* f = (*layer)[only].Attr("fill")) inheritedFill_ = *f;
        layerPath_.push_back(only);
        layer = &(*layer)[only].Children;
    }
    const std::vector<size_t> drawables = DrawableIndices();
    std::string lastKey;
    for (size_t i = 0; i < drawables.size(); ++i) {
        const std::string key = OutlineKey(Layer()[drawables[i]]);
        // Only neighbours in the stack are joined: outlines A, A, B, A give the parts {0, 1}, {2}
        // and {3}. Joining across B would treat shapes with something painted between them as one.
        if (!parts_.empty() && !key.empty() && key == lastKey) {
            parts_.back().Members.push_back(i);
            continue;
        }
        parts_.push_back({{i}});
        lastKey = key;
    }
}

// Follows the child indices anew on each call. A stored pointer would still lead into the old tree
// after the icon is copied, and could dangle once roots_ grows.
std::vector<Element>& EditableIcon::Layer() {
    std::vector<Element>* layer = &roots_;
    for (const size_t i : layerPath_) layer = &(*layer)[i].Children;
    return *layer;
}

const std::vector<Element>& EditableIcon::Layer() const {
    const std::vector<Element>* layer = &roots_;
    for (const size_t i : layerPath_) layer = &(*layer)[i].Children;
    return *layer;
}

std::vector<size_t> EditableIcon::DrawableIndices() const {
    std::vector<size_t> out;
    const std::vector<Element>& layer = Layer();
    for (size_t i = 0; i < layer.size(); ++i) {
        if (IsDrawable(layer[i].Tag)) out.push_back(i);
    }
    return out;
}

// Works on a copy, and `keep` uses the same numbering as IconPart::Members. Elements that are not
// drawable, such as defs, stay in place so that the kept shapes still find their gradients.
std::string EditableIcon::BodyWithOnly(const std::vector<size_t>& keep) const {
    EditableIcon copy = *this;
    const std::vector<size_t> drawables = copy.DrawableIndices();
    std::vector<Element>& layer = copy.Layer();
    // Erasing from the back keeps the positions in `drawables` valid for the elements still to
    // come.
    for (size_t j = drawables.size(); j-- > 0;) {
        if (std::find(keep.begin(), keep.end(), j) == keep.end())
            layer.erase(layer.begin() + static_cast<std::ptrdiff_t>(drawables[j]));
    }
    return copy.Body();
}

// Changes only the grouping, not the markup. Parts after `from` move down by one, so with `from`
// below `into` the joined part ends up at into - 1.
void EditableIcon::MergeParts(size_t from, size_t into) {
    if (from >= parts_.size() || into >= parts_.size() || from == into) throw std::out_of_range("no such part");
    std::vector<size_t>& m = parts_[into].Members;
    m.insert(m.end(), parts_[from].Members.begin(), parts_[from].Members.end());
    std::sort(m.begin(), m.end());
    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(from));
}

void EditableIcon::RemovePart(size_t k) {
    if (k >= parts_.size()) throw std::out_of_range("no such part");
    // A copy, because the part itself is erased before the remaining members are renumbered
    // against this list.
    const std::vector<size_t> gone = parts_[k].Members;
    const std::vector<size_t> drawables = DrawableIndices();
    std::vector<Element>& layer = Layer();
    // From the back, so that the indices before stay valid.
    for (size_t j = gone.size(); j-- > 0;) layer.erase(layer.begin() + static_cast<std::ptrdiff_t>(drawables[gone[j]]));
    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(k));
    // Each remaining member drops by the number of removed ones below it: with 1 and 3 gone, 2
    // becomes 1 and 4 becomes 2. The binary search needs `gone` in ascending order.
    for (IconPart& p : parts_) {
        for (size_t& i : p.Members)
            i -= static_cast<size_t>(std::lower_bound(gone.begin(), gone.end(), i) - gone.begin());
    }
}

void EditableIcon::RecolourTree(Element& e, const ColourMap& map, std::vector<Element>& clones,
                                const std::string& suffix) {
    std::map<std::string, std::string> renamed;
    // Each painted reference (a gradient, a used shape) gets a recoloured copy under a new id,
    // so that the other parts keep their colours.
    std::function<void(Element&)> visit = [&](Element& x) {
        RecolourOwn(x, map);
        for (auto& [k, v] : x.Attrs) {
            std::string id;
            if (k == "fill" || k == "stroke") {
                id = UrlId(v);
            } else if ((k == "href" || k == "xlink:href") && !v.empty() && v[0] == '#') {
                id = v.substr(1);
            }
            if (id.empty()) continue;
            auto it = renamed.find(id);
            if (it == renamed.end()) {
                Element* target = FindById(roots_, id);
                // A reference without a target in the tree is left as it is.
                if (target == nullptr) continue;
                Element copy = *target;
                const std::string newId = id + suffix;
                copy.SetAttr("id", newId);
                // The new name is recorded before the copy is visited, so definitions that refer
                // to each other in a circle do not recurse for ever. Visiting the copy also
                // follows its own references, such as a gradient that takes its stops from
                // another.
                it = renamed.emplace(id, newId).first;
                visit(copy);
                clones.push_back(std::move(copy));
            }
            v = (k == "href" || k == "xlink:href") ? "#" + it->second : "url(#" + it->second + ")";
        }
        for (Element& c : x.Children) visit(c);
    };
    visit(e);
}

void EditableIcon::RecolourPart(size_t k, const ColourMap& map) {
    if (k >= parts_.size()) throw std::out_of_range("no such part");
    const IconPart p = parts_[k];
    // The counter makes the ids of each edit new. Recolouring a part twice turns "a" into "a-r1"
    // and then "a-r1-r2", because the second edit finds the first copy in the tree.
    const std::string suffix = "-r" + std::to_string(++edits_);
    const std::vector<size_t> drawables = DrawableIndices();
    std::vector<Element> clones;
    for (const size_t m : p.Members) {
        // Work on a copy: cloning looks definitions up in the tree, which must not move meanwhile.
        Element e = Layer()[drawables[m]];
        // A fill that comes from a wrapper has no attribute here to recolour, and changing the
        // wrapper would affect the other parts, so it is written onto the element first.
        if (e.Attr("fill") == nullptr && !inheritedFill_.empty() && inheritedFill_ != "none")
            e.SetAttr("fill", inheritedFill_);
        RecolourTree(e, map, clones, suffix);
        Layer()[drawables[m]] = std::move(e);
    }
    // The definitions go to the end of the roots, so the indices in layerPath_ still lead to the
    // same layer. As defs is not drawable, the members' numbers hold even when the roots are the
    // layer.
    if (!clones.empty()) {
        Element defs;
        defs.Tag = "defs";
        defs.Children = std::move(clones);
        roots_.push_back(std::move(defs));
    }
}

// Needs no copies, since all users of a shared gradient change alike. Each element is walked once,
// so the map is not applied twice to a definition that several parts use.
void EditableIcon::RecolourAll(const ColourMap& map) {
    for (Element& r : roots_) svg::Walk(r, [&](Element& e) { RecolourOwn(e, map); });
}

}  // namespace tandrel::levels
