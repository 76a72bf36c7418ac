/*
 * Copies an object tree in two phases: Plan flattens the prototype into arrays, and Run walks
 * those arrays to build new objects and components, then fills in the component fields. Clone ties
 * them together and keeps the plan on the template, planning again when Matches finds that the
 * tree has changed shape. Position is the shared key: whatever is copied from entry i of the plan
 * lands at index i of Run's arrays, and Remap relies on that to turn a reference to a prototype
 * into one to its copy.
 */
#include "engine/tree_cloner.h"

#include <algorithm>
#include <functional>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/animation.h"

namespace tandrel {
namespace {

// Plan and Matches must filter by this same test, or their component counts would disagree. Run
// calls Create without checking it, so a type that has none must be kept out here.
bool Copied(const Component& c) { return !c.Removed() && c.Type().Create != nullptr; }

template <class Source>
const uint32_t* Lookup(const std::vector<std::pair<const Source*, uint32_t>>& index, const void* key) {
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise. Plan sorts with the same order; the binary search depends on it.
    auto it = std::lower_bound(index.begin(), index.end(), key, [](const auto& entry, const void* k) {
        return std::less<const void*>()(entry.first, k);
    });
    // lower_bound stops at the first entry not below the key, which may belong to another
    // prototype.
    if (it == index.end() || it->first != key) return nullptr;
    return &it->second;
}

// The field's type is erased, so T must be exactly the type behind both pointers; nothing checks
// it.
template <class T>
void Copy(const void* from, void* to) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

// Remaps references that point into the copied tree; references outside it stay as they are.
class Remap {
public:
    // Holds its arguments by reference, so the plan and both arrays must outlive it and be filled
    // before the first lookup.
    Remap(const ClonePlan& plan, const std::vector<Object*>& objects, const std::vector<Component*>& parts)
        : plan_(plan), objects_(objects), parts_(parts) {}

