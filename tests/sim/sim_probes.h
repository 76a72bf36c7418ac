// Components that only the runner's tests use: they make input and calls visible in the
// fixture scenes (tests/sim/fixtures/content/scenes).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace tandrel::testing {

// A zone of the fixture level: Find (its button's press action) marks it found, so that it
// takes no more taps, and writes its name into the "Journal" label.
class FindZone : public Component {
    TANDREL_COMPONENT(FindZone)
public:
    void Find();
};

// Records what the game sees of the input, frame by frame, and takes calls of every argument
// kind.
class InputProbe : public Component {
    TANDREL_COMPONENT(InputProbe)
public:
    int MaxTouches = 0;
    float FirstSpread = -1;  // distance between two touches, when two first touched
    float LastSpread = -1;
    int Backs = 0;
    std::string FocusChanges;  // "-" lost, "+" gained
    int Draw = -1;             // a random number drawn at start
    std::vector<std::string> Calls;

    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool gained) override;

    void Say(const std::string& text) { Calls.push_back("Say:" + text); }
    void SetCount(int n) { Calls.push_back("SetCount:" + std::to_string(n)); }
    void SetScale(float s) { Calls.push_back("SetScale:" + std::to_string(s)); }
    void SetFlag(bool b) { Calls.push_back(b ? "SetFlag:true" : "SetFlag:false"); }
    void Ping() { Calls.push_back("Ping"); }
    void Quit();
};

void RegisterSimProbes(TypeRegistry& registry);

}  // namespace tandrel::testing
