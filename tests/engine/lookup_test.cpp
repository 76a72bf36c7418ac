// Lookups by name, tag, path and component type: active objects only unless asked otherwise.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

//   A (tag t)
//     B (inactive, tag t) / C (tag t)
//     D (tag t, Image)
//   E (tag t) / B
struct Tree {
    // Must stay the first member: members are initialised in order, and the references below are
    // created through it.
    testing::EngineFixture F;
    Object& A = F.E->CreateRoot("A");
    Object& B = F.E->CreateChild(A, "B");
    Object& C = F.E->CreateChild(B, "C");
    Object& D = F.E->CreateChild(A, "D");
    Object& E = F.E->CreateRoot("E");
    // Has the same name as the inactive B but gets no tag below, so it turns up in searches by
    // name and never in those by tag.
    Object& B2 = F.E->CreateChild(E, "B");
    Tree() {
        for (Object* o : {&A, &B, &C, &D, &E}) o->SetTag("t");
        // Takes C out of the active objects too, although C's own flag is not touched.
        B.SetActive(false);
        C.AddComponent<Image>();
        D.AddComponent<Image>();
    }
};

TEST(Lookups, ByNameAndTagFindActiveObjectsInTreeOrder) {
    Tree t;
    // The B under A comes first in the tree but is inactive, so the search goes on to the one
    // under E.
    EXPECT_EQ(t.F.E->Find("B"), &t.B2);
    EXPECT_EQ(t.F.E->Find("C"), nullptr);
    EXPECT_EQ(t.F.E->FindWithTag("t"), &t.A);
    // Parents come before their children, and one root's whole tree before the next root.
    EXPECT_EQ(t.F.E->FindAllWithTag("t"), (std::vector<Object*>{&t.A, &t.D, &t.E}));
    EXPECT_EQ(t.F.E->FindWithTag("none"), nullptr);
    // Activating B brings back C with it, and B now wins over the later object of the same name.
    t.B.SetActive(true);
    EXPECT_EQ(t.F.E->Find("B"), &t.B);
    EXPECT_EQ(t.F.E->FindAllWithTag("t"), (std::vector<Object*>{&t.A, &t.B, &t.C, &t.D, &t.E}));
}

TEST(Lookups, PathsOfChildNames) {
    Tree t;
    // Unlike Find, a path also leads through inactive objects. It starts below the object asked,
    // while PathFromRoot names the root too and begins with a slash.
    EXPECT_EQ(t.A.FindPath("B/C"), &t.C);
    EXPECT_EQ(t.A.FindChild("D"), &t.D);
    EXPECT_EQ(t.A.FindPath("B/X"), nullptr);
    EXPECT_EQ(t.C.PathFromRoot(), "/A/B/C");
}

TEST(Lookups, ComponentsInChildrenSkipInactiveOnesUnlessAsked) {
    Tree t;
    EXPECT_EQ(t.A.GetComponentInChildren<Image>(), t.D.GetComponent<Image>());
    // C lies under B, which comes before D, so it is the first match once inactive objects count.
    EXPECT_EQ(t.A.GetComponentInChildren<Image>(true), t.C.GetComponent<Image>());
    // The object the search starts from counts as well: B is inactive, so nothing below it is
    // looked at.
    EXPECT_EQ(t.B.GetComponentInChildren<Image>(), nullptr);
    EXPECT_EQ(t.B.GetComponentInChildren<Image>(true), t.C.GetComponent<Image>());
    EXPECT_EQ(t.F.E->FindComponent<Image>(), t.D.GetComponent<Image>());
    EXPECT_EQ(t.D.GetComponent("Image"), t.D.GetComponent<Image>());
}

TEST(Lookups, ObjectsPendingDestructionLeaveAtFrameEndAndTheirHandlesReadEmpty) {
    Tree t;
    const Ref<Object> c = t.C.Handle();
    const Ref<Image> image = t.C.GetComponent<Image>()->HandleAs<Image>();
    // Only marks B and what is below it. The handles stay valid until the frame has ended.
    t.F.E->Destroy(t.B);
    EXPECT_TRUE(c);
    t.F.Frames(1);
    EXPECT_FALSE(c);
    EXPECT_FALSE(image);
    EXPECT_EQ(image.Get(), nullptr);
    // D is left; B has been taken out of its parent's list.
    EXPECT_EQ(t.A.Children().size(), 1u);
}

