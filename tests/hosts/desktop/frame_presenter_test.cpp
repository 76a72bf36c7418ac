/*
 * Checks that a frame is presented only when its picture differs from the last one, and that
 * redrawing just the changed part gives the same pixels as drawing everything. The fixture hangs
 * the presenter on the engine's draw hook, so running engine frames drives it; tests change a
 * widget, run a frame and read the presenter's counters. Two more tests feed rectangles and quads
 * straight to the damage functions, with no renderer. Scene changes add up within a test, so the
 * order of the entries in its tables matters.
 */
#include "hosts/desktop/frame_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "hosts/desktop/desktop_input.h"
#include "hosts/desktop/desktop_test_support.h"
#include "hosts/desktop/text_renderer.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// A small screen of everything the renderer draws: a masked scroll view holding a picture and
// a label with an outline, and a plain box beside it. Each frame goes through the presenter,
// as in the game; the tests count what it presented. Every test runs with the scene kept in
// the target itself (the software renderer's way) and in a texture (a GPU renderer's way). The
// overlay is a translucent band over the box's corner.
class FramePresenterTest : public ::testing::TestWithParam<FramePresenter::Keep> {
protected:
    static constexpr int kW = 200;
    static constexpr int kH = 100;

    void SetUp() override {
        // Two pictures of one size and different colours, so that swapping them changes only the
        // picture and not the quad's place.
        testing::WritePng(content.Path() / "Photos" / "red.png", 16, 16, {255, 0, 0, 255});
        testing::WritePng(content.Path() / "Photos" / "blue.png", 16, 16, {0, 0, 255, 255});
        engine = std::make_unique<testing::EngineFixture>(content.Path());
        engine->Host.SetScreen(kW, kH);
        auto opened = TextRenderer::Open(surface.Renderer(), TANDREL_TEST_FONT);
        ASSERT_TRUE(opened) << opened.error();
        text = std::move(*opened);
        scene = std::make_unique<SceneRenderer>(surface.Renderer(), *text, nullptr);
        // The look is what the presenter can compare between frames; the draw callback gets the
        // regions being drawn again. The test parameter chooses where the scene is kept.
        presenter = std::make_unique<FramePresenter>(
            surface.Renderer(), *scene,
            FramePresenter::Overlay{.Look = [this] { return overlay; },
                                    .Draw = [this](std::span<const SDL_Rect> regions) { DrawOverlay(regions); }},
            nullptr, GetParam());
        // From here on each engine frame ends up in the presenter. The lambda holds this fixture,
        // so the hook has to be cleared before the presenter goes.
        engine->E->SetDrawHook([this] { presenter->Frame(*engine->E); });

        Object& canvas = engine->E->CreateRoot("Canvas");
        canvas.AddComponent<Canvas>();
        viewport = &Node(canvas, "Viewport", {60, 50}, {100, 80});
        viewport->Anchor = {0, 0};
        viewport->AddComponent<Mask>();
        // The content is as wide as its viewport but 200 high against 80, so it can scroll by 120
        // vertically and not at all sideways. The tests use both facts.
        contentBox = &Node(*viewport, "Content", {0, 0}, {100, 200});
        scroll = &viewport->AddComponent<ScrollRect>();
        scroll->Content = contentBox->Handle();
        scroll->Viewport = viewport->Handle();
        photo = &Node(*contentBox, "Photo", {0, 40}, {90, 60});
        picture = &photo->AddComponent<Image>();
        picture->Picture = engine->E->Resources().LoadPicture("Photos/red");
        label = &Node(*contentBox, "Label", {0, -20}, {90, 30});
        words = &label->AddComponent<tandrel::Text>();
        words->Value = "Level 1";
        words->FontSize = 16;
        label->AddComponent<Outline>().EffectDistance = {1, -1};
        // The box hangs from the top-right corner by a holder that draws nothing.
        holder = &Node(canvas, "Holder", {-40, -50}, {0, 0});
        // Anchored at (200, 100) with an offset of (-40, -50), the holder sits at (160, 50).
        // Moving it moves the box without touching the box's own position, which lets a test
        // change a parent alone.
        holder->Anchor = {1, 1};
        box = &Node(*holder, "Box", {0, 0}, {40, 40});
        boxImage = &box->AddComponent<Image>();
        boxImage->Color = {0.2f, 0.6f, 0.3f, 1};
        engine->Frames(3);  // started, laid out, presented once
    }
    void TearDown() override {
        if (smaller != nullptr) {
            // The renderer leaves the small texture before that is destroyed, so it is never left
            // drawing into a texture that is gone.
            SDL_SetRenderTarget(surface.Renderer(), nullptr);
            SDL_DestroyTexture(smaller);
        }
        // The engine outlives this line, and with the hook gone nothing calls the presenter while
        // the engine shuts down.
        engine->E->SetDrawHook(nullptr);
        engine.reset();  // pictures go while their renderer is there
    }

