// The icons the pictures' objects are drawn with (the Noto Emoji set, read from the Iconify
// package's icons.json): loaded once per run, only the icons the kits use, each measured once
// (where its drawing lies in its box, which of its parts a difference can change) and drawn
// with librsvg into the cairo picture, with the changes a difference makes to it.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

struct IconArt {
    std::string Body;  // SVG markup without the outer <svg> element
    double Left = 0;
    double Top = 0;
    double Width = 128;
    double Height = 128;
};

// What a difference can do with one part of an icon, measured on a drawing of it.
struct PartFacts {
    double Removed = 0;     // the share of the icon's drawn pixels that change when it goes
    double Silhouette = 0;  // the share that turn see-through then
    double Cover = 0;       // the share it covers (what recolouring it changes)
    bool Removable = false;
    bool Recolourable = false;
};

struct IconFacts {
    // Where the drawing lies in the icon's box, as shares of the box (0..1).
    double X0 = 0;
    double Y0 = 0;
    double X1 = 1;
    double Y1 = 1;
    std::vector<PartFacts> Parts;  // the parts after folding shading into what it shades
    // How the parts are grouped: for each part, its members among the drawable elements.
    std::vector<std::vector<size_t>> Members;
    [[nodiscard]] double Aspect() const { return (X1 - X0) / std::max(1e-6, Y1 - Y0); }
};

class IconBook {
public:
    // Reads the set's icons.json, keeping the icons `names` lists; a clear error when the file
    // is missing or unreadable or lacks one of them.
    static Result<IconBook> Load(const std::filesystem::path& file, const std::vector<std::string>& names);

    [[nodiscard]] const IconArt* Find(std::string_view name) const;
    [[nodiscard]] size_t Size() const { return icons_.size(); }

private:
    std::vector<std::pair<std::string, IconArt>> icons_;  // sorted by name
};

// The icon file the build found (the CMake cache variable TANDREL_NOTO_ICONS).
std::filesystem::path DefaultIconFile();
// The book of every kit's icons, loaded on first use from DefaultIconFile(); the same book for
// every thread of a run. The error names the file and what to run.
Result<const IconBook*> KitIcons();
// The measured facts of a kit icon (cached; the same on every run). KitIcons() must have loaded.
const IconFacts& FactsOf(const char* icon);

// How an object's icon is drawn: its colours turned (whole or one part), a part left out, the
// light of the scene over all of it, mirrored or not.
struct IconLook {
    const char* Icon = "";
    Tint Whole;
    int Part = -1;
    PartEdit PartChange = PartEdit::None;
    Tint PartTint;
    Rgb Light;
    double LightShare = 0;
    bool Mirror = false;
};
// The box an icon object's drawing fills: its centre, its height, its width by the drawing's
// proportions.
Box IconBox(const Item& item);
// Draws the icon so that its drawing (not its box) fills `box`, in picture pixels.
void DrawIcon(cairo_t* cr, const IconLook& look, const Box& box);
// The icon's markup with the look's changes, as a whole SVG document (for tests and sheets).
std::string IconDocument(const IconLook& look);

}  // namespace tandrel::levels
