/*
 * Holds the table of scene families and turns each row's motifs into concrete kinds of objects
 * with parameters and colours. A row is picked by using the Theme value as an index, which two
 * compile-time checks keep valid. KindsOf runs MakeKinds over the whole table on its first call
 * and keeps the result; later calls only look it up. The random draws start afresh for each theme
 * and follow the order of its motifs, so editing one row can change the later kinds of that row
 * but leaves the other families alone.
 */
#include "families.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "rng.h"

namespace tandrel::levels {
namespace {

// A motif of a family: `Kinds` kinds of objects drawn with one shape, their colours drawn from
// the ranges (hue in degrees, saturation and lightness from 0 to 1); a hue range that starts
// below zero leaves the colours to the shape's own palette.
struct Motif {
    Shape Draw = Shape::Rock;
    // Zero by default, so the unused slots at the end of a row's array make no kinds and need no
    // separate count.
    int Kinds = 0;
    bool Sky = false;
    // The default start of -1 is the mark for the shape's own palette. Because of it no range can
    // cross 0 degrees, so reds are written from 0 upwards or up to 360.
    float H0 = -1, H1 = 0, S0 = 0, S1 = 0, L0 = 0, L1 = 0;
};
// For shapes tinted by the family. h0 must be 0 or more, or the kinds count as coloured by the
// shape itself.
constexpr Motif M(Shape s, int kinds, bool sky, float h0, float h1, float s0, float s1, float l0, float l1) {
    return {s, kinds, sky, h0, h1, s0, s1, l0, l1};
}
// Leaves the six range fields at their defaults, and H0 at -1 is what makes MakeKinds set
// OwnColours.
constexpr Motif Own(Shape s, int kinds, bool sky = false) { return {s, kinds, sky}; }
// Names for the `sky` argument of M and Own; Own puts its kinds on the ground unless told
// otherwise.
constexpr bool kSky = true;
constexpr bool kGround = false;

struct FamilyRow {
    FamilyInfo Info;
    // Up to 16 motifs; a seventeenth would not compile. Slots a row leaves out are filled with
    // default motifs.
    std::array<Motif, 16> Motifs;
};

using S = Shape;
// The rows must follow the order of Theme. Motif order matters too: the motifs of a row share one
// generator, so a motif inserted or a count changed in the middle gives the kinds after it other
// parameters and colours, while a motif appended at the end leaves the earlier ones as they were.
// Meadow's 14 motifs make 26 kinds, 17 in the shapes' own colours and 9 from ranges.
constexpr FamilyRow kFamilies[] = {
    {{Theme::Meadow, Painter::Hills, true, false, 0.25},
     {Own(S::Tree, 2), Own(S::Pine, 1), Own(S::Bush, 2), Own(S::Flower, 3), Own(S::Rock, 1), Own(S::Mushroom, 1),
      Own(S::Sheep, 1), Own(S::Butterfly, 2, kSky), Own(S::Bird, 2, kSky), Own(S::Cloud, 1, kSky),
      Own(S::Balloon, 1, kSky), M(S::Plant, 4, kGround, 80, 140, 0.4, 0.6, 0.3, 0.45),
      M(S::Creature, 3, kGround, 15, 40, 0.4, 0.65, 0.35, 0.6), M(S::Radial, 2, kGround, 40, 60, 0.7, 0.9, 0.6, 0.8)}},
    {{Theme::Street, Painter::Skyline, true, false, 0.2},
     {Own(S::House, 3), Own(S::Lamp, 1), Own(S::Car, 3), Own(S::Cat, 1), Own(S::Sign, 2), Own(S::Tree, 1),
      Own(S::Bush, 1), M(S::Cart, 3, kGround, 0, 360, 0.5, 0.8, 0.4, 0.6),
      M(S::Pole, 3, kGround, 0, 360, 0.6, 0.8, 0.45, 0.6), M(S::Chest, 2, kGround, 190, 250, 0.3, 0.6, 0.3, 0.5),
      M(S::Tower, 2, kGround, 0, 60, 0.3, 0.5, 0.55, 0.75), Own(S::Balloon, 1, kSky), Own(S::Bird, 1, kSky),
      Own(S::Cloud, 1, kSky)}},
    {{Theme::Harbour, Painter::Sea, true, false, 0.22},
     {Own(S::Boat, 4), Own(S::Buoy, 2), Own(S::Crate, 2), Own(S::Barrel, 2), Own(S::Fish, 1), Own(S::Rock, 1),
      M(S::Pole, 3, kGround, 0, 30, 0.6, 0.8, 0.4, 0.55), M(S::Tower, 2, kGround, 0, 360, 0.1, 0.3, 0.8, 0.92),
      M(S::Chest, 2, kGround, 20, 40, 0.4, 0.6, 0.35, 0.5), M(S::Vessel, 2, kGround, 25, 45, 0.4, 0.6, 0.45, 0.6),
      Own(S::Bird, 2, kSky), Own(S::Cloud, 1, kSky), Own(S::Balloon, 1, kSky)}},
    {{Theme::Kitchen, Painter::Room, false, true, 0.45},
     {Own(S::Cup, 2, kSky), Own(S::Jar, 2, kSky), Own(S::Fruit, 3), Own(S::Pot, 2), Own(S::Plate, 2, kSky),
      Own(S::Bottle, 2, kSky), M(S::Vessel, 6, kGround, 0, 360, 0.4, 0.75, 0.4, 0.65),
      M(S::Chest, 2, kGround, 0, 360, 0.1, 0.4, 0.6, 0.8), M(S::Stack, 2, kGround, 25, 45, 0.5, 0.7, 0.5, 0.65),
      M(S::Disc, 2, kSky, 0, 360, 0.3, 0.6, 0.6, 0.8)}},
    {{Theme::Reef, Painter::Underwater, false, false, 0.42},
     {Own(S::Coral, 4), Own(S::Seaweed, 2), Own(S::Shell, 2), Own(S::Starfish, 2), Own(S::Rock, 1),
      Own(S::Fish, 5, kSky), Own(S::Jellyfish, 2, kSky), M(S::Radial, 2, kGround, 280, 360, 0.6, 0.8, 0.55, 0.7),
      M(S::Plant, 3, kGround, 100, 170, 0.5, 0.7, 0.35, 0.5), M(S::Creature, 2, kGround, 0, 25, 0.7, 0.85, 0.45, 0.55),
      M(S::Disc, 1, kGround, 260, 300, 0.4, 0.6, 0.3, 0.45)}},
    {{Theme::NightSky, Painter::Night, true, false, 0.35},
     {Own(S::House, 2), Own(S::Pine, 1), Own(S::Tree, 1), Own(S::Owl, 2), Own(S::Cat, 1), Own(S::Lamp, 1),
      Own(S::Star, 3, kSky), Own(S::Planet, 3, kSky), Own(S::Moon, 1, kSky), Own(S::Cloud, 1, kSky),
      M(S::Tower, 3, kGround, 200, 260, 0.2, 0.4, 0.35, 0.55), M(S::Pole, 2, kGround, 40, 55, 0.8, 0.9, 0.6, 0.7),
      M(S::Radial, 2, kSky, 180, 300, 0.6, 0.8, 0.7, 0.85), M(S::Creature, 2, kGround, 20, 40, 0.3, 0.5, 0.3, 0.45)}},
    {{Theme::Beach, Painter::Sea, true, false, 0.2},
     {Own(S::Shell, 2), Own(S::Starfish, 2), Own(S::Buoy, 1), Own(S::Boat, 1),
      M(S::Cone, 4, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6), M(S::Tower, 2, kGround, 38, 48, 0.5, 0.65, 0.62, 0.75),
      M(S::Chest, 2, kGround, 180, 220, 0.6, 0.8, 0.45, 0.6), M(S::Disc, 3, kGround, 0, 360, 0.75, 0.9, 0.5, 0.6),
      M(S::Vessel, 2, kGround, 0, 360, 0.7, 0.9, 0.45, 0.6), M(S::Pole, 2, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6),
      Own(S::Bird, 2, kSky), Own(S::Cloud, 1, kSky), Own(S::Balloon, 1, kSky)}},
    {{Theme::ForestDusk, Painter::Treeline, true, false, 0.15},
     {Own(S::Tree, 3), Own(S::Pine, 3), Own(S::Mushroom, 3), Own(S::Bush, 2), Own(S::Rock, 1), Own(S::Owl, 1),
      M(S::Creature, 4, kGround, 10, 35, 0.4, 0.7, 0.35, 0.55), M(S::Plant, 3, kGround, 90, 150, 0.3, 0.5, 0.3, 0.42),
      M(S::Pole, 1, kGround, 35, 50, 0.8, 0.9, 0.55, 0.65), Own(S::Bird, 1, kSky), Own(S::Butterfly, 1, kSky),
      M(S::Radial, 2, kSky, 50, 70, 0.8, 1.0, 0.65, 0.8)}},
    {{Theme::Market, Painter::Skyline, true, false, 0.12},
     {Own(S::Fruit, 4), M(S::Cart, 3, kGround, 0, 50, 0.5, 0.7, 0.4, 0.55),
      M(S::Chest, 4, kGround, 20, 45, 0.4, 0.6, 0.4, 0.6), M(S::Vessel, 4, kGround, 0, 60, 0.5, 0.7, 0.4, 0.6),
      M(S::Stack, 3, kGround, 40, 55, 0.6, 0.8, 0.55, 0.7), M(S::Cone, 2, kGround, 0, 360, 0.6, 0.8, 0.5, 0.6),
      M(S::Disc, 2, kGround, 0, 360, 0.5, 0.8, 0.5, 0.65), M(S::Pole, 2, kGround, 0, 360, 0.6, 0.8, 0.5, 0.6),
      Own(S::Balloon, 1, kSky), Own(S::Bird, 1, kSky)}},
    {{Theme::WinterVillage, Painter::Snow, true, false, 0.2},
     {Own(S::House, 3), Own(S::Pine, 3), M(S::Figure, 4, kGround, 200, 220, 0.05, 0.15, 0.9, 0.96), Own(S::Lamp, 1),
      M(S::Cart, 2, kGround, 0, 20, 0.6, 0.8, 0.4, 0.5), M(S::Tower, 2, kGround, 0, 40, 0.3, 0.5, 0.6, 0.75),
      M(S::Chest, 2, kGround, 0, 360, 0.6, 0.8, 0.45, 0.55), M(S::Radial, 3, kSky, 195, 215, 0.3, 0.6, 0.85, 0.95),
      Own(S::Cloud, 1, kSky), Own(S::Bird, 1, kSky), M(S::Cone, 2, kGround, 110, 150, 0.4, 0.6, 0.3, 0.4),
      M(S::Pole, 2, kGround, 0, 360, 0.6, 0.8, 0.45, 0.55)}},
    {{Theme::ToyRoom, Painter::Room, false, true, 0.4},
     {M(S::Figure, 4, kGround, 0, 360, 0.5, 0.8, 0.5, 0.65), M(S::Chest, 3, kSky, 0, 360, 0.7, 0.9, 0.5, 0.6),
      M(S::Disc, 3, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6), M(S::Cart, 3, kGround, 0, 360, 0.7, 0.9, 0.45, 0.55),
      M(S::Stack, 2, kSky, 0, 360, 0.7, 0.9, 0.5, 0.6), M(S::Cone, 2, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6),
      M(S::Creature, 3, kGround, 20, 40, 0.4, 0.6, 0.45, 0.6), M(S::Tower, 2, kSky, 0, 360, 0.4, 0.6, 0.6, 0.75),
      Own(S::Balloon, 1, kSky), Own(S::Star, 1, kSky), M(S::Radial, 1, kSky, 0, 360, 0.7, 0.9, 0.55, 0.65)}},
    {{Theme::GardenParty, Painter::Hills, true, false, 0.2},
     {Own(S::Flower, 2), Own(S::Bush, 2), Own(S::Tree, 1), Own(S::Balloon, 2, kSky),
      M(S::Stack, 3, kGround, 300, 360, 0.5, 0.8, 0.7, 0.85), M(S::Vessel, 3, kGround, 0, 360, 0.3, 0.6, 0.6, 0.8),
      Own(S::Cup, 2), Own(S::Plate, 1), M(S::Cone, 3, kGround, 0, 360, 0.6, 0.8, 0.55, 0.7),
      M(S::Chest, 2, kGround, 0, 360, 0.6, 0.8, 0.5, 0.6), M(S::Pole, 2, kGround, 0, 360, 0.7, 0.9, 0.55, 0.65),
      M(S::Radial, 2, kSky, 0, 360, 0.7, 0.9, 0.55, 0.65), Own(S::Bird, 1, kSky), Own(S::Butterfly, 1, kSky)}},
    {{Theme::SpaceStation, Painter::Space, false, false, 0.4},
     {Own(S::Planet, 3, kSky), Own(S::Star, 2, kSky), Own(S::Moon, 1, kSky),
      M(S::Cart, 3, kGround, 180, 240, 0.1, 0.3, 0.6, 0.8), M(S::Figure, 3, kGround, 190, 230, 0.1, 0.3, 0.75, 0.9),
      M(S::Tower, 3, kGround, 200, 240, 0.1, 0.3, 0.55, 0.75), M(S::Chest, 3, kGround, 190, 230, 0.2, 0.4, 0.4, 0.6),
      M(S::Disc, 3, kSky, 0, 360, 0.2, 0.5, 0.6, 0.8), M(S::Cone, 3, kGround, 0, 360, 0.1, 0.3, 0.8, 0.92),
      M(S::Radial, 2, kSky, 40, 60, 0.8, 1.0, 0.6, 0.8)}},
    {{Theme::Farm, Painter::Hills, true, false, 0.15},
     {Own(S::Sheep, 1), Own(S::Tree, 2), Own(S::Bush, 1), M(S::Creature, 6, kGround, 0, 40, 0.0, 0.6, 0.3, 0.9),
      M(S::Tower, 2, kGround, 0, 15, 0.6, 0.75, 0.35, 0.45), M(S::Cart, 3, kGround, 0, 120, 0.6, 0.8, 0.4, 0.5),
      M(S::Chest, 2, kGround, 42, 50, 0.6, 0.75, 0.55, 0.65), M(S::Vessel, 2, kGround, 200, 220, 0.05, 0.15, 0.65, 0.8),
      M(S::Plant, 3, kGround, 45, 110, 0.5, 0.7, 0.4, 0.55), M(S::Figure, 1, kGround, 30, 45, 0.5, 0.7, 0.5, 0.6),
      Own(S::Bird, 1, kSky), Own(S::Cloud, 1, kSky)}},
    {{Theme::Library, Painter::Room, false, true, 0.42},
     {M(S::Chest, 6, kSky, 0, 360, 0.4, 0.7, 0.3, 0.5), M(S::Stack, 4, kGround, 0, 360, 0.4, 0.7, 0.35, 0.55),
      M(S::Vessel, 3, kSky, 0, 360, 0.3, 0.6, 0.45, 0.65), M(S::Disc, 2, kGround, 180, 220, 0.4, 0.6, 0.45, 0.6),
      M(S::Pole, 2, kGround, 35, 50, 0.5, 0.7, 0.5, 0.6), M(S::Plant, 3, kGround, 90, 150, 0.4, 0.6, 0.3, 0.45),
      M(S::Figure, 1, kGround, 20, 40, 0.3, 0.5, 0.4, 0.55), Own(S::Cup, 1, kSky), Own(S::Jar, 1, kSky),
      Own(S::Bottle, 1, kSky), M(S::Cone, 2, kGround, 30, 60, 0.5, 0.7, 0.6, 0.75)}},
    {{Theme::DesertCaravan, Painter::Dunes, true, false, 0.12},
     {M(S::Plant, 5, kGround, 90, 150, 0.35, 0.55, 0.3, 0.45), M(S::Creature, 4, kGround, 25, 40, 0.45, 0.6, 0.45, 0.6),
      Own(S::Rock, 2), M(S::Tower, 3, kGround, 25, 40, 0.4, 0.6, 0.55, 0.7),
      M(S::Cone, 3, kGround, 0, 40, 0.5, 0.7, 0.45, 0.6), M(S::Vessel, 4, kGround, 10, 35, 0.5, 0.7, 0.4, 0.55),
      M(S::Chest, 2, kGround, 0, 360, 0.5, 0.7, 0.4, 0.55), Own(S::Bird, 1, kSky),
      M(S::Radial, 1, kSky, 40, 55, 0.8, 0.95, 0.6, 0.7), Own(S::Cloud, 1, kSky)}},
    {{Theme::Mountains, Painter::Mountains, true, false, 0.18},
     {Own(S::Pine, 3), Own(S::Rock, 3), Own(S::Tree, 1), M(S::Tower, 3, kGround, 15, 35, 0.4, 0.6, 0.4, 0.55),
      M(S::Creature, 3, kGround, 30, 45, 0.1, 0.3, 0.6, 0.85), Own(S::Flower, 2),
      M(S::Pole, 2, kGround, 0, 360, 0.6, 0.8, 0.5, 0.6), M(S::Cone, 2, kGround, 0, 360, 0.6, 0.8, 0.45, 0.6),
      M(S::Plant, 2, kGround, 100, 140, 0.4, 0.6, 0.3, 0.45), Own(S::Bird, 2, kSky), Own(S::Cloud, 1, kSky),
      Own(S::Balloon, 1, kSky)}},
    {{Theme::Jungle, Painter::Treeline, true, false, 0.22},
     {M(S::Plant, 6, kGround, 90, 160, 0.5, 0.75, 0.3, 0.45), M(S::Creature, 5, kGround, 15, 50, 0.5, 0.8, 0.35, 0.55),
      Own(S::Bird, 3, kSky), Own(S::Butterfly, 2, kSky), Own(S::Flower, 3), Own(S::Fruit, 2), Own(S::Bush, 2),
      Own(S::Mushroom, 1), M(S::Radial, 1, kGround, 300, 360, 0.7, 0.9, 0.5, 0.6)}},
    {{Theme::Bakery, Painter::Room, false, true, 0.42},
     {M(S::Stack, 5, kGround, 15, 45, 0.5, 0.8, 0.5, 0.75), M(S::Disc, 4, kSky, 20, 45, 0.5, 0.75, 0.45, 0.65),
      M(S::Vessel, 3, kSky, 0, 360, 0.3, 0.6, 0.55, 0.75), M(S::Cone, 2, kGround, 30, 45, 0.6, 0.8, 0.5, 0.65),
      M(S::Chest, 3, kGround, 20, 40, 0.3, 0.6, 0.55, 0.7), Own(S::Jar, 2, kSky), Own(S::Bottle, 1, kSky),
      Own(S::Plate, 2, kSky), Own(S::Cup, 1, kSky), Own(S::Fruit, 2)}},
    {{Theme::Workshop, Painter::Room, false, true, 0.42},
     {M(S::Chest, 5, kGround, 0, 360, 0.5, 0.75, 0.4, 0.55), M(S::Disc, 3, kSky, 200, 230, 0.05, 0.2, 0.5, 0.7),
      M(S::Pole, 3, kSky, 0, 360, 0.6, 0.8, 0.45, 0.55), M(S::Vessel, 3, kSky, 0, 360, 0.6, 0.85, 0.45, 0.6),
      M(S::Radial, 3, kSky, 30, 50, 0.3, 0.5, 0.45, 0.6), M(S::Cart, 2, kGround, 0, 360, 0.6, 0.8, 0.4, 0.5),
      Own(S::Barrel, 1), Own(S::Crate, 1), Own(S::Bottle, 1, kSky), Own(S::Jar, 1, kSky),
      M(S::Figure, 1, kGround, 200, 220, 0.1, 0.3, 0.6, 0.75), M(S::Stack, 2, kGround, 20, 40, 0.4, 0.6, 0.4, 0.55)}},
    {{Theme::Pond, Painter::Sea, true, false, 0.18},
     {M(S::Plant, 4, kGround, 80, 130, 0.4, 0.6, 0.3, 0.45), M(S::Creature, 4, kGround, 70, 130, 0.5, 0.7, 0.35, 0.5),
      Own(S::Fish, 2), Own(S::Rock, 2), Own(S::Flower, 2), Own(S::Bush, 1), Own(S::Tree, 1), Own(S::Boat, 1),
      Own(S::Butterfly, 2, kSky), Own(S::Bird, 2, kSky), M(S::Radial, 2, kGround, 300, 340, 0.5, 0.7, 0.7, 0.85),
      M(S::Disc, 2, kGround, 100, 130, 0.5, 0.7, 0.35, 0.45)}},
    {{Theme::Fairground, Painter::Skyline, true, false, 0.22},
     {Own(S::Balloon, 3, kSky), M(S::Tower, 3, kGround, 0, 360, 0.6, 0.8, 0.55, 0.7),
      M(S::Cone, 3, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6), M(S::Disc, 3, kGround, 0, 360, 0.6, 0.9, 0.5, 0.65),
      M(S::Cart, 3, kGround, 0, 360, 0.7, 0.9, 0.45, 0.55), M(S::Stack, 2, kGround, 300, 340, 0.6, 0.8, 0.75, 0.85),
      M(S::Pole, 3, kGround, 0, 360, 0.7, 0.9, 0.5, 0.6), M(S::Chest, 2, kGround, 0, 360, 0.6, 0.8, 0.5, 0.6),
      Own(S::Star, 2, kSky), M(S::Radial, 1, kSky, 0, 360, 0.7, 0.9, 0.55, 0.65)}},
    {{Theme::Arctic, Painter::Snow, true, false, 0.2},
     {M(S::Creature, 5, kGround, 200, 230, 0.0, 0.25, 0.15, 0.95), Own(S::Rock, 2),
      M(S::Tower, 2, kGround, 195, 210, 0.2, 0.4, 0.85, 0.93), M(S::Cone, 2, kGround, 190, 210, 0.3, 0.5, 0.8, 0.9),
      M(S::Figure, 2, kGround, 200, 220, 0.05, 0.15, 0.9, 0.96), Own(S::Fish, 2), Own(S::Boat, 1),
      M(S::Cart, 2, kGround, 0, 30, 0.6, 0.8, 0.4, 0.5), M(S::Radial, 3, kSky, 190, 210, 0.4, 0.7, 0.8, 0.92),
      Own(S::Cloud, 1, kSky), Own(S::Bird, 2, kSky), M(S::Pole, 1, kGround, 0, 360, 0.7, 0.9, 0.45, 0.55)}},
    {{Theme::Castle, Painter::Mountains, true, false, 0.15},
     {M(S::Tower, 6, kGround, 20, 50, 0.05, 0.25, 0.5, 0.75), M(S::Pole, 3, kGround, 0, 360, 0.7, 0.9, 0.4, 0.55),
      M(S::Figure, 3, kGround, 200, 230, 0.05, 0.2, 0.55, 0.75),
      M(S::Creature, 2, kGround, 0, 130, 0.3, 0.7, 0.3, 0.55), M(S::Chest, 3, kGround, 20, 40, 0.5, 0.7, 0.3, 0.45),
      M(S::Cone, 2, kGround, 0, 360, 0.6, 0.8, 0.45, 0.6), Own(S::Barrel, 1), Own(S::Tree, 2),
      M(S::Radial, 1, kSky, 40, 55, 0.8, 1.0, 0.6, 0.75), Own(S::Bird, 1, kSky), Own(S::Cloud, 1, kSky)}},
};
// Catches a theme added without a row, which would otherwise index past the end of the table.
static_assert(std::size(kFamilies) == kThemeCount);

// Compares each row's own Kind with its position. The count alone would not notice two swapped
// rows, which would give Street the meadow's backdrop and objects, for example.
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < std::size(kFamilies); ++i) {
        if (static_cast<size_t>(kFamilies[i].Info.Kind) != i) return false;
    }
    return true;
}
static_assert(RowsInOrder());