    Object& Node(Object& parent, const char* name, Vec2 at, Vec2 size) {
        Object& o = engine->E->CreateChild(parent, name);
        o.LocalPosition = {at.X, at.Y, 0};
        o.Size = size;
        return o;
    }
    // Fills the band once for each region, clipped to it. The band is half transparent, so a pixel
    // blended twice would come out yellower than in a plain draw; clipping to regions that do not
    // overlap blends each pixel once. No regions means the whole surface.
    void DrawOverlay(std::span<const SDL_Rect> regions) {
        // Counts calls and not regions, so that one presented frame adds one however many parts
        // were drawn again.
        ++overlayDraws;
        SDL_Renderer* r = surface.Renderer();
        // A local variable, because the span in the loop below points at it when there are no
        // regions.
        const SDL_Rect everywhere{0, 0, kW, kH};
        for (const SDL_Rect& region : regions.empty() ? std::span<const SDL_Rect>(&everywhere, 1) : regions) {
            SDL_RenderSetClipRect(r, &region);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, 250, 240, 20, 128);
            const SDL_Rect band{kW - 70, 0, 70, 45};
            SDL_RenderFillRect(r, &band);
        }
        // Without this the last region would go on clipping whatever is drawn next with this
        // renderer.
        SDL_RenderSetClipRect(r, nullptr);
    }
    // Presents during the next `n` frames.
    uint64_t PresentsIn(int n) {
        const uint64_t before = presenter->Presents();
        engine->Frames(n);
        return presenter->Presents() - before;
    }

    // Members are destroyed from the bottom up, so each goes before what it was built on: the
    // presenter before the scene renderer, that before the text renderer, then the surface, and
    // SDL last.
    testing::SdlDummy sdl;
    testing::TempDir content;
    testing::RenderSurface surface{kW, kH};
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<FramePresenter> presenter;
    std::unique_ptr<testing::EngineFixture> engine;
    HouseAdsLook overlay{kW, kH};
    SDL_Texture* smaller = nullptr;  // a render target smaller than the surface
    int overlayDraws = 0;
    // Plain pointers into the engine's tree, filled by SetUp and valid until TearDown drops the
    // engine.
    Object* viewport = nullptr;
    Object* contentBox = nullptr;
    ScrollRect* scroll = nullptr;
    Object* photo = nullptr;
    Image* picture = nullptr;
    Object* label = nullptr;
    tandrel::Text* words = nullptr;
    Object* holder = nullptr;
    Object* box = nullptr;
    Image* boxImage = nullptr;
};

TEST_P(FramePresenterTest, AStillScreenIsPresentedOnce) {
    EXPECT_EQ(PresentsIn(60), 0U);
    // At least 60, since frames run during SetUp may have been skipped as well.
    EXPECT_GE(presenter->Skips(), 60U);
    EXPECT_GE(scene->LastCounters().Images, 2);  // the frames were walked all the same
}

