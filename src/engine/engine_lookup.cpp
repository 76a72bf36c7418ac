/*
 * Walks the tree depth first from the roots and answers the name and tag searches from that one
 * walk.
 */
#include "engine/engine.h"

// Finding live objects: by name, by tag, and the walk in tree order behind them.

namespace tandrel {

// ---------------------------------------------------------------------------------------------
// Lookups

void Engine::ForEachObject(const std::function<void(Object&)>& visit, bool includeInactive) const {
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        // Skipping here also leaves out the whole subtree, because the children are never pushed.
        if (!includeInactive && !at->activeInHierarchy_) continue;
        visit(*at);
        // Reverse order makes the first child pop first.
        for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(it->get());
    }
}

Object* Engine::Find(std::string_view name) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        // The walk has no early exit, so later matches are ignored: of two objects with one name,
        // the earlier in tree order wins, and no match gives null.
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

}  // namespace tandrel