    [[nodiscard]] Ref<Object> operator()(const Ref<Object>& ref) const {
        const Object* target = ref.Get();
        if (target == nullptr) return ref;
        const uint32_t* at = Lookup(plan_.ObjectIndex, target);
        // A reference to the prototype at Nodes[2] becomes a handle to objects[2]; a target with
        // no entry lies outside the tree.
        return at == nullptr ? ref : objects_[*at]->Handle();
    }
    [[nodiscard]] Ref<Component> operator()(const Ref<Component>& ref) const {
        const Component* target = ref.Get();
        if (target == nullptr) return ref;
        const uint32_t* at = Lookup(plan_.PartIndex, target);
        return at == nullptr ? ref : parts_[*at]->Handle();
    }

private:
    const ClonePlan& plan_;
    const std::vector<Object*>& objects_;
    const std::vector<Component*>& parts_;
};

// Walks the registered fields only: a member its type does not register keeps what Create gave it.
// One descriptor addresses both sides, so src and dst must be of the same type.
void CopyFields(Component& src, Component& dst, const Remap& map) {
    for (const FieldDesc& f : src.Type().Fields) {
        const void* from = f.Address(src);
        void* to = f.Address(dst);
        switch (f.Kind) {
            case FieldKind::Bool:
                Copy<bool>(from, to);
                break;
            case FieldKind::Int:
                Copy<int>(from, to);
                break;
            case FieldKind::Float:
                Copy<float>(from, to);
                break;
            case FieldKind::String:
                Copy<std::string>(from, to);
                break;
            case FieldKind::Color:
                Copy<Color>(from, to);
                break;
            case FieldKind::Vec2:
                Copy<Vec2>(from, to);
                break;
            case FieldKind::Vec3:
                Copy<Vec3>(from, to);
                break;
            // This and the next two kinds copy a shared pointer: the clone uses the same template,
            // picture or sound as its prototype.
            case FieldKind::TemplateRef:
                Copy<std::shared_ptr<const Template>>(from, to);
                break;
            case FieldKind::PictureRef:
                Copy<std::shared_ptr<Picture>>(from, to);
                break;
            case FieldKind::ClipRef:
                Copy<std::shared_ptr<AudioClip>>(from, to);
                break;
            case FieldKind::StringArray:
                Copy<std::vector<std::string>>(from, to);
                break;
            case FieldKind::BoolArray:
                Copy<std::vector<bool>>(from, to);
                break;
            case FieldKind::IntArray:
                Copy<std::vector<int>>(from, to);
                break;
            case FieldKind::FloatArray:
                Copy<std::vector<float>>(from, to);
                break;
            case FieldKind::AnimationClips:
                Copy<std::vector<AnimationClip>>(from, to);
                break;
            case FieldKind::ObjectRef:
                *static_cast<Ref<Object>*>(to) = map(*static_cast<const Ref<Object>*>(from));
                break;
            case FieldKind::ComponentRef:
                // RefOps reads and writes the field without its exact type being known here; a
                // single reference is slot 0.
                f.RefOps.Set(to, 0, map(f.RefOps.Get(from, 0)));
                break;
            case FieldKind::ObjectRefArray: {
                const auto& in = *static_cast<const std::vector<Ref<Object>>*>(from);
                auto& out = *static_cast<std::vector<Ref<Object>>*>(to);
                // The new component may start with entries of its own, and push_back would add to
                // them.
                out.clear();
                out.reserve(in.size());
                for (const auto& r : in) out.push_back(map(r));
                break;
            }
            case FieldKind::ComponentRefArray: {
                const size_t n = f.RefOps.Size(from);
                f.RefOps.Resize(to, n);
                for (size_t i = 0; i < n; ++i) f.RefOps.Set(to, i, map(f.RefOps.Get(from, i)));
                break;
            }
            case FieldKind::Actions: {
                auto& out = *static_cast<std::vector<PressAction>*>(to);
                // Copied whole first, then only the target is remapped; the rest of each action
                // stays as it was.
                out = *static_cast<const std::vector<PressAction>*>(from);
                for (auto& a : out) a.Target = map(a.Target);
                break;
            }
        }
    }
}

}  // namespace

// Walks depth first with its own stack, so a parent always gets a lower index than its children. A
// root with children A and B, where A has a child A1, gives root, A, A1, B with parents -1, 0, 1,
// 0.
void TreeCloner::Plan(const Object& root, ClonePlan& plan) {
    plan = {};
    std::vector<std::pair<const Object*, int32_t>> stack{{&root, -1}};
    while (!stack.empty()) {
        // Taken by value, since pop_back destroys the stack entry.
        const auto [at, parent] = stack.back();
        stack.pop_back();
        const auto index = static_cast<uint32_t>(plan.Nodes.size());
        uint32_t parts = 0;
        for (const auto& c : at->components_) {
            if (!Copied(*c)) continue;
            plan.PartIndex.emplace_back(c.get(), static_cast<uint32_t>(plan.Parts.size()));
            plan.Parts.push_back({c.get(), &c->Type()});
            ++parts;
        }
        plan.Nodes.push_back({at, parent, static_cast<uint32_t>(at->children_.size()), parts});
        plan.ObjectIndex.emplace_back(at, index);
        // Pushed last to first, so that the first child is popped next and its whole subtree is
        // planned before its siblings.
        for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) {
            stack.emplace_back(it->get(), static_cast<int32_t>(index));
        }
    }
    // The indexes were filled in tree order; Lookup needs them in address order.
    auto byPrototype = [](const auto& a, const auto& b) { return std::less<const void*>()(a.first, b.first); };
    std::sort(plan.ObjectIndex.begin(), plan.ObjectIndex.end(), byPrototype);
    std::sort(plan.PartIndex.begin(), plan.PartIndex.end(), byPrototype);
}

