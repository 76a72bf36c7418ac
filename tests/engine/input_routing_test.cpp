// Pointer routing to the widgets: the topmost target takes a press, blockers swallow it, drags
// scroll instead of clicking, disabled buttons keep taps from passing, the EventSystem gates
// everything, masks clip.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using Kind = PointerEvent::Kind;

// A canvas over the default 1080 x 1920 screen, its centre at (540, 960), and an EventSystem.
struct Screen {
    // F must stay first: the references below are initialised through its engine, and members are
    // set up in the order they are declared.
    testing::EngineFixture F;
    Object& Canvas = F.E->CreateRoot("Canvas");
    Object& Events = F.E->CreateRoot("EventSystem");
    Screen() {
        // The member Canvas hides the component type of the same name in here, so the type needs
        // its namespace.
        Canvas.AddComponent<tandrel::Canvas>();
        Events.AddComponent<EventSystem>();
    }
    // A rectangle with an image at `pos` from its parent's centre, with a button if asked.
    Object& Box(Object& parent, const std::string& name, Vec2 pos, Vec2 size, bool button = true) {
        // Siblings made later lie above earlier ones, so the order of the Box calls in a test
        // decides which widget a press meets first.
        Object& o = F.E->CreateChild(parent, name);
        o.LocalPosition = {pos.X, pos.Y, 0};
        o.Size = size;
        o.AddComponent<Image>();
        if (button) o.AddComponent<Button>();
        return o;
    }
    // Queues the event without delivering it; the widgets react when the next frame runs.
    void Pointer(Kind kind, Vec2 at) { F.E->GetInput().QueuePointer(kind, at); }
    void Tap(Vec2 at) {
        Pointer(Kind::Down, at);
        Pointer(Kind::Up, at);
        F.Frames(1);
    }
    // Counts add up over a test. The object must have a button, as the pointer is used unchecked.
    static int Clicks(const Object& o) { return o.GetComponent<Button>()->Clicks(); }
};

constexpr Vec2 kCentre{540, 960};

// Front covers the centre up to 50 units away, so the first tap is its own. 150 to the right is
// outside Front but inside Back, whose half width is 200. Holder spans 250 to 350 above the
// centre, clear of both; Icon has no button, so the press on its image climbs to Holder's.
TEST(InputRouting, TheTopmostTargetTakesThePressAndItsNearestButtonTheClick) {
    Screen s;
    Object& back = s.Box(s.Canvas, "Back", {0, 0}, {400, 400});
    Object& front = s.Box(s.Canvas, "Front", {0, 0}, {100, 100});
    Object& holder = s.Box(s.Canvas, "Holder", {0, 300}, {100, 100});
    s.Box(holder, "Icon", {0, 0}, {50, 50}, false);  // an image above its parent's button
    s.F.Frames(1);

    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(front), 1);
    EXPECT_EQ(Screen::Clicks(back), 0);
    s.Tap({kCentre.X + 150, kCentre.Y});
    EXPECT_EQ(Screen::Clicks(back), 1);
    s.Tap({kCentre.X, kCentre.Y + 300});
    EXPECT_EQ(Screen::Clicks(holder), 1);
    // A finger goes the same way as the mouse.
    s.F.E->GetInput().QueueTouch(Kind::Down, 3, kCentre);
    s.F.E->GetInput().QueueTouch(Kind::Up, 3, kCentre);
    s.F.Frames(1);
    EXPECT_EQ(Screen::Clicks(front), 2);
}

TEST(InputRouting, AFullScreenBlockerSwallowsTapsUnlessItIsNoRaycastTarget) {
    Screen s;
    Object& button = s.Box(s.Canvas, "Button", {0, 0}, {200, 200});
    // Its own size is empty; the zero margins set next stretch it over the canvas. With an image
    // and no button it takes the press, and nothing is clicked.
    Object& blocker = s.Box(s.Canvas, "ClickBlocker", {0, 0}, {}, false);
    blocker.Stretch = Margins{};
    s.F.Frames(1);
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(button), 0);
    blocker.GetComponent<Image>()->RaycastTarget = false;
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(button), 1);
    blocker.GetComponent<Image>()->RaycastTarget = true;
    blocker.SetActive(false);
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(button), 2);
}

