// The celebration: the bubble generator's count and timing, and the bubbles themselves.
#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/bubble.h"
#include "play/bubble_generator.h"
#include "state/core.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

// Fixture for the celebration tests. It registers a bubble template, gives a BubbleGenerator that
// template and a layer to spawn into, and adds the text label that shows the number of popped
// bubbles. Tests drive the generator directly and count its work by the "Bubble" tag.
class Bubbles : public PlayAids {
protected:
    Bubbles() {
        Load("templates/Bubble", R"({"object": {"name": "Bubble", "tag": "Bubble", "size": [100, 100],
            "components": [{"type": "Image"}, {"type": "Shadow"}, {"type": "Body2D"}, {"type": "Bubble"},
                           {"type": "Button", "OnClick": [{"target": ".", "component": "Bubble", "method": "Click"}]}],
            "children": [{"name": "ImageAltColor", "components": [{"type": "Image"}]},
                         {"name": "AudioSourceBurst", "components": [{"type": "AudioSource"}]}]}})");
        Object& layer = f.E->CreateRoot("BubbleLayer");
        Object& holder = f.E->CreateRoot("BubbleGenerator");
        generator = &holder.AddComponent<BubbleGenerator>();
        generator->BubblePref = f.E->Resources().LoadTemplate("templates/Bubble");
        generator->ParrentCanvas = layer.Handle();
        Object& label = f.E->CreateRoot("TextBubblesCount");
        label.AddComponent<Text>();
        f.Frames(1);
    }
    size_t Count() { return f.E->FindAllWithTag("Bubble").size(); }
    BubbleGenerator* generator = nullptr;
};

// The rows fit six bubbles plus one for each full 14 of progress: 13 gives 6, 14 gives 7, and 747
// / 14 = 53 gives 59. The bubbles after the first are spaced at five seconds divided by the count.
TEST_F(Bubbles, SpawnCountAndTimingFollowTheStoredProgress) {
    struct Case {
        int Progress;  // -1: absent
        int Count;
        double First;
        double Gap;
    };
    for (const Case c : {Case{-1, 6, 1.0, 5.0 / 6}, Case{13, 6, 1.0, 5.0 / 6}, Case{14, 7, 1.0, 5.0 / 7},
                         Case{747, 59, 1.0, 5.0 / 59}}) {
        // Bubbles of the previous case may still be alive, so they are destroyed and a frame
        // passes before counting starts again from zero.
        for (Object* b : f.E->FindAllWithTag("Bubble")) f.E->Destroy(*b);
        f.Frames(1);
        if (c.Progress < 0) {
            f.Settings.Delete("Progress");
        } else {
            f.Settings.SetInt("Progress", c.Progress);
        }
        generator->StartGenerate();
        f.Run(c.First - 0.05);
        EXPECT_EQ(Count(), 0u) << c.Progress;
        f.Run(0.1);
        EXPECT_EQ(Count(), 1u) << c.Progress;
        // Waits end on frame boundaries: short gaps take a little longer than they say.
        f.Run(c.Gap * (c.Count - 1) + (c.Count - 1) * (1.0 / 30));
        EXPECT_EQ(Count(), static_cast<size_t>(c.Count)) << c.Progress;
        f.Run(1);
        EXPECT_EQ(Count(), static_cast<size_t>(c.Count)) << c.Progress;
    }
}

// After the stop, six seconds is longer than the five-second spread, so a spawner still running
// would show. The first bubble is then about 6.1 s old, well short of its twelve-second life.
TEST_F(Bubbles, StopGenerateEndsTheSpawning) {
    generator->StartGenerate();
    f.Run(1.1);
    EXPECT_EQ(Count(), 1u);
    generator->StopGenerate();
    f.Run(6);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(Bubbles, BubblesRiseLookRandomAndPopWhenTapped) {
    generator->StartGenerate();
    f.Run(1.1);
    Object* bubble = f.E->FindWithTag("Bubble");
    ASSERT_NE(bubble, nullptr);
    const auto* b = bubble->GetComponent<Bubble>();
    EXPECT_GE(b->Caliber, 0.4f);
    EXPECT_LE(b->Caliber, 2.0f);
    EXPECT_EQ(bubble->LocalScale.X, b->Caliber);
    // The bound depends on the bubble's scale: at Caliber 0.4 it is -960 - 80 + 50 = -990, at 2.0
    // it is -1310. Larger bubbles must start lower.
    EXPECT_LE(bubble->LocalPosition.Y, -960 - 2 * 100 * b->Caliber + 50);
    // Negative gravity makes the body rise, which the growing Y below confirms.
    const float gravity = bubble->GetComponent<Body2D>()->GravityScale;
    EXPECT_GE(gravity, -15);
    EXPECT_LE(gravity, -8);
    EXPECT_FLOAT_EQ(bubble->GetComponent<Image>()->Color.A, 0.8f);
    const float y = bubble->LocalPosition.Y;
    f.Run(1);
    EXPECT_GT(bubble->LocalPosition.Y, y);

    // Spawning stops first, so that no new bubble can hide the loss of the popped one in the
    // count.
    generator->StopGenerate();
    const size_t before = Count();
    Core::SoundsEnable = false;
    bubble->GetComponent<Bubble>()->Click();
    EXPECT_EQ(Core::BubblesCount, 1);
    EXPECT_EQ(f.E->Find("TextBubblesCount")->GetComponent<Text>()->Value, "1");
    EXPECT_FALSE(bubble->FindChild("AudioSourceBurst")->GetComponent<AudioSource>()->IsPlaying());
    // The popped bubble outlives the click itself, so its children can still be read above, and is
    // gone within 0.15 s.
    f.Run(0.15);
    EXPECT_EQ(Count(), before - 1);
}

TEST_F(Bubbles, ABubbleLivesTwelveSeconds) {
    generator->StartGenerate();
    f.Run(1.05);
    ASSERT_EQ(Count(), 1u);
    generator->StopGenerate();
    // The bubble appeared at about 1.0 s, so it is roughly 11.95 s old after this run and 12.15 s
    // old after the next.
    f.Run(11.9);
    EXPECT_EQ(Count(), 1u);
    f.Run(0.2);
    EXPECT_EQ(Count(), 0u);
}

}  // namespace
}  // namespace tandrel
