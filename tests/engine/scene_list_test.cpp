// The engine's scene list: what both the desktop and the page draw, in which order, clipped
// how, with which colours and rectangles.
#include "engine/scene_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "support/engine_fixture.h"
#include "support/scene_boxes.h"

namespace tandrel {
namespace {

using Kind = SceneItem::Kind;
using Pass = SceneItem::Pass;

// Compares exactly, without tolerance, so an expected colour has to be computed in float the same
// way as the drawn one, as with 0.8f * 0.5f below.
bool SameColor(Color a, Color b) { return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A; }
bool SameRect(Rect a, Rect b) {
    return a.Left == b.Left && a.Bottom == b.Bottom && a.Right == b.Right && a.Top == b.Top;
}

// Gives each test a fresh engine and one list that is written again and again. The helpers below
// all go through Write, so after any of them the counters in list (Texts, Images, Culled) describe
// that latest write.
class SceneListTest : public ::testing::Test {
protected:
    static constexpr int kW = testing::kSceneWidth;
    static constexpr int kH = testing::kSceneHeight;

    // The host's screen gets the same size that Write passes on, so that canvas positions and clip
    // rectangles are in the same pixels.
    void SetUp() override { engine.Host.SetScreen(kW, kH); }

    Object& NewCanvas(const std::string& name, int sortOrder = 0) {
        return testing::NewCanvas(*engine.E, name, sortOrder);
    }
    // A box by its centre and size: on a canvas in engine pixels (the canvas is the screen,
    // origin bottom-left), inside another object from that object's centre.
    Object& Box(Object& parent, const std::string& name, Vec2 centre, Vec2 size, Color colour = {1, 1, 1, 1}) {
        // What counts is the direct parent: a box inside a plain holder under a canvas is placed
        // from the holder's centre, not from the screen's corner.
        const bool onCanvas = parent.GetComponent<Canvas>() != nullptr;
        return testing::Box(*engine.E, parent, name, centre, size, colour, onCanvas ? Vec2{0, 0} : Vec2{0.5f, 0.5f});
    }
    // The anchor is the parent's bottom-left corner, so directly on a canvas the label's position
    // is the screen point (100, 50), well inside the screen and away from culling.
    Text& Label(Object& parent, const std::string& name, const std::string& value) {
        Object& o = engine.E->CreateChild(parent, name);
        o.Anchor = {0, 0};
        o.LocalPosition = {100, 50, 0};
        o.Size = {120, 40};
        Text& text = o.AddComponent<Text>();
        text.Value = value;
        return text;
    }
    // The result refers to the fixture's own list, so the next write replaces what the caller
    // sees. Use Graphics for items that must outlast it.
    const SceneList& Write() {
        WriteSceneList(*engine.E, kW, kH, list);
        return list;
    }
    // The names of the objects drawn (their own pass), in drawing order.
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const SceneItem& item : Write().Items) {
            // Without the pass check an object with a shadow or an outline would be named once
            // more for every copy. An object with both an image and a text is still named twice.
            if (item.What != Kind::Clip && item.Of == Pass::Own) names.push_back(item.Source->Name());
        }
        return names;
    }
    // The items other than clips, in order.
    std::vector<SceneItem> Graphics() {
        // The items are copied, but their Source still points at the live object, so they must not
        // be used after that object is gone.
        std::vector<SceneItem> out;
        for (const SceneItem& item : Write().Items) {
            if (item.What != Kind::Clip) out.push_back(item);
        }
        return out;
    }

    testing::EngineFixture engine;
    SceneList list;
};

TEST_F(SceneListTest, CanvasesBySortOrderThenSceneOrderEachTreeInTreeOrder) {
    // The canvas with the highest sort order is created first, so creation order alone would give
    // a different result. The other two tie at 0 and fall back to scene order.
    Object& top = NewCanvas("Top", 1);
    Object& bottom = NewCanvas("Bottom", 0);
    Object& second = NewCanvas("Second", 0);
    Box(top, "T", {40, 50}, {20, 20});
    Object& parent = Box(bottom, "Parent", {100, 50}, {60, 60});
    Box(parent, "Child", {10, 10}, {10, 10});
    Box(parent, "Child2", {10, 10}, {10, 10});
    Box(bottom, "Sibling", {150, 50}, {20, 20});
    Box(second, "S", {60, 50}, {20, 20});
    // Bottom is walked depth first: Parent, then both its children, and Sibling after them. Second
    // follows as the later of the two canvases at 0, and Top comes last.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Parent", "Child", "Child2", "Sibling", "S", "T"}));
}

