// The shared painting stages of the backdrops: the sky of the hour, far and middle layers that
// fade into the haze with distance, grounds and floors with their texture in perspective, walls,
// windows, shelves and counters, the light and the weather. Each family layout (layouts.h) is a
// short sequence of these.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "raster.h"
#include "rng.h"
#include "stage.h"

namespace tandrel::levels::backdrops {

inline constexpr double kW = kPictureWidth;
inline constexpr double kH = kPictureHeight;

// The hour, weather and season of a backdrop as colours and a light.
struct Look {
    Rgb SkyTop;
    Rgb SkyBottom;
    Rgb Haze;                // what far things fade toward
    double HazeShare = 0.7;  // how far the farthest layer fades
    Rgb Shade;               // the hour's cast over everything but what glows
    double ShadeShare = 0;
    Rgb Sun;  // the sun's (or the moon's, or a lamp's) colour
    double SunX = 500;
    double SunY = 120;
    bool Night = false;
    bool Dusk = false;
    int Weather = 0;
    int Season = 1;  // 0 spring, 1 summer, 2 autumn, 3 winter
};

Look LookOf(const BackdropChoice& choice, bool outdoors);

// Foliage and grass by the season, before the hour's shade.
Rgb Foliage(const Look& look, double variation);
Rgb Grass(const Look& look);

struct Canvas {
    cairo_t* cr;
    Rng R;
    Look L;
    Stage S;
    const BackdropChoice& Choice;
    bool LowRes = false;  // painting into a smaller picture that Soft scales up
    double Shift = 0;     // -1 .. 1: a room's walls and floor a little darker or lighter, by the level

    // A colour as it is seen at a distance (0 near .. 1 farthest), in the hour's light.
    [[nodiscard]] Rgb Tone(Rgb day, double distance = 0) const;
    void Fill(Rgb colour, double alpha = 1) const;      // fills the current path
    void FillKeep(Rgb colour, double alpha = 1) const;  // ...and keeps it
    void Stroke(Rgb colour, double width, double alpha = 1) const;
    // Fills the current path with a vertical gradient.
    void FillV(double y0, Rgb top, double y1, Rgb bottom) const;
};

// --- outdoors ---------------------------------------------------------------------------------

// The sky down to `bottom`: its gradient, the sun's glow or the moon and stars, clouds by the weather.
void Sky(Canvas& c, double bottom);
// A line of hills, dunes or peaks along baseY: `amp` their height, `rough` how jagged (0 smooth,
// 1 rocky), `distance` how far (fades into the haze); snow above the share `snow` of the height.
struct RidgeSpec {
    double BaseY = 300;
    double Amp = 60;
    double Rough = 0.2;
    double Waves = 3;  // bumps across the picture
    Rgb Colour;
    double Distance = 0.5;
    double Snow = 0;
    double Bottom = kH;  // how far down the ridge is filled
};
void Ridge(Canvas& c, const RidgeSpec& ridge);
// A row of trees with their crowns along baseY, `height` tall on average.
enum class TreeKind : uint8_t { Round, Pine, Palm, Bare, Jungle };
struct TreeRow {
    TreeKind Kind = TreeKind::Round;
    double BaseY = 300;
    double Height = 80;
    double Gap = 0.7;  // spacing in widths
    double X0 = -40;
    double X1 = kW + 40;
    double Distance = 0.5;
    double Hue = 0;  // turns the foliage
};
void Trees(Canvas& c, const TreeRow& row);
void Tree(Canvas& c, TreeKind kind, double x, double baseY, double height, double distance, double hue = 0);
// A row of houses (pitched roofs) or town blocks (flat roofs) standing on baseY.
struct HouseRow {
    double BaseY = 300;
    double Height = 120;
    double X0 = -20;
    double X1 = kW + 20;
    double Distance = 0.4;
    bool Flat = false;
    bool Snowy = false;
    double Hue = 20;
};
void Houses(Canvas& c, const HouseRow& row);
// One house front: walls, roof, door and windows (lit at night).
void House(Canvas& c, double x, double baseY, double w, double h, double distance, Rgb wall, Rgb roof, bool snowy);

// The ground plane from `top` to the picture's bottom, coloured far to near, with its texture.
enum class Texture : uint8_t { None, Grass, Sand, Snow, Dirt, Cobbles, Paving, Seabed, Ice, Rock };
void Ground(Canvas& c, double top, Rgb far, Rgb near, Texture texture);
// A path or road narrowing toward (vx, top) from the span x0..x1 at the bottom.
void Path(Canvas& c, double top, double vx, double x0, double x1, Rgb colour, Texture texture);
// Open water from `top` to `bottom`: its colour deepening toward us, ripples, the light's glitter.
void Water(Canvas& c, double top, double bottom, Rgb colour);
// A fence along y (posts `height` tall) from x0 to x1.
void Fence(Canvas& c, double y, double x0, double x1, double height, double distance, Rgb wood);

// --- indoors ----------------------------------------------------------------------------------

enum class Wallpaper : uint8_t { Plain, Stripes, Tiles, Brick, Panels, Stone, Metal, Dots };
// The back wall from 0 down to `bottom`, with a skirting board.
void Wall(Canvas& c, double bottom, Rgb colour, Wallpaper paper);
// A side wall on the left (side < 0) or right that runs from the back wall toward us.
void SideWall(Canvas& c, int side, double backX, double backBottom, Rgb colour);
// The floor from the wall's foot to the bottom, its boards or tiles converging toward vx.
enum class Floor : uint8_t { Boards, Tiles, Flagstones, Concrete, Carpet, Grid };
void FloorPlane(Canvas& c, double top, double vx, Rgb colour, Floor kind);
// A window onto the hour's sky (rain on it when it rains), its frame and sill.
void Window(Canvas& c, double x0, double y0, double x1, double y1, Rgb frame, bool curtains);
// A shelf board whose top is at y, with its brackets; returns nothing, its Surface is in the Stage.
void Shelf(Canvas& c, double y, double x0, double x1, Rgb wood);
// A counter or cupboard whose top is at y, its front down to `bottom`, with doors.
void Counter(Canvas& c, double y, double bottom, double x0, double x1, Rgb top, Rgb front, int doors);
// A table whose top is at y (legs down to `floor`).
void Table(Canvas& c, double y, double floor, double x0, double x1, Rgb wood, Rgb cloth);
// A row of books standing on a board at y, `height` tall at most.
void Books(Canvas& c, double y, double x0, double x1, double height);
// A hanging lamp whose light glows at (x, y) when the room is dark.
void Lamp(Canvas& c, double x, double y);

// --- light and weather ------------------------------------------------------------------------

// Paints what `paint` paints into the box at 1/div of the resolution and scales it up smoothly:
// for soft things (skies, glows), whose gradients cost much at full size.
void Soft(Canvas& c, double x0, double y0, double x1, double y1, int div, void (*paint)(Canvas&, const void*),
          const void* with);
template <class F>
void Soft(Canvas& c, double x0, double y0, double x1, double y1, int div, const F& paint) {
    Soft(
        c, x0, y0, x1, y1, div, [](Canvas& on, const void* f) { (*static_cast<const F*>(f))(on); }, &paint);
}
// A soft glow of the light's colour around (x, y).
void Glow(Canvas& c, double x, double y, double radius, Rgb colour, double alpha);
// The light falling across the picture from the sun's side, and a soft vignette.
void Light(Canvas& c);
// Rain or falling snow by the weather (nothing in clear or overcast weather).
void Weather(Canvas& c, bool snow);

}  // namespace tandrel::levels::backdrops
