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
    // Declared first because members initialise in declaration order and the references below all
    // come from this fixture's engine.
    testing::EngineFixture F;
    Object& A = F.E->CreateRoot("A");
    Object& B = F.E->CreateChild(A, "B");
    Object& C = F.E->CreateChild(B, "C");
    Object& D = F.E->CreateChild(A, "D");
    Object& E = F.E->CreateRoot("E");
    // Shares its name with the inactive B and is created after it, so a lookup of "B" shows
    // whether inactive objects are passed over. It has no tag.
    Object& B2 = F.E->CreateChild(E, "B");
    Tree() {
        for (Object* o : {&A, &B, &C, &D, &E}) o->SetTag("t");
        // C keeps its own active flag, yet lookups now treat it as inactive because its parent is.
        B.SetActive(false);
        C.AddComponent<Image>();
        D.AddComponent<Image>();
    }
};

TEST(Lookups, ByNameAndTagFindActiveObjectsInTreeOrder) {
    Tree t;
    // The first "B" in tree order is inactive, so the search goes on to the one under E.
    EXPECT_EQ(t.F.E->Find("B"), &t.B2);
    EXPECT_EQ(t.F.E->Find("C"), nullptr);
    EXPECT_EQ(t.F.E->FindWithTag("t"), &t.A);
    EXPECT_EQ(t.F.E->FindAllWithTag("t"), (std::vector<Object*>{&t.A, &t.D, &t.E}));
    EXPECT_EQ(t.F.E->FindWithTag("none"), nullptr);
    t.B.SetActive(true);
    EXPECT_EQ(t.F.E->Find("B"), &t.B);
    EXPECT_EQ(t.F.E->FindAllWithTag("t"), (std::vector<Object*>{&t.A, &t.B, &t.C, &t.D, &t.E}));
}

TEST(Lookups, PathsOfChildNames) {
    Tree t;
    // The path starts below the object asked and leaves out its own name. B is inactive here, and
    // the path still leads through it.
    EXPECT_EQ(t.A.FindPath("B/C"), &t.C);
    EXPECT_EQ(t.A.FindChild("D"), &t.D);
    EXPECT_EQ(t.A.FindPath("B/X"), nullptr);
    EXPECT_EQ(t.C.PathFromRoot(), "/A/B/C");
}

TEST(Lookups, ComponentsInChildrenSkipInactiveOnesUnlessAsked) {
    Tree t;
    // C comes before D in tree order but sits under the inactive B, so D's image is the answer
    // until inactive objects are let in.
    EXPECT_EQ(t.A.GetComponentInChildren<Image>(), t.D.GetComponent<Image>());
    EXPECT_EQ(t.A.GetComponentInChildren<Image>(true), t.C.GetComponent<Image>());
    EXPECT_EQ(t.B.GetComponentInChildren<Image>(), nullptr);
    EXPECT_EQ(t.B.GetComponentInChildren<Image>(true), t.C.GetComponent<Image>());
    EXPECT_EQ(t.F.E->FindComponent<Image>(), t.D.GetComponent<Image>());
    EXPECT_EQ(t.D.GetComponent("Image"), t.D.GetComponent<Image>());
}

TEST(Lookups, ObjectsPendingDestructionLeaveAtFrameEndAndTheirHandlesReadEmpty) {
    Tree t;
    const Ref<Object> c = t.C.Handle();
    const Ref<Image> image = t.C.GetComponent<Image>()->HandleAs<Image>();
    t.F.E->Destroy(t.B);
    // Destroy only marks the object; the handle stays good until the frame ends.
    EXPECT_TRUE(c);
    t.F.Frames(1);
    EXPECT_FALSE(c);
    EXPECT_FALSE(image);
    EXPECT_EQ(image.Get(), nullptr);
    // C went with its parent B, which leaves D alone under A.
    EXPECT_EQ(t.A.Children().size(), 1u);
}

}  // namespace
}  // namespace tandrel