TEST_F(SceneListTest, HiddenThingsAreLeftOut) {
    // Hide is a plain function pointer, which works because the lambdas capture nothing. Each gets
    // the box and reaches the holder or the canvas through Parent().
    struct Case {
        const char* What;
        void (*Hide)(Object&);
    };
    const std::vector<Case> cases{
        {"inactive object", [](Object& o) { o.SetActive(false); }},
        {"inactive parent", [](Object& o) { o.Parent()->SetActive(false); }},
        {"disabled image", [](Object& o) { o.GetComponent<Image>()->SetEnabled(false); }},
        {"disabled canvas", [](Object& o) { o.Parent()->Parent()->GetComponent<Canvas>()->SetEnabled(false); }},
        {"transparent image",
         [](Object& o) {
             o.GetComponent<Image>()->Color = {1, 1, 1, 0};
         }},
    };
    for (const Case& c : cases) {
        Object& canvas = NewCanvas("Canvas");
        // The holder has nothing to draw. It stands between canvas and box so that a parent can be
        // deactivated without touching the canvas itself.
        Object& holder = engine.E->CreateChild(canvas, "Holder");
        holder.Stretch = Margins{};
        Object& box = Box(holder, "Box", {0, 0}, {40, 40});
        Box(box, "Child", {0, 0}, {10, 10});
        // Both boxes must be there before hiding, or their absence afterwards would prove nothing.
        ASSERT_EQ(Drawn(), (std::vector<std::string>{"Box", "Child"})) << c.What;
        c.Hide(box);
        const std::vector<std::string> drawn = Drawn();
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Box"), 0) << c.What;
        // These two cases switch off just the box's own image, so its child is not expected to
        // vanish. The other three take the whole tree below with them.
        if (std::string(c.What) != "disabled image" && std::string(c.What) != "transparent image") {
            EXPECT_TRUE(drawn.empty()) << c.What << ": its children go with it";
        }
        // The next case starts by expecting exactly one Box and one Child, so this canvas has to
        // be gone by then.
        engine.E->Destroy(canvas);
        engine.Frames(1);
    }
}

TEST_F(SceneListTest, TextsNeedAnEnabledTextWithSomethingToSay) {
    Object& canvas = NewCanvas("Canvas");
    Text& empty = Label(canvas, "Empty", "");
    Text& off = Label(canvas, "Off", "hidden");
    off.SetEnabled(false);
    Label(canvas, "Shown", "shown");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Shown"}));
    // Neither the empty nor the disabled text is counted.
    EXPECT_EQ(list.Texts, 1);
    // The value is changed without running a frame, so the list has to read it at the time of
    // writing.
    empty.Value = "now";
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Empty", "Shown"}));
}

TEST_F(SceneListTest, ObjectsOutsideTheirClipAreCulledWithFourPixelsOfRoom) {
    // A 10x10 box; the screen is 200x100 with its origin bottom-left.
    struct Case {
        Vec2 Centre;
        bool Drawn;
    };
    // At centre -8 the box spans -13 to -3, three pixels off the screen and within the room, so it
    // is kept. At -10 it ends at -5, five pixels away, and is culled. On the right, 208 starts at
    // 203 and 210 at 205, with the same results.
    const std::vector<Case> cases{
        {{100, 50}, true}, {{-8, 50}, true},    {{-10, 50}, false}, {{208, 50}, true},   {{210, 50}, false},
        {{100, -8}, true}, {{100, -10}, false}, {{100, 108}, true}, {{100, 110}, false}, {{-300, -300}, false},
    };
    Object& canvas = NewCanvas("Canvas");
    Object& box = Box(canvas, "Box", {}, {10, 10});
    for (const Case& c : cases) {
        box.LocalPosition = {c.Centre.X, c.Centre.Y, 0};
        // Drawn has to come first, since it rewrites the list whose Culled is read next.
        EXPECT_EQ(Drawn().size(), c.Drawn ? 1U : 0U) << "at " << c.Centre.X << "," << c.Centre.Y;
        EXPECT_EQ(list.Culled, c.Drawn ? 0 : 1) << "at " << c.Centre.X << "," << c.Centre.Y;
    }
}

