// The family layouts of the backdrops as tables: for each family its setting (outdoors, a room,
// under water, in space), the seasons and weather it shows, and its layouts, each a row with the
// stage it offers and the function that paints it from the shared stages of canvas.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "backdrops/canvas.h"

namespace tandrel::levels::backdrops {

// The stage of a layout before the level's own small shift of the horizon.
struct Geometry {
    double Horizon = 300;
    double GroundTop = 320;
    double FarScale = 0.55;
    double WaterY0 = 0;  // no water when WaterY1 <= WaterY0
    double WaterY1 = 0;
    bool Sky = true;
    double Shadow = 0.22;
    std::array<Surface, 4> Surfaces{};  // the used ones have X1 > X0
};

struct LayoutRow {
    const char* Name;
    Geometry Stage;
    void (*Paint)(Canvas&);
};

enum class Setting : uint8_t { Outdoors, Room, Underwater, Space };
// Which weather the family shows beside clear and overcast.
enum class Falling : uint8_t { Nothing, Rain, Snow };

struct FamilyLayouts {
    std::span<const LayoutRow> Rows;
    int SeasonFirst = 1;  // the seasons SeasonFirst .. SeasonFirst + SeasonCount - 1
    int SeasonCount = 1;
    int Hour = -1;  // the one hour the family always shows, or -1
    Theme Kind = Theme::Meadow;
    Setting Where = Setting::Outdoors;
    Falling Fall = Falling::Nothing;
};

// The families of each file of layouts.
std::span<const FamilyLayouts> NatureFamilies();
std::span<const FamilyLayouts> TownFamilies();
std::span<const FamilyLayouts> RoomFamilies();
std::span<const FamilyLayouts> OtherFamilies();

// Shared by the layouts.
void Flowers(Canvas& c, double top, int count);
void Stream(Canvas& c, double top, double vx, double x0, double x1, Rgb colour);
void Awnings(Canvas& c, double y, double x0, double x1, double depth, double hue);
void Lights(Canvas& c, double y0, double x0, double x1, double sag);
void Bunting(Canvas& c, double y0, double x0, double x1, double sag);

}  // namespace tandrel::levels::backdrops
