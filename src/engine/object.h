// Scene objects: a name, a tag, an active flag, a parent, ordered children, a transform and
// attached components. The parent owns its children; a scene owns its roots.
//
// Layout: an object's rectangle (Size) sits around its position according to its Pivot
// (0..1, default the centre). Its local position is measured from its Anchor point inside the
// parent's rectangle (0..1, default the centre). With Stretch set, the rectangle follows the
// parent's, inset by the margins. A canvas root covers the screen, one unit per pixel, origin
// bottom-left, so world positions of canvas objects are screen pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace tandrel {

class Engine;

class Object {
public:
    Object(Engine& engine, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // Identity.
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] Ref<Object> Handle() const;
    [[nodiscard]] Engine& GetEngine() const { return *engine_; }

    // Activity. Activating or deactivating a live object runs its components' lifecycle.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Part of a scene (as opposed to a template's prototype, which never runs).
    [[nodiscard]] bool Live() const { return live_; }
    [[nodiscard]] bool PendingDestroy() const { return pendingDestroy_; }

    // Hierarchy.
    [[nodiscard]] Object* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    [[nodiscard]] Object* FindChild(std::string_view name) const;
    // A path of child names separated by '/': "ScrollViewA/Viewport/ImagePictureA".
    [[nodiscard]] Object* FindPath(std::string_view path) const;
    [[nodiscard]] bool IsDescendantOf(const Object& ancestor) const;
    // The path of names from the scene root, starting with '/': "/CanvasMenu/ButtonPlay".
    [[nodiscard]] std::string PathFromRoot() const;
    // Appends a child and takes ownership of it; runs the lifecycle if it became active and live.
    Object& AddChild(std::unique_ptr<Object> child);
    // Moves this object under another parent (not into its own subtree).
    void SetParent(Object& newParent, bool keepWorldPosition = false);

    // Transform and layout.
    Vec3 LocalPosition{};
    Vec3 LocalScale{1, 1, 1};
    float LocalRotation = 0;  // degrees about the view axis
    Vec2 Size{100, 100};
    Vec2 Anchor{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    std::optional<Margins> Stretch;

    // The rectangle's size, after stretching.
    [[nodiscard]] Vec2 RectSize() const;
    // Local frame to world (screen) coordinates.
    [[nodiscard]] Affine LocalToWorld() const;
    [[nodiscard]] Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    // The rectangle's bounds on the screen.
    [[nodiscard]] Rect ScreenRect() const;
    // Whether a screen point lies inside the (possibly rotated) rectangle.
    [[nodiscard]] bool RectContains(Vec2 screenPoint) const;

    // Components.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->removed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    [[nodiscard]] Component* GetComponent(std::string_view typeName) const;
    // Searches this object, then its descendants in tree order; inactive ones only if asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Marks a root object to survive scene loads.
    bool SurvivesSceneLoad = false;

private:
    friend class Engine;
    friend class TreeCloner;

    Component& Attach(std::unique_ptr<Component> component);
    [[nodiscard]] Affine ParentAnchorFrame() const;

    Engine* engine_;
    HandleTable::Id id_{};
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool pendingDestroy_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Reaching into an object that may be gone. Each of these reads an empty or stale reference, a
// null object, a missing child and a missing component alike: nullptr, or nothing done.

// A handle to the object, or an empty one for none.
[[nodiscard]] inline Ref<Object> RefTo(const Object* object) {
    return object != nullptr ? object->Handle() : Ref<Object>{};
}
// The object's first component of type T.
template <class T>
[[nodiscard]] T* ComponentOf(const Object* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}
template <class T>
[[nodiscard]] T* ComponentOf(const Ref<Object>& ref) {
    return ComponentOf<T>(ref.Get());
}
// The object at a child path under it ("PanelFrame/TextNumber"; see Object::FindPath).
[[nodiscard]] inline Object* ObjectAt(const Object* object, std::string_view path) {
    return object != nullptr ? object->FindPath(path) : nullptr;
}
[[nodiscard]] inline Object* ObjectAt(const Ref<Object>& ref, std::string_view path) {
    return ObjectAt(ref.Get(), path);
}
// The first component of type T of the object at a child path.
template <class T>
[[nodiscard]] T* ComponentAt(const Object* object, std::string_view path) {
    return ComponentOf<T>(ObjectAt(object, path));
}
template <class T>
[[nodiscard]] T* ComponentAt(const Ref<Object>& ref, std::string_view path) {
    return ComponentAt<T>(ref.Get(), path);
}
// Shows or hides the object if it is there.
inline void SetActiveIfPresent(const Ref<Object>& ref, bool active) {
    if (Object* object = ref.Get()) object->SetActive(active);
}

}  // namespace tandrel