TEST(InputRouting, ANonInteractableButtonDoesNothingAndLetsNoTapThrough) {
    Screen s;
    Object& behind = s.Box(s.Canvas, "Behind", {0, 0}, {400, 400});
    Object& outer = s.Box(s.Canvas, "Outer", {0, 0}, {200, 200});
    // Inner is nested in Outer, so a tap at the centre could go wrong in two ways: by climbing to
    // the parent's button or by falling through to Behind.
    Object& inner = s.Box(outer, "Inner", {0, 0}, {100, 100});
    inner.GetComponent<Button>()->Interactable = false;
    s.F.Frames(1);
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(inner) + Screen::Clicks(outer) + Screen::Clicks(behind), 0);
    inner.GetComponent<Button>()->Interactable = true;
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(inner), 1);
    EXPECT_EQ(Screen::Clicks(outer) + Screen::Clicks(behind), 0);
}

TEST(InputRouting, AClickNeedsTheReleaseOnThePressedButton) {
    Screen s;
    Object& left = s.Box(s.Canvas, "Left", {-300, 0}, {200, 200});
    Object& right = s.Box(s.Canvas, "Right", {300, 0}, {200, 200});
    s.F.Frames(1);
    s.Pointer(Kind::Down, {kCentre.X - 300, kCentre.Y});
    s.F.Frames(1);
    s.Pointer(Kind::Up, {kCentre.X + 300, kCentre.Y});  // far: a drag, and on another button
    s.F.Frames(1);
    EXPECT_EQ(Screen::Clicks(left) + Screen::Clicks(right), 0);
}

TEST(InputRouting, NothingReachesTheWidgetsWhileTheEventSystemIsInactive) {
    Screen s;
    Object& button = s.Box(s.Canvas, "Button", {0, 0}, {200, 200});
    s.F.Frames(1);
    s.Events.SetActive(false);
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(button), 0);
    s.Events.SetActive(true);
    // The tap made while the system was off is dropped, not kept for later: the total after this
    // one is 1, not 2.
    s.Tap(kCentre);
    EXPECT_EQ(Screen::Clicks(button), 1);
    // A press made while it was on and released after it went off is no click either.
    s.Pointer(Kind::Down, kCentre);
    s.F.Frames(1);
    s.Events.SetActive(false);
    s.Pointer(Kind::Up, kCentre);
    s.F.Frames(1);
    s.Events.SetActive(true);
    // With the system on again, a release without a new press must not complete the click that the
    // old press began.
    s.Pointer(Kind::Up, kCentre);
    s.F.Frames(1);
    EXPECT_EQ(Screen::Clicks(button), 1);
}

// A 400 x 400 viewport at the centre, masked, scrolling a 400 x 1200 content whose top is at
// the viewport's top; a button inside the view and one below it, clipped away.
struct ScrollView : Screen {
    // These are built in order, after Screen: a parent before its children, and Behind before
    // Viewport so that it lies beneath it.
    Object& Behind = Box(Canvas, "Behind", {0, 0}, {1000, 1900});
    Object& Viewport = Box(Canvas, "Viewport", {0, 0}, {400, 400}, false);
    // The content's centre is 400 below the viewport's, so its top is at -400 + 600 = 200, the
    // upper edge of the viewport.
    Object& Content = Box(Viewport, "Content", {0, -400}, {400, 1200}, false);
    Object& Shown = Box(Content, "Shown", {0, 500}, {100, 100});
    Object& Clipped = Box(Content, "Clipped", {0, -500}, {100, 100});
    ScrollRect& Scroll = Viewport.AddComponent<ScrollRect>();
    ScrollView() {
        Viewport.AddComponent<Mask>();
        Scroll.Content = Content.Handle();
        Scroll.Viewport = Viewport.Handle();
        F.Frames(1);
    }
    // Shown is at 960 - 400 + 500 = 1060, inside the view's 760 to 1160. Clipped is at 960 - 400 -
    // 500 = 60, outside the view but still over Behind, which reaches down to 10.
    static constexpr Vec2 kShown{540, 1060};
    static constexpr Vec2 kClipped{540, 60};
};

