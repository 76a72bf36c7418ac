// The illustrated scenes of the levels: a theme's backdrop (sky or wall, middle ground) and
// the objects in front of it, described as data so that a difference is a change of one
// object's description, and painted with cairo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace tandrel::levels {

inline constexpr int kPictureWidth = 1024;
inline constexpr int kPictureHeight = 768;

// A small, fast generator with a fixed algorithm (SplitMix64), so that a level number gives
// the same picture on every machine and with every standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double a, double b);  // [a, b)
    int Int(int a, int b);               // [a, b)
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size())))];
    }

private:
    uint64_t state_;
};

enum class Theme : uint8_t { Meadow, Street, Harbour, Kitchen, Reef, NightSky };
inline constexpr int kThemeCount = 6;
const char* ThemeName(Theme theme);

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
};

struct Item {
    Shape Kind = Shape::Rock;
    double X = 0;     // centre, picture pixels from the left
    double Y = 0;     // centre, picture pixels from the top
    double Size = 0;  // height in pixels; the width follows the shape's proportions
    Rgb Body;
    Rgb Accent;
    bool Mirror = false;
    bool Detail = false;  // the shape's optional feature: lit windows, apples, stripes, ...
    bool Sky = false;     // stands in the sky (or on a shelf) rather than on the ground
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
};

struct Scene {
    Theme Kind = Theme::Meadow;
    Backdrop Back;
    std::vector<Item> Items;  // back to front
};

// Proportions (width over height) of a shape, whether its mirror image differs from it, and
// the box it is painted in (antialiasing and outlines included).
double AspectOf(Shape shape);
bool IsAsymmetric(Shape shape);
Box BoundsOf(const Item& item);

// The theme of a level: no two neighbouring levels share one.
Theme ThemeOf(int level);
// The level's picture A.
Scene ComposeScene(int level);
// A new object of the scene's theme that could stand at (x, y): for differences that add one.
Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky);
// The shapes a theme's objects are drawn from, for the ground and for the sky.
const std::vector<Shape>& GroundShapes(Theme theme);
const std::vector<Shape>& SkyShapes(Theme theme);
// The sky's lower edge (objects of the sky stay above it) for the theme's layout.
double SkyLimit(const Scene& scene);
// Where a new object of the sky may stand: anywhere above the limit, or on a kitchen shelf.
double SkyBottom(const Scene& scene, Rng& rng, double size);

Raster PaintScene(const Scene& scene);

}  // namespace tandrel::levels
