// The routines and timed calls the engine keeps, shared by the engine's own sources
// (engine.cpp, engine_scheduler.cpp, engine_lifecycle.cpp); not for the game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace tandrel {

// One routine started by name. Every routine, delayed call and repeating call holds a handle
// to its component and is dropped, never run, once that handle reads empty or the component
// was removed: the single rule that keeps timed work from outliving its owner.
struct Engine::Task : RoutineTask {
    Ref<Component> OwnerComponent;
    std::string Name;
    Routine Root;
    bool Running = false;
    bool Finished = false;
};

struct Engine::TimedCall {
    Ref<Component> Owner;
    std::string Method;
    double Due;
    double Period;  // < 0: called once
    uint64_t Seq;
    bool Done = false;
};

// Waits and due times compare with this slack: a frame's clock is a sum of floating steps.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace tandrel
