#include "plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "palettes.h"
#include "shapes/catalogue.h"

namespace tandrel::levels {
namespace {

// The shapes each theme's objects are drawn from; a shape listed twice comes twice as often.
constexpr Shape kMeadowGround[] = {Shape::Tree,   Shape::Pine, Shape::Bush,     Shape::Flower,
                                   Shape::Flower, Shape::Rock, Shape::Mushroom, Shape::Sheep};
constexpr Shape kMeadowSky[] = {Shape::Butterfly, Shape::Bird, Shape::Cloud, Shape::Balloon};
constexpr Shape kStreetGround[] = {Shape::House, Shape::House, Shape::Lamp, Shape::Car,
                                   Shape::Cat,   Shape::Sign,  Shape::Tree, Shape::Bush};
constexpr Shape kStreetSky[] = {Shape::Balloon, Shape::Bird, Shape::Cloud};
constexpr Shape kHarbourGround[] = {Shape::Boat,   Shape::Boat, Shape::Buoy, Shape::Crate,
                                    Shape::Barrel, Shape::Fish, Shape::Rock};
constexpr Shape kHarbourSky[] = {Shape::Bird, Shape::Cloud, Shape::Balloon};
constexpr Shape kKitchenGround[] = {Shape::Cup, Shape::Jar,   Shape::Fruit, Shape::Fruit,
                                    Shape::Pot, Shape::Plate, Shape::Bottle};
constexpr Shape kKitchenShelves[] = {Shape::Cup, Shape::Jar, Shape::Bottle, Shape::Plate};
constexpr Shape kReefGround[] = {Shape::Coral,    Shape::Seaweed, Shape::Shell,
                                 Shape::Starfish, Shape::Rock,    Shape::Coral};
constexpr Shape kReefWater[] = {Shape::Fish, Shape::Fish, Shape::Jellyfish};
constexpr Shape kNightGround[] = {Shape::House, Shape::Pine, Shape::Tree, Shape::Owl, Shape::Cat, Shape::Lamp};
constexpr Shape kNightSky[] = {Shape::Star, Shape::Star, Shape::Planet, Shape::Cloud, Shape::Moon};

struct ThemeShapes {
    Theme Kind;
    std::span<const Shape> Ground;
    std::span<const Shape> Sky;
};
constexpr ThemeShapes kThemeShapes[] = {
    {Theme::Meadow, kMeadowGround, kMeadowSky},    {Theme::Street, kStreetGround, kStreetSky},
    {Theme::Harbour, kHarbourGround, kHarbourSky}, {Theme::Kitchen, kKitchenGround, kKitchenShelves},
    {Theme::Reef, kReefGround, kReefWater},        {Theme::NightSky, kNightGround, kNightSky},
};
static_assert(OneRowEach(kThemeShapes, kThemeCount));

const ThemeShapes& ShapesOf(Theme t) { return kThemeShapes[static_cast<size_t>(t)]; }

double PerspectiveScale(const Scene& s, double bottom) {
    const double t = std::clamp((bottom - s.Back.Horizon) / (kPictureHeight - s.Back.Horizon), 0.0, 1.0);
    return 0.7 + 0.45 * t;
}

Item Place(const Scene& scene, Rng& r, Shape shape, double x, double bottom, double size, bool sky) {
    Item it;
    it.Sky = sky;
    it.Kind = shape;
    it.Size = size;
    it.X = x;
    it.Y = bottom - size / 2;
    it.Mirror = r.Chance(0.5);
    it.Detail = r.Chance(0.35);
    const ShapeColours colours = DrawShapeColours(shape, scene.Kind, r);
    it.Body = colours.Body;
    it.Accent = colours.Accent;
    const double halfW = size * AspectOf(shape) / 2 + 6;
    it.X = std::clamp(it.X, halfW, kPictureWidth - halfW);
    it.Y = std::clamp(it.Y, size / 2 + 6, kPictureHeight - size / 2 - 6);
    return it;
}

}  // namespace

Theme ThemeOf(int level) {
    // Adding a whole cycle's worth every cycle shifts the order, and since the step between
    // neighbours is 1 or 2 (never a multiple of the theme count), neighbours always differ.
    return static_cast<Theme>((level + level / kThemeCount) % kThemeCount);
}

std::span<const Shape> GroundShapes(Theme theme) { return ShapesOf(theme).Ground; }
std::span<const Shape> SkyShapes(Theme theme) { return ShapesOf(theme).Sky; }

double SkyLimit(const Scene& scene) { return scene.Kind == Theme::Kitchen ? kShelfY[1] : scene.Back.Horizon - 20; }

double SkyBottom(const Scene& scene, Rng& rng, double size) {
    if (scene.Kind == Theme::Kitchen) return kShelfY[rng.Int(0, 2)];
    return rng.Uniform(size + 12, SkyLimit(scene));
}

Item MakeItem(const Scene& scene, Rng& rng, double x, double bottom, double size, bool sky) {
    const Shape shape = rng.Pick(sky ? SkyShapes(scene.Kind) : GroundShapes(scene.Kind));
    return Place(scene, rng, shape, x, bottom, size, sky);
}

Scene PlanScene(int level) {
    Scene s;
    s.Kind = ThemeOf(level);
    Rng r(0x7A3D1E5500000000ULL ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ULL));
    Backdrop& b = s.Back;
    b.Seed = r.Next();
    b.SunX = r.Uniform(150, kPictureWidth - 150);
    const double tint = r.Uniform(-25, 25);
    DrawBackdropColours(s.Kind, tint, r, b);