TEST_F(SceneListTest, AMaskCutsItsDescendantsToItsRectangle) {
    Object& canvas = NewCanvas("Canvas");
    Box(canvas, "Before", {20, 20}, {10, 10});
    Object& viewport = Box(canvas, "Viewport", {100, 50}, {40, 40});  // x 80..120, y 30..70
    viewport.AddComponent<Mask>();
    // Larger than the viewport on both axes: it spans x 20 to 180, so without the clip it would
    // show far outside the mask.
    Object& content = Box(viewport, "Content", {0, 0}, {160, 80});
    Box(content, "Deeper", {0, 0}, {10, 10});
    Box(viewport, "Away", {-60, 0}, {10, 10});  // x 15..25 of the screen: outside the viewport
    Box(canvas, "After", {20, 20}, {10, 10});

    const SceneList& written = Write();
    const PixelRect screen{0, 0, kW, kH};
    // The top edge at y 70 counted from below becomes 100 - 70 = 30 counted from above, which
    // gives {80, 30, 40, 40}.
    const PixelRect viewRect{80, kH - 70, 40, 40};        // SDL's and the page's y run down
    std::vector<std::pair<std::string, PixelRect>> seen;  // each drawn object with its clip
    // Starts out empty, so the screen's clip at the head of the list already counts as a change in
    // the check below.
    PixelRect clip{};
    ASSERT_FALSE(written.Items.empty());
    EXPECT_EQ(written.Items.front().What, Kind::Clip) << "the first item says the clip";
    for (const SceneItem& item : written.Items) {
        if (item.What == Kind::Clip) {
            EXPECT_FALSE(clip == item.Area) << "a clip is written only where it changes";
            clip = item.Area;
        } else {
            seen.emplace_back(item.Source->Name(), clip);
        }
    }
    // The viewport's own image still has the screen as its clip: a mask cuts what lies below it,
    // not itself. After is back on the whole screen, so the clip has to be restored when the
    // masked tree ends.
    const std::vector<std::pair<std::string, PixelRect>> expected{
        {"Before", screen}, {"Viewport", screen}, {"Content", viewRect}, {"Deeper", viewRect}, {"After", screen}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(written.Culled, 1) << "the child outside the mask";

    // A disabled mask cuts nothing; a mask wholly off the screen hides its descendants.
    viewport.GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Before", "Viewport", "Content", "Deeper", "Away", "After"}));
    viewport.GetComponent<Mask>()->SetEnabled(true);
    // The viewport now spans x 380 to 420 on a screen 200 wide, so its own image is culled too and
    // its clip leaves no pixel for the children.
    viewport.LocalPosition = {400, 50, 0};
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Before", "After"}));
}

TEST_F(SceneListTest, NestedMasksCutToWhatBothLeave) {
    Object& canvas = NewCanvas("Canvas");
    Object& outer = Box(canvas, "Outer", {100, 50}, {40, 40});  // x 80..120, y 30..70
    outer.AddComponent<Mask>();
    // Centred at (120, 70) on the screen, as its position counts from the outer box's centre at
    // (100, 50).
    Object& inner = Box(outer, "Inner", {20, 20}, {40, 40});  // x 100..140, y 50..90
    inner.AddComponent<Mask>();
    Box(inner, "Content", {0, 0}, {30, 30});
    PixelRect clip{};
    for (const SceneItem& item : Write().Items) {
        if (item.What == Kind::Clip) clip = item.Area;
        if (item.What != Kind::Clip && item.Source->Name() == "Content") {
            // Both masks share x 100 to 120 and y 50 to 70. Seen from above that is a top edge at
            // 30 and a size of 20 by 20.
            EXPECT_EQ(clip, (PixelRect{100, kH - 70, 20, 20}));
        }
    }
}

TEST_F(SceneListTest, ShadowAndOutlineComeFirstInTheirColourTimesTheGraphicsAlpha) {
    Object& canvas = NewCanvas("Canvas");
    Object& box = Box(canvas, "Box", {100, 50}, {40, 40}, {1, 0, 0, 0.5f});
    auto& shadow = box.AddComponent<Shadow>();
    shadow.EffectColor = {0, 0, 1, 0.8f};
    shadow.EffectDistance = {3, -2};
    auto& outline = box.AddComponent<Outline>();
    outline.EffectColor = {0, 1, 0, 1};
    outline.EffectDistance = {1, 2};
    // Overlaps the box and comes after it, so the test also sees that the effects stay in front of
    // their own object's image in the list and do not drift past the next one.
    Box(canvas, "Next", {100, 50}, {10, 10});

    struct Expected {
        Pass Of;
        Vec2 Offset;
        Color Tint;
    };
    // The box is red at alpha 0.5. Its red does not enter the effects' colours, but its alpha
    // does: the shadow gets 0.8 * 0.5 and the outline 1 * 0.5. The outline is written four times,
    // once for each combination of signs of its distance.
    const std::vector<Expected> expected{
        {Pass::Shadow, {3, -2}, {0, 0, 1, 0.8f * 0.5f}}, {Pass::Outline, {1, 2}, {0, 1, 0, 0.5f}},
        {Pass::Outline, {1, -2}, {0, 1, 0, 0.5f}},       {Pass::Outline, {-1, 2}, {0, 1, 0, 0.5f}},
        {Pass::Outline, {-1, -2}, {0, 1, 0, 0.5f}},      {Pass::Own, {0, 0}, {1, 0, 0, 0.5f}},
    };
    const std::vector<SceneItem> items = Graphics();
    // The one extra item is Next. The size is asserted before the loop indexes into the items.
    ASSERT_EQ(items.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i].Source, &box) << i;
        EXPECT_EQ(items[i].Of, expected[i].Of) << i;
        EXPECT_EQ(items[i].Offset.X, expected[i].Offset.X) << i;
        EXPECT_EQ(items[i].Offset.Y, expected[i].Offset.Y) << i;
        EXPECT_TRUE(SameColor(items[i].Tint, expected[i].Tint)) << i;
    }
    EXPECT_EQ(items.back().Source->Name(), "Next");
    // Seven items but two images: the copies made for effects are not counted.
    EXPECT_EQ(list.Images, 2);

    // Switched off, an effect draws nothing.
    shadow.SetEnabled(false);
    outline.SetEnabled(false);
    EXPECT_EQ(Graphics().size(), 2U);
}