// Makes the kinds of one family in motif order, those of one motif next to each other. Each kind
// calls Uniform nine times whatever its shape or colours, and the adjustments for single themes
// change values without drawing, so they do not disturb the kinds that follow. An extra draw
// would.
std::vector<ObjectKind> MakeKinds(const FamilyRow& row) {
    std::vector<ObjectKind> kinds;
    // The arithmetic is unsigned and wraps modulo 2^64, and the odd multiplier gives different
    // themes different seeds. The theme's number goes into the seed, so moving a theme within the
    // enum changes its kinds.
    Rng r(0x6B1D5A77ULL + static_cast<uint64_t>(row.Info.Kind) * 0x9E3779B97F4A7C15ULL);
    for (const Motif& m : row.Motifs) {
        for (int v = 0; v < m.Kinds; ++v) {
            ObjectKind k;
            k.Draw = m.Draw;
            k.Sky = m.Sky;
            // Body is filled in either way, but for an own palette it comes out with a hue between
            // -1 and 0 and no saturation or lightness, which is black; this flag has to be looked
            // at first.
            k.OwnColours = m.H0 < 0;
            // The first parameter chooses the main parts: the kinds of one motif spread over it,
            // so that they differ in what they are, not only in their colours.
            const double spread = (v + r.Uniform(0.15, 0.85)) / m.Kinds;
            // With 4 kinds the values fall in 0.04 to 0.21, 0.29 to 0.46, 0.54 to 0.71 and 0.79 to
            // 0.96: one quarter each, with at least 0.075 between neighbours. A motif with a
            // single kind draws from 0.15 to 0.85.
            k.P[0] = static_cast<float>(spread);
            k.P[1] = static_cast<float>(r.Uniform(0, 1));
            k.P[2] = static_cast<float>(r.Uniform(0, 1));
            // Cacti grow in the desert only, rockets stand in space, toy rooms and fairs only.
            const Theme t = row.Info.Kind;
            // Squeezes 0 to 1 into 0.34 to 1, which leaves values under 0.34 to the desert: a
            // spread of 0.1 becomes 0.406, and 0.9 becomes 0.934. The kinds keep their order and
            // still spread evenly over what remains.
            if (m.Draw == Shape::Plant && t != Theme::DesertCaravan) k.P[0] = static_cast<float>(0.34 + 0.66 * spread);
            // Cones are limited through the second parameter instead: outside the three named
            // themes it stays at or below 0.66, so a draw of 0.9 becomes 0.594.
            if (m.Draw == Shape::Cone && t != Theme::SpaceStation && t != Theme::ToyRoom && t != Theme::Fairground)
                k.P[1] *= 0.66F;
            // Steps of 0.618034, wrapped at 1, keep successive kinds apart in hue: without the
            // jitter the first four stand at 0, 0.618, 0.236 and 0.854 of the range. The jitter
            // may carry a value over the end, as 0.854 + 0.2 gives 0.054.
            const double along = std::fmod(v * 0.618034 + r.Uniform(0, 0.3), 1.0);
            // Braces evaluate their parts from left to right, so the order of the draws is fixed;
            // as arguments of an ordinary function call it would be up to the compiler.
            k.Body = {m.H0 + (m.H1 - m.H0) * along, r.Uniform(m.S0, m.S1), r.Uniform(m.L0, m.L1)};
            // The accent lies 120 to 240 degrees round from the body and is strong even where the
            // body is nearly white. The remainder brings it back under 360: a body at 300 turned
            // by 150 gives 90. The sum stays positive, since a body's hue is at least -1.
            k.Accent = {std::fmod(k.Body.H + r.Uniform(120, 240), 360.0), r.Uniform(0.7, 0.9), r.Uniform(0.45, 0.6)};
            kinds.push_back(k);
        }
    }
    return kinds;
}

}  // namespace

// The reference points into the constant table and stays valid for the whole run. The theme must
// be one of the enum's values, since it is the index.
const FamilyInfo& FamilyOf(Theme theme) { return kFamilies[static_cast<size_t>(theme)].Info; }

std::span<const ObjectKind> KindsOf(Theme theme) {
    // A local static is initialised only once, even when threads arrive together. The vectors are
    // not changed afterwards, so the returned span stays valid until statics are destroyed at
    // exit.
    static const std::vector<std::vector<ObjectKind>> all = [] {
        std::vector<std::vector<ObjectKind>> out;
        for (const FamilyRow& row : kFamilies) out.push_back(MakeKinds(row));
        return out;
    }();
    return all[static_cast<size_t>(theme)];
}

}  // namespace tandrel::levels