    // Later levels: more and smaller objects.
    const double d = std::min(1.0, level / 320.0);
    const int count = 42 + static_cast<int>(std::lround(14 * d)) + r.Int(0, 4);
    const double base = 118 - 40 * d;
    const double skyShare = s.Kind == Theme::Reef || s.Kind == Theme::Kitchen ? 0.45
                            : s.Kind == Theme::NightSky                       ? 0.35
                                                                              : 0.25;
    const int skyCount = static_cast<int>(count * skyShare);
    const double skyLimit = SkyLimit(s);

    std::vector<Item> sky;
    std::vector<Item> groundItems;
    for (int i = 0; i < count; ++i) {
        const bool inSky = i < skyCount;
        // A loose grid with jitter spreads the objects over the picture.
        const int column = s.Kind == Theme::Kitchen && inSky ? (i / 2) % 8 : i % 8;
        const double x = (column + r.Uniform(0.1, 0.9)) * kPictureWidth / 8.0;
        double size = base * r.Uniform(0.7, 1.3);
        double bottom = 0;
        if (s.Kind == Theme::Kitchen) {
            if (inSky) {
                bottom = kShelfY[i % 2];
                size = std::min(size, i % 2 == 0 ? 150.0 : 140.0);
            } else {
                bottom = r.Uniform(b.Horizon + 40, kPictureHeight - 8);
            }
        } else if (inSky) {
            size *= 0.75;
            bottom = r.Uniform(size + 10, skyLimit);
        } else {
            bottom = r.Uniform(b.Horizon + 15, kPictureHeight - 6);
            size *= PerspectiveScale(s, bottom);
        }
        Item it = MakeItem(s, r, x, bottom, size, inSky);
        // One moon in a sky is enough.
        const bool moonSeen = std::any_of(sky.begin(), sky.end(), [](const Item& o) { return o.Kind == Shape::Moon; });
        if (it.Kind == Shape::Moon && moonSeen) it.Kind = Shape::Star;
        if (it.Kind == Shape::Flower || it.Kind == Shape::Bottle || it.Kind == Shape::Lamp) it.Size *= 1.1;
        (inSky ? sky : groundItems).push_back(it);
    }
    // Nearer objects (lower in the picture) are drawn later.
    auto byBottom = [](const Item& a, const Item& b2) { return a.Y + a.Size / 2 < b2.Y + b2.Size / 2; };
    std::stable_sort(sky.begin(), sky.end(), byBottom);
    std::stable_sort(groundItems.begin(), groundItems.end(), byBottom);
    s.Items = std::move(sky);
    s.Items.insert(s.Items.end(), groundItems.begin(), groundItems.end());
    return s;
}

}  // namespace tandrel::levels