// Compares pointers and counts, not values: a changed name, position or field needs no new plan,
// because Run reads those from the prototype at each copy.
bool TreeCloner::Matches(const ClonePlan& plan, const Object& root) {
    if (plan.Nodes.empty() || plan.Nodes.front().Source != &root) return false;
    size_t part = 0;
    for (const ClonePlan::Node& node : plan.Nodes) {
        const Object& at = *node.Source;
        if (at.children_.size() != node.ChildCount) return false;
        uint32_t parts = 0;
        for (const auto& c : at.components_) {
            if (!Copied(*c)) continue;
            // `part` runs on across nodes, as Parts is one flat list; the bound comes first
            // because the tree may have gained components.
            if (part >= plan.Parts.size() || plan.Parts[part].Source != c.get()) return false;
            ++part;
            ++parts;
        }
        // A component gone from the end of the list leaves the earlier ones matching, so only the
        // count tells.
        if (parts != node.PartCount) return false;
    }
    // Each node must be the next child of its parent, in order: then the tree is the planned one.
    std::vector<uint32_t> seen(plan.Nodes.size(), 0);
    for (size_t i = 1; i < plan.Nodes.size(); ++i) {
        const ClonePlan::Node& node = plan.Nodes[i];
        if (node.Parent < 0) return false;
        const auto parent = static_cast<size_t>(node.Parent);
        const Object& p = *plan.Nodes[parent].Source;
        // seen[parent] counts the children already matched. If the plan holds A, B and the tree
        // now B, A, then at A children_[0] is B and the plan is refused.
        if (seen[parent] >= p.children_.size() || p.children_[seen[parent]].get() != node.Source) return false;
        ++seen[parent];
    }
    return part == plan.Parts.size();
}

// Expects a plan that matches its prototype. All objects and components are made before any field
// is copied, since a reference may point to something later in the tree.
std::unique_ptr<Object> TreeCloner::Run(Engine& engine, const ClonePlan& plan) {
    std::vector<Object*> objects(plan.Nodes.size());
    std::vector<Component*> parts(plan.Parts.size());
    std::unique_ptr<Object> root;
    size_t part = 0;
    for (size_t i = 0; i < plan.Nodes.size(); ++i) {
        const ClonePlan::Node& node = plan.Nodes[i];
        const Object& src = *node.Source;
        auto copy = std::make_unique<Object>(engine, src.name_);
        copy->tag_ = src.tag_;
        copy->activeSelf_ = src.activeSelf_;
        copy->LocalPosition = src.LocalPosition;
        copy->LocalScale = src.LocalScale;
        copy->LocalRotation = src.LocalRotation;
        copy->Size = src.Size;
        copy->Anchor = src.Anchor;
        copy->Pivot = src.Pivot;
        copy->Stretch = src.Stretch;
        copy->SurvivesSceneLoad = src.SurvivesSceneLoad;
        copy->children_.reserve(node.ChildCount);
        copy->components_.reserve(node.PartCount);
        // `part` is not reset per node: part counts of 2, 0 and 1 take Parts 0 and 1, none, then
        // 2.
        for (uint32_t k = 0; k < node.PartCount; ++k, ++part) {
            const ClonePlan::Part& p = plan.Parts[part];
            Component& made = copy->Attach(p.Type->Create());
            made.SetEnabled(p.Source->Enabled());
            parts[part] = &made;
        }
        // Noted before the move below; moving the unique_ptr leaves the object at the same
        // address.
        objects[i] = copy.get();
        if (node.Parent < 0) {
            root = std::move(copy);
        } else {
            // Already filled, because the plan lists parents before their children.
            Object* parent = objects[static_cast<size_t>(node.Parent)];
            copy->parent_ = parent;
            parent->children_.push_back(std::move(copy));
        }
    }
    const Remap map(plan, objects, parts);
    for (size_t i = 0; i < plan.Parts.size(); ++i) {
        // The cast is there because FieldDesc::Address is given a non-const component; CopyFields
        // only reads from the source.
        CopyFields(const_cast<Component&>(*plan.Parts[i].Source), *parts[i], map);
    }
    return root;
}

// The plan is stored even though the template is const: it is a cache, and replacing it leaves the
// prototype untouched.
std::unique_ptr<Object> TreeCloner::Clone(Engine& engine, const Template& source) {
    if (!source.plan_ || !Matches(*source.plan_, source.Root())) {
        auto plan = std::make_unique<ClonePlan>();
        Plan(source.Root(), *plan);
        source.plan_ = std::move(plan);
    }
    return Run(engine, *source.plan_);
}

// The parent owns the instance; the returned pointer only refers to it.
Object* InstantiateInactive(Engine& engine, const Template& source, Object& parent) {
    std::unique_ptr<Object> copy = TreeCloner::Clone(engine, source);
    if (!copy) return nullptr;
    copy->SetActive(false);  // not live yet: the flag alone
    return &parent.AddChild(std::move(copy));
}

}  // namespace tandrel
