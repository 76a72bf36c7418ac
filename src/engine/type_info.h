// One registration table per component type: its fields by their file keys, its public methods
// and its timed routines by name. The object-tree loader fills fields from it, template
// instances are cloned through it, and button bindings, delayed calls and `tandrel-sim call`
// reach methods through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace tandrel {

// Turns C++ member pointers into tables that can be used knowing only names. Each component class
// chains calls on a TypeBuilder inside its StaticType(): Field picks a FieldKind from the member's
// C++ type and stores a function giving its address, while Method and RoutineNamed wrap member
// calls. A reader finds a table by name in TypeRegistry, finds the entry by name, then hands it a
// component of that very type. The wrappers cast without a check, and the registry holds bare
// pointers, so the tables must outlive it.
class Component;
class Object;
class Template;
class Picture;
class AudioClip;
struct AnimationClip;

// The argument of a method called by name: none, or one bool, int, float or string.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
// Listed in the same order as the alternatives of Arg, so an Arg's index() matches its kind: an
// int sits at index 2, and Int is 2.
enum class ArgKind : uint8_t { None, Bool, Int, Float, String };

// A button's press action: a method of a component type on a target object.
struct PressAction {
    Ref<Object> Target;
    std::string ComponentType;
    std::string Method;
    Arg Argument;
};

// Each value stands for one C++ member type, and code that casts the pointer from
// FieldDesc::Address must use exactly that type. A new kind also needs its branch in
// TypeBuilder::Field.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Color,
    Vec2,
    Vec3,
    ObjectRef,
    ComponentRef,
    TemplateRef,
    PictureRef,
    ClipRef,
    ObjectRefArray,
    ComponentRefArray,
    StringArray,
    // std::vector<bool> packs its elements, so they have no bool address of their own; read and
    // write them through the vector.
    BoolArray,
    IntArray,
    FloatArray,
    Actions,
    AnimationClips,
};

// Typed access to a component reference field (a Ref<T> or a vector of them) through its
// address; index is ignored for a single reference.
struct ComponentRefOps {
    // These four stay null for fields that are not component references, so check the kind before
    // calling them.
    Ref<Component> (*Get)(const void* field, size_t index) = nullptr;
    void (*Set)(void* field, size_t index, const Ref<Component>& value) = nullptr;
    size_t (*Size)(const void* field) = nullptr;
    void (*Resize)(void* field, size_t count) = nullptr;
};

struct FieldDesc {
    std::string Name;
    // Has no default: every branch of TypeBuilder::Field sets it, and a type without a branch does
    // not compile.
    FieldKind Kind;
    // The component passed in must be of the type that registered the field. The pointer is into
    // that component and dies with it.
    std::function<void*(Component&)> Address;
    // For component references: whether a component is of the referenced type, and its name.
    bool (*Accepts)(const Component&) = nullptr;
    std::string ReferencedType;
    ComponentRefOps RefOps;
};

struct MethodDesc {
    std::string Name;
    ArgKind Takes = ArgKind::None;
    std::function<void(Component&, const Arg&)> Invoke;
};

struct RoutineDesc {
    std::string Name;
    std::function<Routine(Component&)> Start;
};

struct TypeInfo {
    std::string Name;
    // Empty for a type that cannot be default constructed. Calling an empty std::function throws,
    // so test it first.
    std::function<std::unique_ptr<Component>()> Create;
    std::vector<FieldDesc> Fields;
    std::vector<MethodDesc> Methods;
    std::vector<RoutineDesc> Routines;

    [[nodiscard]] const FieldDesc* FindField(std::string_view name) const;
    [[nodiscard]] const MethodDesc* FindMethod(std::string_view name) const;
    [[nodiscard]] const RoutineDesc* FindRoutine(std::string_view name) const;
};

namespace detail {
// Target exists only in the specialization, so read it only in a branch where value is true.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsRefVector : std::false_type {};
template <class T>
struct IsRefVector<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};

