// The base of every behaviour attached to an object.
//
// Lifecycle, as the engine calls it:
//   OnCreate   once, when the object is first active (created active, or later activated)
//   OnEnable   each time the component becomes active and enabled
//   OnStart    once, in the first frame after it is active and enabled (step 3 of the frame)
//   OnUpdate   every frame while active, enabled and started
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when its object is destroyed (only if OnCreate ran)
//   OnFocus    when the app gains or loses focus
//   OnScreenChanged  when the screen (the window's drawable) has changed size, at the start
//              of the next frame, after every canvas has been refitted to it
// When an object wakes, its whole newly active subtree reads as active before the first OnCreate
// runs; then each component, in tree order, gets OnCreate and OnEnable.
// A removed component gets no further calls; its routines and timed calls end with it.
#pragma once

#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/type_info.h"

namespace tandrel {

class Engine;
class Object;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] virtual const TypeInfo& Type() const = 0;

    [[nodiscard]] Object& GetObject() const { return *object_; }
    [[nodiscard]] Engine& GetEngine() const;
    [[nodiscard]] Ref<Component> Handle() const { return {table_, id_}; }
    template <class T>
    [[nodiscard]] Ref<T> HandleAs() const {
        return {table_, id_};
    }

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled, and not removed.
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool Removed() const { return removed_; }

    // Timed routines, by the names in the type's table.
    bool StartRoutine(std::string_view name);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    [[nodiscard]] bool IsRoutineRunning(std::string_view name) const;

    // Delayed and repeating calls of public methods, by name.
    void Invoke(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double delay, double period);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // Calls a public method by name; an unknown name or a wrong argument is an error line.
    bool Call(std::string_view method, const Arg& arg = {});

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*gained*/) {}
    virtual void OnScreenChanged() {}

private:
    friend class Object;
    friend class Engine;

    Object* object_ = nullptr;
    const HandleTable* table_ = nullptr;
    HandleTable::Id id_{};
    bool enabled_ = true;
    bool created_ = false;        // OnCreate ran
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
    bool inUpdateList_ = false;
    bool hadRoutines_ = false;  // ever started a routine: only then has stopping anything to do
    bool hadCalls_ = false;     // ever asked for a delayed or repeating call
};

}  // namespace tandrel
