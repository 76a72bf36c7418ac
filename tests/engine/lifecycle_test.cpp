#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// Records every lifecycle call it gets, tagged with the frame number.
class Probe : public Component {
    TANDREL_COMPONENT(Probe)
public:
    std::vector<std::string>* Journal = nullptr;
    void Note(const std::string& what) {
        if (Journal) Journal->push_back(what + "@" + std::to_string(GetEngine().FrameCount()));
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Routine Waiter() {
        Note("r0");
        co_await Seconds(0.1);
        Note("r1");
        co_await NextFrame();
        Note("r2");
        co_await EndOfFrame();
        Note("r3");
    }
    void Ping() { Note("ping"); }
};

const TypeInfo& Probe::StaticType() {
    static const TypeInfo info =
        TypeBuilder<Probe>("Probe").RoutineNamed("Waiter", &Probe::Waiter).Method("Ping", &Probe::Ping).Build();
    return info;
}

TEST(Lifecycle, CreateEnableNowStartNextFrameDestroyAtFrameEnd) {
    testing::EngineFixture f;
    std::vector<std::string> journal;
    Object& o = f.E->CreateRoot("probe");
    auto probe = std::make_unique<Probe>();
    probe->Journal = &journal;
    o.AddComponent(std::move(probe));
    // Added to a live active object: created and enabled at once (frame 0, before any frame).
    f.Frames(1);
    f.E->Destroy(o);
    f.Frames(1);
    const std::vector<std::string> expected{"create@0", "enable@0",  "start@1",  "update@1",
                                            "update@2", "disable@2", "destroy@2"};
    EXPECT_EQ(journal, expected);
}

TEST(Routines, SecondsNextFrameAndEndOfFrameResumeOnTheRightFrames) {
    testing::EngineFixture f;
    std::vector<std::string> journal;
    Object& o = f.E->CreateRoot("probe");
    auto& p = o.AddComponent<Probe>();
    f.Frames(1);
    p.Journal = &journal;
    ASSERT_TRUE(p.StartRoutine("Waiter"));  // at t = 1/30, frame 1
    f.Frames(3);                            // frame 4: t = 4/30 = 0.1333 >= 1/30 + 0.1
    // 0.1 s after frame 1 is t = 0.1333: frame 4. Just before (frame 3, t = 0.1) it still waits.
    auto has = [&](const std::string& s) { return std::find(journal.begin(), journal.end(), s) != journal.end(); };
    EXPECT_TRUE(has("r1@4"));
    f.Frames(1);
    EXPECT_TRUE(has("r2@5"));
    EXPECT_TRUE(has("r3@5"));
}

}  // namespace
}  // namespace tandrel
