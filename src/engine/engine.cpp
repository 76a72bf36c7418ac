/*
 * Drives a tree of objects and their components frame by frame: RunFrame moves the game clock and
 * then runs input, callbacks, timed work, physics, drawing, destruction and scene changes in a
 * fixed order. Callbacks may change the tree while a pass is under way, so passes gather handles
 * first and resolve each again before use, and removals mostly set flags that a later sweep acts
 * on. Attaching, reparenting and switching objects on lead into ActivateTrees, which creates and
 * enables components and queues their OnStart; RunStarts then enters them in the update list.
 * Routines and timed calls are both measured against time_, so they follow game time and not the
 * wall clock.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/input_router.h"
#include "engine/resources.h"
#include "engine/tree_cloner.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/engine_components.h"

namespace tandrel {

// One routine started by name. Every routine, delayed call and repeating call holds a handle
// to its component and is dropped, never run, once that handle reads empty or the component
// was removed: the single rule that keeps timed work from outliving its owner.
struct Engine::Task : RoutineTask {
    Ref<Component> OwnerComponent;
    std::string Name;
    // The outermost coroutine: its promise tells whether the task is done and with what error. The
    // handle to resume is Current, which ArmWait sets to whichever coroutine is waiting.
    Routine Root;
    // Set while the coroutine is on the call stack. CompactTasks keeps such a task even when it is
    // Finished, because erasing it would destroy a frame that is still executing.
    bool Running = false;
    bool Finished = false;
};

// A method call by name, due at a point in game time. A cancelled entry is marked Done and not
// erased, because the cancel may come from a method that RunTimedCalls is just running; the sweep
// at the end of that pass takes it out.
struct Engine::TimedCall {
    Ref<Component> Owner;
    std::string Method;
    double Due;
    double Period;  // < 0: called once
    // Unique and increasing: it breaks ties of Due and lets RunTimedCalls find the entry again
    // after calls_ has moved in memory.
    uint64_t Seq;
    bool Done = false;
};

namespace detail {
// Relies on task.Owner, which StartRoutine sets before the first resume; a routine may arm its
// first wait during that very resume.
void ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds) {
    task.Owner->ArmWait(task, current, kind, seconds);
}
}  // namespace detail

namespace {
// Slack in seconds for due times. The clock is a sum of frame steps, so rounding can leave it a
// hair short: with a call due at 1.0 and time_ at 0.9999999, adding 0.000001 passes the test, and
// the call runs now and not a frame later.
constexpr double kTimeEpsilon = 1e-6;
}

// The store and the router receive a reference to an engine still under construction. By
// declaration order platform_, handles_ and types_ exist by then, but input_ and roots_ do not, so
// the two constructors must not use those.
Engine::Engine(Platform platform, std::filesystem::path contentDir)
    : platform_(platform),
      resources_(std::make_unique<ResourceStore>(*this, std::move(contentDir))),
      router_(std::make_unique<InputRouter>(*this)) {
    RegisterEngineComponents(types_);
}

Engine::~Engine() {
    // Coroutine frames first: they may hold handles and resources of the objects below.
    tasks_.clear();
    // Cleared while the other members are still alive: implicit destruction runs in reverse order
    // of declaration and would take calls_, bodies_ and the queues before the objects.
    roots_.clear();
}

void Engine::LogInfo(std::string_view text) { platform_.Host->Log(LogLevel::Info, text); }
void Engine::LogError(std::string_view text) { platform_.Host->Log(LogLevel::Error, text); }

// A rate of zero or less is passed to the host, but the engine keeps its last positive one for the
// clock: after 60 and then 0, RunFrame still gives 60 to AdvanceFrame.
void Engine::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond > 0) targetFrameRate_ = framesPerSecond;
    platform_.Host->SetTargetFrameRate(framesPerSecond);
}
void Engine::SetVSyncCount(int count) { platform_.Host->SetVSyncCount(count); }
void Engine::SetNeverSleep(bool neverSleep) { platform_.Host->SetNeverSleep(neverSleep); }
void Engine::Quit() {
    if (quit_) return;
    // Set before the focus callbacks run, so that one of them calling Quit returns at once and
    // does not recurse.
    quit_ = true;
    // Skipped when the focus is already gone, so that components do not hear of the same loss
    // twice.
    if (focused_) DispatchFocus(false);
    platform_.Host->Quit();
}

// ---------------------------------------------------------------------------------------------
// Objects and lifecycle

Object& Engine::CreateRoot(std::string name) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *object;
    roots_.push_back(std::move(object));
    OnAttached(ref);
    return ref;
}

Object& Engine::CreateChild(Object& parent, std::string name) {
    return parent.AddChild(std::make_unique<Object>(*this, std::move(name)));
}

Object* Engine::Instantiate(const Template& source, Object* parent) {
    std::unique_ptr<Object> copy = TreeCloner::Clone(*this, source);
    if (!copy) return nullptr;
    Object& ref = *copy;
    if (parent != nullptr) {
        parent->AddChild(std::move(copy));
    } else {
        // Stored before OnAttached, so that lookups made in the copy's OnCreate and OnEnable
        // already find it.
        roots_.push_back(std::move(copy));
        OnAttached(ref);
    }
    return &ref;
}

// Only queues: the object stays in the tree and keeps running until FlushDestroys finds it due. A
// delay of 2 asked for at time 10 is due at 12, and the object stays unmarked until then; a
// negative delay counts as none. Queueing an object twice does no harm, as the second handle no
// longer resolves.
void Engine::Destroy(Object& object, double delay) {
    if (delay <= 0) object.pendingDestroy_ = true;
    destroys_.push_back({object.Handle(), time_ + std::max(0.0, delay)});
}

// Ends the component's routines and timed calls now but leaves it in its object's list until
// FlushDestroys. Loops that walk components by index, and code of the component still on the
// stack, thus do not lose it midway.
void Engine::RemoveComponent(Component& component) {
    if (component.removed_) return;
    component.removed_ = true;
    EndComponent(component);
    componentRemovals_.push_back(component.object_->Handle());
}

// Marks a subtree as part of the running game; prototypes never are.
void Engine::MarkLive(Object& object, std::vector<Object*>& stack) {
    // Empties what an earlier walk may have left, so one vector's storage serves several roots in
    // AttachRoots.
    stack.assign(1, &object);
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        at->live_ = true;
        for (auto& child : at->children_) stack.push_back(child.get());
    }
}

// Every root is stored before the first callback runs. Activating inside the loop would let an
// early root's OnCreate look for a later root that is not in roots_ yet.
void Engine::AttachRoots(std::vector<std::unique_ptr<Object>> roots) {
    std::vector<Object*> tops;
    std::vector<Object*> stack;
    for (auto& root : roots) {
        // A root taken out of a clone may still name the temporary holder as its parent, and
        // LoadSceneNow has freed that by now.
        root->parent_ = nullptr;
        MarkLive(*root, stack);
        if (root->activeSelf_) tops.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    ActivateTrees(tops);
}

// The whole subtree is marked live even if it stays inactive, because OnReparented tells newcomers
// from objects that merely move by that flag.
void Engine::OnAttached(Object& object) {
    std::vector<Object*> stack;
    MarkLive(object, stack);
    const bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    if (parentActive && object.activeSelf_) ActivateTree(object);
}

void Engine::OnActiveChanged(Object& object) {
    if (object.activeSelf_) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
}

void Engine::OnReparented(Object& object, bool wasActiveInHierarchy) {
    if (!object.live_ && object.parent_ != nullptr && object.parent_->live_) {
        OnAttached(object);
        return;
    }
    // A live object that moves is called only when its effective state changes: from one active
    // parent to another nothing happens, while a move under an inactive parent deactivates the
    // subtree.
    const bool nowActive = object.activeSelf_ && (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    if (nowActive && !wasActiveInHierarchy) ActivateTree(object);
    if (!nowActive && wasActiveInHierarchy) DeactivateTree(object);
}

// Hands ownership to `out`, which is left as it was when the object is no root. The pointer is
// moved out before the erase, which would otherwise delete the object.
void Engine::DetachRoot(Object& root, std::unique_ptr<Object>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots_.end()) return;
    out = std::move(*it);
    roots_.erase(it);
}

void Engine::OnComponentAdded(Component& component) {
    // On an inactive object created_ stays false, and ActivateTrees calls OnCreate when the object
    // first wakes.
    if (!component.object_->activeInHierarchy_) return;
    component.created_ = true;
    component.OnCreate();
    if (component.enabled_ && !component.removed_ && component.object_->activeInHierarchy_) EnableComponent(component);
}

// A change on a component not yet created, or on an inactive object, calls nothing now; activation
// reads enabled_ later. enabledCalled_ tells whether an OnEnable is still to be matched by an
// OnDisable, so setting the same value again has no effect.
void Engine::OnComponentEnabledChanged(Component& component) {
    if (component.removed_ || !component.created_ || !component.object_->activeInHierarchy_) return;
    if (component.enabled_ && !component.enabledCalled_) EnableComponent(component);
    if (!component.enabled_ && component.enabledCalled_) DisableComponent(component);
}

// Activation marks the whole subtree active first and calls the components afterwards, in tree
// order: while OnCreate and OnEnable run, every object that wakes with them already reads as
// active, so lookups by tag or name in those calls find their neighbours.
void Engine::ActivateTree(Object& object) {
    std::vector<Object*> one{&object};
    ActivateTrees(one);
}

void Engine::ActivateTrees(const std::vector<Object*>& tops) {
    std::vector<Ref<Object>> woken;
    std::vector<Object*> stack;
    // Pushed in reverse because the stack is popped from its end: of two tops the second goes in
    // first and the first is walked first. Children are pushed the same way, which gives tree
    // order.
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) stack.push_back(*top);
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        at->activeInHierarchy_ = true;
        woken.push_back(at->Handle());
        for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) {
            Object* child = it->get();
            if (child->activeSelf_ && !child->activeInHierarchy_) stack.push_back(child);
        }
    }
    // A callback may deactivate, add or reparent objects, and add components: resolve again
    // before every call and go by index.
    for (const Ref<Object>& ref : woken) {
        // The size is read anew each time, so components added by a callback are reached too;
        // created_ and enabledCalled_ keep those already served from being called again.
        for (size_t i = 0;; ++i) {
            Object* o = ref.Get();
            if (o == nullptr || !o->activeInHierarchy_ || i >= o->components_.size()) break;
            // Refers to the component and not to its slot: OnCreate may add components and so move
            // the vector's storage, while the component itself stays put.
            Component& c = *o->components_[i];
            if (c.removed_) continue;
            if (!c.created_) {
                c.created_ = true;
                c.OnCreate();
                if (c.removed_ || !o->activeInHierarchy_) continue;
            }
            if (c.enabled_ && !c.enabledCalled_) EnableComponent(c);
        }
    }
}

// Clears activeInHierarchy_ across the subtree before the first OnDisable runs, so the callbacks
// see all of it as inactive.
void Engine::DeactivateTree(Object& object) {
    std::vector<Ref<Object>> stopped;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        // Nothing below an inactive object is active, so its whole subtree can be skipped.
        if (!at->activeInHierarchy_) continue;
        at->activeInHierarchy_ = false;
        stopped.push_back(at->Handle());
        for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (const Ref<Object>& ref : stopped) {
        for (size_t i = 0;; ++i) {
            Object* o = ref.Get();
            if (o == nullptr || i >= o->components_.size()) break;
            Component& c = *o->components_[i];
            if (c.removed_) continue;
            if (c.enabledCalled_) DisableComponent(c);
            // Routines end for good here and do not go on when the object wakes again. Timed calls
            // keep running through an inactive spell; they stop through CancelInvoke or
            // EndComponent.
            StopAllRoutines(c);
        }
    }
}

void Engine::EnableComponent(Component& c) {
    // Set before the call, so that an OnEnable which disables its own component is seen as a
    // change and gets its OnDisable.
    c.enabledCalled_ = true;
    c.OnEnable();
    // startQueued_ keeps a component switched off and on several times before the next RunStarts
    // from being queued twice; started_ limits OnStart to once in its life.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.Handle());
    }
}

void Engine::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::EndComponent(Component& c) {
    StopAllRoutines(c);
    // Set by Invoke; it spares components that never used timed calls a walk over the whole list,
    // which adds up when a scene is torn down.
    if (!c.hadCalls_) return;
    for (auto& call : calls_) {
        if (call.Owner.Get() == &c) call.Done = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

void Engine::ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive) const {
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        if (!includeInactive && !at->activeInHierarchy_) continue;
        // The stack holds plain pointers, so `visit` must not free objects. Children are read
        // after the visit, so any it adds to this object are visited too.
        visit(*at);
        for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(it->get());
    }
}

// The walk has no early exit: the null test keeps the first hit while the remaining active objects
// are still visited, so the cost grows with the whole active tree.
Object* Engine::Find(std::string_view name) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        if (found == nullptr && o.name_ == name) found = &o;
    });
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        if (found == nullptr && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    ForEachObject([&](Object& o) {
        if (o.tag_ == tag) found.push_back(&o);
    });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Routines and timed calls

bool Engine::StartRoutine(Component& owner, std::string_view name) {
    const RoutineDesc* desc = owner.Type().FindRoutine(name);
    if (desc == nullptr) {
        LogError(owner.Type().Name + " has no routine named " + std::string(name));
        return false;
    }
    if (owner.removed_ || !owner.object_->activeInHierarchy_) {
        LogError("routine " + std::string(name) + " cannot start: " + owner.object_->PathFromRoot() + " is inactive");
        return false;
    }
    owner.hadRoutines_ = true;
    auto task = std::make_unique<Task>();
    task->Owner = this;
    task->OwnerComponent = owner.Handle();
    task->Name = std::string(name);
    task->Root = desc->Start(owner);
    task->Root.GetHandle().promise().Task = task.get();
    task->Current = task->Root.GetHandle();
    // Stays valid while tasks_ grows, as the vector holds pointers and the task stays where it is.
    Task& ref = *task;
    tasks_.push_back(std::move(task));
    // Runs the routine up to its first wait before returning, so its opening lines take effect
    // now. The result is true even if the routine fails in them.
    Resume(ref);
    return true;
}

// Stops every routine of that name on the owner, since the same one may have been started several
// times. It only marks them: a routine may stop itself, and its frame must last until it next
// suspends.
void Engine::StopRoutine(Component& owner, std::string_view name) {
    for (auto& t : tasks_) {
        if (!t->Finished && t->Name == name && t->OwnerComponent.Get() == &owner) t->Finished = true;
    }
}

void Engine::StopAllRoutines(Component& owner) {
    if (!owner.hadRoutines_) return;
    for (auto& t : tasks_) {
        if (!t->Finished && t->OwnerComponent.Get() == &owner) t->Finished = true;
    }
}

bool Engine::IsRoutineRunning(const Component& owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return !t->Finished && t->Name == name && t->OwnerComponent.Get() == &owner;
    });
}

void Engine::ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds) {
    task.Current = current;
    task.Wait = kind;
    task.WakeTime = time_ + seconds;
    task.ArmedFrame = frame_;
    task.ArmedSeq = ++seq_;
}

void Engine::Resume(Task& task) {
    task.Running = true;
    // Cleared so that None after the resume can only mean that no wait was armed.
    task.Wait = WaitKind::None;
    task.Current.resume();
    task.Running = false;
    auto root = task.Root.GetHandle();
    if (root.done()) {
        if (root.promise().Error) {
            // Rethrown only to get at its text: a failing routine costs a log line and its own
            // task, not the frame.
            try {
                std::rethrow_exception(root.promise().Error);
            } catch (const std::exception& e) {
                LogError("routine " + task.Name + " failed: " + e.what());
            } catch (...) {
                LogError("routine " + task.Name + " failed");
            }
        }
        task.Finished = true;
    } else if (task.Wait == WaitKind::None) {
        task.Finished = true;  // suspended on something that is not ours to resume
    }
}

void Engine::ResumeRoutines(WaitKind kind) {
    // Separates waits armed before this pass from those armed during it. If the pass gets number
    // 10, a routine it resumes arms its next wait with 11 and is left alone; the next pass gets a
    // higher number and may take it. Without this, a wait of zero seconds could be served again in
    // the same pass.
    const uint64_t pass = ++seq_;
    // By index with the size read each time, because a resumed routine may start others and grow
    // tasks_.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.Finished || t.Running || t.ArmedSeq >= pass) continue;
        Component* owner = t.OwnerComponent.Get();
        if (owner == nullptr || owner->removed_) {
            t.Finished = true;
            continue;
        }
        bool due = false;
        // The end-of-frame pass takes only its own waits; the earlier pass, called with Seconds,
        // serves both NextFrame and Seconds.
        if (kind == WaitKind::EndOfFrame) {
            due = t.Wait == WaitKind::EndOfFrame;
        } else if (t.Wait == WaitKind::NextFrame) {
            // A wait armed in frame 7 ahead of this pass, from an OnUpdate say, is not due in
            // frame 7, as 7 < 7 fails; it runs in frame 8.
            due = t.ArmedFrame < frame_;
        } else if (t.Wait == WaitKind::Seconds) {
            due = time_ + kTimeEpsilon >= t.WakeTime;
        }
        if (due) Resume(t);
    }
    CompactTasks();
}

void Engine::CompactTasks() {
    std::erase_if(tasks_, [](const auto& t) { return t->Finished && !t->Running; });
}

// An unknown method is refused here, where the mistake is made, and not when the call falls due.
// Even without a delay the method does not run inside this call: it waits for the next
// RunTimedCalls, and one made during that pass waits a frame.
void Engine::Invoke(Component& owner, std::string_view method, double delay, double period) {
    if (owner.Type().FindMethod(method) == nullptr) {
        LogError(owner.Type().Name + " has no method named " + std::string(method));
        return;
    }
    owner.hadCalls_ = true;
    calls_.push_back({owner.Handle(), std::string(method), time_ + std::max(0.0, delay), period, ++callSeq_});
}

void Engine::CancelInvoke(Component& owner, std::string_view method, bool all) {
    for (auto& call : calls_) {
        if (call.Owner.Get() == &owner && (all || call.Method == method)) call.Done = true;
    }
}

bool Engine::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.Done && c.Owner.Get() == &owner && c.Method == method; });
}

void Engine::RunTimedCalls() {
    // Due calls in the order of their due time, ties in the order they were made.
    std::vector<std::pair<double, uint64_t>> due;
    for (const TimedCall& c : calls_) {
        if (!c.Done && time_ + kTimeEpsilon >= c.Due) due.emplace_back(c.Due, c.Seq);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, seq] : due) {
        // Found by number each time, since a method may add calls and move calls_ in memory. A
        // call cancelled by one that ran before it turns up Done and is skipped.
        auto it = std::find_if(calls_.begin(), calls_.end(), [seq = seq](const TimedCall& c) { return c.Seq == seq; });
        if (it == calls_.end() || it->Done) continue;
        Component* owner = it->Owner.Get();
        if (owner == nullptr || owner->removed_) {
            it->Done = true;
            continue;
        }
        // Copied because the method may itself call Invoke, and the push_back could move the entry
        // this name lives in.
        const std::string method = it->Method;
        if (it->Period > 0) {
            // Counted from the planned time, not from the clock, so lateness does not add up: with
            // a period of 0.5, a call due at 1.0 but run at 1.02 is next due at 1.5. It runs at
            // most once a pass, however many periods have gone by.
            it->Due += it->Period;
        } else {
            // Marked before the method runs, so that IsInvoking no longer counts this call and an
            // Invoke of the same name makes a fresh entry.
            it->Done = true;
        }
        CallMethod(*owner, method, {});
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.Done; });
}

bool Engine::CallMethod(Component& target, std::string_view method, const Arg& arg) {
    const MethodDesc* desc = target.Type().FindMethod(method);
    if (desc == nullptr) {
        LogError(target.Type().Name + " has no method named " + std::string(method));
        return false;
    }
    desc->Invoke(target, arg);
    return true;
}

// A target that no longer resolves is passed over silently, a missing component is logged, and
// neither stops the actions after it.
void Engine::RunActions(const std::vector<PressAction>& actions) {
    for (const PressAction& action : actions) {
        Object* target = action.Target.Get();
        if (target == nullptr) continue;
        Component* component = target->GetComponent(action.ComponentType);
        if (component == nullptr) {
            LogError(target->PathFromRoot() + " has no " + action.ComponentType + " for " + action.Method);
            continue;
        }
        CallMethod(*component, action.Method, action.Argument);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    pendingSceneFrames_ = 0;
}

void Engine::LoadSceneAsync(std::string name) {
    pendingScene_ = std::move(name);
    // PerformSceneLoad takes 1 down to 0 at the end of this frame and loads at the end of the
    // next; 0 loads at the first check. A later request of either kind replaces the name and the
    // count.
    pendingSceneFrames_ = 1;
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::shared_ptr<const Template> scene = resources_->LoadScene(name);
    if (!scene) {
        LogError("scene " + name + " could not be loaded");
        return false;
    }
    // The old scene goes, but for what survives scene loads.
    std::vector<Object*> doomed;
    // Gathered first, because DestroyNow erases from roots_ and would upset a loop over it.
    for (auto& root : roots_) {
        if (!root->SurvivesSceneLoad) doomed.push_back(root.get());
    }
    for (Object* root : doomed) DestroyNow(*root);
    // Set before the new components wake, so that SceneName in their OnCreate gives the new scene.
    sceneName_ = name;
    // One copy of the whole scene, so that references from one root into another are remapped
    // to the new objects; then every root joins at once and wakes in one pass.
    std::unique_ptr<Object> holder = TreeCloner::Clone(*this, *scene);
    std::vector<std::unique_ptr<Object>> fresh = std::move(holder->children_);
    holder->children_.clear();
    holder.reset();
    AttachRoots(std::move(fresh));
    return true;
}

void Engine::PerformSceneLoad() {
    if (pendingSceneFrames_ < 0) return;
    if (pendingSceneFrames_ > 0) {
        --pendingSceneFrames_;
        return;
    }
    // The request is cleared before loading, so that a LoadScene made while the new scene wakes is
    // kept for a later frame and not wiped.
    pendingSceneFrames_ = -1;
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::FlushDestroys() {
    // Goes round again because an OnDestroy may destroy further objects, which then go in the same
    // frame. The bound ends a chain that keeps feeding itself; what is left waits for the next
    // frame.
    for (int round = 0; round < 64 && !destroys_.empty(); ++round) {
        std::vector<Ref<Object>> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& d : destroys_) {
            if (time_ + kTimeEpsilon >= d.Due) {
                due.push_back(d.Target);
            } else {
                later.push_back(d);
            }
        }
        // Put back before the callbacks run, so that what they add lands in the list the next
        // round reads.
        destroys_ = std::move(later);
        if (due.empty()) break;
        for (const Ref<Object>& ref : due) {
            // Resolves to null when the object already went in this round, for instance along with
            // its parent.
            if (Object* o = ref.Get()) DestroyNow(*o);
        }
    }
    // Components removed this frame leave their objects now.
    std::vector<Ref<Object>> removals;
    removals.swap(componentRemovals_);
    for (const Ref<Object>& ref : removals) {
        Object* o = ref.Get();
        if (o == nullptr) continue;
        // Holds the removed components until the walk is over, so that their destructors do not
        // run in the middle of an erase.
        std::vector<std::unique_ptr<Component>> leaving;
        for (auto it = o->components_.begin(); it != o->components_.end();) {
            if ((*it)->removed_) {
                Unregister((*it)->id_);
                leaving.push_back(std::move(*it));
                it = o->components_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Works in stages: OnDisable over the subtree, then OnDestroy over the subtree, and only then the
// memory. While OnDestroy runs, every object of the subtree still exists and can be reached.
void Engine::DestroyNow(Object& object) {
    object.pendingDestroy_ = true;
    if (object.activeInHierarchy_) DeactivateTree(object);
    std::vector<Object*> subtree;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        subtree.push_back(at);
        for (auto& child : at->children_) stack.push_back(child.get());
    }
    for (Object* at : subtree) {
        for (size_t i = 0; i < at->components_.size(); ++i) {
            Component& c = *at->components_[i];
            EndComponent(c);
            // Only for components whose OnCreate ran: an object that was never active goes without
            // either call.
            if (c.created_ && !c.removed_) c.OnDestroy();
            c.removed_ = true;
        }
    }
    std::unique_ptr<Object> owned;
    if (object.parent_ != nullptr) {
        auto& siblings = object.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        DetachRoot(object, owned);
    }
    // Tasks of these components are finished; drop their frames before the components go.
    CompactTasks();
    owned.reset();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::DispatchFocus(bool gained) {
    focused_ = gained;
    // The player may not come back: what the settings store could not save yet gets a try.
    if (!gained && platform_.Settings != nullptr) platform_.Settings->Flush();
    // Called after the walk, as OnFocus may change the tree being walked; each target is checked
    // again because an earlier callback may have switched it off.
    std::vector<Ref<Component>> targets;
    ForEachObject([&](Object& o) {
        for (auto& c : o.components_) {
            if (c->created_ && c->IsActiveAndEnabled()) targets.push_back(c->Handle());
        }
    });
    for (const auto& ref : targets) {
        if (Component* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled()) c->OnFocus(gained);
    }
}

void Engine::DeliverScreenChange() {
    const ScreenSize now = platform_.Host->Screen();
    // A minimised window has no size: the game keeps the last one until it is shown again.
    if (now.Width <= 0 || now.Height <= 0 || now == screen_) return;
    // A width of zero means that no size has been taken yet; it has to be read before screen_ is
    // overwritten.
    const bool first = screen_.Width == 0;
    screen_ = now;
    if (first) return;  // the size at launch is no change
    std::vector<Ref<Component>> canvases;
    std::vector<Ref<Component>> targets;
    // Every canvas refits, hidden ones too: the game lays out what it will show later.
    ForEachObject(
        [&](Object& o) {
            for (auto& c : o.components_) {
                if (dynamic_cast<Canvas*>(c.get()) != nullptr) {
                    canvases.push_back(c->Handle());
                } else if (c->created_ && c->IsActiveAndEnabled()) {
                    targets.push_back(c->Handle());
                }
            }
        },
        true);
    // All canvases refit before the first OnScreenChanged, so that whatever a component lays out
    // there reads the new canvas sizes.
    for (const auto& ref : canvases) {
        if (auto* canvas = static_cast<Canvas*>(ref.Get())) canvas->FitScreen();
    }
    for (const auto& ref : canvases) {
        if (Component* c = ref.Get(); c != nullptr && c->created_ && c->IsActiveAndEnabled()) c->OnScreenChanged();
    }
    for (const auto& ref : targets) {
        if (Component* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled()) c->OnScreenChanged();
    }
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> queue;
    // Taken as a whole: a component enabled by one of these OnStart calls lands in the emptied
    // queue and starts in the next frame.
    queue.swap(startQueue_);
    for (const Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        // Cleared even when the start is put off, so that a component switched off by now is
        // queued again by its next OnEnable.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        if (!c->inUpdateList_) {
            c->inUpdateList_ = true;
            // Updates therefore run in the order in which components started.
            updateList_.push_back(ref);
        }
        c->OnStart();
    }
}

void Engine::RunUpdates() {
    const size_t count = updateList_.size();
    size_t dead = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i].Get();
        if (c == nullptr || c->removed_) {
            ++dead;
            continue;
        }
        // A component switched off is passed over but stays listed, so it keeps its place in the
        // order when it comes back.
        if (c->enabled_ && c->object_->activeInHierarchy_) c->OnUpdate();
    }
    // Sweeps only when more than a quarter of the list is dead, to avoid a pass for each removal:
    // of 100 entries, 25 dead ones stay and 26 trigger it.
    if (dead * 4 > updateList_.size()) {
        std::erase_if(updateList_, [](const Ref<Component>& r) {
            const Component* c = r.Get();
            return c == nullptr || c->removed_;
        });
    }
}

// The frame, step by step:
//  1. advance the clock by one frame (1 / target frame rate; virtual in the headless host)
//  2. read input: touches, pointer, Back key, focus changes, and a screen of a new size
//     (canvases refit, then OnScreenChanged)
//  3. OnStart of every component that became active and enabled since the last frame
//  4. route pointer input to the widgets (press, drag, release), then the wheel and the
//     navigation keys
//  5. OnUpdate of all active, enabled, started components
//  6. delayed and repeating calls that are due; routines whose wait has run out
//  7. physics step
//  8. draw (hosts that draw)
//  9. routines waiting for the end of the frame
// 10. destructions due; a requested scene load
void Engine::RunFrame() {
    const auto wallStart = std::chrono::steady_clock::now();

    delta_ = platform_.Host->AdvanceFrame(targetFrameRate_);
    time_ += delta_;
    ++frame_;

    input_.BeginFrame();
    for (bool gained : input_.FrameFocusChanges()) DispatchFocus(gained);
    DeliverScreenChange();

    RunStarts();
    router_->Route(input_.FrameEvents());
    router_->RouteNavigation(input_.FrameWheel(), input_.FrameKeys());
    RunUpdates();
    RunTimedCalls();
    ResumeRoutines(WaitKind::Seconds);
    StepPhysics(bodies_, delta_);
    if (draw_) draw_();
    ResumeRoutines(WaitKind::EndOfFrame);
    FlushDestroys();
    // Last, so that no other step of this frame meets a half-changed scene; the new components get
    // their OnStart in the next frame's RunStarts.
    PerformSceneLoad();

    // Real time, unrelated to delta_; it includes whatever time the host spends in AdvanceFrame.
    stats_.LastFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
}

}  // namespace tandrel