TEST(InputRouting, MasksClipTapsToTheirRectangle) {
    ScrollView v;
    v.Tap(ScrollView::kShown);
    EXPECT_EQ(Screen::Clicks(v.Shown), 1);
    v.Tap(ScrollView::kClipped);
    EXPECT_EQ(Screen::Clicks(v.Clipped), 0);
    EXPECT_EQ(Screen::Clicks(v.Behind), 1) << "what is visible there takes the tap";
}

TEST(InputRouting, ADragScrollsTheNearestScrollRectAndIsNoClick) {
    ScrollView v;
    v.Pointer(Kind::Down, ScrollView::kShown);
    v.F.Frames(1);
    v.Pointer(Kind::Move, {540, 1075});
    v.F.Frames(1);
    v.Pointer(Kind::Move, {540, 1090});
    v.Pointer(Kind::Up, {540, 1090});
    v.F.Frames(1);
    EXPECT_EQ(Screen::Clicks(v.Shown), 0);
    // The full 30 units from press to release count, with no part lost to the click threshold.
    EXPECT_FLOAT_EQ(v.Content.LocalPosition.Y, -370);
    // The content can travel 1200 - 400 = 800 and 1 stands for its top, so a drag of 30 leaves
    // 0.9625.
    EXPECT_NEAR(v.Scroll.NormalizedPosition().Y, 1 - 30.0f / 800, 1e-4);
}

TEST(InputRouting, AMoveWithinTheThresholdIsStillAClick) {
    ScrollView v;
    v.Pointer(Kind::Down, ScrollView::kShown);
    v.F.Frames(1);
    v.Pointer(Kind::Move, {546, 1066});
    v.Pointer(Kind::Up, {546, 1066});
    v.F.Frames(1);
    EXPECT_EQ(Screen::Clicks(v.Shown), 1);
    EXPECT_FLOAT_EQ(v.Content.LocalPosition.Y, -400);
}

TEST(InputRouting, ADisabledScrollRectDoesNotScroll) {
    ScrollView v;
    v.Scroll.SetEnabled(false);
    v.Pointer(Kind::Down, ScrollView::kShown);
    // 40 units are past the threshold, so the press is no click even though no scroll rect takes
    // the drag.
    v.Pointer(Kind::Move, {540, 1100});
    v.Pointer(Kind::Up, {540, 1100});
    v.F.Frames(1);
    EXPECT_FLOAT_EQ(v.Content.LocalPosition.Y, -400);
    EXPECT_EQ(Screen::Clicks(v.Shown), 0);
}

TEST(TouchInput, TheGameReadsEachTouchWithItsMovementSinceThePreviousFrame) {
    testing::EngineFixture f;
    Input& input = f.E->GetInput();
    // The touches are listed in the order they began: finger 1 has index 0, finger 2 index 1.
    input.QueueTouch(Kind::Down, 1, {100, 100});
    input.QueueTouch(Kind::Down, 2, {300, 100});
    f.Frames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).DeltaPosition, (Vec2{}));
    input.QueueTouch(Kind::Move, 1, {110, 100});
    // Both moves fall in one frame and are summed: from (100, 100) to (120, 90) is (20, -10).
    // Finger 2 has no event and reads as Stationary.
    input.QueueTouch(Kind::Move, 1, {120, 90});
    f.Frames(1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vec2{20, -10}));
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::Stationary);
    EXPECT_EQ(input.PointerPosition(), (Vec2{120, 90})) << "the pointer follows the first finger";
    // The release brings a new position, so the last delta is (0, 20). The ended touch stays
    // listed for this frame and is gone in the next.
    input.QueueTouch(Kind::Up, 2, {300, 120});
    f.Frames(1);
    EXPECT_EQ(input.GetTouch(1).Phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).DeltaPosition, (Vec2{0, 20}));
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, (Vec2{}));
    f.Frames(1);
    EXPECT_EQ(input.TouchCount(), 1);
    input.QueueBack();
    f.Frames(1);
    EXPECT_TRUE(input.BackPressed());
    f.Frames(1);
    EXPECT_FALSE(input.BackPressed());
}

}  // namespace
}  // namespace tandrel