TEST_F(SceneListTest, TintsAreTheImagesColourAsItIs) {
    Object& canvas = NewCanvas("Canvas");
    Object& box = Box(canvas, "Box", {100, 50}, {40, 40});
    // The alpha of 1.5 must come through unclamped. An alpha of 0 has no place here, as such an
    // image is left out of the list.
    for (const Color tint : {Color{1, 0, 0, 1}, Color{0.2f, 0.4f, 1, 0.25f}, Color{1, 1, 1, 1.5f}}) {
        box.GetComponent<Image>()->Color = tint;
        const std::vector<SceneItem> items = Graphics();
        ASSERT_EQ(items.size(), 1U);
        EXPECT_TRUE(SameColor(items[0].Tint, tint)) << tint.R << "," << tint.G << "," << tint.B << "," << tint.A;
    }
}

TEST_F(SceneListTest, ImagesCarryTheirPictureTransformAndPreserveAspectBox) {
    Object& canvas = NewCanvas("Canvas");
    Object& box = Box(canvas, "Box", {100, 50}, {100, 80});
    // Rotation and mirroring make the matrix differ from a plain shift, so a mixed-up coefficient
    // would be noticed. The rectangles are expected in the object's own space and do not change
    // with either.
    box.LocalRotation = 30;
    box.LocalScale = {-1, 1, 1};
    Image& image = *box.GetComponent<Image>();
    // The test keeps its own shared pointer, so the picture outlives the cases that take it off
    // the image, and the item's raw pointer can be compared with it.
    auto picture = std::make_shared<Picture>("Photos/wide", "wide.png", 200, 100);
    const Rect whole{-50, -40, 50, 40};

    struct Case {
        bool WithPicture;
        bool Preserve;
        Rect Drawn;
    };
    // Without a picture there is no aspect to preserve, so the flag changes nothing. With the
    // 200x100 picture the width of 100 allows a height of 50, which fits into 80 and is centred as
    // -25 to 25.
    const std::vector<Case> cases{
        {false, false, whole},
        {false, true, whole},
        {true, false, whole},
        {true, true, {-50, -25, 50, 25}},  // 2:1 in 100x80: full width, half the width high
    };
    for (const Case& c : cases) {
        image.Picture = c.WithPicture ? picture : nullptr;
        image.PreserveAspect = c.Preserve;
        const std::vector<SceneItem> items = Graphics();
        ASSERT_EQ(items.size(), 1U);
        const SceneItem& item = items[0];
        EXPECT_EQ(item.What, Kind::Image);
        EXPECT_EQ(item.Picture, c.WithPicture ? picture.get() : nullptr);
        EXPECT_TRUE(SameRect(item.Drawn, c.Drawn)) << c.WithPicture << c.Preserve;
        // Whole stays the object's full rectangle even where Drawn has been shrunk to the
        // picture's aspect.
        EXPECT_TRUE(SameRect(item.Whole, whole)) << c.WithPicture << c.Preserve;
        const Affine m = box.LocalToWorld();
        EXPECT_EQ(item.ToWorld.A, m.A);
        EXPECT_EQ(item.ToWorld.B, m.B);
        EXPECT_EQ(item.ToWorld.C, m.C);
        EXPECT_EQ(item.ToWorld.D, m.D);
        EXPECT_EQ(item.ToWorld.E, m.E);
        EXPECT_EQ(item.ToWorld.F, m.F);
    }
}

