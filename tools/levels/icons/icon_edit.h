// Changes to an icon's markup for the differences of a level: an icon's drawing is a stack of
// elements, and a "part" is one element of that stack or a run of elements that share one
// outline (a shape and the shading painted over it), so that removing or recolouring a part
// treats it as a whole. Parts may be joined further (IconFacts folds a part's highlights into it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "icons/svg_tree.h"
#include "raster.h"

namespace tandrel::levels {

// "#rgb", "#rrggbb" and the few colour names the icons use; nothing for "none", "url(...)" etc.
std::optional<Rgb> ParseColour(std::string_view text);
std::string HexColour(Rgb c);

using ColourMap = std::function<Rgb(Rgb)>;

struct IconPart {
    std::vector<size_t> Members;  // indices among the layer's drawable elements, ascending
};

class EditableIcon {
public:
    // Throws std::runtime_error on markup it cannot read.
    explicit EditableIcon(std::string_view body);

    [[nodiscard]] std::string Body() const { return svg::Serialise(roots_); }
    [[nodiscard]] const std::vector<IconPart>& Parts() const { return parts_; }

    // The icon drawn with only these drawable elements (for measuring what each part covers).
    [[nodiscard]] std::string BodyWithOnly(const std::vector<size_t>& drawables) const;
    // Part `from` becomes a piece of part `into`.
    void MergeParts(size_t from, size_t into);

    void RemovePart(size_t k);
    // Recolours the part's fills and strokes and the stops of its gradients (gradients it shares
    // with other parts are copied first).
    void RecolourPart(size_t k, const ColourMap& map);
    // Every colour of the icon.
    void RecolourAll(const ColourMap& map);

private:
    std::vector<svg::Element>& Layer();
    [[nodiscard]] const std::vector<svg::Element>& Layer() const;
    [[nodiscard]] std::vector<size_t> DrawableIndices() const;
    void RecolourTree(svg::Element& e, const ColourMap& map, std::vector<svg::Element>& clones,
                      const std::string& suffix);

    std::vector<svg::Element> roots_;
    std::vector<size_t> layerPath_;  // child indices from the roots down to the layer's parent
    std::string inheritedFill_;      // a fill set on the wrappers above the layer
    std::vector<IconPart> parts_;
    int edits_ = 0;
};

}  // namespace tandrel::levels
