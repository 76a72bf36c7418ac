// A scene of a level as data: a theme's backdrop (sky or wall, middle ground) and the objects
// in front of it, so that a difference is a change of one object's description. The plan
// (plan.h) makes one, the painter (paint.h) paints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster.h"

namespace tandrel::levels {

inline constexpr int kPictureWidth = 1024;
inline constexpr int kPictureHeight = 768;

// The scene families: each a backdrop of its own and its own kinds of objects.
enum class Theme : uint8_t {
    Meadow,
    Street,
    Harbour,
    Kitchen,
    Reef,
    NightSky,
    Beach,
    ForestDusk,
    Market,
    WinterVillage,
    ToyRoom,
    GardenParty,
    SpaceStation,
    Farm,
    Library,
    DesertCaravan,
    Mountains,
    Jungle,
    Bakery,
    Workshop,
    Pond,
    Fairground,
    Arctic,
    Castle,
};
inline constexpr int kThemeCount = 24;

inline const char* ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Meadow:
            return "meadow";
        case Theme::Street:
            return "street";
        case Theme::Harbour:
            return "harbour";
        case Theme::Kitchen:
            return "kitchen";
        case Theme::Reef:
            return "reef";
        case Theme::NightSky:
            return "night sky";
        case Theme::Beach:
            return "beach";
        case Theme::ForestDusk:
            return "forest at dusk";
        case Theme::Market:
            return "market";
        case Theme::WinterVillage:
            return "winter village";
        case Theme::ToyRoom:
            return "toy room";
        case Theme::GardenParty:
            return "garden party";
        case Theme::SpaceStation:
            return "space station";
        case Theme::Farm:
            return "farm";
        case Theme::Library:
            return "library";
        case Theme::DesertCaravan:
            return "desert caravan";
        case Theme::Mountains:
            return "mountains";
        case Theme::Jungle:
            return "jungle";
        case Theme::Bakery:
            return "bakery";
        case Theme::Workshop:
            return "workshop";
        case Theme::Pond:
            return "pond";
        case Theme::Fairground:
            return "fairground";
        case Theme::Arctic:
            return "arctic";
        case Theme::Castle:
            return "castle";
    }
    return "?";
}

// Kitchen shelves: the objects of a kitchen's "sky" stand on these boards.
inline constexpr double kShelfY[] = {236, 420};

enum class Shape : uint8_t {
    Tree,
    Pine,
    Bush,
    Flower,
    Rock,
    Mushroom,
    Butterfly,
    Bird,
    Cloud,
    Sheep,
    House,
    Lamp,
    Car,
    Balloon,
    Cat,
    Sign,
    Boat,
    Buoy,
    Crate,
    Barrel,
    Fish,
    Coral,
    Seaweed,
    Shell,
    Starfish,
    Jellyfish,
    Cup,
    Jar,
    Fruit,
    Pot,
    Plate,
    Bottle,
    Star,
    Owl,
    Planet,
    Moon,
    // Drawn from parameters, so that one drawing makes many kinds of object.
    Vessel,
    Chest,
    Plant,
    Creature,
    Tower,
    Cart,
    Disc,
    Pole,
    Radial,
    Figure,
    Stack,
    Cone,
};
inline constexpr int kShapeCount = static_cast<int>(Shape::Cone) + 1;

// Whether a table indexed by Theme or Shape holds one row for each of the `count` values, each
// row at its own value's place.
template <class Row, size_t N>
constexpr bool OneRowEach(const Row (&rows)[N], int count) {
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<size_t>(rows[i].Kind) != i) return false;
    }
    return N == static_cast<size_t>(count);
}

// Where an object stands: on the ground plane, on a shelf or table, in the water, in the sky.
enum class Place : uint8_t { Ground, Shelf, Water, Sky };

// A change of an icon's colours: hues turned by Turn degrees, and each colour made lighter
// (when dark) or darker (when light) by Step (of 1); none when both are zero.
struct Tint {
    float Turn = 0;
    float Step = 0;
    [[nodiscard]] bool Any() const { return Turn != 0 || Step != 0; }
};

// What a difference does to one part of an icon.
enum class PartEdit : uint8_t { None, Remove, Recolour };

struct Item {
    Shape Kind = Shape::Rock;
    int Variety = 0;         // the object's kind among its family's kinds
    double Aspect = 1;       // width over height
    float P[3] = {0, 0, 0};  // the drawing's parameters, from 0 to 1, for shapes drawn from them
    double X = 0;            // centre, picture pixels from the left
    double Y = 0;            // centre, picture pixels from the top
    double Size = 0;         // height in pixels; the width follows the shape's proportions
    double Depth = 1;        // the scale of where it stands: 1 at the front of the ground, less farther off
    Rgb Body;
    Rgb Accent;
    bool Mirror = false;
    bool Detail = false;  // the shape's optional feature: lit windows, apples, stripes, ...
    bool Sky = false;     // stands in the sky (or on a shelf) rather than on the ground
    // Objects drawn from an icon of the family's kit (kits.h) rather than from a shape.
    int Icon = -1;                   // the kind's index in the kit
    const char* IconName = nullptr;  // and its icon's name
    Place Where = Place::Ground;
    Tint Whole;  // its colours changed
    int Part = -1;
    PartEdit PartChange = PartEdit::None;
    Tint PartTint;
    Rgb Light;              // the light of the scene it takes on...
    double LightShare = 0;  // ...this much of
};

struct Box {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 0;
    double Y1 = 0;
    [[nodiscard]] double Width() const { return X1 - X0; }
    [[nodiscard]] double Height() const { return Y1 - Y0; }
    [[nodiscard]] bool Overlaps(const Box& o, double gap = 0) const {
        return X0 < o.X1 + gap && o.X0 < X1 + gap && Y0 < o.Y1 + gap && o.Y0 < Y1 + gap;
    }
};

struct Backdrop {
    Rgb SkyTop;
    Rgb SkyBottom;
    Rgb Ground;
    Rgb GroundFar;
    Rgb Far;  // the middle ground: hills, skyline, island, shelves
    double Horizon = 0;
    double SunX = 0;
    uint64_t Seed = 0;
    int TimeOfDay = 0;      // 0 day, 1 dusk, 2 night (outdoors)
    int Variant = 0;        // the backdrop's own variation: which far shapes, which floor
    Rgb Shade;              // the light of the hour that objects take on...
    double ShadeShare = 0;  // ...this much of
    // The backdrop painter's choice (stage.h) for scenes whose backdrop is chosen that way.
    bool Staged = false;
    int Layout = 0;
    int Weather = 0;
    int Season = 0;
};

// Where a beach's sand or a pond's bank begins, in front of the water: ground objects stand below it.
inline double ShoreOf(const Backdrop& b) { return b.Horizon + (kPictureHeight - b.Horizon) * (0.3 + 0.08 * b.Variant); }

struct Scene {
    Theme Kind = Theme::Meadow;
    Backdrop Back;
    std::vector<Item> Items;  // back to front
    double Front = 0;         // the longest side of the family's typical object at the front of the ground
};

}  // namespace tandrel::levels