TEST_F(SceneListTest, TextsCarryTheirSideSizeAndRectangle) {
    Object& canvas = NewCanvas("Canvas");
    Text& text = Label(canvas, "Label", "Hello there");
    text.FontSize = 20;
    text.Color = {0.5f, 0.5f, 1, 0.75f};
    Object& object = text.GetObject();
    // With this pivot the rectangle runs from x 0 to 120 and from y -40 to 0, which is where the
    // expected low corner comes from.
    object.Pivot = {0, 1};
    struct Case {
        const char* Alignment;
        float Scale;
        int Side;
        int Px;
    };
    // Side is -1, 0 or 1 for left, centre and right, and a vertical word such as "middle" or
    // "upper" does not affect it. Px is the font size times the scale in whole pixels: 20 * 1.26 =
    // 25.2 gives 25, while FontSize itself stays 20.
    const std::vector<Case> cases{
        {"center", 1, 0, 20},       {"left", 1, -1, 20},          {"right", 1, 1, 20},
        {"middle left", 2, -1, 40}, {"upper right", 0.5f, 1, 10}, {"center", 1.26f, 0, 25},
    };
    for (const Case& c : cases) {
        text.Alignment = c.Alignment;
        object.LocalScale = {c.Scale, c.Scale, 1};
        const std::vector<SceneItem> items = Graphics();
        ASSERT_EQ(items.size(), 1U) << c.Alignment;
        const SceneItem& item = items[0];
        EXPECT_EQ(item.What, Kind::Text);
        ASSERT_NE(item.Value, nullptr);
        EXPECT_EQ(*item.Value, "Hello there");
        EXPECT_EQ(item.Align, c.Side) << c.Alignment;
        EXPECT_EQ(item.FontSize, 20);
        EXPECT_EQ(item.Px, c.Px) << c.Alignment << " at " << c.Scale;
        EXPECT_FLOAT_EQ(item.Scale, c.Scale);
        EXPECT_EQ(item.Lo.X, 0);  // the pivot is the top-left corner
        EXPECT_EQ(item.Lo.Y, -40);
        EXPECT_EQ(item.Size.X, 120);
        EXPECT_EQ(item.Size.Y, 40);
        EXPECT_TRUE(SameColor(item.Tint, text.Color));
    }
    // Too small to make a pixel: nothing is drawn, but the text still counts as walked.
    object.LocalScale = {0.01f, 0.01f, 1};
    EXPECT_TRUE(Graphics().empty());
    EXPECT_EQ(list.Texts, 1);
}

TEST_F(SceneListTest, AnObjectsImageComesBeforeItsText) {
    Object& canvas = NewCanvas("Canvas");
    Text& text = Label(canvas, "Button", "Play");
    // The image is added after the text, so the expected order cannot come from the order in which
    // components were added.
    text.GetObject().AddComponent<Image>();
    const std::vector<SceneItem> items = Graphics();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].What, Kind::Image);
    EXPECT_EQ(items[1].What, Kind::Text);
}

TEST_F(SceneListTest, PixelRectsOverlap) {
    struct Case {
        PixelRect A;
        PixelRect B;
        PixelRect Expected;
    };
    // Rectangles without a common pixel must give the all-zero rectangle, not one with a leftover
    // position: the touching pair would otherwise yield x 10 with width 0 and fail the comparison.
    // In the last case -5 to 5 is cut at 0, leaving 5 by 5.
    const std::vector<Case> cases{
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},  // touching edges share no pixel
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {}},
        {{-5, -5, 10, 10}, {0, 0, 200, 100}, {0, 0, 5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Intersection(c.A, c.B), c.Expected);
        // Swapping the arguments must not change the result.
        EXPECT_EQ(Intersection(c.B, c.A), c.Expected);
    }
}

}  // namespace
}  // namespace tandrel
