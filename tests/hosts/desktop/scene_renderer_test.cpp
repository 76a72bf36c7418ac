/*
 * Builds small object trees in an engine fixture, draws them through the renderer onto an SDL
 * surface and compares single pixels, or whole frames, with colours worked out by hand. The
 * fixture owns the engine, the text renderer, the scene renderer and the surface, and gathers the
 * error lines the renderer logs. Positions are mostly engine coordinates with y counted from the
 * bottom, while SDL's rows count from the top, so tests that touch rows directly convert with kH -
 * 1 - y. The tests at the top check placement, colour and order; the later ones check that kept
 * scaled copies and left-out quads do not change a frame.
 */
#include "hosts/desktop/scene_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "hosts/desktop/desktop_test_support.h"
#include "hosts/desktop/text_renderer.h"
#include "support/engine_fixture.h"
#include "support/scene_boxes.h"

namespace tandrel {
namespace {

constexpr SDL_Color kBlack{0, 0, 0, 255};

// Compares red, green and blue and ignores alpha. The channels are bytes promoted to int, so a.r -
// b.r may go below zero without wrapping. The tolerance takes up rounding: a half-transparent 255
// is 127.5 and may be read back as 127 or 128.
bool Near(SDL_Color a, SDL_Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Str(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Members are destroyed in reverse order of declaration, so the scene renderer goes before the
// text renderer it refers to, and both go before the surface whose SDL renderer they use. Keep sdl
// first, so that SDL outlives the rest.
class SceneRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = testing::kSceneWidth;
    static constexpr int kH = testing::kSceneHeight;

    // The text renderer and the scene renderer must share the surface's SDL renderer, since SDL
    // textures belong to the renderer that made them. If the font does not open, the ASSERT leaves
    // SetUp with renderer still null, and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        engine = std::make_unique<testing::EngineFixture>(content.Path());
        engine->Host.SetScreen(kW, kH);
        auto opened = TextRenderer::Open(surface.Renderer(), TANDREL_TEST_FONT);
        ASSERT_TRUE(opened) << opened.error();
        text = std::move(*opened);
        renderer =
            std::make_unique<SceneRenderer>(surface.Renderer(), *text, [this](LogLevel level, std::string_view line) {
                // Lines below the error level are ignored, so a test that expects errors to be
                // empty says nothing about warnings.
                if (level == LogLevel::Error) errors.emplace_back(line);
            });
    }
    void TearDown() override { engine.reset(); }  // pictures go while their renderer is there

    Object& NewCanvas(int sortOrder = 0) { return testing::NewCanvas(*engine->E, "Canvas", sortOrder); }
    // A box by its engine-pixel centre and size from its parent's bottom-left corner (on a
    // canvas: the screen's, origin bottom-left).
    Object& Box(Object& parent, Vec2 centre, Vec2 size, Color colour) {
        return testing::Box(*engine->E, parent, "Box", centre, size, colour, {0, 0});
    }
    // Draws a full frame on each call. Tests that probe several points of one frame call
    // renderer->Draw once and then read the surface.
    SDL_Color Draw(int x, int y) {
        renderer->Draw(*engine->E);
        return surface.AtEngine(x, y);
    }

    testing::SdlDummy sdl;
    testing::TempDir content;
    testing::RenderSurface surface{kW, kH};
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<testing::EngineFixture> engine;
    std::vector<std::string> errors;
};

TEST_F(SceneRendererTest, BoxesLandWhereTheEngineSaysWithYUp) {
    Object& canvas = NewCanvas();
    Box(canvas, {30, 20}, {40, 20}, {1, 0, 0, 1});  // x 10..50, y 10..30 from the bottom
    renderer->Draw(*engine->E);
    EXPECT_TRUE(Near(surface.AtEngine(30, 20), {255, 0, 0, 255}));
    // With a height of 100 this is row 79, the same pixel as the engine's y 20 read the line
    // before.
    EXPECT_TRUE(Near(surface.At(30, kH - 1 - 20), {255, 0, 0, 255})) << "SDL's rows count from the top";
    // Drawn upside down, the box would cover y 70 to 90, so this point would turn red.
    EXPECT_TRUE(Near(surface.AtEngine(30, 80), kBlack)) << "not mirrored to the top";
    // The probes at 8 and 52 stand two pixels outside the edges at 10 and 50, so rounding at an
    // edge cannot decide the result.
    EXPECT_TRUE(Near(surface.AtEngine(8, 20), kBlack));
    EXPECT_TRUE(Near(surface.AtEngine(52, 20), kBlack));
}

TEST_F(SceneRendererTest, TintAndAlphaApplyAsTheyAre) {
    struct Case {
        Color Tint;
        SDL_Color Expected;
    };
    // The screen behind is black, so half-transparent green gives 0.5 × 255, about 128, and the
    // opaque tint gives 0.2 × 255 = 51 and 0.4 × 255 = 102. A tint with zero alpha leaves the
    // black as it was.
    const std::vector<Case> cases{
        {{1, 0, 0, 1}, {255, 0, 0, 255}},
        {{0, 1, 0, 0.5f}, {0, 128, 0, 255}},
        {{0.2f, 0.4f, 1, 1}, {51, 102, 255, 255}},
        {{1, 1, 1, 0}, kBlack},
    };
    Object& canvas = NewCanvas();
    Object& box = Box(canvas, {100, 50}, {50, 50}, {});
    for (const Case& c : cases) {
        // One box serves all the cases, so a changed tint has to show in the next frame. The green
        // case follows the red one and expects no red, which also shows that Draw starts from a
        // cleared screen.
        box.GetComponent<Image>()->Color = c.Tint;
        const SDL_Color got = Draw(100, 50);
        EXPECT_TRUE(Near(got, c.Expected))
            << "tint (" << c.Tint.R << "," << c.Tint.G << "," << c.Tint.B << "," << c.Tint.A << ") drew " << Str(got);
    }
}

TEST_F(SceneRendererTest, DrawOrderIsSortOrderThenTreeOrder) {
    // The first root has the higher sort order: it is drawn last, on top.
    Object& top = NewCanvas(1);
    // Created second but with the lower sort order, so creation order alone would put it on top
    // and fail the first check.
    Object& bottom = NewCanvas(0);
    Box(top, {40, 50}, {40, 40}, {1, 0, 0, 1});
    Box(bottom, {40, 50}, {40, 40}, {0, 0, 1, 1});
    // In one canvas: later siblings above earlier ones, children above their parent.
    Object& parent = Box(bottom, {140, 50}, {60, 60}, {0, 0, 1, 1});
    // Covers x 150 to 170 and so overlaps the right end of the parent box, which spans 110 to 170.
    // Being the later sibling, it must win there.
    Box(bottom, {160, 50}, {20, 20}, {0, 1, 0, 1});
    Object& child = engine->E->CreateChild(parent, "Child");
    child.Size = {10, 10};
    child.AddComponent<Image>().Color = {1, 1, 0, 1};

    renderer->Draw(*engine->E);
    EXPECT_TRUE(Near(surface.AtEngine(40, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(surface.AtEngine(160, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(surface.AtEngine(140, 50), {255, 255, 0, 255}));
    // The parent's own blue shows here, because the child covers only x 135 to 145 and the green
    // box starts at 150.
    EXPECT_TRUE(Near(surface.AtEngine(120, 50), {0, 0, 255, 255}));
}

TEST_F(SceneRendererTest, RotationAndScaleTurnTheRectangleAboutItsCentre) {
    Object& canvas = NewCanvas();
    // The bar spans x 70 to 130 and y 45 to 55. Turned by 90 degrees about (100, 50) it spans x 95
    // to 105 and y 20 to 80, so (125, 50) falls outside and (100, 75) inside.
    Object& bar = Box(canvas, {100, 50}, {60, 10}, {1, 1, 1, 1});
    EXPECT_TRUE(Near(Draw(125, 50), {255, 255, 255, 255}));
    bar.LocalRotation = 90;
    EXPECT_TRUE(Near(Draw(125, 50), kBlack)) << "turned upright, the bar leaves its old ends";
    EXPECT_TRUE(Near(Draw(100, 75), {255, 255, 255, 255}));
    bar.LocalRotation = 0;
    // Half the width leaves x 85 to 115 around the same centre: 125 is now outside and 110 still
    // inside. Scaling from a corner would move these edges.
    bar.LocalScale = {0.5f, 1, 1};
    EXPECT_TRUE(Near(Draw(125, 50), kBlack));
    EXPECT_TRUE(Near(Draw(110, 50), {255, 255, 255, 255}));
}

// A picture turned or mirrored keeps its quarters where the turn puts them, whichever way
// the renderer draws it (a tilted tile is a turned copy, an odd shape two triangles).
TEST_F(SceneRendererTest, TurnedAndMirroredPicturesKeepTheirQuartersInPlace) {
    // Top-left red, top-right green, bottom-left blue, bottom-right yellow.
    SDL_Surface* quarters = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(quarters, nullptr);
    // Coordinates here are the surface's, with rows counted from the top, so y 0 is the upper half
    // of the picture.
    const auto fill = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
        const SDL_Rect area{x, y, 20, 20};
        SDL_FillRect(quarters, &area, SDL_MapRGBA(quarters->format, r, g, b, 255));
    };
    fill(0, 0, 255, 0, 0);
    fill(20, 0, 0, 255, 0);
    fill(0, 20, 0, 0, 255);
    fill(20, 20, 255, 255, 0);
    const std::filesystem::path file = content.Path() / "Photos" / "quarters.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(quarters, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(quarters);

    Object& canvas = NewCanvas();
    Object& box = Box(canvas, {100, 50}, {40, 40}, {1, 1, 1, 1});
    // The name is given relative to the content folder and without its extension.
    box.GetComponent<Image>()->Picture = engine->E->Resources().LoadPicture("Photos/quarters");
    struct Case {
        float Degrees;
        Vec2 Scale;
    };
    // Upright, quarter and half turns, slight tilts, mirroring in one axis or both, and an uneven
    // scale, some of them combined, so that the different ways of drawing a quad are all compared
    // with the same arithmetic.
    const std::vector<Case> cases{{0, {1, 1}},    {30, {1, 1}},       {90, {1, 1}}, {180, {1, 1}},
                                  {-15, {1, 1}},  {0, {-1, 1}},       {0, {1, -1}}, {20, {-1, 1}},
                                  {-40, {1, -1}}, {10, {0.6f, 1.2f}}, {0, {-1, -1}}};
    // The quarters' centres in the picture (engine y up) and their colours.
    const std::vector<std::pair<Vec2, SDL_Color>> expected{{{-10, 10}, {255, 0, 0, 255}},
                                                           {{10, 10}, {0, 255, 0, 255}},
                                                           {{-10, -10}, {0, 0, 255, 255}},
                                                           {{10, -10}, {255, 255, 0, 255}}};
    for (const Case& c : cases) {
        box.LocalRotation = c.Degrees;
        box.LocalScale = {c.Scale.X, c.Scale.Y, 1};
        renderer->Draw(*engine->E);
        const float radians = c.Degrees * 3.14159265f / 180;
        for (const auto& [local, colour] : expected) {
            // The scale comes first, along the picture's own axes, and the turn second; swapped, a
            // mirrored and tilted picture would lean the other way. For 90 degrees, the red
            // quarter at (-10, 10) goes to x = 100 - 10 = 90 and y = 50 - 10 = 40, a turn
            // counterclockwise from top left to bottom left.
            const Vec2 scaled{local.X * c.Scale.X, local.Y * c.Scale.Y};
            const int x =
                static_cast<int>(std::lround(100 + scaled.X * std::cos(radians) - scaled.Y * std::sin(radians)));
            const int y =
                static_cast<int>(std::lround(50 + scaled.X * std::sin(radians) + scaled.Y * std::cos(radians)));
            // The points are the centres of the quarters, about 6 pixels from the nearest border
            // even at the 0.6 scale, so blending along the borders stays away from them. The wider
            // tolerance leaves room for filtering in the turned copies.
            EXPECT_TRUE(Near(surface.AtEngine(x, y), colour, 8))
                << "turned " << c.Degrees << ", scaled " << c.Scale.X << "x" << c.Scale.Y << ": at " << x << "," << y
                << " " << Str(surface.AtEngine(x, y)) << " instead of " << Str(colour);
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneRendererTest, MaskClipsDescendantsToItsRectangle) {
    Object& canvas = NewCanvas();
    // The viewport covers x 80 to 120 and y 30 to 70. Its own image is fully transparent, so the
    // test also shows that a mask clips by its rectangle and not by what it paints.
    Object& viewport = Box(canvas, {100, 50}, {40, 40}, {0, 0, 0, 0});
    viewport.AddComponent<Mask>();
    Object& content = engine->E->CreateChild(viewport, "Content");
    // Unclipped, this would cover x 20 to 180 and y 10 to 90, and its child x 0 to 200 and y 45 to
    // 55, so both reach past the viewport on either side.
    content.Size = {160, 80};
    content.AddComponent<Image>().Color = {0, 0, 1, 1};
    Object& deeper = engine->E->CreateChild(content, "Deeper");
    deeper.Size = {200, 10};
    deeper.AddComponent<Image>().Color = {0, 1, 0, 1};

    renderer->Draw(*engine->E);
    // At y 60 the point is above the child's band, so the parent's blue must show; at y 50 the
    // child's green covers it.
    EXPECT_TRUE(Near(surface.AtEngine(100, 60), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(surface.AtEngine(100, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(surface.AtEngine(70, 60), kBlack)) << "content outside the viewport is clipped";
    // The mask sits two levels above this child, so clipping has to carry down through the object
    // between them.
    EXPECT_TRUE(Near(surface.AtEngine(140, 50), kBlack)) << "and so are its own children";
}

TEST_F(SceneRendererTest, HiddenThingsAreNotDrawn) {
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*Hide)(Object&);
    };
    const std::vector<Case> cases{
        {"inactive object", [](Object& o) { o.SetActive(false); }},
        {"inactive parent", [](Object& o) { o.Parent()->SetActive(false); }},
        {"disabled image", [](Object& o) { o.GetComponent<Image>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        Object& canvas = NewCanvas();
        Object& holder = engine->E->CreateChild(canvas, "Holder");
        // Stretched over the canvas, the holder has the screen's bottom-left corner, so the box's
        // centre keeps its screen coordinates. The holder is there so that one case can switch off
        // a parent without touching the canvas.
        holder.Stretch = Margins{};
        Object& box = Box(holder, {100, 50}, {40, 40}, {1, 1, 1, 1});
        // The box must be seen before it is hidden; without this check a box that never appeared
        // would pass the black test below.
        ASSERT_TRUE(Near(Draw(100, 50), {255, 255, 255, 255})) << c.What;
        c.Hide(box);
        EXPECT_TRUE(Near(Draw(100, 50), kBlack)) << c.What;
        // The next case builds its own canvas, so this one is destroyed and a frame run first, to
        // start again from an empty scene.
        engine->E->Destroy(canvas);
        engine->Frames(1);
    }
}

TEST_F(SceneRendererTest, PicturesBecomeTexturesFreedWithThePicture) {
    testing::WritePng(content.Path() / "Photos" / "wide.png", 100, 50, {0, 255, 0, 255});
    Object& canvas = NewCanvas();
    Object& box = Box(canvas, {100, 50}, {40, 40}, {1, 1, 1, 1});
    auto* image = box.GetComponent<Image>();
    image->Picture = engine->E->Resources().LoadPicture("Photos/wide");
    ASSERT_NE(image->Picture, nullptr);
    // The 100 by 50 picture fits the 40 by 40 box as 40 by 20, covering y 40 to 60. The probe at y
    // 65 is inside the box, which reaches 70, but outside the picture.
    image->PreserveAspect = true;

    renderer->Draw(*engine->E);
    EXPECT_TRUE(Near(surface.AtEngine(100, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(surface.AtEngine(100, 65), kBlack)) << "a 2:1 picture kept its aspect in a square";
    ASSERT_NE(image->Picture->HostData, nullptr);
    // A weak pointer watches the texture without keeping it alive; a shared one would make the
    // expiry check below fail.
    std::weak_ptr<void> texture = image->Picture->HostData;

    // The image lets go of its reference first, since UnloadUnused releases pictures that nobody
    // uses any more.
    image->Picture.reset();
    engine->E->Resources().UnloadUnused();
    EXPECT_TRUE(texture.expired()) << "the texture goes when the store releases the picture";
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneRendererTest, ALargePictureKeptScaledDrawsTheSamePixelsAndIsRemadeOnlyForANewSize) {
    // Columns and rows of four colours, so that any shift of the scaling shows.
    SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 61, 29, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(stripes, nullptr);
    const Uint32 colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int y = 0; y < stripes->h; ++y) {
        // Rows are found by pitch in bytes, because a surface may pad its rows beyond width × 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(stripes->pixels) +
                                              static_cast<ptrdiff_t>(y) * stripes->pitch);
        // Row 0 starts with red and row 1 with blue, two places on, so neighbours differ both
        // across and down. With an odd 61 by 29 size, a sampling shift of one source pixel changes
        // the frame.
        for (int x = 0; x < stripes->w; ++x) row[x] = colours[(x + 2 * y) % 4];
    }
    std::filesystem::create_directories(content.Path() / "Photos");
    ASSERT_EQ(IMG_SavePNG(stripes, (content.Path() / "Photos" / "stripes.png").c_str()), 0);
    SDL_FreeSurface(stripes);
    renderer->SetKeepScaled(true);

    Object& canvas = NewCanvas();
    // The fractional centre and size put the left edge at 100.3 - 93.7 = 6.6, so a copy made at a
    // rounded size or place would differ from the direct drawing.
    Object& box = Box(canvas, {100.3f, 50.6f}, {187.4f, 93.2f}, {1, 1, 1, 1});
    auto* image = box.GetComponent<Image>();
    image->Picture = engine->E->Resources().LoadPicture("Photos/stripes");
    ASSERT_NE(image->Picture, nullptr);
    Uint32 format = 0;
    SDL_QueryTexture(renderer->TextureOf(*image->Picture), &format, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(format)) << "an opaque picture is drawn without blending";

    // Draws a frame and then packs it as 0xRRGGBB values. Every call counts as a frame for the
    // renderer, so the number and order of calls decide when a copy is made.
    auto pixels = [&] {
        renderer->Draw(*engine->E);
        std::vector<Uint32> out;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const SDL_Color c = surface.AtEngine(x, y);
                out.push_back((Uint32{c.r} << 16u) | (Uint32{c.g} << 8u) | c.b);
            }
        }
        return out;
    };
    const std::vector<Uint32> scaledAsDrawn = pixels();
    EXPECT_EQ(renderer->ScaledCopies(), 0u) << "a size seen once is drawn from the picture";
    // The second frame at the same size is where the copy is made, and its pixels must equal those
    // drawn straight from the picture.
    EXPECT_EQ(pixels(), scaledAsDrawn);
    EXPECT_EQ(renderer->ScaledCopies(), 1u);
    EXPECT_EQ(pixels(), scaledAsDrawn);
    EXPECT_EQ(renderer->ScaledCopies(), 1u) << "the copy is kept while the size stays";

    // A zoom: every frame another size, each drawn from the picture, never copied.
    for (float w : {180.0f, 185.0f, 190.0f}) {
        // Each width lasts for one frame only, so none of them is seen twice in a row and the
        // count stays at 1. The extra frame after the loop repeats 190 by 95 and brings it to 2.
        box.Size = {w, 95};
        pixels();
    }
    EXPECT_EQ(renderer->ScaledCopies(), 1u);
    pixels();
    EXPECT_EQ(renderer->ScaledCopies(), 2u) << "the size the zoom stopped at is copied";

    // The same picture drawn at a second size in every frame: a copy for each, made once.
    Box(canvas, {95.2f, 50.7f}, {170.3f, 98.6f}, {1, 1, 1, 1}).GetComponent<Image>()->Picture = image->Picture;
    const std::vector<Uint32> twoSizes = pixels();
    // The first of these frames makes the copy for the second size and the other three reuse it.
    // If the picture had room for a single copy, the two sizes would push each other out and the
    // count would climb with every frame.
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(pixels(), twoSizes);
    EXPECT_EQ(renderer->ScaledCopies(), 3u) << "one more copy, for the second size, kept beside the first";
    // And at a third: the three copies are kept side by side.
    Box(canvas, {99.6f, 49.2f}, {180.5f, 95.3f}, {1, 1, 1, 1}).GetComponent<Image>()->Picture = image->Picture;
    const std::vector<Uint32> threeSizes = pixels();
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(pixels(), threeSizes);
    // One for each size that was drawn in successive frames: 187.4 by 93.2, 190 by 95, 170.3 by
    // 98.6 and 180.5 by 95.3.
    EXPECT_EQ(renderer->ScaledCopies(), 4u);
    EXPECT_TRUE(errors.empty());
}

// A quad wholly under opaque upright quads drawn after it is left out, and the frame's pixels
// are those of drawing every quad: over a photo filling the screen, a small box and above it
// each kind of quad in turn, at fractional places (the edges SDL rounds), whole and in regions.
TEST_F(SceneRendererTest, QuadsUnderOpaqueOnesAreLeftOutWithThePixelsUnchanged) {
    testing::WritePng(content.Path() / "Photos" / "red.png", 16, 16, {255, 0, 0, 255});
    testing::WritePng(content.Path() / "Photos" / "glass.png", 16, 16, {0, 255, 0, 128});
    Object& canvas = NewCanvas();
    Object& photo = Box(canvas, {100, 50}, {200, 100}, {1, 1, 1, 1});
    photo.GetComponent<Image>()->Picture = engine->E->Resources().LoadPicture("Photos/red");
    // Covers x 60.5 to 80.5 and y 30.5 to 50.5. This is the quad that the top one hides in some of
    // the cases.
    Box(canvas, {70.5f, 40.5f}, {20, 20}, {0, 0, 1, 1});
    // The holder stands between the canvas and the top box so that a mask can cut the top box
    // alone, leaving the photo and the small box whole.
    Object& holder = engine->E->CreateChild(canvas, "Holder");
    holder.Anchor = {0, 0};
    holder.LocalPosition = {100, 50, 0};
    holder.Size = {200, 100};
    // Its place counts from the holder's bottom-left corner, the screen's.
    Object& top = Box(holder, {70.4f, 40.3f}, {60.6f, 50.3f}, {0.2f, 0.9f, 0.4f, 1});
    auto* image = top.GetComponent<Image>();

    struct Case {
        const char* What;
        std::function<void()> Set;
        int Hidden;  // quads left out in a whole frame
    };
    // The cases run in order on one scene. The loop restores the top box's colour, picture and
    // rotation before each, but not its size or the holder's mask, so the last two cases must stay
    // last and in this order.
    const std::vector<Case> cases = {
        {"an opaque box over the small one", [] {}, 1},
        {"a translucent one", [&] { image->Color.A = 0.5f; }, 0},
        {"an opaque one turned", [&] { top.LocalRotation = 10; }, 0},
        {"an opaque photo", [&] { image->Picture = engine->E->Resources().LoadPicture("Photos/red"); }, 1},
        {"a photo that lets some through", [&] { image->Picture = engine->E->Resources().LoadPicture("Photos/glass"); },
         0},
        {"an opaque box a mask cuts below the small one's top",
         [&] {
             holder.AddComponent<Mask>();
             // The holder shrinks to y 0 to 40 with its bottom-left corner unmoved, so the top box
             // stays in place. Cut at 40, it no longer covers the small box up to 50.5, and
             // nothing may be left out.
             holder.Size = {200, 40};
             holder.LocalPosition = {100, 20, 0};
         },
         0},
        {"an opaque box over the whole screen: the photo too",
         [&] {
             holder.GetComponent<Mask>()->SetEnabled(false);
             // Reaches from -2 to 202 and from -2 to 102, past every edge of the screen, so both
             // the photo and the small box are covered.
             top.Size = {204, 104};
             top.LocalPosition = {100, 50, 0};
         },
         2},
    };
    // Only reads the surface and does not draw, so the same helper can compare a frame from Draw
    // with one from Render.
    auto pixels = [&] {
        std::vector<Uint32> out;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const SDL_Color c = surface.AtEngine(x, y);
                out.push_back((Uint32{c.r} << 16u) | (Uint32{c.g} << 8u) | c.b);
            }
        }
        return out;
    };
    // In SDL's rows: the left 75 columns at full height, and rows 30 to 69 of the rest. The seam
    // at x 75 runs through both the small box and the top one, where a rounding difference between
    // regions would show.
    const std::vector<SDL_Rect> regions = {{0, 0, 75, 100}, {75, 30, 125, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        image->Color = {0.2f, 0.9f, 0.4f, 1};
        image->Picture.reset();
        top.LocalRotation = 0;
        c.Set();
        // The frame with every quad drawn is the reference for both comparisons below, so it has
        // to come first.
        renderer->SetSkipHidden(false);
        renderer->Draw(*engine->E);
        const std::vector<Uint32> everything = pixels();
        EXPECT_EQ(renderer->LastCounters().Hidden, 0);
        renderer->SetSkipHidden(true);
        renderer->Draw(*engine->E);
        EXPECT_EQ(renderer->LastCounters().Hidden, c.Hidden);
        EXPECT_EQ(pixels(), everything);
        // Drawn again within regions over a white screen: inside them as whole, outside white.
        SDL_SetRenderDrawColor(surface.Renderer(), 255, 255, 255, 255);
        SDL_RenderClear(surface.Renderer());
        // Takes no engine: it repeats the scene of the Draw just before, limited to the regions.
        // The white clear makes any pixel painted outside them visible.
        renderer->Render(regions);
        const std::vector<Uint32> inRegions = pixels();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // The regions count rows from the top while the loop's y counts from the bottom,
                // hence the conversion.
                const SDL_Point at{x, kH - 1 - y};
                const bool inside = std::any_of(regions.begin(), regions.end(), [&](const SDL_Rect& r) {
                    return SDL_PointInRect(&at, &r) == SDL_TRUE;
                });
                const size_t i = static_cast<size_t>(y) * kW + static_cast<size_t>(x);
                // ASSERT stops at the first wrong pixel, so a broken frame does not report
                // thousands of them.
                ASSERT_EQ(inRegions[i], inside ? everything[i] : 0xFFFFFFu) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneRendererTest, BrokenPictureIsDrawnAsMissingAndReportedOnce) {
    testing::WritePng(content.Path() / "Photos" / "good.png", 64, 64, {0, 255, 0, 255});
    // Good headers and chunk lengths over broken pixel data: the store takes it, the decoder
    // does not.
    std::string bytes;
    {
        std::ifstream in(content.Path() / "Photos" / "good.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // Skips the four letters of the chunk type and overwrites the first eight bytes of the
    // compressed data. The length in front of the type stays as it was, so the chunks can still be
    // walked.
    for (size_t i = data + 4; i < data + 12 && i < bytes.size(); ++i) bytes[i] = '\x5a';
    content.Write("Photos/broken.png", bytes);

    Object& canvas = NewCanvas();
    // Red over a green picture separates the outcomes: the decoded green tinted red would come out
    // black, so red can only be the plain colour.
    Object& box = Box(canvas, {100, 50}, {40, 40}, {1, 0, 0, 1});
    box.GetComponent<Image>()->Picture = engine->E->Resources().LoadPicture("Photos/broken");
    ASSERT_NE(box.GetComponent<Image>()->Picture, nullptr) << "the header alone looks fine";

    EXPECT_TRUE(Near(Draw(100, 50), {255, 0, 0, 255})) << "drawn as an image without a picture: its colour";
    // A second frame with the same picture: were the failure not remembered, decoding would be
    // tried again and a second line logged.
    Draw(100, 50);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.png"), std::string::npos) << errors[0];
}

// The coloured pixels of the surface inside [x0, x1) × [y0, y1) in engine coordinates.
int CountWhere(const testing::RenderSurface& s, int x0, int x1, int y0, int y1, bool (*test)(SDL_Color)) {
    // The ranges must lie within the surface, as the points are read without a check here.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += test(s.AtEngine(x, y)) ? 1 : 0;
    }
    return n;
}

TEST_F(SceneRendererTest, TextIsTintedAlignedAndOutlined) {
    Object& canvas = NewCanvas();
    Object& label = engine->E->CreateChild(canvas, "Label");
    label.Size = {180, 40};
    auto& text = label.AddComponent<Text>();
    text.Value = "Go";
    text.FontSize = 24;
    text.Color = {1, 0, 0, 1};
    // The thresholds count clearly coloured pixels and pass over the dim ones that smoothing
    // leaves at the edges of letters.
    auto red = [](SDL_Color c) { return c.r > 150 && c.g < 60 && c.b < 60; };
    auto blue = [](SDL_Color c) { return c.b > 150 && c.r < 60; };

    // The label (about 30 pixels wide) in a 180-pixel line from x 10 to 190.
    struct Case {
        const char* Alignment;
        bool Left;
        bool Middle;
        bool Right;
    };
    for (const Case& c :
         {Case{"center", false, true, false}, Case{"left", true, false, false}, Case{"right", false, false, true}}) {
        text.Alignment = c.Alignment;
        renderer->Draw(*engine->E);
        // The windows follow from the width of about 30: the word lies near x 10 to 40 on the
        // left, 85 to 115 in the centre and 160 to 190 on the right, so each alignment touches
        // just one of them.
        EXPECT_EQ(CountWhere(surface, 10, 40, 30, 70, red) > 0, c.Left) << c.Alignment;
        EXPECT_EQ(CountWhere(surface, 95, 105, 30, 70, red) > 0, c.Middle) << c.Alignment;
        EXPECT_EQ(CountWhere(surface, 160, 190, 30, 70, red) > 0, c.Right) << c.Alignment;
        EXPECT_EQ(CountWhere(surface, 0, kW, 75, kH, red), 0) << c.Alignment << ": text stays in its line";
        // No blue before the outline is added, so the blue counted at the end can come only from
        // the outline.
        EXPECT_EQ(CountWhere(surface, 0, kW, 0, kH, blue), 0);
    }

    text.Alignment = "center";
    auto& outline = label.AddComponent<Outline>();
    outline.EffectColor = {0, 0, 1, 1};
    outline.EffectDistance = {2, -2};
    renderer->Draw(*engine->E);
    EXPECT_GT(CountWhere(surface, 0, kW, 0, kH, blue), 20) << "the outline shows around the letters";
    EXPECT_GT(CountWhere(surface, 0, kW, 0, kH, red), 20) << "and the letters above it";
}

}  // namespace
}  // namespace tandrel
