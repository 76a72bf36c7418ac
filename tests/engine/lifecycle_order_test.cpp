// The lifecycle order of components: creation and enabling at once, the start in the next
// frame, destruction at the end of the frame; objects created inactive; removed components.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/tree.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::AddRecorder;
using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

TEST(LifecycleOrder, ParentAndChildWakeTogetherStartNextFrameAndGoAtFrameEnd) {
    testing::EngineFixture f;
    Journal journal;
    Object& parent = f.E->CreateRoot("parent");
    // Made inactive first: on an active object AddRecorder would create and enable the recorder at
    // once, in frame 0.
    parent.SetActive(false);
    AddRecorder(parent, "p");
    Object& child = f.E->CreateChild(parent, "child");
    AddRecorder(child, "c");
    f.Frames(1);
    EXPECT_TRUE(journal.Lines().empty()) << "an inactive object's components must not run";

    parent.SetActive(true);  // between frames 1 and 2
    f.Frames(1);
    f.E->Destroy(parent);
    EXPECT_NE(f.E->Find("child"), nullptr) << "destruction waits for the end of the frame";
    f.Frames(1);
    // The parent goes first at each step. Activation finishes create and enable for one object
    // before it turns to the next, while destruction disables both before it destroys either.
    EXPECT_EQ(journal.Lines(), (Lines{"p:create@1", "p:enable@1", "c:create@1", "c:enable@1", "p:start@2", "c:start@2",
                                      "p:disable@3", "c:disable@3", "p:destroy@3", "c:destroy@3"}));
    EXPECT_EQ(f.E->Find("parent"), nullptr);
}

// While a parent's OnCreate runs, its whole subtree already reads as active, so it can find
// its children by tag, as components do when they set themselves up.
class Seeker : public Component {
    TANDREL_COMPONENT(Seeker)
public:
    bool FoundChild = false;
    bool ChildActive = false;
    // Runs inside SetActive on the parent, so it stores what it sees for the test to check
    // afterwards. The object must have a child by then, as front() is used unchecked.
    void OnCreate() override {
        FoundChild = GetEngine().FindWithTag("kid") != nullptr;
        ChildActive = GetObject().Children().front()->ActiveInHierarchy();
    }
};
const TypeInfo& Seeker::StaticType() {
    static const TypeInfo info = TypeBuilder<Seeker>("Seeker").Build();
    return info;
}

TEST(LifecycleOrder, ASubtreeIsActiveBeforeAnyOfItsComponentsIsCreated) {
    testing::EngineFixture f;
    Object& parent = f.E->CreateRoot("parent");
    parent.SetActive(false);
    // Added before the kid exists, and no frame is run: the checks below must hold as soon as
    // SetActive returns.
    auto& seeker = parent.AddComponent<Seeker>();
    f.E->CreateChild(parent, "kid").SetTag("kid");
    parent.SetActive(true);
    EXPECT_TRUE(seeker.FoundChild);
    EXPECT_TRUE(seeker.ChildActive);
}

TEST(LifecycleOrder, DisablingAndEnablingAComponentStartsItOnlyOnce) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    Recorder& r = AddRecorder(o, "r");
    r.SetEnabled(false);  // before its first frame: no start yet
    f.Frames(2);
    r.SetEnabled(true);
    f.Frames(1);
    r.SetEnabled(false);
    r.SetEnabled(true);
    f.Frames(1);
    // The start owed since frame 0 comes in frame 3, the first frame after the component is
    // enabled again. Disabling and enabling it once more repeats both of those calls but brings no
    // second start, though frame 4 ran.
    EXPECT_EQ(journal.Lines(), (Lines{"r:create@0", "r:enable@0", "r:disable@0", "r:enable@2", "r:start@3",
                                      "r:disable@3", "r:enable@3"}));
}

TEST(LifecycleOrder, AComponentAddedDisabledIsCreatedButNeitherEnabledNorStarted) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    o.SetActive(false);
    Recorder& r = AddRecorder(o, "r");
    r.SetEnabled(false);
    o.SetActive(true);
    f.Frames(2);
    f.E->Destroy(o);
    f.Frames(1);
    // No disable comes before the destroy, since the component was never enabled; destroy pairs
    // with create.
    EXPECT_EQ(journal.Lines(), (Lines{"r:create@0", "r:destroy@3"}));
}