// Carries over the table and raw id only, so the reference is not resolved here and the object
// need not exist yet.
template <class T>
Ref<Component> Widen(const Ref<T>& r) {
    return {r.Table(), r.RawId()};
}
template <class T>
struct SingleRefOps {
    static Ref<Component> Get(const void* f, size_t) { return Widen(*static_cast<const Ref<T>*>(f)); }
    // Narrows the reference without checking what it refers to; test the component with
    // FieldDesc::Accepts beforehand.
    static void Set(void* f, size_t, const Ref<Component>& v) {
        *static_cast<Ref<T>*>(f) = Ref<T>(v.Table(), v.RawId());
    }
    // A fixed size of 1 and an empty Resize let the same loop over Size() serve single references
    // and arrays.
    static size_t Size(const void*) { return 1; }
    static void Resize(void*, size_t) {}
};
template <class T>
struct VectorRefOps {
    using V = std::vector<Ref<T>>;
    // The index is not checked here or in Set; keep it below Size().
    static Ref<Component> Get(const void* f, size_t i) { return Widen((*static_cast<const V*>(f))[i]); }
    static void Set(void* f, size_t i, const Ref<Component>& v) {
        (*static_cast<V*>(f))[i] = Ref<T>(v.Table(), v.RawId());
    }
    static size_t Size(const void* f) { return static_cast<const V*>(f)->size(); }
    // Uses assign, not resize, so old references are dropped too: going from 2 entries to 3 leaves
    // three default ones. Call it before Set, not after.
    static void Resize(void* f, size_t n) { static_cast<V*>(f)->assign(n, Ref<T>{}); }
};
template <class T>
std::string ComponentTypeName() {
    // The base class is named directly, so a Ref<Component> field needs no registration table for
    // it.
    if constexpr (std::is_same_v<T, Component>) {
        return "Component";
    } else {
        return T::StaticType().Name;
    }
}

