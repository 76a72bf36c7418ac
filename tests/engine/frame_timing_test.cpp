// When timed work runs inside the frame, on the virtual clock (30 frames per second): the due
// delayed and repeating calls come before the routines whose Seconds wait has ended, a
// NextFrame wait never ends in the frame that armed it, end-of-frame waits come after drawing,
// and a call or routine ended earlier in its frame does not run. Each case names the frame of
// every event ("who:what@frame") and is checked as one whole order of events.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::Journal;
using Lines = std::vector<std::string>;

constexpr double kFrame = 1.0 / 30;  // the fixture's frame time
constexpr double kHair = 1e-4;       // well above the clock's tolerance, well below a frame

// One wait of an actor's scripted routine.
struct Wait {
    WaitKind Kind = WaitKind::Seconds;
    double For = 0;  // seconds, for a Seconds wait
};
Wait Secs(double seconds) { return {WaitKind::Seconds, seconds}; }
constexpr Wait kNext{WaitKind::NextFrame};
constexpr Wait kEnd{WaitKind::EndOfFrame};

const char* NameOf(WaitKind kind) {
    switch (kind) {
        case WaitKind::NextFrame:
            return "next";
        case WaitKind::EndOfFrame:
            return "end";
        default:
            return "secs";
    }
}

// A component whose calls and routine steps are noted in the journal, and that does what a
// test planned for it at a given moment of a given frame.
class Actor : public Component {
    TANDREL_COMPONENT(Actor)
public:
    std::string Label;

    void Note(const std::string& what) const {
        Journal::Note(Label + ":" + what + "@" + std::to_string(GetEngine().FrameCount()));
    }
    // Runs `act` once, at `moment` of `frame`: "start", "update", one of its calls ("A", "B"),
    // or the end of one of its routine's waits ("secs", "next", "end").
    void At(std::string moment, uint64_t frame, std::function<void()> act) {
        plans_.push_back({std::move(moment), frame, std::move(act)});
    }
    // Starts the routine "Steps", which notes "arm-<wait>" before each of these waits and
    // "<wait>" when it ends.
    void Begin(std::vector<Wait> script) {
        script_ = std::move(script);
        ASSERT_TRUE(StartRoutine("Steps"));
    }

