/*
 * Keeps the object tree and works out where each object's rectangle lies on screen. A parent owns
 * its children and components, while parent_ points back without owning. AddChild, SetActive and
 * Attach change the object first and then tell the engine, but only while the object is live.
 * Positions are not cached: each query multiplies the frames up the parent chain, so a change to
 * an ancestor shows at the next read.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"

namespace tandrel {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    id_ = engine.Register(this);
}

Object::~Object() {
    // Done in the destructor's body, before the members are destroyed, so handles to this object
    // and its components already read as empty while those go.
    engine_->Unregister(id_);
    for (auto& c : components_) engine_->Unregister(c->id_);
    // Children go with the vector, each unregistering itself.
}

Ref<Object> Object::Handle() const { return {&engine_->Handles(), id_}; }

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before the object is live only the flag is stored, and no lifecycle call is made.
    if (!live_) return;
    // The lifecycle runs only when the object's activity in the hierarchy changes: switched on
    // under an active parent, or switched off while it was active.
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    const bool wakes = active && parentActive;
    const bool sleeps = !active && activeInHierarchy_;
    if (wakes || sleeps) engine_->OnActiveChanged(*this);
}

// Looks at direct children only, inactive ones included, and returns the first when names repeat.
Object* Object::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

// Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path gives the
// object itself.
Object* Object::FindPath(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            at = at->FindChild(part);
            if (at == nullptr) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
    for (const Object* at = parent_; at != nullptr; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

std::string Object::PathFromRoot() const {
    std::vector<const Object*> chain;
    for (const Object* at = this; at != nullptr; at = at->parent_) chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->name_;
    }
    return path;
}

Object& Object::AddChild(std::unique_ptr<Object> child) {
    // `child` must not be null. The reference is taken before the move empties the pointer, and it
    // stays valid because the vector holds pointers, not objects.
    Object& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    if (live_) engine_->OnAttached(ref);
    return ref;
}

void Object::SetParent(Object& newParent, bool keepWorldPosition) {
    // Moving an object under itself or its own descendant would close a loop: the subtree would
    // own itself, and climbs through parent_ would never end.
    if (&newParent == parent_ || &newParent == this || newParent.IsDescendantOf(*this)) return;
    // Has to be read while parent_ still names the old parent.
    const Vec3 world = WorldPosition();
    std::unique_ptr<Object> self;
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            // Ownership passes to `self` first, so the erase removes an empty pointer and does not
            // destroy the object.
            self = std::move(*it);
            list.erase(it);
        }
    };
    const bool wasActive = activeInHierarchy_;
    if (parent_ != nullptr) {
        take(parent_->children_);
    } else {
        engine_->DetachRoot(*this, self);
    }
    if (!self) return;
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    // Keeps the position only. Rotation, scale and size stay local, so the object can still look
    // different under the new parent.
    if (keepWorldPosition) SetWorldPosition(world);
    engine_->OnReparented(*this, wasActive);
}

// A parent 800 wide with margins of 100 and 50 gives 650; margins wider than the parent give 0.
// Stretched parents are resolved in turn up the chain, and a root uses its own Size.
Vec2 Object::RectSize() const {
    if (!Stretch || parent_ == nullptr) return Size;
    const Vec2 ps = parent_->RectSize();
    return {std::max(0.0f, ps.X - Stretch->Left - Stretch->Right),
            std::max(0.0f, ps.Y - Stretch->Bottom - Stretch->Top)};
}

// The frame LocalPosition is measured in. A parent's local origin is its pivot, so its left edge
// lies at -pivot * width. With width 800 and pivot 0.5, an anchor of 1 gives 400, the right edge.
// Stretched by margins 100 and 50, a child with pivot 0.5 gets -400 + 100 + 325 = 25, the middle
// of its span.
Affine Object::ParentAnchorFrame() const {
    if (parent_ == nullptr) return {};
    const Vec2 ps = parent_->RectSize();
    const Vec2 pp = parent_->Pivot;
    Vec2 offset;
    if (Stretch) {
        const Vec2 size = RectSize();
        offset = {-pp.X * ps.X + Stretch->Left + Pivot.X * size.X, -pp.Y * ps.Y + Stretch->Bottom + Pivot.Y * size.Y};
    } else {
        offset = {(Anchor.X - pp.X) * ps.X, (Anchor.Y - pp.Y) * ps.Y};
    }
    return parent_->LocalToWorld() * Affine::Translate(offset.X, offset.Y);
}

// Applied from right to left: scale, rotate, then move. Rotating after the move would swing the
// object around its anchor.
Affine Object::LocalToWorld() const {
    return ParentAnchorFrame() * Affine::Translate(LocalPosition.X, LocalPosition.Y) * Affine::Rotate(LocalRotation) *
           Affine::Scale(LocalScale.X, LocalScale.Y);
}

Vec3 Object::WorldPosition() const {
    const Vec2 p = LocalToWorld().Apply({0, 0});
    float z = LocalPosition.Z;
    // Depth is a plain sum up the chain; parent scale and rotation do not affect it.
    for (const Object* at = parent_; at != nullptr; at = at->parent_) z += at->LocalPosition.Z;
    return {p.X, p.Y, z};
}

void Object::SetWorldPosition(Vec3 world) {
    Affine inverse;
    // Under a parent scaled to 0 no local position can be solved for, so the old one is kept.
    if (!ParentAnchorFrame().Invert(inverse)) return;
    const Vec2 local = inverse.Apply({world.X, world.Y});
    float parentZ = 0;
    for (const Object* at = parent_; at != nullptr; at = at->parent_) parentZ += at->LocalPosition.Z;
    LocalPosition = {local.X, local.Y, world.Z - parentZ};
}

// Gives the upright box around the four transformed corners. A 100 by 100 square turned by 45
// degrees yields a box about 141 wide, so this is larger than the shape itself.
Rect Object::ScreenRect() const {
    const Affine m = LocalToWorld();
    const Vec2 size = RectSize();
    const float x0 = -Pivot.X * size.X;
    const float y0 = -Pivot.Y * size.Y;
    const Vec2 corners[] = {m.Apply({x0, y0}), m.Apply({x0 + size.X, y0}), m.Apply({x0, y0 + size.Y}),
                            m.Apply({x0 + size.X, y0 + size.Y})};
    Rect r{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const Vec2& c : corners) {
        r.Left = std::min(r.Left, c.X);
        r.Right = std::max(r.Right, c.X);
        r.Bottom = std::min(r.Bottom, c.Y);
        r.Top = std::max(r.Top, c.Y);
    }
    return r;
}

// Brings the point into local space instead, which stays exact for rotated objects. Edges count as
// inside, and an object scaled to 0 contains nothing.
bool Object::RectContains(Vec2 screenPoint) const {
    Affine inverse;
    if (!LocalToWorld().Invert(inverse)) return false;
    const Vec2 p = inverse.Apply(screenPoint);
    const Vec2 size = RectSize();
    const float x0 = -Pivot.X * size.X;
    const float y0 = -Pivot.Y * size.Y;
    return p.X >= x0 && p.X <= x0 + size.X && p.Y >= y0 && p.Y <= y0 + size.Y;
}

Component* Object::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        // A component marked removed can still be in the list and must not be found.
        if (!c->removed_ && c->Type().Name == typeName) return c.get();
    }
    return nullptr;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Owner, table and id are set before OnComponentAdded, so the engine receives a component
    // whose fields are filled in.
    ref.object_ = this;
    ref.table_ = &engine_->Handles();
    ref.id_ = engine_->Register(&ref);
    components_.push_back(std::move(component));
    if (live_) engine_->OnComponentAdded(ref);
    return ref;
}

}  // namespace tandrel
