// The win panel's entrance: it grows to its size while it and what it shows fade in, fast at
// first and settling; what shows on it later keeps its own colours; hidden half-way it is left
// whole, and shown again it eases in anew.
#include <gtest/gtest.h>

#include <vector>

#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/panel_ease_in.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

class EaseIn : public PlayAids {
protected:
    EaseIn() : panel(f.E->CreateRoot("Panel")) {
        panel.AddComponent<Image>().Color = {0.2f, 0.3f, 0.4f, 0.85f};
        Object& title = Child(panel, "Title");
        title.AddComponent<Text>().Color = {1, 1, 1, 1};
        Object& badge = Child(panel, "Badge");
        badge.AddComponent<Image>().Color = {1, 1, 1, 1};
        badge.SetActive(false);
        ease = &panel.AddComponent<PanelEaseIn>();
        panel.SetActive(false);
        f.Frames(1);
    }
    float Dim() { return panel.GetComponent<Image>()->Color.A; }
    float Title() { return panel.FindChild("Title")->GetComponent<Text>()->Color.A; }
    Object& panel;
    PanelEaseIn* ease = nullptr;
};

TEST_F(EaseIn, GrowsAndFadesInOverItsSecondsFastAtFirst) {
    const double start = f.E->Time();
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(panel.LocalScale.X, 0.9f);
    EXPECT_FLOAT_EQ(Dim(), 0);
    EXPECT_FLOAT_EQ(Title(), 0);
    std::vector<float> scales{panel.LocalScale.X};
    double halfWay = -1;
    while (f.E->Time() < 1) {
        f.Frames(1);
        if (panel.LocalScale.X != scales.back()) scales.push_back(panel.LocalScale.X);
        if (halfWay < 0 && ease->Progress() >= 0.5f) halfWay = f.E->Time() - start;
    }
    // Frame by frame, never back: at 30 frames a second 0.3 s shows some nine steps.
    EXPECT_GE(scales.size(), 8u);
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_GT(scales[i], scales[i - 1]);
    EXPECT_FLOAT_EQ(scales.back(), 1);
    EXPECT_FLOAT_EQ(Dim(), 0.85f);
    EXPECT_FLOAT_EQ(Title(), 1);
    EXPECT_FLOAT_EQ(ease->Progress(), 1);
    // Half the way is covered in well under half the time.
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 0.1 + 1e-6);
}

TEST_F(EaseIn, APieceShownLaterKeepsItsColoursAndHidingHalfWayLeavesThePanelWhole) {
    panel.SetActive(true);
    f.Run(0.1);
    Object& badge = *panel.FindChild("Badge");
    badge.SetActive(true);
    f.Run(0.05);
    EXPECT_FLOAT_EQ(badge.GetComponent<Image>()->Color.A, 1);
    EXPECT_GT(Dim(), 0);
    EXPECT_LT(Dim(), 0.85f);
    panel.SetActive(false);
    EXPECT_FLOAT_EQ(panel.LocalScale.X, 1);
    EXPECT_FLOAT_EQ(Dim(), 0.85f);
    EXPECT_FLOAT_EQ(Title(), 1);
    badge.SetActive(false);
    panel.SetActive(true);  // shown again: from the start, to the same colours
    EXPECT_FLOAT_EQ(Dim(), 0);
    f.Run(0.4);
    EXPECT_FLOAT_EQ(Dim(), 0.85f);
    EXPECT_FLOAT_EQ(Title(), 1);
    EXPECT_FLOAT_EQ(badge.GetComponent<Image>()->Color.A, 1);
}

}  // namespace
}  // namespace tandrel