    void OnStart() override {
        Note("start");
        Fire("start");
    }
    void OnUpdate() override { Fire("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    void A() { Called("A"); }
    void B() { Called("B"); }

    Routine Steps() {
        const std::vector<Wait> script = script_;
        for (const Wait& wait : script) {
            const std::string name = NameOf(wait.Kind);
            Note("arm-" + name);
            if (wait.Kind == WaitKind::Seconds) {
                co_await Seconds(wait.For);
            } else if (wait.Kind == WaitKind::NextFrame) {
                co_await NextFrame();
            } else {
                co_await EndOfFrame();
            }
            Note(name);
            Fire(name);
        }
    }

private:
    struct Plan {
        std::string Moment;
        uint64_t Frame;
        std::function<void()> Act;
        bool Done = false;
    };

    void Called(const std::string& method) {
        Note(method);
        Fire(method);
    }
    void Fire(const std::string& moment) {
        const uint64_t frame = GetEngine().FrameCount();
        for (size_t i = 0; i < plans_.size(); ++i) {  // an act may plan more
            if (plans_[i].Done || plans_[i].Moment != moment || plans_[i].Frame != frame) continue;
            plans_[i].Done = true;
            const std::function<void()> act = plans_[i].Act;
            act();
        }
    }

    std::vector<Wait> script_;
    std::vector<Plan> plans_;
};

const TypeInfo& Actor::StaticType() {
    static const TypeInfo info = TypeBuilder<Actor>("Actor")
                                     .Method("A", &Actor::A)
                                     .Method("B", &Actor::B)
                                     .RoutineNamed("Steps", &Actor::Steps)
                                     .Build();
    return info;
}

// Two started actors, p and q, each on its own root (p first); the test arranges its case
// between frames 1 and 2, at t = 1/30.
struct World {
    testing::EngineFixture F;
    Journal J;
    Actor& P = Add("p");
    Actor& Q = Add("q");

    World() {
        F.Frames(1);
        J.Clear();
    }
    // Another actor on a new root: it starts in the next frame.
    Actor& Add(const std::string& label) {
        auto& actor = F.E->CreateRoot(label).AddComponent<Actor>();
        actor.Label = label;
        return actor;
    }
    const Lines& RunTo(uint64_t frame) {
        while (F.E->FrameCount() < frame) F.E->RunFrame();
        return J.Lines();
    }
};

// ---------------------------------------------------------------------------------------------
// One frame with every kind of timed work, in the order the frame runs it.

TEST(FrameTiming, OneFrameRunsStartsUpdatesCallsWaitsDrawingEndOfFrameAndDestructionsInThatOrder) {
    World w;
    w.F.E->SetDrawHook([&w] { Journal::Note("draw@" + std::to_string(w.F.E->FrameCount())); });
    w.Add("s");
    w.P.At("update", 2, [&w] { w.P.Note("update"); });
    w.P.Begin({Secs(kFrame), kEnd});
    w.Q.Invoke("A", kFrame);
    w.F.E->Destroy(w.Q.GetObject());  // destruction waits for the end of the frame: q's call still runs
    EXPECT_EQ(w.RunTo(2), (Lines{"p:arm-secs@1", "s:start@2", "p:update@2", "q:A@2", "p:secs@2", "p:arm-end@2",
                                 "draw@2", "p:end@2", "q:disable@2", "q:destroy@2"}));
}

// ---------------------------------------------------------------------------------------------
// A due call and a routine whose Seconds wait ends: both are due in step 6, calls first, whatever
// their exact times inside the frame and whichever was armed first.

struct RaceCase {
    const char* Name;
    double CallDelay;  // q's call of A
    double WaitFor;    // p's Seconds wait
    bool CallArmedFirst;
    Lines Expected;
};
void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.Name; }

class CallAndWait : public ::testing::TestWithParam<RaceCase> {};

TEST_P(CallAndWait, EndInTheFrameTheClockReachesThemWithTheCallFirst) {
    const RaceCase& c = GetParam();
    World w;
    if (c.CallArmedFirst) w.Q.Invoke("A", c.CallDelay);
    w.P.Begin({Secs(c.WaitFor)});
    if (!c.CallArmedFirst) w.Q.Invoke("A", c.CallDelay);
    EXPECT_EQ(w.RunTo(7), c.Expected);
}

std::vector<RaceCase> RaceCases() {
    return {
        {"SameFrameCallArmedFirst", 3 * kFrame, 3 * kFrame, true, {"p:arm-secs@1", "q:A@4", "p:secs@4"}},
        {"SameFrameWaitArmedFirst", 3 * kFrame, 3 * kFrame, false, {"p:arm-secs@1", "q:A@4", "p:secs@4"}},
        {"WaitEndsEarlierInTheSameFrame", 3 * kFrame, 3 * kFrame - kHair, false, {"p:arm-secs@1", "q:A@4", "p:secs@4"}},
        {"CallDueEarlierInTheSameFrame", 3 * kFrame - kHair, 3 * kFrame, false, {"p:arm-secs@1", "q:A@4", "p:secs@4"}},
        {"NoDelayAndNoWait", 0, 0, false, {"p:arm-secs@1", "q:A@2", "p:secs@2"}},
        {"WaitEndsAFrameBefore", 3 * kFrame, 2 * kFrame, false, {"p:arm-secs@1", "p:secs@3", "q:A@4"}},
        {"WaitEndsJustPastTheCallsFrame", 3 * kFrame, 3 * kFrame + kHair, false, {"p:arm-secs@1", "q:A@4", "p:secs@5"}},
        {"CallDueJustPastTheWaitsFrame", 3 * kFrame + kHair, 3 * kFrame, false, {"p:arm-secs@1", "p:secs@4", "q:A@5"}},
    };
}

INSTANTIATE_TEST_SUITE_P(FrameTiming, CallAndWait, ::testing::ValuesIn(RaceCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------------------------
// The frame in which a wait ends depends on where in the frame it was armed: a NextFrame wait
// always ends in a later frame; an end-of-frame wait ends in its own frame unless armed while
// the end-of-frame waits are being resumed; a Seconds wait ends in the first pass over the
// routines (step 6) that begins after it was armed and finds it run out, so a zero wait armed in
// an update or a due call ends in that frame, one armed by a routine of step 6 in the next.

enum class ArmedIn : uint8_t {
    BetweenFrames,
    OnStart,
    Update,
    DueCall,
    SecondsWaitEnd,
    EndOfFrameWaitEnd,
    // p's routine started by q's routine when q's wait ends, so that p's wait is armed while the
    // routines of that step are still being resumed
    OtherSecondsWaitEnd,
    OtherEndOfFrameWaitEnd,
};

struct ArmCase {
    const char* Name;
    ArmedIn Where;  // in frame 2, or between frames 1 and 2
    Wait Awaited;
    Lines Expected;
};
void PrintTo(const ArmCase& c, std::ostream* out) { *out << c.Name; }

class WhereAWaitIsArmed : public ::testing::TestWithParam<ArmCase> {};

TEST_P(WhereAWaitIsArmed, DecidesTheFrameItEndsIn) {
    const ArmCase& c = GetParam();
    World w;
    const Wait awaited = c.Awaited;
    switch (c.Where) {
        case ArmedIn::BetweenFrames:
            w.P.Begin({awaited});
            break;
        case ArmedIn::OnStart: {
            Actor& s = w.Add("s");
            s.At("start", 2, [&s, awaited] { s.Begin({awaited}); });
            break;
        }
        case ArmedIn::Update:
            w.P.At("update", 2, [&w, awaited] { w.P.Begin({awaited}); });
            break;
        case ArmedIn::DueCall:  // a routine started from a call runs its first step in the call
            w.Q.Invoke("A", kFrame);
            w.Q.At("A", 2, [&w, awaited] { w.P.Begin({awaited}); });
            break;
        case ArmedIn::SecondsWaitEnd:
            w.P.Begin({Secs(kFrame), awaited});
            break;
        case ArmedIn::EndOfFrameWaitEnd:
            w.P.Begin({kEnd, awaited});
            break;
        case ArmedIn::OtherSecondsWaitEnd:
            w.Q.Begin({Secs(kFrame)});
            w.Q.At("secs", 2, [&w, awaited] { w.P.Begin({awaited}); });
            break;
        case ArmedIn::OtherEndOfFrameWaitEnd:
            w.Q.Begin({kEnd});
            w.Q.At("end", 2, [&w, awaited] { w.P.Begin({awaited}); });
            break;
    }
    EXPECT_EQ(w.RunTo(4), c.Expected);
}

std::vector<ArmCase> ArmCases() {
    using enum ArmedIn;
    return {
        {"NextFrameBetweenFrames", BetweenFrames, kNext, {"p:arm-next@1", "p:next@2"}},
        {"EndOfFrameBetweenFrames", BetweenFrames, kEnd, {"p:arm-end@1", "p:end@2"}},
        {"NoSecondsBetweenFrames", BetweenFrames, Secs(0), {"p:arm-secs@1", "p:secs@2"}},

        {"NextFrameInOnStart", OnStart, kNext, {"s:start@2", "s:arm-next@2", "s:next@3"}},
        {"EndOfFrameInOnStart", OnStart, kEnd, {"s:start@2", "s:arm-end@2", "s:end@2"}},
        {"NoSecondsInOnStart", OnStart, Secs(0), {"s:start@2", "s:arm-secs@2", "s:secs@2"}},
        {"OneFrameInOnStart", OnStart, Secs(kFrame), {"s:start@2", "s:arm-secs@2", "s:secs@3"}},

        {"NextFrameInAnUpdate", Update, kNext, {"p:arm-next@2", "p:next@3"}},
        {"EndOfFrameInAnUpdate", Update, kEnd, {"p:arm-end@2", "p:end@2"}},
        {"NoSecondsInAnUpdate", Update, Secs(0), {"p:arm-secs@2", "p:secs@2"}},
        {"OneFrameInAnUpdate", Update, Secs(kFrame), {"p:arm-secs@2", "p:secs@3"}},

        {"NextFrameInADueCall", DueCall, kNext, {"q:A@2", "p:arm-next@2", "p:next@3"}},
        {"EndOfFrameInADueCall", DueCall, kEnd, {"q:A@2", "p:arm-end@2", "p:end@2"}},
        {"NoSecondsInADueCall", DueCall, Secs(0), {"q:A@2", "p:arm-secs@2", "p:secs@2"}},
        {"OneFrameInADueCall", DueCall, Secs(kFrame), {"q:A@2", "p:arm-secs@2", "p:secs@3"}},

        {"NextFrameAfterASecondsWait", SecondsWaitEnd, kNext, {"p:arm-secs@1", "p:secs@2", "p:arm-next@2", "p:next@3"}},
        {"EndOfFrameAfterASecondsWait", SecondsWaitEnd, kEnd, {"p:arm-secs@1", "p:secs@2", "p:arm-end@2", "p:end@2"}},
        {"NoSecondsAfterASecondsWait",
         SecondsWaitEnd,
         Secs(0),
         {"p:arm-secs@1", "p:secs@2", "p:arm-secs@2", "p:secs@3"}},

        {"NextFrameAfterAnEndOfFrameWait",
         EndOfFrameWaitEnd,
         kNext,
         {"p:arm-end@1", "p:end@2", "p:arm-next@2", "p:next@3"}},
        {"EndOfFrameAfterAnEndOfFrameWait",
         EndOfFrameWaitEnd,
         kEnd,
         {"p:arm-end@1", "p:end@2", "p:arm-end@2", "p:end@3"}},
        {"NoSecondsAfterAnEndOfFrameWait",
         EndOfFrameWaitEnd,
         Secs(0),
         {"p:arm-end@1", "p:end@2", "p:arm-secs@2", "p:secs@3"}},

        {"NextFrameAfterAnotherRoutinesSecondsWait",
         OtherSecondsWaitEnd,
         kNext,
         {"q:arm-secs@1", "q:secs@2", "p:arm-next@2", "p:next@3"}},
        {"EndOfFrameAfterAnotherRoutinesSecondsWait",
         OtherSecondsWaitEnd,
         kEnd,
         {"q:arm-secs@1", "q:secs@2", "p:arm-end@2", "p:end@2"}},
        {"NoSecondsAfterAnotherRoutinesSecondsWait",
         OtherSecondsWaitEnd,
         Secs(0),
         {"q:arm-secs@1", "q:secs@2", "p:arm-secs@2", "p:secs@3"}},

        {"NextFrameAfterAnotherRoutinesEndOfFrameWait",
         OtherEndOfFrameWaitEnd,
         kNext,
         {"q:arm-end@1", "q:end@2", "p:arm-next@2", "p:next@3"}},
        {"EndOfFrameAfterAnotherRoutinesEndOfFrameWait",
         OtherEndOfFrameWaitEnd,
         kEnd,
         {"q:arm-end@1", "q:end@2", "p:arm-end@2", "p:end@3"}},
        {"NoSecondsAfterAnotherRoutinesEndOfFrameWait",
         OtherEndOfFrameWaitEnd,
         Secs(0),
         {"q:arm-end@1", "q:end@2", "p:arm-secs@2", "p:secs@3"}},
    };
}

INSTANTIATE_TEST_SUITE_P(FrameTiming, WhereAWaitIsArmed, ::testing::ValuesIn(ArmCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------------------------
// Timed calls among themselves: the due calls of a frame are taken once, in the order of their
// due times and then the order they were armed; one cancelled before its turn does not run; one
// armed after the calls step waits for the next frame.

struct CallCase {
    const char* Name;
    void (*Arrange)(World&);
    Lines Expected;  // up to frame 7
};
void PrintTo(const CallCase& c, std::ostream* out) { *out << c.Name; }

class WhenACallRuns : public ::testing::TestWithParam<CallCase> {};

TEST_P(WhenACallRuns, FollowsTheOrderOfTheCallsStep) {
    const CallCase& c = GetParam();
    World w;
    c.Arrange(w);
    EXPECT_EQ(w.RunTo(7), c.Expected);
}

std::vector<CallCase> CallCases() {
    return {
        {"DueTogetherInTheOrderArmed",
         [](World& w) {
             w.Q.Invoke("A", 3 * kFrame);
             w.P.Invoke("B", 3 * kFrame);
             w.P.Invoke("A", 3 * kFrame);
         },
         {"q:A@4", "p:B@4", "p:A@4"}},
        {"DueEarlierInTheSameFrameFirst",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.Q.Invoke("A", 3 * kFrame - kHair);
         },
         {"q:A@4", "p:A@4"}},
        {"CancelledByAnEarlierCallOfItsFrame",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.Q.Invoke("B", 3 * kFrame);
             w.P.At("A", 4, [&w] { w.Q.CancelInvoke("B"); });
         },
         {"p:A@4"}},
        {"AllCancelledByAnEarlierCallOfTheirFrame",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.Q.InvokeRepeating("A", 3 * kFrame, kFrame);
             w.Q.Invoke("B", 3 * kFrame);
             w.P.At("A", 4, [&w] { w.Q.CancelInvoke(); });
         },
         {"p:A@4"}},
        {"CancelledTooLateByALaterCallOfItsFrame",
         [](World& w) {
             w.Q.InvokeRepeating("B", 3 * kFrame, kFrame);
             w.P.Invoke("A", 3 * kFrame);
             w.P.At("A", 4, [&w] { w.Q.CancelInvoke("B"); });
         },
         {"q:B@4", "p:A@4"}},
        {"CancelledAndArmedAgainRunsInTheNextFrame",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.Q.Invoke("B", 3 * kFrame);
             w.P.At("A", 4, [&w] {
                 w.Q.CancelInvoke("B");
                 w.Q.Invoke("B", 0);
             });
         },
         {"p:A@4", "q:B@5"}},
        {"CancelledInTheUpdateOfItsFrame",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.P.At("update", 4, [&w] {
                 w.P.Note("cancel");
                 w.P.CancelInvoke("A");
             });
         },
         {"p:cancel@4"}},
        {"RepeatingCancelledByItselfRunsOnce",
         [](World& w) {
             w.P.InvokeRepeating("A", kFrame, kFrame);
             w.P.At("A", 2, [&w] { w.P.CancelInvoke("A"); });
         },
         {"p:A@2"}},
        {"CancelledByARoutineOfItsFrameHasAlreadyRun",
         [](World& w) {
             w.Q.InvokeRepeating("A", 3 * kFrame, kFrame);
             w.P.Begin({Secs(3 * kFrame)});
             w.P.At("secs", 4, [&w] { w.Q.CancelInvoke("A"); });
         },
         {"p:arm-secs@1", "q:A@4", "p:secs@4"}},
        {"CancelledByARoutineTheFrameBefore",
         [](World& w) {
             w.Q.Invoke("A", 3 * kFrame);
             w.P.Begin({Secs(2 * kFrame)});
             w.P.At("secs", 3, [&w] { w.Q.CancelInvoke("A"); });
         },
         {"p:arm-secs@1", "p:secs@3"}},
        {"ArmedWithNoDelayByADueCallRunsInTheNextFrame",
         [](World& w) {
             w.P.Invoke("A", 3 * kFrame);
             w.P.At("A", 4, [&w] { w.Q.Invoke("B", 0); });
         },
         {"p:A@4", "q:B@5"}},
        {"ArmedWithNoDelayInAnUpdateRunsInThatFrame",
         [](World& w) {
             w.P.At("update", 4, [&w] {
                 w.P.Note("invoke");
                 w.Q.Invoke("B", 0);
             });
         },
         {"p:invoke@4", "q:B@4"}},
        {"ArmedWithNoDelayInOnStartRunsInThatFrame",
         [](World& w) {
             Actor& s = w.Add("s");
             s.At("start", 2, [&s] { s.Invoke("A", 0); });
         },
         {"s:start@2", "s:A@2"}},
        {"ArmedForAFrameInOnStartRunsInTheNextFrame",
         [](World& w) {
             Actor& s = w.Add("s");
             s.At("start", 2, [&s] { s.Invoke("A", kFrame); });
         },
         {"s:start@2", "s:A@3"}},
        {"ArmedWithNoDelayByARoutineAfterItsWaitRunsInTheNextFrame",
         [](World& w) {
             w.P.Begin({Secs(3 * kFrame)});
             w.P.At("secs", 4, [&w] { w.P.Invoke("A", 0); });
         },
         {"p:arm-secs@1", "p:secs@4", "p:A@5"}},
        {"ArmedWithNoDelayAtTheEndOfAFrameRunsInTheNextFrame",
         [](World& w) {
             w.P.Begin({kEnd});
             w.P.At("end", 2, [&w] { w.P.Invoke("A", 0); });
         },
         {"p:arm-end@1", "p:end@2", "p:A@3"}},
    };
}