// Reaching through a reference that may be empty: one table of the ways a lookup can find
// nothing, each of which must read as nullptr (and SetActiveIfPresent do nothing).
TEST(Lookups, ThroughAReferenceEveryMissingStepReadsAsNothing) {
    Tree t;
    // A child without an Image, for the case where the path resolves but the component is missing.
    Object& label = t.F.E->CreateChild(t.D, "Label");
    const Ref<Object> a = t.A.Handle();
    const Ref<Object> d = t.D.Handle();
    const Ref<Object> b2 = t.B2.Handle();
    Image* imageC = t.C.GetComponent<Image>();
    Image* imageD = t.D.GetComponent<Image>();

    struct Case {
        const char* what;
        Image* got;
        Image* want;
    };
    // The lookups run while the table is being built, so they see the tree before the changes
    // further down.
    const Case cases[] = {
        {"component of a live object", ComponentOf<Image>(d), imageD},
        {"component of a raw object", ComponentOf<Image>(&t.D), imageD},
        {"empty reference", ComponentOf<Image>(Ref<Object>{}), nullptr},
        {"null object", ComponentOf<Image>(static_cast<Object*>(nullptr)), nullptr},
        {"object without the component", ComponentOf<Image>(b2), nullptr},
        {"path to a child", ComponentAt<Image>(a, "D"), imageD},
        {"path through an inactive object", ComponentAt<Image>(a, "B/C"), imageC},
        {"path to a missing child", ComponentAt<Image>(a, "B/X"), nullptr},
        {"path to a child without the component", ComponentAt<Image>(d, "Label"), nullptr},
        {"path under an empty reference", ComponentAt<Image>(Ref<Object>{}, "D"), nullptr},
        {"path under a null object", ComponentAt<Image>(static_cast<Object*>(nullptr), "D"), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(ObjectAt(a, "D/Label"), &label);
    EXPECT_EQ(ObjectAt(Ref<Object>{}, "D"), nullptr);
    EXPECT_EQ(RefTo(&t.D), d);
    EXPECT_FALSE(RefTo(nullptr));

    SetActiveIfPresent(d, false);
    EXPECT_FALSE(t.D.ActiveSelf());
    SetActiveIfPresent(d, true);
    EXPECT_TRUE(t.D.ActiveSelf());
    SetActiveIfPresent(Ref<Object>{}, false);  // nothing to show or hide, and no crash
}

TEST(Lookups, ThroughAReferenceADestroyedTargetOrARemovedComponentReadsAsNothing) {
    Tree t;
    const Ref<Object> a = t.A.Handle();
    const Ref<Object> d = t.D.Handle();
    t.F.E->RemoveComponent(*t.D.GetComponent<Image>());
    EXPECT_EQ(ComponentOf<Image>(d), nullptr);  // removed: gone at once for lookups
    const Ref<Object> c = t.C.Handle();
    // Shows that the lookup works before B is destroyed, so that the nullptr below can only come
    // from the destruction.
    ASSERT_NE(ComponentOf<Image>(c), nullptr);
    // C is reached only through its handle here, but it goes together with its parent B.
    t.F.E->Destroy(t.B);
    t.F.Frames(1);
    EXPECT_EQ(ComponentOf<Image>(c), nullptr);
    EXPECT_EQ(ComponentAt<Image>(a, "B/C"), nullptr);
    // Destroying D must also end lookups of its children through D's handle, so there has to be a
    // child to find first.
    t.F.E->CreateChild(t.D, "Label");
    ASSERT_NE(ObjectAt(d, "Label"), nullptr);
    t.F.E->Destroy(t.D);
    t.F.Frames(1);
    EXPECT_EQ(ComponentOf<Image>(d), nullptr);
    EXPECT_EQ(ObjectAt(d, "Label"), nullptr);
    SetActiveIfPresent(d, true);  // a stale reference does nothing
}

}  // namespace
}  // namespace tandrel
