// Template instances: independent of each other and of their template; references inside the
// copy remapped to it, references outside kept; lifecycle of a new instance.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "engine/tree_cloner.h"
#include "engine/widgets/text.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

// Target and Caption are paths from the tile's root. "Lock" names a child object, while
// "Caption#Text" names a child and, after the #, the component on it. Both referents lie inside
// the template, which is what the remapping tests rely on.
constexpr const char* kTile = R"({ "object": {
  "name": "Tile", "tag": "tile",
  "components": [ { "type": "Recorder", "Label": "tile", "Number": 3, "Numbers": [1, 2],
                    "Target": "Lock", "Caption": "Caption#Text" } ],
  "children": [ { "name": "Lock" },
                { "name": "Caption", "components": [ { "type": "Text", "Text": "7" } ] } ] } })";

struct TileFixture {
    testing::EngineFixture F;
    std::unique_ptr<Template> Tile;
    TileFixture() {
        // The type is registered before the tree is loaded, since the JSON names "Recorder" as a
        // component type.
        F.E->Types().Register<Recorder>();
        auto loaded = LoadTree(*F.E, "Tile", "tile.json", kTile);
        EXPECT_TRUE(loaded) << loaded.error();
        if (loaded) Tile = std::move(*loaded);
    }
    ~TileFixture() { Tile.reset(); }  // before the engine its prototype is registered with
    // Gives write access to the template's own component, so a test can edit it and see the edit
    // in instances made afterwards.
    [[nodiscard]] Recorder& Prototype() const { return *Tile->Root().GetComponent<Recorder>(); }
};

// Changes one instance in four ways: a plain value, a vector, a component reached through a
// reference, and a child's name. Neither its sibling nor the prototype may show any of them.
TEST(Templates, InstancesAreIndependentOfEachOtherAndOfTheirTemplate) {
    TileFixture t;
    Object& panel = t.F.E->CreateRoot("Panel");
    Object* a = t.F.E->Instantiate(*t.Tile, &panel);
    Object* b = t.F.E->Instantiate(*t.Tile, &panel);
    ASSERT_TRUE(a && b);
    auto& ra = *a->GetComponent<Recorder>();
    auto& rb = *b->GetComponent<Recorder>();

    ra.Number = 9;
    ra.Numbers.push_back(5);
    // This write goes through the reference, so if the reference still led to the prototype's
    // Text, the prototype's "7" would change too.
    ra.Caption->Value = "changed";
    a->FindChild("Lock")->SetName("Open");

    EXPECT_EQ(rb.Number, 3);
    EXPECT_EQ(rb.Numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(rb.Caption->Value, "7");
    EXPECT_NE(b->FindChild("Lock"), nullptr);
    EXPECT_EQ(t.Prototype().Number, 3);
    EXPECT_EQ(t.Prototype().Caption->Value, "7");
    // The third instance is made after the edits, so a 5 that had leaked into the template's
    // vector would turn up here as {1, 2, 5}.
    Object* c = t.F.E->Instantiate(*t.Tile, &panel);
    EXPECT_EQ(c->GetComponent<Recorder>()->Numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(c->Tag(), "tile");
}

TEST(Templates, ReferencesInsideTheCopyLeadToTheCopy) {
    TileFixture t;
    Object* a = t.F.E->Instantiate(*t.Tile, nullptr);
    Object* b = t.F.E->Instantiate(*t.Tile, nullptr);
    const auto& ra = *a->GetComponent<Recorder>();
    EXPECT_EQ(ra.Target.Get(), a->FindChild("Lock"));
    EXPECT_EQ(ra.Caption.Get(), a->FindChild("Caption")->GetComponent<Text>());
    // The second copy is checked as well, because references leading to the first copy would pass
    // the two checks above.
    EXPECT_EQ(b->GetComponent<Recorder>()->Target.Get(), b->FindChild("Lock"));
}

TEST(Templates, ReferencesOutsideTheTemplateAreKept) {
    TileFixture t;
    Object& outside = t.F.E->CreateRoot("Outside");
    // The target belongs to no object of the template, so the copy has no counterpart for it and
    // must hold the same handle.
    t.Prototype().Target = outside.Handle();
    Object* a = t.F.E->Instantiate(*t.Tile, nullptr);
    EXPECT_EQ(a->GetComponent<Recorder>()->Target.Get(), &outside);
}

TEST(Templates, AChangedTemplateClonesAsItIsNow) {
    TileFixture t;
    (void)t.F.E->Instantiate(*t.Tile, nullptr);  // the first instance plans the copy
    // The first child is Lock, so the new object is found in a copy at "Lock/Extra". The
    // prototype's reference then moves to it, so the next instance needs both the new object and
    // its remapping; a plan kept from the first instance would have neither.
    Object& extra = t.Tile->Root().Children().front()->AddChild(std::make_unique<Object>(*t.F.E, "Extra"));
    t.Prototype().Target = extra.Handle();
    Object* b = t.F.E->Instantiate(*t.Tile, nullptr);
    Object* copied = b->FindPath("Lock/Extra");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(b->GetComponent<Recorder>()->Target.Get(), copied);
}

// The number after @ is the frame. After frame 1 the tile under the shown parent is created and
// enabled within the Instantiate call, and starts in frame 2. The one under the hidden parent
// stays silent until that parent is activated after frame 2, and so starts in frame 3.
TEST(Templates, AnInstanceIsCreatedAtOnceUnderAnActiveParentAndStartsNextFrame) {
    TileFixture t;
    Journal journal;
    Object& shown = t.F.E->CreateRoot("Shown");
    Object& hidden = t.F.E->CreateRoot("Hidden");
    hidden.SetActive(false);
    t.F.Frames(1);
    Object* a = t.F.E->Instantiate(*t.Tile, &shown);
    Object* b = t.F.E->Instantiate(*t.Tile, &hidden);
    EXPECT_EQ(a->Parent(), &shown);
    EXPECT_EQ(b->Parent(), &hidden);
    EXPECT_TRUE(a->Live());
    EXPECT_FALSE(t.Tile->Root().Live()) << "a template's prototype never runs";
    t.F.Frames(1);
    hidden.SetActive(true);
    t.F.Frames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"tile:create@1", "tile:enable@1", "tile:start@2", "tile:create@2",
                                      "tile:enable@2", "tile:start@3"}));
}