INSTANTIATE_TEST_SUITE_P(FrameTiming, WhenACallRuns, ::testing::ValuesIn(CallCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------------------------
// A repeating call's period counts from its last due time, not from the frame it ran in, so it
// keeps its rate on the frame grid; it runs at most once a frame, and without a period only once.

struct PeriodCase {
    const char* Name;
    double Delay;
    double Period;
    std::vector<int> Frames;  // the frames it runs in, up to frame 13
};
void PrintTo(const PeriodCase& c, std::ostream* out) { *out << c.Name; }

class RepeatingCall : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(RepeatingCall, RunsInTheFramesItsPeriodReaches) {
    const PeriodCase& c = GetParam();
    World w;
    w.P.InvokeRepeating("A", c.Delay, c.Period);
    Lines expected;
    for (int frame : c.Frames) expected.push_back("p:A@" + std::to_string(frame));
    EXPECT_EQ(w.RunTo(13), expected);
}

std::vector<PeriodCase> PeriodCases() {
    return {
        {"ThreeFrames", 3 * kFrame, 3 * kFrame, {4, 7, 10, 13}},
        {"JustUnderThreeFrames", 3 * kFrame, 3 * kFrame - kHair, {4, 7, 10, 13}},
        {"JustOverThreeFrames", 3 * kFrame, 3 * kFrame + kHair, {4, 8, 11}},
        {"NoFirstDelayCountsFromWhenArmed", 0, 3 * kFrame, {2, 4, 7, 10, 13}},
        {"OneFrame", kFrame, kFrame, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"OneAndAHalfFrames", 3 * kFrame, 1.5 * kFrame, {4, 6, 7, 9, 10, 12, 13}},
        {"ShorterThanAFrame", kFrame, kFrame / 4, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"NoPeriod", kFrame, 0, {2}},
    };
}

INSTANTIATE_TEST_SUITE_P(FrameTiming, RepeatingCall, ::testing::ValuesIn(PeriodCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------------------------
// p's call A and its routine's Seconds wait are both due in frame 4, and the routine then waits
// for the end of that frame. What happens to them when p changes earlier in that frame, by its
// own update or by a call due before its own: disabling stops neither, deactivating ends the
// routine but not the call, destruction waits for the end of the frame, removal ends both.

struct OwnerCase {
    const char* Name;
    void (*Arrange)(World&);  // before p's call and routine are armed
    Lines Expected;           // up to frame 6
};
void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.Name; }

class OwnerChangesInTheFrameItsWorkIsDue : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(OwnerChangesInTheFrameItsWorkIsDue, AndItsWorkRunsOrNotByTheFramesOrder) {
    const OwnerCase& c = GetParam();
    World w;
    c.Arrange(w);
    w.P.Invoke("A", 3 * kFrame);
    w.P.Begin({Secs(3 * kFrame), kEnd});
    EXPECT_EQ(w.RunTo(6), c.Expected);
}

void Deactivate(World& w) {
    w.P.Note("hide");
    w.P.GetObject().SetActive(false);
}
void Remove(World& w) {
    w.P.Note("remove");
    w.F.E->RemoveComponent(w.P);
}
void StopSteps(World& w) {
    w.P.Note("stop");
    w.P.StopRoutine("Steps");
}

std::vector<OwnerCase> OwnerCases() {
    return {
        {"Unchanged", [](World&) {}, {"p:arm-secs@1", "p:A@4", "p:secs@4", "p:arm-end@4", "p:end@4"}},
        {"DisabledInItsUpdate",
         [](World& w) { w.P.At("update", 4, [&w] { w.P.SetEnabled(false); }); },
         {"p:arm-secs@1", "p:disable@4", "p:A@4", "p:secs@4", "p:arm-end@4", "p:end@4"}},
        {"DeactivatedInItsUpdate",
         [](World& w) { w.P.At("update", 4, [&w] { Deactivate(w); }); },
         {"p:arm-secs@1", "p:hide@4", "p:disable@4", "p:A@4"}},
        {"DeactivatedInTheUpdateBefore",
         [](World& w) { w.P.At("update", 3, [&w] { Deactivate(w); }); },
         {"p:arm-secs@1", "p:hide@3", "p:disable@3", "p:A@4"}},
        {"DeactivatedByAnEarlierCall",
         [](World& w) {
             w.Q.Invoke("B", 3 * kFrame);
             w.Q.At("B", 4, [&w] { Deactivate(w); });
         },
         {"p:arm-secs@1", "q:B@4", "p:hide@4", "p:disable@4", "p:A@4"}},
        {"DeactivatedByItsOwnCall",
         [](World& w) { w.P.At("A", 4, [&w] { Deactivate(w); }); },
         {"p:arm-secs@1", "p:A@4", "p:hide@4", "p:disable@4"}},
        {"DestroyedInItsUpdate",
         [](World& w) { w.P.At("update", 4, [&w] { w.F.E->Destroy(w.P.GetObject()); }); },
         {"p:arm-secs@1", "p:A@4", "p:secs@4", "p:arm-end@4", "p:end@4", "p:disable@4", "p:destroy@4"}},
        {"DestroyedByAnEarlierCall",
         [](World& w) {
             w.Q.Invoke("B", 3 * kFrame);
             w.Q.At("B", 4, [&w] { w.F.E->Destroy(w.P.GetObject()); });
         },
         {"p:arm-secs@1", "q:B@4", "p:A@4", "p:secs@4", "p:arm-end@4", "p:end@4", "p:disable@4", "p:destroy@4"}},
        {"DestroyedAfterADelayEndingInThatFrame",
         [](World& w) { w.F.E->Destroy(w.P.GetObject(), 3 * kFrame); },
         {"p:arm-secs@1", "p:A@4", "p:secs@4", "p:arm-end@4", "p:end@4", "p:disable@4", "p:destroy@4"}},
        {"DestroyedAfterADelayEndingTheFrameBefore",
         [](World& w) { w.F.E->Destroy(w.P.GetObject(), 2 * kFrame); },
         {"p:arm-secs@1", "p:disable@3", "p:destroy@3"}},
        {"RemovedInItsUpdate",
         [](World& w) { w.P.At("update", 4, [&w] { Remove(w); }); },
         {"p:arm-secs@1", "p:remove@4"}},
        {"RemovedByAnEarlierCall",
         [](World& w) {
             w.Q.Invoke("B", 3 * kFrame);
             w.Q.At("B", 4, [&w] { Remove(w); });
         },
         {"p:arm-secs@1", "q:B@4", "p:remove@4"}},
        {"RoutineStoppedByAnEarlierCall",
         [](World& w) {
             w.Q.Invoke("B", 3 * kFrame);
             w.Q.At("B", 4, [&w] { StopSteps(w); });
         },
         {"p:arm-secs@1", "q:B@4", "p:stop@4", "p:A@4"}},
        {"RoutineStoppedByItsOwnCall",
         [](World& w) { w.P.At("A", 4, [&w] { StopSteps(w); }); },
         {"p:arm-secs@1", "p:A@4", "p:stop@4"}},
        {"CallCancelledByAnEarlierCall",
         [](World& w) {
             w.Q.Invoke("B", 3 * kFrame);
             w.Q.At("B", 4, [&w] { w.P.CancelInvoke("A"); });
         },
         {"p:arm-secs@1", "q:B@4", "p:secs@4", "p:arm-end@4", "p:end@4"}},
    };
}

INSTANTIATE_TEST_SUITE_P(FrameTiming, OwnerChangesInTheFrameItsWorkIsDue, ::testing::ValuesIn(OwnerCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace tandrel