// A type other than bool, int or float reports String, but ArgAs then compiles only for types that
// Arg can hold.
template <class T>
constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ArgKind::Float;
    else
        return ArgKind::String;
}
// Never fails: an argument that does not fit becomes the default value. A number or bool given for
// a string yields an empty string, and a string given for a number yields 0.
template <class T>
T ArgAs(const Arg& a) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else {
        // The exact type wins, then the other numeric kinds are cast: 2.7 for an int parameter
        // becomes 2, 3 for a float becomes 3.0, and 0.5 for a bool becomes true.
        if (auto* v = std::get_if<T>(&a)) return *v;
        if (auto* i = std::get_if<int>(&a)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<T>(*f);
        if (auto* b = std::get_if<bool>(&a)) return static_cast<T>(*b);
        return T{};
    }
}
}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) {
        info_.Name = std::move(name);
        // The test is made at compile time, so abstract component types can be registered as well,
        // just without Create.
        if constexpr (std::is_default_constructible_v<C>) {
            info_.Create = [] { return std::unique_ptr<Component>(new C()); };
        }
    }

    template <class T>
    TypeBuilder& Field(std::string name, T C::*member) {
        FieldDesc f;
        f.Name = std::move(name);
        // Captures the member pointer by value, so the function stays valid after the builder is
        // gone.
        f.Address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        if constexpr (std::is_same_v<T, bool>)
            f.Kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<T, int>)
            f.Kind = FieldKind::Int;
        else if constexpr (std::is_same_v<T, float>)
            f.Kind = FieldKind::Float;
        else if constexpr (std::is_same_v<T, std::string>)
            f.Kind = FieldKind::String;
        else if constexpr (std::is_same_v<T, Color>)
            f.Kind = FieldKind::Color;
        else if constexpr (std::is_same_v<T, Vec2>)
            f.Kind = FieldKind::Vec2;
        else if constexpr (std::is_same_v<T, Vec3>)
            f.Kind = FieldKind::Vec3;
        else if constexpr (std::is_same_v<T, Ref<Object>>)
            f.Kind = FieldKind::ObjectRef;
        else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            // Ref<Object> must be matched before this branch, since IsRef is true for it too and
            // it would be taken for a component. The array branches below keep the same order.
            f.Kind = FieldKind::ComponentRef;
            // dynamic_cast also lets subclasses of the target type through, so a Ref<Component>
            // field accepts every component.
            f.Accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
            f.ReferencedType = detail::ComponentTypeName<Target>();
            f.RefOps = {&detail::SingleRefOps<Target>::Get, &detail::SingleRefOps<Target>::Set,
                        &detail::SingleRefOps<Target>::Size, &detail::SingleRefOps<Target>::Resize};
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const Template>>)
            f.Kind = FieldKind::TemplateRef;
        else if constexpr (std::is_same_v<T, std::shared_ptr<Picture>>)
            f.Kind = FieldKind::PictureRef;
        else if constexpr (std::is_same_v<T, std::shared_ptr<AudioClip>>)
            f.Kind = FieldKind::ClipRef;
        else if constexpr (std::is_same_v<T, std::vector<Ref<Object>>>)
            f.Kind = FieldKind::ObjectRefArray;
        else if constexpr (detail::IsRefVector<T>::value) {
            using Target = typename detail::IsRefVector<T>::Target;
            f.Kind = FieldKind::ComponentRefArray;
            f.Accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
            f.ReferencedType = detail::ComponentTypeName<Target>();
            f.RefOps = {&detail::VectorRefOps<Target>::Get, &detail::VectorRefOps<Target>::Set,
                        &detail::VectorRefOps<Target>::Size, &detail::VectorRefOps<Target>::Resize};
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            f.Kind = FieldKind::StringArray;
        else if constexpr (std::is_same_v<T, std::vector<bool>>)
            f.Kind = FieldKind::BoolArray;
        else if constexpr (std::is_same_v<T, std::vector<int>>)
            f.Kind = FieldKind::IntArray;
        else if constexpr (std::is_same_v<T, std::vector<float>>)
            f.Kind = FieldKind::FloatArray;
        else if constexpr (std::is_same_v<T, std::vector<PressAction>>)
            f.Kind = FieldKind::Actions;
        else if constexpr (std::is_same_v<T, std::vector<AnimationClip>>)
            f.Kind = FieldKind::AnimationClips;
        else
            static_assert(sizeof(T) == 0, "unsupported field type");
        info_.Fields.push_back(std::move(f));
        return *this;
    }

    // Ignores its argument, so a caller that passes one to a method without parameters still gets
    // the call.
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        info_.Methods.push_back(
            {std::move(name), ArgKind::None, [method](Component& c, const Arg&) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }
    // Chosen for methods with one parameter. References and const are stripped first, so
    // Animation::Play(const std::string&) registers as taking a String.
    template <class A>
    TypeBuilder& Method(std::string name, void (C::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.Methods.push_back({std::move(name), detail::ArgKindOf<Plain>(), [method](Component& c, const Arg& a) {
                                     (static_cast<C&>(c).*method)(detail::ArgAs<Plain>(a));
                                 }});
        return *this;
    }
    // Start only calls the member function and hands the Routine to the caller, which has to keep
    // and run it.
    TypeBuilder& RoutineNamed(std::string name, Routine (C::*routine)()) {
        info_.Routines.push_back(
            {std::move(name), [routine](Component& c) { return (static_cast<C&>(c).*routine)(); }});
        return *this;
    }

    // Moves the table out and leaves the builder spent, so it must be the last call of the chain.
    TypeInfo Build() { return std::move(info_); }

private:
    TypeInfo info_;
};

// Component types by name, as the object-tree files and `tandrel-sim` name them.
class TypeRegistry {
public:
    // Keeps the address, not a copy; a static table from StaticType() meets the lifetime this
    // needs. A second type with the same name replaces the first.
    void Register(const TypeInfo& type) { types_[type.Name] = &type; }
    template <class C>
    void Register() {
        Register(C::StaticType());
    }
    [[nodiscard]] const TypeInfo* Find(std::string_view name) const {
        // The map compares plain std::string keys, so the view is copied into one for the lookup.
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }
    [[nodiscard]] const std::map<std::string, const TypeInfo*>& All() const { return types_; }

private:
    // An ordered map, so All() lists the types by name, whatever the order of registration.
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace tandrel

// Declares a component type's registration table; define StaticType() in the .cpp file.
#define TANDREL_COMPONENT(Class)                                              \
public:                                                                       \
    static const ::tandrel::TypeInfo& StaticType();                           \
    const ::tandrel::TypeInfo& Type() const override { return StaticType(); } \
                                                                              \
private:
