// Copies prototype trees (templates, scenes) into new, not yet live objects.
//
// A Template keeps a clone plan: its objects in tree order with their parents, their
// components, and sorted lookups from prototype to position for remapping references. The
// plan is made once and checked against the prototype before every use (cheap: one walk of
// pointers), so a prototype changed after its first instance still clones faithfully.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tandrel {

class Component;
class Engine;
class Object;
class Template;
struct TypeInfo;

struct ClonePlan {
    struct Node {
        const Object* Source;
        int32_t Parent;  // index in Nodes, -1 for the root
        uint32_t ChildCount;
        uint32_t PartCount;  // its components that are copied
    };
    struct Part {
        const Component* Source;
        const TypeInfo* Type;
    };
    std::vector<Node> Nodes;                                       // tree order
    std::vector<Part> Parts;                                       // by node, in tree order
    std::vector<std::pair<const Object*, uint32_t>> ObjectIndex;   // sorted by prototype
    std::vector<std::pair<const Component*, uint32_t>> PartIndex;  // sorted by prototype
};

class TreeCloner {
public:
    // A deep copy of a template's root, through the template's cached plan; references into
    // the copied tree are remapped, others kept.
    static std::unique_ptr<Object> Clone(Engine& engine, const Template& source);

private:
    static void Plan(const Object& root, ClonePlan& plan);
    static bool Matches(const ClonePlan& plan, const Object& root);
    static std::unique_ptr<Object> Run(Engine& engine, const ClonePlan& plan);
};

// A new instance of a template under `parent`, attached inactive: no component of it runs its
// OnCreate or OnEnable until the instance is activated. The same as Engine::Instantiate and
// SetActive(false) at once, without waking every component for nothing (the menu's 748 tiles).
Object* InstantiateInactive(Engine& engine, const Template& source, Object& parent);

}  // namespace tandrel
