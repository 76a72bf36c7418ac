/*
 * Picks the colours of a level's backdrop and objects from two constant tables, one row per theme
 * and one per shape, whose entries are fixed values or ranges of hue, saturation and lightness.
 * DrawBackdropColours fills a backdrop in place, and DrawShapeColours returns the body and accent
 * colour of one object. Both index their table directly with the enum value, so the rows have to
 * stand in enum order. Randomness comes only from the generator the caller passes by reference, so
 * a repeatable generator gives the same colours only while the order and number of draws stay the
 * same.
 */
#include "palettes.h"

#include <cstddef>
#include <cstdint>

namespace tandrel::levels {
namespace {

// A number of a palette: fixed, or drawn from [Lo, Hi) for each level or object.
struct Span {
    // For a fixed span this is the value itself, and the only end that Value reads.
    double Lo = 0;
    double Hi = 0;
    // Decides whether the generator is used at all. A default Span is fixed at 0 and draws
    // nothing.
    bool Drawn = false;
};
constexpr Span Fixed(double v) { return {v, v, false}; }
// Turning a Fixed into a Between in a table row adds a draw, which changes what later draws from
// the same generator give, even for rows that were not edited.
constexpr Span Between(double lo, double hi) { return {lo, hi, true}; }

// A colour of a palette in hue (degrees), saturation and lightness, drawn in that order. A
// tinted hue turns by the level's tint.
struct HslSpan {
    Span H;
    Span S;
    Span L;
    // The tint is added to the hue whether that hue is fixed or drawn; saturation and lightness
    // are never touched by it.
    bool Tinted = false;
};
constexpr HslSpan HslOf(Span h, Span s, Span l, bool tinted = false) { return {h, s, l, tinted}; }
constexpr HslSpan Tinted(double h, double s, double l) { return HslOf(Fixed(h), Fixed(s), Fixed(l), true); }
constexpr HslSpan Untinted(double h, double s, double l) { return HslOf(Fixed(h), Fixed(s), Fixed(l)); }
// Takes the bounds in pairs, low then high, for hue, saturation and lightness. The result is never
// tinted, so the shape colours built from it do not follow the level's tint.
constexpr HslSpan AnyOf(double h0, double h1, double s0, double s1, double l0, double l1) {
    return {Between(h0, h1), Between(s0, s1), Between(l0, l1), false};
}

// Fixed spans return without calling the generator, so the number of draws per colour runs from
// none to three, depending on its spans.
double Value(const Span& s, Rng& r) { return s.Drawn ? r.Uniform(s.Lo, s.Hi) : s.Lo; }

// The three values are taken in separate statements to pin the order of the draws. Swapping them
// would give different colours from the same generator state wherever more than one span is drawn.
Rgb Draw(const HslSpan& c, double tint, Rng& r) {
    const double h = Value(c.H, r);
    const double s = Value(c.S, r);
    const double l = Value(c.L, r);
    // The hue is passed on unwrapped and can leave 0 to 360: a hue of 350 with a tint of 20
    // arrives as 370, so FromHsl has to accept such values.
    return FromHsl({c.Tinted ? h + tint : h, s, l});
}

// ---------------------------------------------------------------------------------------------
// Backdrops

// A theme's backdrop, drawn in this order.
struct BackdropPalette {
    // The lookup goes by position and does not read this field; it names the row so that the table
    // can be checked against the enum.
    Theme Kind = Theme::Meadow;
    Span Horizon{};
    HslSpan SkyTop{};
    HslSpan SkyBottom{};  // unused when SkyBottomWhiter is set
    HslSpan Far{};
    HslSpan GroundFar{};
    HslSpan Ground{};  // unused when GroundDarker is set
    // A wall rather than a sky: its lower part is its upper part mixed this far toward white,
    // and the floor near by is the far floor darkened this far (0: colours of their own).
    double SkyBottomWhiter = 0;
    // A value above 0 selects the derived colour and skips the draw. A row that leaves it at 0 has
    // to give Ground, because a default HslSpan has lightness 0 and would come out black without
    // any error; SkyBottomWhiter and SkyBottom are tied in the same way.
    double GroundDarker = 0;
};

// Rows stand in the order of Theme, and the fields within a row have to follow their declaration
// order, as designated initialisers require. The rows with a horizon fixed at 560 are the indoor
// ones: they derive SkyBottom and Ground and have no tinted colour, so the level's tint leaves
// them unchanged.
constexpr BackdropPalette kBackdrops[] = {
    {.Kind = Theme::Meadow,
     .Horizon = Between(300, 380),
     .SkyTop = HslOf(Fixed(205), Fixed(0.65), Between(0.5, 0.62), true),
     .SkyBottom = Tinted(195, 0.6, 0.85),
     .Far = HslOf(Between(95, 130), Fixed(0.35), Fixed(0.55)),
     .GroundFar = HslOf(Between(80, 110), Fixed(0.5), Fixed(0.55)),
     .Ground = HslOf(Between(90, 120), Fixed(0.55), Fixed(0.4))},
    {.Kind = Theme::Street,
     .Horizon = Between(330, 400),
     .SkyTop = Tinted(210, 0.55, 0.6),
     .SkyBottom = Tinted(30, 0.6, 0.85),
     .Far = Tinted(220, 0.15, 0.45),
     .GroundFar = Untinted(30, 0.08, 0.62),
     .Ground = Untinted(220, 0.06, 0.4)},
    {.Kind = Theme::Harbour,
     .Horizon = Between(280, 340),
     .SkyTop = Tinted(200, 0.6, 0.62),
     .SkyBottom = Tinted(40, 0.55, 0.86),
     .Far = Untinted(150, 0.25, 0.4),
     .GroundFar = Tinted(195, 0.55, 0.55),
     .Ground = Tinted(210, 0.6, 0.32)},
    {.Kind = Theme::Kitchen,
     .Horizon = Fixed(560),
     .SkyTop = HslOf(Between(0, 360), Fixed(0.35), Fixed(0.85)),
     .Far = HslOf(Between(20, 40), Fixed(0.45), Fixed(0.45)),
     .GroundFar = HslOf(Between(20, 40), Fixed(0.5), Fixed(0.55)),
     .SkyBottomWhiter = 0.2,
     .GroundDarker = 0.3},
    {.Kind = Theme::Reef,
     .Horizon = Between(520, 580),
     .SkyTop = Tinted(190, 0.7, 0.55),
     .SkyBottom = Tinted(205, 0.7, 0.3),
     .Far = Tinted(200, 0.45, 0.22),
     .GroundFar = Untinted(42, 0.55, 0.72),
     .Ground = Untinted(36, 0.45, 0.55)},
    {.Kind = Theme::NightSky,
     .Horizon = Between(430, 500),
     .SkyTop = Tinted(235, 0.55, 0.08),
     .SkyBottom = Tinted(250, 0.45, 0.28),
     .Far = Tinted(240, 0.3, 0.14),
     .GroundFar = Untinted(150, 0.25, 0.16),
     .Ground = Untinted(150, 0.25, 0.1)},
    {.Kind = Theme::Beach,
     .Horizon = Between(260, 320),
     .SkyTop = Tinted(200, 0.7, 0.6),
     .SkyBottom = Tinted(190, 0.6, 0.88),
     .Far = Untinted(120, 0.35, 0.42),
     .GroundFar = Tinted(185, 0.65, 0.55),
     .Ground = HslOf(Between(38, 48), Fixed(0.6), Fixed(0.78))},
    {.Kind = Theme::ForestDusk,
     .Horizon = Between(380, 440),
     .SkyTop = Tinted(260, 0.45, 0.35),
     .SkyBottom = Tinted(25, 0.75, 0.65),
     .Far = Tinted(250, 0.3, 0.22),
     .GroundFar = Untinted(100, 0.3, 0.32),
     .Ground = Untinted(110, 0.35, 0.2)},
    {.Kind = Theme::Market,
     .Horizon = Between(340, 400),
     .SkyTop = Tinted(205, 0.6, 0.65),
     .SkyBottom = Tinted(45, 0.6, 0.88),
     .Far = HslOf(Between(15, 40), Fixed(0.35), Fixed(0.6)),
     .GroundFar = Untinted(35, 0.25, 0.62),
     .Ground = Untinted(30, 0.25, 0.45)},
    {.Kind = Theme::WinterVillage,
     .Horizon = Between(340, 400),
     .SkyTop = Tinted(210, 0.45, 0.7),
     .SkyBottom = Tinted(210, 0.3, 0.9),
     .Far = Untinted(210, 0.2, 0.8),
     .GroundFar = Untinted(205, 0.25, 0.94),
     .Ground = Untinted(210, 0.2, 0.84)},
    {.Kind = Theme::ToyRoom,
     .Horizon = Fixed(560),
     .SkyTop = HslOf(Between(0, 360), Fixed(0.5), Fixed(0.82)),
     .Far = HslOf(Between(0, 360), Fixed(0.5), Fixed(0.5)),
     .GroundFar = HslOf(Between(20, 40), Fixed(0.4), Fixed(0.6)),
     .SkyBottomWhiter = 0.25,
     .GroundDarker = 0.3},
    {.Kind = Theme::GardenParty,
     .Horizon = Between(320, 390),
     .SkyTop = Tinted(200, 0.7, 0.62),
     .SkyBottom = Tinted(180, 0.5, 0.88),
     .Far = HslOf(Between(100, 140), Fixed(0.4), Fixed(0.5)),
     .GroundFar = HslOf(Between(95, 115), Fixed(0.55), Fixed(0.5)),
     .Ground = HslOf(Between(100, 125), Fixed(0.6), Fixed(0.38))},
    {.Kind = Theme::SpaceStation,
     .Horizon = Between(470, 540),
     .SkyTop = Tinted(250, 0.5, 0.06),
     .SkyBottom = Tinted(270, 0.45, 0.2),
     .Far = Tinted(230, 0.15, 0.35),
     .GroundFar = Untinted(220, 0.1, 0.55),
     .Ground = Untinted(220, 0.12, 0.35)},
    {.Kind = Theme::Farm,
     .Horizon = Between(300, 370),
     .SkyTop = Tinted(205, 0.6, 0.62),
     .SkyBottom = Tinted(45, 0.5, 0.88),
     .Far = HslOf(Between(60, 100), Fixed(0.4), Fixed(0.5)),
     .GroundFar = HslOf(Between(55, 85), Fixed(0.5), Fixed(0.55)),
     .Ground = HslOf(Between(75, 100), Fixed(0.5), Fixed(0.38))},
    {.Kind = Theme::Library,
     .Horizon = Fixed(560),
     .SkyTop = HslOf(Between(20, 45), Fixed(0.35), Fixed(0.55)),
     .Far = HslOf(Between(15, 30), Fixed(0.45), Fixed(0.3)),
     .GroundFar = HslOf(Between(0, 30), Fixed(0.45), Fixed(0.4)),
     .SkyBottomWhiter = 0.15,
     .GroundDarker = 0.3},
    {.Kind = Theme::DesertCaravan,
     .Horizon = Between(320, 380),
     .SkyTop = Tinted(205, 0.55, 0.6),
     .SkyBottom = Tinted(40, 0.6, 0.85),
     .Far = HslOf(Between(25, 35), Fixed(0.5), Fixed(0.62)),
     .GroundFar = Untinted(38, 0.6, 0.72),
     .Ground = Untinted(32, 0.55, 0.6)},
    {.Kind = Theme::Mountains,
     .Horizon = Between(380, 450),
     .SkyTop = Tinted(210, 0.6, 0.55),
     .SkyBottom = Tinted(200, 0.45, 0.85),
     .Far = Tinted(220, 0.2, 0.5),
     .GroundFar = HslOf(Between(90, 120), Fixed(0.4), Fixed(0.5)),
     .Ground = HslOf(Between(100, 130), Fixed(0.45), Fixed(0.35))},
    {.Kind = Theme::Jungle,
     .Horizon = Between(360, 420),
     .SkyTop = Tinted(170, 0.5, 0.6),
     .SkyBottom = Tinted(90, 0.5, 0.8),
     .Far = Untinted(140, 0.5, 0.25),
     .GroundFar = Untinted(100, 0.5, 0.35),
     .Ground = Untinted(110, 0.55, 0.22)},
    {.Kind = Theme::Bakery,
     .Horizon = Fixed(560),
     .SkyTop = HslOf(Between(10, 60), Fixed(0.55), Fixed(0.85)),
     .Far = Untinted(25, 0.5, 0.4),
     .GroundFar = HslOf(Between(25, 40), Fixed(0.35), Fixed(0.6)),
     .SkyBottomWhiter = 0.2,
     .GroundDarker = 0.3},
    {.Kind = Theme::Workshop,
     .Horizon = Fixed(560),
     .SkyTop = HslOf(Between(25, 40), Fixed(0.4), Fixed(0.6)),
     .Far = Untinted(200, 0.1, 0.4),
     .GroundFar = Untinted(30, 0.15, 0.5),
     .SkyBottomWhiter = 0.15,
     .GroundDarker = 0.35},
    {.Kind = Theme::Pond,
     .Horizon = Between(300, 360),
     .SkyTop = Tinted(200, 0.55, 0.62),
     .SkyBottom = Tinted(170, 0.4, 0.86),
     .Far = HslOf(Between(100, 140), Fixed(0.35), Fixed(0.4)),
     .GroundFar = Tinted(175, 0.4, 0.5),
     .Ground = HslOf(Between(90, 120), Fixed(0.5), Fixed(0.4))},
    {.Kind = Theme::Fairground,
     .Horizon = Between(360, 420),
     .SkyTop = Tinted(280, 0.5, 0.45),
     .SkyBottom = Tinted(20, 0.7, 0.75),
     .Far = Tinted(270, 0.25, 0.3),
     .GroundFar = Untinted(40, 0.3, 0.55),
     .Ground = Untinted(30, 0.3, 0.38)},
    {.Kind = Theme::Arctic,
     .Horizon = Between(300, 360),
     .SkyTop = Tinted(200, 0.6, 0.65),
     .SkyBottom = Tinted(190, 0.35, 0.9),
     .Far = Untinted(200, 0.25, 0.85),
     .GroundFar = Untinted(195, 0.3, 0.95),
     .Ground = Untinted(200, 0.35, 0.82)},
    {.Kind = Theme::Castle,
     .Horizon = Between(380, 440),
     .SkyTop = Tinted(210, 0.55, 0.6),
     .SkyBottom = Tinted(30, 0.5, 0.85),
     .Far = Untinted(230, 0.12, 0.45),
     .GroundFar = HslOf(Between(85, 110), Fixed(0.4), Fixed(0.45)),
     .Ground = HslOf(Between(95, 120), Fixed(0.4), Fixed(0.32))},
};

// ---------------------------------------------------------------------------------------------
// Shapes

// How an object's colour is chosen: drawn from ranges, a fixed colour, or left as it is.
enum class Choice : uint8_t { Keep, Drawn, Fixed };
// Only the member that How selects is read. The choices are a scoped enum, so Choice::Drawn and
// Choice::Fixed do not clash with the functions Drawn and Fixed.
struct ColourRule {
    Choice How = Choice::Keep;
    HslSpan Range;
    Rgb Colour;
};
constexpr ColourRule Drawn(double h0, double h1, double s0, double s1, double l0, double l1) {
    return {Choice::Drawn, AnyOf(h0, h1, s0, s1, l0, l1), {}};
}
// Uses no draw, so an object with such a rule takes fewer numbers from the generator than one with
// a drawn rule.
constexpr ColourRule Always(Rgb c) { return {Choice::Fixed, {}, c}; }
// Applying this rule leaves the colour already in place, which is what lets it mean "as by day"
// for a night body and "the first accent" for an accent.
constexpr ColourRule kKeep{};

// No default is given for Kind, and rows are filled by position, so the order of these four fields
// matters: Body, NightBody and Accent share a type and the compiler would not notice a swap.
struct ShapePalette {
    Shape Kind;
    ColourRule Body;
    ColourRule NightBody;  // under the night sky; kKeep: as by day
    ColourRule Accent;     // drawn after the body; kKeep: the accent every object draws first
};

// Every object draws a bright accent first; most shapes keep it.
constexpr HslSpan kAccent = AnyOf(0, 360, 0.7, 0.9, 0.45, 0.6);
constexpr ColourRule kAnyBright = Drawn(0, 360, 0.6, 0.85, 0.42, 0.6);
constexpr ColourRule kFoliage = Drawn(85, 145, 0.4, 0.65, 0.28, 0.45);
// The highest lightness here, 0.26, lies below the lowest by day, 0.28, so foliage at night is
// always darker than foliage by day.
constexpr ColourRule kFoliageAtNight = Drawn(120, 170, 0.3, 0.5, 0.16, 0.26);
// Red lies on both sides of hue 0, so the range runs past 360 to stay one interval: a draw of 370
// is the same hue as 10. The mushroom's range does the same from below, starting at -10.
constexpr ColourRule kBerries = Drawn(350, 375, 0.75, 0.9, 0.45, 0.55);

// Columns are the shape, the body, the body under the night sky and the accent. Rows stand in the
// order of Shape, so a new shape needs its row at the matching place.
constexpr ShapePalette kShapes[] = {
    {Shape::Tree, kFoliage, kFoliageAtNight, kBerries},
    {Shape::Pine, kFoliage, kFoliageAtNight, kBerries},
    {Shape::Bush, kFoliage, kFoliageAtNight, kBerries},
    {Shape::Flower, kAnyBright, kKeep, kKeep},
    {Shape::Rock, Drawn(20, 60, 0.05, 0.2, 0.45, 0.62), kKeep, Drawn(80, 120, 0.5, 0.6, 0.35, 0.45)},
    {Shape::Mushroom, Drawn(-10, 30, 0.7, 0.85, 0.42, 0.52), kKeep, kKeep},
    {Shape::Butterfly, kAnyBright, kKeep, kKeep},
    {Shape::Bird, kAnyBright, kKeep, kKeep},
    {Shape::Cloud, Always({0.98, 0.98, 1.0}), Drawn(220, 240, 0.2, 0.3, 0.35, 0.45), kKeep},
    {Shape::Sheep, Drawn(40, 50, 0.2, 0.3, 0.9, 0.96), kKeep, kKeep},
    {Shape::House, Drawn(0, 360, 0.35, 0.6, 0.62, 0.8), kKeep, Drawn(0, 30, 0.55, 0.7, 0.35, 0.45)},
    {Shape::Lamp, Drawn(200, 230, 0.1, 0.2, 0.18, 0.28), kKeep, Always({1.0, 0.88, 0.4})},
    {Shape::Car, kAnyBright, kKeep, kKeep},
    {Shape::Balloon, kAnyBright, kKeep, kKeep},
    {Shape::Cat, kAnyBright, kKeep, kKeep},
    {Shape::Sign, kAnyBright, kKeep, kKeep},
    {Shape::Boat, kAnyBright, kKeep, kKeep},
    {Shape::Buoy, kAnyBright, kKeep, kKeep},
    {Shape::Crate, Drawn(28, 38, 0.45, 0.6, 0.45, 0.58), kKeep, kKeep},
    {Shape::Barrel, Drawn(20, 32, 0.45, 0.6, 0.32, 0.42), kKeep, Drawn(40, 50, 0.7, 0.8, 0.5, 0.6)},
    {Shape::Fish, kAnyBright, kKeep, kKeep},
    {Shape::Coral, kAnyBright, kKeep, kKeep},
    {Shape::Seaweed, Drawn(90, 150, 0.5, 0.7, 0.3, 0.45), kKeep, kKeep},
    {Shape::Shell, kAnyBright, kKeep, kKeep},
    {Shape::Starfish, kAnyBright, kKeep, kKeep},
    {Shape::Jellyfish, Drawn(280, 340, 0.6, 0.8, 0.65, 0.78), kKeep, kKeep},
    {Shape::Cup, kAnyBright, kKeep, kKeep},
    {Shape::Jar, Drawn(0, 360, 0.6, 0.85, 0.35, 0.55), kKeep, kKeep},
    {Shape::Fruit, kAnyBright, kKeep, kKeep},
    {Shape::Pot, kAnyBright, kKeep, kKeep},
    {Shape::Plate, Drawn(0, 360, 0.05, 0.25, 0.88, 0.96), kKeep, kKeep},
    {Shape::Bottle, kAnyBright, kKeep, kKeep},
    {Shape::Star, Drawn(45, 60, 0.8, 1.0, 0.7, 0.85), kKeep, kKeep},
    {Shape::Owl, Drawn(20, 35, 0.35, 0.5, 0.3, 0.45), kKeep, Always({0.95, 0.7, 0.2})},
    {Shape::Planet, kAnyBright, kKeep, kKeep},
    {Shape::Moon, Drawn(45, 55, 0.6, 0.8, 0.82, 0.9), kKeep, kKeep},
    // The shapes drawn from parameters take their family's colours (families.cpp).
    {Shape::Vessel, kAnyBright, kKeep, kKeep},
    {Shape::Chest, kAnyBright, kKeep, kKeep},
    {Shape::Plant, kFoliage, kFoliageAtNight, kKeep},
    {Shape::Creature, kAnyBright, kKeep, kKeep},
    {Shape::Tower, kAnyBright, kKeep, kKeep},
    {Shape::Cart, kAnyBright, kKeep, kKeep},
    {Shape::Disc, kAnyBright, kKeep, kKeep},
    {Shape::Pole, kAnyBright, kKeep, kKeep},
    {Shape::Radial, kAnyBright, kKeep, kKeep},
    {Shape::Figure, kAnyBright, kKeep, kKeep},
    {Shape::Stack, kAnyBright, kKeep, kKeep},
    {Shape::Cone, kAnyBright, kKeep, kKeep},
};

// Checked at compile time, so a table that fails stops the build instead of giving wrong colours
// at run time. The lookups below have no check of their own.
static_assert(OneRowEach(kBackdrops, kThemeCount));
static_assert(OneRowEach(kShapes, kShapeCount));

// Writes to colour only when the rule draws or fixes one; for Keep the caller's value survives, so
// colour has to hold something meaningful beforehand. The tint passed on is 0 because shapes are
// not tinted.
void Apply(const ColourRule& rule, Rng& r, Rgb& colour) {
    if (rule.How == Choice::Drawn)
        colour = Draw(rule.Range, 0, r);
    else if (rule.How == Choice::Fixed)
        colour = rule.Colour;
}

}  // namespace

// The order of the statements is part of the result, since each takes its numbers from the same
// generator. Meadow makes five draws: the horizon, the lightness of SkyTop, and the hues of Far,
// GroundFar and Ground. Kitchen makes three: the hues of SkyTop, Far and GroundFar.
void DrawBackdropColours(Theme theme, double tint, Rng& rng, Backdrop& b) {
    const BackdropPalette& p = kBackdrops[static_cast<size_t>(theme)];
    b.Horizon = Value(p.Horizon, rng);
    b.SkyTop = Draw(p.SkyTop, tint, rng);
    // Mixes from the finished SkyTop, so that has to be set first. With Kitchen's 0.2 the lower
    // wall keeps the drawn hue of the upper one and is a fifth of the way to white.
    b.SkyBottom = p.SkyBottomWhiter > 0 ? Mix(b.SkyTop, kWhite, p.SkyBottomWhiter) : Draw(p.SkyBottom, tint, rng);
    b.Far = Draw(p.Far, tint, rng);
    b.GroundFar = Draw(p.GroundFar, tint, rng);
    // Starts from the GroundFar set just above, so the near and far floor of a room share one
    // drawn colour.
    b.Ground = p.GroundDarker > 0 ? Dark(b.GroundFar, p.GroundDarker) : Draw(p.Ground, tint, rng);
}

// Draws the first accent, then the body, then any accent of the shape's own. A Tree makes nine
// draws, three for each; a Flower makes six, as it keeps the first accent; a Cloud makes three by
// day, when its body is fixed, and six under the night sky.
ShapeColours DrawShapeColours(Shape shape, Theme theme, Rng& rng) {
    const ShapePalette& p = kShapes[static_cast<size_t>(shape)];
    ShapeColours c;
    // Drawn even for shapes whose own rule replaces it below, such as Lamp. Skipping it there
    // would shift the numbers that the body and everything after it receive.
    c.Accent = Draw(kAccent, 0, rng);
    // The night rule replaces the day rule rather than adding to it, so only one of them draws.
    // Without the test for Keep, a shape with no night colour would be left with the default body
    // of ShapeColours.
    Apply(theme == Theme::NightSky && p.NightBody.How != Choice::Keep ? p.NightBody : p.Body, rng, c.Body);
    // Has to come after the first accent, which it either overwrites or, with kKeep, leaves as the
    // final one.
    Apply(p.Accent, rng, c.Accent);
    return c;
}

}  // namespace tandrel::levels
