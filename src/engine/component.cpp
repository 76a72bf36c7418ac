/*
 * Forwards a component's routines, timed calls and calls by name to the engine, passing the
 * component itself along, and looks up names in the type tables. The engine is reached through the
 * owning object, so these calls need an attached component.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace tandrel {

Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again tells the engine nothing. On a change the flag is written
    // first, so the engine already reads the new state when told; without a live object only the
    // flag changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ != nullptr && object_->Live()) GetEngine().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

bool Component::StartRoutine(std::string_view name) { return GetEngine().StartRoutine(*this, name); }
void Component::StopRoutine(std::string_view name) { GetEngine().StopRoutine(*this, name); }
void Component::StopAllRoutines() { GetEngine().StopAllRoutines(*this); }
bool Component::IsRoutineRunning(std::string_view name) const { return GetEngine().IsRoutineRunning(*this, name); }
// The period of -1 marks a single call; InvokeRepeating passes a real one.
void Component::Invoke(std::string_view method, double delay) { GetEngine().Invoke(*this, method, delay, -1); }
void Component::InvokeRepeating(std::string_view method, double delay, double period) {
    GetEngine().Invoke(*this, method, delay, period);
}
void Component::CancelInvoke(std::string_view method) { GetEngine().CancelInvoke(*this, method, false); }
void Component::CancelInvoke() { GetEngine().CancelInvoke(*this, {}, true); }
bool Component::IsInvoking(std::string_view method) const { return GetEngine().IsInvoking(*this, method); }
bool Component::Call(std::string_view method, const Arg& arg) { return GetEngine().CallMethod(*this, method, arg); }

// A linear search for the exact name, as in the two below: the first match wins, and an unknown
// name gives null.
const FieldDesc* TypeInfo::FindField(std::string_view name) const {
    for (const auto& f : Fields) {
        if (f.Name == name) return &f;
    }
    return nullptr;
}
const MethodDesc* TypeInfo::FindMethod(std::string_view name) const {
    for (const auto& m : Methods) {
        if (m.Name == name) return &m;
    }
    return nullptr;
}
const RoutineDesc* TypeInfo::FindRoutine(std::string_view name) const {
    for (const auto& r : Routines) {
        if (r.Name == name) return &r;
    }
    return nullptr;
}

}  // namespace tandrel