// Makes one change at a time and runs one frame, which must present exactly once, then three more,
// which must present nothing. That rules out both a change going unnoticed and one that keeps the
// screen busy.
TEST_P(FramePresenterTest, EveryChangeOfThePictureIsPresentedOnceAndOnlyOnce) {
    struct Case {
        const char* What;
        std::function<void()> Change;
        // False for a change that is undone before drawing. The content is pushed 1 to the right,
        // but as it is exactly as wide as its viewport the scroll view puts it back, and the quads
        // come out as before.
        bool Redraws = true;
    };
    // Changes stay in force for the entries after them: the box is activated again before it is
    // moved, and once its image has been disabled, later entries work on the photo, the label and
    // the viewport.
    const std::vector<Case> cases = {
        {"an object deactivated", [&] { box->SetActive(false); }},
        {"an object activated again", [&] { box->SetActive(true); }},
        {"position", [&] { box->LocalPosition.X += 0.25f; }},
        {"a parent's position", [&] { holder->LocalPosition.Y -= 1; }},
        {"scale",
         [&] {
             photo->LocalScale = {1.01f, 1.01f, 1};
         }},
        {"rotation", [&] { box->LocalRotation = 3; }},
        {"size",
         [&] {
             box->Size = {41, 40};
         }},
        {"colour", [&] { boxImage->Color.G = 0.61f; }},
        {"alpha", [&] { boxImage->Color.A = 0.5f; }},
        {"an image disabled", [&] { boxImage->SetEnabled(false); }},
        {"another picture", [&] { picture->Picture = engine->E->Resources().LoadPicture("Photos/blue"); }},
        {"no picture", [&] { picture->Picture.reset(); }},
        {"text", [&] { words->Value = "Level 2"; }},
        {"font size", [&] { words->FontSize = 18; }},
        {"text colour",
         [&] {
             words->Color = {1, 1, 0, 1};
         }},
        {"an outline's distance",
         [&] {
             label->GetComponent<Outline>()->EffectDistance = {2, -2};
         }},
        {"clipping: the mask's rectangle",
         [&] {
             viewport->Size = {100, 70};
         }},
        {"clipping: the mask switched off", [&] { viewport->GetComponent<Mask>()->SetEnabled(false); }},
        {"scroll", [&] { scroll->SetVerticalNormalizedPosition(0.25f); }},
        {"content pushed back inside its scroll view: nothing moves", [&] { contentBox->LocalPosition.X += 1; }, false},
        {"the overlay's countdown", [&] { overlay.SecondsLeft = 2; }},
        {"the drawable's size",
         [&] {
             // The target becomes 180 wide while the engine's screen stays at 200, so only the
             // drawable's size differs. It comes last because the small target stays until
             // TearDown.
             smaller =
                 SDL_CreateTexture(surface.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW - 20, kH);
             SDL_SetRenderTarget(surface.Renderer(), smaller);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Change();
        // Taken anew for each entry, so the check sees only the overlay draws of this change.
        const int drawsBefore = overlayDraws;
        EXPECT_EQ(PresentsIn(1), c.Redraws ? 1U : 0U);
        // The overlay is drawn over every presented frame.
        EXPECT_EQ(overlayDraws, drawsBefore + (c.Redraws ? 1 : 0));
        EXPECT_EQ(PresentsIn(3), 0U);  // and then it is still again
    }
}

TEST_P(FramePresenterTest, WindowEventsThatUncoverOrResizeTheWindowForceAFrame) {
    // The scene never changes in this test, so any present comes from an event reaching Invalidate
    // through this callback.
    DesktopInput input(*engine->E, {.Redraw = [&] { presenter->Invalidate(); }});
    input.SetScreen({kW, kH}, 1);
    struct Case {
        Uint8 Event;
        bool Redraws;
    };
    // The events marked true may leave the window's contents lost, stale or of another size.
    // Moving the window, the pointer crossing its edge and hiding it leave nothing to draw again.
    const std::vector<Case> cases = {
        {SDL_WINDOWEVENT_EXPOSED, true},      {SDL_WINDOWEVENT_SHOWN, true},      {SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {SDL_WINDOWEVENT_RESIZED, true},      {SDL_WINDOWEVENT_MAXIMIZED, true},  {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_MOVED, false},
        {SDL_WINDOWEVENT_ENTER, false},       {SDL_WINDOWEVENT_LEAVE, false},     {SDL_WINDOWEVENT_HIDDEN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window event " + std::to_string(c.Event));
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.Event;
        input.Handle(event, 0);
        EXPECT_EQ(PresentsIn(1), c.Redraws ? 1U : 0U);
        // An event forces a single frame; after it, the comparison with the previous frame applies
        // again.
        EXPECT_EQ(PresentsIn(2), 0U);
    }
    // SDL sends these when the contents of render targets, or all textures, have been lost. A
    // scene kept from the last frame can then no longer be relied on, although no widget has
    // changed.
    for (const Uint32 reset : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE("render event " + std::to_string(reset));
        SDL_Event event{};
        event.type = reset;
        input.Handle(event, 0);
        EXPECT_EQ(PresentsIn(1), 1U);
    }
}

// A picture released and another one loaded may get the freed texture's address; the frame
// must still be drawn.
TEST_P(FramePresenterTest, APictureReplacedByOneAtTheSameAddressIsDrawn) {
    // The picture is let go, unloaded and followed by a frame without it, so that loading it again
    // has to show up as a change.
    picture->Picture.reset();
    engine->E->Resources().UnloadUnused();
    engine->Frames(1);
    picture->Picture = engine->E->Resources().LoadPicture("Photos/red");
    EXPECT_EQ(PresentsIn(1), 1U);
    // The photo is the first thing in the tree that draws, so its quad leads the list.
    const uint64_t serial = scene->List().Ops.front().Serial;
    picture->Picture.reset();
    // No frame runs between this unload and the next load, so the presenter still remembers the
    // red quad when the blue picture arrives, perhaps at the same address. Size and corners are
    // equal too; the serial is what tells them apart.
    engine->E->Resources().UnloadUnused();
    picture->Picture = engine->E->Resources().LoadPicture("Photos/blue");
    EXPECT_EQ(PresentsIn(1), 1U);
    EXPECT_NE(scene->List().Ops.front().Serial, serial);
}

// What is presented is what a plain draw of the whole frame makes, also when only the part
// that changed was drawn again: after each change of a sequence, the window's pixels are
// compared with those of a plain draw.
TEST_P(FramePresenterTest, APresentedFrameHasThePixelsOfAPlainDrawOfTheWholeFrame) {
    struct Step {
        const char* What;
        std::function<void()> Change;
        bool Partial;      // small enough to be drawn again in part
        size_t Apart = 0;  // at least this many rectangles drawn again
    };
    // Each step starts from the screen the one before it left, so partial redraws pile up on each
    // other and a pixel missed early would still show later. The steps cover moving, fading,
    // turning, scrolling, changes in two places, and quads coming and going.
    const std::vector<Step> steps = {
        {"the box moves", [&] { holder->LocalPosition.X -= 7; }, true},
        {"the box pulses",
         [&] {
             box->LocalScale = {1.15f, 1.15f, 1};
         },
         true},
        {"and back",
         [&] {
             box->LocalScale = {1, 1, 1};
         },
         true},
        {"the label changes", [&] { words->Value = "Level 7"; }, true},
        {"the box fades", [&] { boxImage->Color.A = 0.4f; }, true},
        {"the box turns", [&] { box->LocalRotation = 20; }, true},
        {"the photo scrolls", [&] { scroll->SetVerticalNormalizedPosition(0.6f); }, true},
        {"the box and the label change at once, far apart",
         [&] {
             // The box is on the right and the label on the left, with unchanged screen between
             // them. The damage must stay in two rectangles or more, and not become one box around
             // both.
             boxImage->Color.A = 0.7f;
             words->Value = "Level 8";
         },
         true, 2},
        {"the background changes: the box, and the photo and label in a larger view",
         [&] {
             boxImage->Color.A = 1;
             viewport->Size = {190, 95};
         },
         true, 2},
        {"the photo and the box grow: most of the screen",
         [&] {
             // The box alone grows from 40 by 40 to 180 by 90 on a screen of 200 by 100. With so
             // much damaged the whole frame is drawn, and the count of partial renders must not
             // move.
             photo->LocalScale = {2.2f, 1.6f, 1};
             box->Size = {180, 90};
         },
         false},
        {"the box goes: the quads before it stay", [&] { box->SetActive(false); }, true},
        {"the box comes back", [&] { box->SetActive(true); }, true},
        {"the label goes", [&] { label->SetActive(false); }, true},
    };
    // Reads rows from the bottom up, so index i stands for the engine's point (i % 200, i / 200),
    // and the failure message below reports places in those coordinates.
    auto pixels = [&] {
        std::vector<SDL_Color> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(surface.AtEngine(x, y));
        return out;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        // Read before the frame runs, so the difference tells whether this very frame was drawn in
        // part.
        const uint64_t partials = presenter->PartialRenders();
        ASSERT_EQ(PresentsIn(1), 1U);
        EXPECT_EQ(presenter->PartialRenders() - partials, step.Partial ? 1U : 0U);
        EXPECT_GE(presenter->LastRegions().size(), step.Apart);
        // Copied before the plain draw, which goes to the same surface and overwrites what was
        // presented.
        const std::vector<SDL_Color> presented = pixels();
        // The reference picture: the whole scene, then the overlay everywhere. Where the scene is
        // kept in the target, the next partial frame is drawn on top of this one, which is sound
        // because the loop below has just found the two equal.
        scene->Draw(*engine->E);
        DrawOverlay({});
        const std::vector<SDL_Color> drawn = pixels();
        for (size_t i = 0; i < drawn.size(); ++i) {
            const SDL_Color a = presented[i];
            const SDL_Color b = drawn[i];
            // Colours must match exactly, with no tolerance; alpha is left out, as it does not
            // show on the screen.
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b)
                << "at " << i % kW << "," << i / kW << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                << " presented, " << int(b.r) << "," << int(b.g) << "," << int(b.b) << " drawn";
        }
    }
}

// The damage of a frame: rectangles that do not overlap, that hold every damaged pixel, and
// only as many as it is worth drawing apart.
TEST(FrameDamage, BecomesAFewRectanglesApartHoldingEveryDamagedPixel) {
    struct Case {
        const char* What;
        std::vector<SDL_Rect> Damaged;
        size_t Rectangles;
    };
    std::vector<SDL_Rect> scattered;
    std::vector<SDL_Rect> crowd;
    scattered.reserve(12);
    crowd.reserve(80);
    // Twelve squares of 6 by 6 in four columns 30 apart and three rows 40 apart: number 5 is at
    // (30, 40). None touch, so only the limit of 8 makes them merge.
    for (int i = 0; i < 12; ++i) scattered.push_back({(i % 4) * 30, (i / 4) * 40, 6, 6});
    // Eighty squares of 3 by 3, each a pixel to the right of the last, all within 82 by 9 pixels.
    for (int i = 0; i < 80; ++i) crowd.push_back({i, i % 7, 3, 3});
    // Merging depends on what it costs. A quad moved by a pixel fits a box of 41 by 40 with
    // nothing wasted, while one box around the two far corners would redraw 10000 pixels for 200
    // damaged ones. The crossing pair shares a 20 by 20 corner, which may end up in only one of
    // the two results. A width of 0 or a height of -1 covers nothing and is dropped.
    const std::vector<Case> cases = {
        {"one inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1},
        {"a quad moved a pixel", {{10, 10, 40, 40}, {11, 10, 40, 40}}, 1},
        {"two far apart", {{0, 0, 10, 10}, {90, 90, 10, 10}}, 2},
        {"two crossing", {{0, 0, 60, 20}, {40, 0, 20, 60}}, 2},
        {"empty ones left out", {{5, 5, 0, 10}, {5, 5, 10, -1}, {0, 0, 4, 4}}, 1},
        {"more than the most kept apart", scattered, 8},
        {"a crowd of changed quads: one box", crowd, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Coalesce works in place, so it gets a copy and the original stays for the comparison.
        // The 8 is the most rectangles it may leave.
        std::vector<SDL_Rect> rects = c.Damaged;
        FramePresenter::Coalesce(rects, 8);
        EXPECT_EQ(rects.size(), c.Rectangles);
        // 130 by 130 takes in all the rectangles above, which reach no further than 100.
        for (int y = 0; y < 130; ++y) {
            for (int x = 0; x < 130; ++x) {
                const SDL_Point p{x, y};
                const auto in = [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r) == SDL_TRUE; };
                const bool damaged = std::any_of(c.Damaged.begin(), c.Damaged.end(), in);
                const auto holding = std::count_if(rects.begin(), rects.end(), in);
                // Checked for undamaged pixels too. Those may be covered, since merging can take
                // in some extra, but by one rectangle at most, or the translucent overlay would be
                // blended there twice.
                ASSERT_LE(holding, 1) << "rectangles overlap at " << x << "," << y;
                if (damaged) {
                    ASSERT_EQ(holding, 1) << "a damaged pixel left out at " << x << "," << y;
                }
            }
        }
    }
}

// Which quads changed between two frames: those at the same place in lists of one length, and
// when quads came or went, all but those alike at the start and at the end.
TEST(FrameDamage, IsWhatTheChangedQuadsCoveredAndCover) {
    const SDL_Rect screen{0, 0, 400, 400};
    // Builds a 10 by 10 quad that differs from the others only in its corners. The corners go
    // round the square, and the clip is the whole screen, so no box is cut.
    auto quad = [&](float x, float y) {
        DrawOp op;
        op.Clip = screen;
        op.Corners[0].position = {x, y + 10};
        op.Corners[1].position = {x + 10, y + 10};
        op.Corners[2].position = {x + 10, y};
        op.Corners[3].position = {x, y};
        return op;
    };
    const DrawOp a = quad(0, 0);
    const DrawOp b = quad(100, 0);
    const DrawOp c = quad(200, 0);
    const DrawOp d = quad(300, 0);
    // Clear of the other quads' places, so its old and new boxes can be told apart in the result.
    const DrawOp bMoved = quad(100, 200);
    struct Case {
        const char* What;
        std::vector<DrawOp> Before;
        std::vector<DrawOp> Now;
        std::vector<DrawOp> Changed;  // whose boxes are the damage
    };
    // With equal lengths, quads are compared place by place, and a moved one damages both its old
    // box and its new one. With unequal lengths the common start and end are set aside: from {a,
    // b, c} to {a, d, bMoved, c} those are a and c, which leaves b, d and bMoved. Matching by
    // place alone would count everything after a removed quad as changed.
    const std::vector<Case> cases = {
        {"nothing changed", {a, b, c}, {a, b, c}, {}},
        {"one moved", {a, b, c}, {a, bMoved, c}, {b, bMoved}},
        {"one came at the end", {a, b}, {a, b, c}, {c}},
        {"one went from the middle", {a, b, c, d}, {a, c, d}, {b}},
        {"one came first", {b, c}, {a, b, c}, {a}},
        {"one came and another moved", {a, b, c}, {a, d, bMoved, c}, {b, d, bMoved}},
        {"all went", {a, b}, {}, {a, b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        std::vector<SDL_Rect> got;
        FramePresenter::Damage(k.Before, k.Now, got);
        const SDL_Rect whole{0, 0, 400, 400};
        // Every second pixel is enough, as the quads are 10 wide and start at even positions.
        for (int y = 0; y < whole.h; y += 2) {
            for (int x = 0; x < whole.w; x += 2) {
                const SDL_Point p{x, y};
                const auto in = [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r) == SDL_TRUE; };
                const bool damaged =
                    std::any_of(k.Changed.begin(), k.Changed.end(), [&](const DrawOp& op) { return in(op.Bounds()); });
                // Equality works both ways: a changed quad left out fails, and so does damage
                // where nothing changed.
                ASSERT_EQ(std::any_of(got.begin(), got.end(), in), damaged) << "at " << x << "," << y;
            }
        }
    }
}

// Runs each fixture test twice, once for each way of keeping the scene.
INSTANTIATE_TEST_SUITE_P(Kept, FramePresenterTest,
                         ::testing::Values(FramePresenter::Keep::InPlace, FramePresenter::Keep::InTexture),
                         [](const ::testing::TestParamInfo<FramePresenter::Keep>& p) {
                             // The name becomes the end of the test's name, so a failure tells
                             // which way was in use.
                             return p.param == FramePresenter::Keep::InPlace ? "InPlace" : "InTexture";
                         });

}  // namespace
}  // namespace tandrel