TEST(LifecycleOrder, AnObjectNeverActivatedIsDestroyedWithoutCalls) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    o.SetActive(false);
    AddRecorder(o, "r");
    f.Frames(1);
    f.E->Destroy(o);
    f.Frames(1);
    EXPECT_TRUE(journal.Lines().empty());
}

TEST(LifecycleOrder, AComponentRemovedInItsOwnOnCreateGetsNoFurtherCallsAndItsCallsEnd) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    // Both recorders are added while the object is inactive, so one SetActive creates them in turn
    // and the first removes itself in the middle of that. The second must still get its calls.
    o.SetActive(false);
    auto made = std::make_unique<Recorder>();
    made->Label = "gone";
    made->RemoveInCreate = true;  // asks for a call of Ping, then removes itself
    const Ref<Component> gone = o.AddComponent(std::move(made)).Handle();
    AddRecorder(o, "kept");
    o.SetActive(true);
    // The recorder labelled gone was added first and would be the one found if removed components
    // were not skipped.
    EXPECT_EQ(o.GetComponent<Recorder>()->Label, "kept") << "a removed component is no longer found";
    f.Frames(3);
    f.E->Destroy(o);
    f.Frames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"gone:create@0", "kept:create@0", "kept:enable@0", "kept:start@1",
                                      "kept:disable@4", "kept:destroy@4"}));
    EXPECT_FALSE(gone) << "the removed component leaves at the end of the frame";
}

TEST(LifecycleOrder, RemovingAComponentEndsItsRoutinesAndCallsAndItLeavesAtFrameEnd) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    Recorder& r = AddRecorder(o, "r");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("Tick"));
    r.InvokeRepeating("Ping", 0, 0.1);
    const Ref<Component> handle = r.Handle();
    f.Frames(1);
    // Cleared before the removal, so the empty journal at the end also shows that removing r makes
    // no disable or destroy call.
    journal.Clear();
    f.E->RemoveComponent(r);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_FALSE(r.IsRoutineRunning("Tick"));
    EXPECT_FALSE(r.IsInvoking("Ping"));
    // Five frames are 5/30 s, longer than the 0.1 s between calls of Ping, so a call left running
    // would have shown.
    f.Frames(5);
    EXPECT_TRUE(journal.Lines().empty());
    EXPECT_FALSE(handle);
}

TEST(LifecycleOrder, ComponentsAddedToAnActiveObjectAreCreatedAtOnceAndStartNextFrame) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    f.Frames(2);
    AddRecorder(o, "late");
    f.Frames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"late:create@2", "late:enable@2", "late:start@3"}));
}

TEST(LifecycleOrder, FocusReachesActiveEnabledComponentsOnly) {
    testing::EngineFixture f;
    Journal journal;
    AddRecorder(f.E->CreateRoot("a"), "a");
    Object& b = f.E->CreateRoot("b");
    AddRecorder(b, "b");
    AddRecorder(f.E->CreateRoot("c"), "c").SetEnabled(false);
    f.Frames(1);
    b.SetActive(false);
    journal.Clear();
    f.E->GetInput().QueueFocus(false);
    // Both changes arrive in one frame and are passed on in the order they were queued; they do
    // not cancel out.
    f.E->GetInput().QueueFocus(true);
    f.Frames(1);
    EXPECT_EQ(journal.Lines(), (Lines{"a:focus-@2", "a:focus+@2"}));
}

TEST(LifecycleOrder, DelayedDestructionTakesEffectAtTheEndOfTheFrameTheDelayEnds) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    AddRecorder(o, "r");
    f.Frames(1);  // t = 1/30
    // Called at t = 1/30, so it is due at 4/30. Two frames later about 0.067 s have passed, and
    // the object is not even marked for destruction yet.
    f.E->Destroy(o, 0.1);
    // The reference o must not be used once the object is gone; the handle can still be asked and
    // then reads as empty.
    const Ref<Object> handle = o.Handle();
    f.Frames(2);  // t = 3/30: 0.1 s have not passed
    EXPECT_TRUE(handle);
    EXPECT_FALSE(handle->PendingDestroy());
    f.Frames(1);  // t = 4/30
    EXPECT_FALSE(handle);
    EXPECT_TRUE(journal.Has("r:destroy@4"));
}

}  // namespace
}  // namespace tandrel