// An instance made inactive runs nothing until it is shown, and then what any instance runs;
// one that is never shown has run nothing when it goes.
TEST(Templates, AnInactiveInstanceRunsItsLifecycleOnlyWhenActivated) {
    TileFixture t;
    Journal journal;
    Object& panel = t.F.E->CreateRoot("Panel");
    t.F.Frames(1);
    Object* a = InstantiateInactive(*t.F.E, *t.Tile, panel);
    Object* never = InstantiateInactive(*t.F.E, *t.Tile, panel);
    ASSERT_TRUE(a && never);
    EXPECT_EQ(a->Parent(), &panel);
    // Live and active are separate states: the inactive instance already counts as live, although
    // no lifecycle line has been written for it.
    EXPECT_TRUE(a->Live());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetComponent<Recorder>()->Target.Get(), a->FindChild("Lock")) << "references remapped as ever";
    // Two frames pass while the instance is inactive, taking the count from 1 to 3; activation
    // then gives create and enable at 3 and start at 4.
    t.F.Frames(2);
    EXPECT_TRUE(journal.Lines().empty());
    a->SetActive(true);
    t.F.Frames(1);
    t.F.E->Destroy(*never);
    t.F.Frames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"tile:create@3", "tile:enable@3", "tile:start@4"}));
}

TEST(Templates, AnInstanceWithoutParentIsARootThatCanBeDestroyedAfterADelay) {
    TileFixture t;
    Object* a = t.F.E->Instantiate(*t.Tile, nullptr);
    ASSERT_EQ(t.F.E->Roots().back().get(), a);
    // The handle is taken while the object exists, since the raw pointer may not be used after the
    // destruction and the handle can still be asked.
    const Ref<Object> handle = a->Handle();
    t.F.E->Destroy(*a, 0.5);
    // At 1/30 s a frame, 14 frames make 0.467 s, short of the 0.5 s delay; the fifteenth reaches
    // it.
    t.F.Frames(14);
    EXPECT_TRUE(handle);
    t.F.Frames(1);
    EXPECT_FALSE(handle);
    // The prototype carries the tag "tile" too, so this also shows that a search by tag does not
    // find templates.
    EXPECT_EQ(t.F.E->FindWithTag("tile"), nullptr);
}

}  // namespace
}  // namespace tandrel
