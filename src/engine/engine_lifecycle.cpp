/*
 * Brings objects into the running game and takes them out again. Roots that are active end up in
 * ActivateTrees, which first sets the active flags and then calls OnCreate and OnEnable; enabling
 * also queues a component for its start. Leaving has two stages: Destroy and RemoveComponent mark
 * and queue, and FlushDestroys later does the actual deletion. Callbacks may change the tree at
 * any moment, so the activation and deactivation passes keep Refs and resolve them again before
 * each call.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/engine_tasks.h"
#include "engine/tree_cloner.h"

// Objects joining and leaving the running game: activation, enable and disable, the start
// queue, removal and destruction.

namespace tandrel {

// ---------------------------------------------------------------------------------------------
// Objects and lifecycle

Object& Engine::CreateRoot(std::string name) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    // Moving the unique_ptr into roots_ leaves the object at its heap address, so the reference
    // stays good.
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
        // The copy joins roots_ before OnAttached, so callbacks that search the tree already find
        // it.
        roots_.push_back(std::move(copy));
        OnAttached(ref);
    }
    return &ref;
}

// Only records the request; the object stays in the tree until FlushDestroys finds it due. At time
// 10 a delay of 2 queues it for 12 and leaves pendingDestroy_ to DestroyNow, while a delay of 0 or
// less sets the flag at once.
void Engine::Destroy(Object& object, double delay) {
    if (delay <= 0) object.pendingDestroy_ = true;
    destroys_.push_back({object.Handle(), time_ + std::max(0.0, delay)});
}

void Engine::RemoveComponent(Component& component) {
    if (component.removed_) return;
    // The component stays in components_ with this flag set, so loops that go by index are not
    // shifted under a callback; FlushDestroys erases it.
    component.removed_ = true;
    EndComponent(component);
    componentRemovals_.push_back(component.object_->Handle());
}

// Marks a subtree as part of the running game; prototypes never are.
void Engine::MarkLive(Object& object, std::vector<Object*>& stack) {
    // The stack belongs to the caller so that AttachRoots can reuse its storage from root to root.
    stack.assign(1, &object);
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        at->live_ = true;
        for (auto& child : at->children_) stack.push_back(child.get());
    }
}

// All roots are live and listed before the first one is activated, and they go to ActivateTrees in
// one call, so a callback in the first root already finds the last one active.
void Engine::AttachRoots(std::vector<std::unique_ptr<Object>> roots) {
    std::vector<Object*> tops;
    std::vector<Object*> stack;
    for (auto& root : roots) {
        root->parent_ = nullptr;
        MarkLive(*root, stack);
        if (root->activeSelf_) tops.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    ActivateTrees(tops);
}

// Under an inactive parent the object becomes live but gets no callbacks; a later activation from
// above reaches it.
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

// An object from outside the running game counts as newly attached. Otherwise only a difference
// between the old and new active state has an effect: a move between two active parents calls
// nothing.
void Engine::OnReparented(Object& object, bool wasActiveInHierarchy) {
    if (!object.live_ && object.parent_ != nullptr && object.parent_->live_) {
        OnAttached(object);
        return;
    }
    const bool nowActive = object.activeSelf_ && (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    if (nowActive && !wasActiveInHierarchy) ActivateTree(object);
    if (!nowActive && wasActiveInHierarchy) DeactivateTree(object);
}

void Engine::DetachRoot(Object& root, std::unique_ptr<Object>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots_.end()) return;
    // Ownership goes to the caller before the erase, which would otherwise delete the root. When
    // the object is not a root, out is left as it was.
    out = std::move(*it);
    roots_.erase(it);
}

void Engine::OnComponentAdded(Component& component) {
    if (!component.object_->activeInHierarchy_) return;
    // Set before the call, so that an activation set off inside OnCreate does not create the
    // component a second time.
    component.created_ = true;
    component.OnCreate();
    if (component.enabled_ && !component.removed_ && component.object_->activeInHierarchy_) EnableComponent(component);
}

// enabledCalled_ holds what the component was last told, so setting the same value twice calls
// nothing. Before creation nothing happens here, because activation looks at enabled_ itself.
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
    // Pushed in reverse so that they pop in order: for tops A and B the stack holds B, A and A is
    // walked first. The children below follow the same rule, which gives parents before children.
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
        for (size_t i = 0;; ++i) {
            Object* o = ref.Get();
            // An earlier callback may have destroyed or deactivated the object. The size is read
            // anew each round, so components added meanwhile are reached too, and their flags
            // prevent repeated calls.
            if (o == nullptr || !o->activeInHierarchy_ || i >= o->components_.size()) break;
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

void Engine::DeactivateTree(Object& object) {
    std::vector<Ref<Object>> stopped;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        // An inactive object is passed over together with everything below it.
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
            // OnDisable goes only to components that had OnEnable. Routines stop even on a
            // disabled component, since starting one asks only for an active object; timed calls
            // are not touched here.
            if (c.enabledCalled_) DisableComponent(c);
            StopAllRoutines(c);
        }
    }
}

void Engine::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // A component switched off and on again before its start stands in the queue once.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.Handle());
    }
}

void Engine::DisableComponent(Component& c) {
    // Cleared before the call, so a nested deactivation does not call OnDisable again.
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::EndComponent(Component& c) {
    StopAllRoutines(c);
    if (!c.hadCalls_) return;
    for (auto& call : calls_) {
        if (call.Owner.Get() == &c) call.Done = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::FlushDestroys() {
    // Callbacks may queue further destroys, so the pass repeats until none is due. The cap ends a
    // chain in which each OnDestroy queues another; the rest stays in destroys_ for the next
    // flush.
    for (int round = 0; round < 64 && !destroys_.empty(); ++round) {
        std::vector<Ref<Object>> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& d : destroys_) {
            // With the slack, a clock at 1.9999995 has reached a due time of 2.
            if (time_ + kTimeEpsilon >= d.Due) {
                due.push_back(d.Target);
            } else {
                later.push_back(d);
            }
        }
        // Replaced before any callback runs, so requests made by callbacks land in the new list
        // and are not lost.
        destroys_ = std::move(later);
        if (due.empty()) break;
        for (const Ref<Object>& ref : due) {
            // The Ref reads empty if an earlier entry took the object along, as when a parent and
            // its child are both queued.
            if (Object* o = ref.Get()) DestroyNow(*o);
        }
    }
    // Components removed this frame leave their objects now.
    std::vector<Ref<Object>> removals;
    removals.swap(componentRemovals_);
    for (const Ref<Object>& ref : removals) {
        Object* o = ref.Get();
        if (o == nullptr) continue;
        std::vector<std::unique_ptr<Component>> leaving;
        for (auto it = o->components_.begin(); it != o->components_.end();) {
            if ((*it)->removed_) {
                Unregister((*it)->id_);
                // Held until the scan is over, so that no component destructor runs while
                // components_ is being erased from.
                leaving.push_back(std::move(*it));
                it = o->components_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Engine::DestroyNow(Object& object) {
    object.pendingDestroy_ = true;
    // Deactivating first means that OnDisable comes before OnDestroy, while the whole subtree
    // still exists.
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
            // A component that never had OnCreate gets no OnDestroy, and neither does one already
            // removed.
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

}  // namespace tandrel
