/*
 * Turns the JSON text of a scene or a template into a Template that owns the finished object tree,
 * or into a Failure that names the file and the JSON path at fault. LoadTree takes a kept parsed
 * document or parses the text, then a TreeBuilder works in two passes: the first creates objects
 * and components and fills plain fields, the second resolves references and press actions, whose
 * targets may come later in the file. A broken rule throws LoadError through Fail, and the
 * half-built tree is dropped whole. Kept documents sit in one process-wide store behind a mutex.
 */
#include "engine/tree.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/animation.h"

namespace tandrel {
namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in LoadTree, which puts the file label in front. JsonPath starts at
// "$", the document itself.
struct LoadError {
    std::string JsonPath;
    std::string Message;
};

// A reference to resolve once the whole tree exists.
struct PendingRef {
    // Points at a component the tree under construction owns, so it holds only while Build runs.
    Component* Owner;
    const FieldDesc* Field;
    int Index;  // -1 for a single reference
    std::string Path;
    std::string JsonPath;
};

// Names its action by vector and index. The vector gets its full size before the first entry is
// queued and must not be resized until ResolveActions has run.
struct PendingAction {
    std::vector<PressAction>* Actions;
    size_t Index;
    std::string Path;
    std::string JsonPath;
    // The action's node in the parsed document, kept because the type of "arg" is known only once
    // the method is found. The document must outlive the builder.
    const Json* Node;
};

// Deeper trees are no content of ours, and would only exhaust the stack.
constexpr int kMaxDepth = 64;

// Builds one tree and is then done with: refs_ and actions_ are never emptied, so a second Build
// on the same builder would resolve the first tree's entries again.
class TreeBuilder {
public:
    TreeBuilder(Engine& engine, std::string resourcePath) : engine_(engine), resourcePath_(std::move(resourcePath)) {}

    std::unique_ptr<Template> Build(const Json& doc) {
        if (!doc.is_object()) Fail("$", "expected an object with \"objects\" (a scene) or \"object\" (a template)");
        const bool isScene = doc.contains("objects");
        const bool isTemplate = doc.contains("object");
        // The two flags are equal when both keys are present or neither is, so one test refuses
        // both cases.
        if (isScene == isTemplate)
            Fail("$", "expected exactly one of \"objects\" (a scene) or \"object\" (a template)");
        for (const auto& [key, value] : doc.items()) {
            if (key != "objects" && key != "object") Fail("$." + key, "unknown key");
        }
        std::unique_ptr<Object> root;
        if (isScene) {
            // A scene has a list of top objects, and this nameless object becomes their common
            // parent. A template's single object is the root itself.
            root = std::make_unique<Object>(engine_, "");
            const Json& objects = doc["objects"];
            if (!objects.is_array()) Fail("$.objects", "expected an array of objects");
            for (size_t i = 0; i < objects.size(); ++i) {
                root->AddChild(BuildObject(objects[i], "$.objects[" + std::to_string(i) + "]"));
            }
        } else {
            root = BuildObject(doc["object"], "$.object");
        }
        // ResolvePath needs root_ and isScene_, so both are set before the two resolving calls.
        // Moving the unique_ptr into the Template afterwards does not move the object.
        root_ = root.get();
        isScene_ = isScene;
        ResolveRefs();
        ResolveActions();
        return std::make_unique<Template>(resourcePath_, std::move(root), isScene);
    }

    // Unwinding releases whatever was built so far, because the unique_ptrs in BuildObject and
    // Build own it. For a third scene object with "size": [1], path is "$.objects[2].size" and
    // message "expected [x, y]".
    [[noreturn]] static void Fail(const std::string& path, const std::string& message) {
        throw LoadError{path, message};
    }

private:
    std::unique_ptr<Object> BuildObject(const Json& node, const std::string& path, int depth = 0) {
        // A top object has depth 0, in a scene as in a template, so depth 64 still passes and 65
        // fails. The check comes before anything is created or recursed into.
        if (depth > kMaxDepth) Fail(path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (!node.is_object()) Fail(path, "expected an object");
        // contains is asked first because operator[] on a const Json must not be given a missing
        // key.
        if (!node.contains("name") || !node["name"].is_string()) Fail(path + ".name", "expected the object's name");
        auto object = std::make_unique<Object>(engine_, node["name"].get<std::string>());
        // Json keeps its keys sorted, so they arrive in alphabetical order, not the file's:
        // "children" is built before "components". Nothing in this loop may count on the order in
        // which the file was written.
        for (const auto& [key, value] : node.items()) {
            const std::string at = path + "." + key;
            if (key == "name") continue;
            if (key == "tag")
                object->SetTag(String(value, at));
            else if (key == "active")
                object->SetActive(Bool(value, at));
            else if (key == "position")
                object->LocalPosition = Vec3Of(value, at, 0);
            else if (key == "scale")
                object->LocalScale = Vec3Of(value, at, 1);
            else if (key == "rotation")
                object->LocalRotation = Float(value, at);
            else if (key == "size")
                object->Size = Vec2Of(value, at);
            else if (key == "anchor")
                object->Anchor = Vec2Of(value, at);
            else if (key == "pivot")
                object->Pivot = Vec2Of(value, at);
            else if (key == "stretch") {
                // Exactly four numbers, in the order left, bottom, right, top, which is the order
                // Margins is filled in.
                const auto m = Floats(value, at, 4, 4, "[left, bottom, right, top]");
                object->Stretch = Margins{m[0], m[1], m[2], m[3]};
            } else if (key == "survivesSceneLoad")
                object->SurvivesSceneLoad = Bool(value, at);
            else if (key == "components") {
                if (!value.is_array()) Fail(at, "expected an array of components");
                for (size_t i = 0; i < value.size(); ++i)
                    BuildComponent(*object, value[i], at + "[" + std::to_string(i) + "]");
            } else if (key == "children") {
                if (!value.is_array()) Fail(at, "expected an array of objects");
                for (size_t i = 0; i < value.size(); ++i) {
                    // Children are added in array order. Each is complete with its own subtree
                    // before its parent takes it.
                    object->AddChild(BuildObject(value[i], at + "[" + std::to_string(i) + "]", depth + 1));
                }
            } else {
                Fail(at, "unknown key");
            }
        }
        return object;
    }

    void BuildComponent(Object& object, const Json& node, const std::string& path) {
        if (!node.is_object()) Fail(path, "expected a component");
        if (!node.contains("type") || !node["type"].is_string()) Fail(path + ".type", "expected the component's type");
        const std::string typeName = node["type"].get<std::string>();
        const TypeInfo* type = engine_.Types().Find(typeName);
        // A type that is registered but has no Create cannot be made from a file, and is reported
        // like an unknown one.
        if (type == nullptr || !type->Create) Fail(path + ".type", "unknown component type \"" + typeName + "\"");
        // The component joins its object before its fields are filled, because FillField queues
        // pointers to it and to its vectors. It must stay at this address until the references are
        // resolved.
        Component& component = object.AddComponent(type->Create());
        for (const auto& [key, value] : node.items()) {
            if (key == "type") continue;
            const std::string at = path + "." + key;
            if (key == "enabled") {
                // "enabled" is handled ahead of the field lookup, so a type's own field of that
                // name could not be reached from a file.
                component.SetEnabled(Bool(value, at));
                continue;
            }
            // Only keys present in the file are written; other fields keep what Create gave them.
            // A misspelt key stops the load instead of being passed over.
            const FieldDesc* field = type->FindField(key);
            if (field == nullptr) Fail(at, typeName + " has no field \"" + key + "\"");
            FillField(component, *field, value, at);
        }
    }

    void FillField(Component& c, const FieldDesc& f, const Json& v, const std::string& at) {
        // The address is untyped, and each case casts it by f.Kind alone. A Kind that does not
        // match the member's real type would write through a wrong pointer, so a new kind needs
        // its exact type here.
        void* address = f.Address(c);
        switch (f.Kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(address) = Bool(v, at);
                break;
            case FieldKind::Int:
                *static_cast<int*>(address) = Int(v, at);
                break;
            case FieldKind::Float:
                *static_cast<float*>(address) = Float(v, at);
                break;
            case FieldKind::String:
                *static_cast<std::string*>(address) = String(v, at);
                break;
            case FieldKind::Color:
                *static_cast<Color*>(address) = ColorOf(v, at);
                break;
            case FieldKind::Vec2:
                *static_cast<Vec2*>(address) = Vec2Of(v, at);
                break;
            case FieldKind::Vec3:
                *static_cast<Vec3*>(address) = Vec3Of(v, at, 0);
                break;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                // Only queued: the target may not exist yet. A null queues nothing and leaves the
                // reference as it was.
                if (!v.is_null()) refs_.push_back({&c, &f, -1, String(v, at), at});
                break;
            case FieldKind::ObjectRefArray:
            case FieldKind::ComponentRefArray: {
                if (!v.is_array()) Fail(at, "expected an array of references");
                if (f.Kind == FieldKind::ObjectRefArray) {
                    // The array gets its full length now, so ResolveRefs can write by index. For
                    // ["A", null, "B"] it has three slots, entries 0 and 2 are queued and slot 1
                    // stays empty.
                    static_cast<std::vector<Ref<Object>>*>(address)->assign(v.size(), {});
                } else {
                    // The element type of a component array is unknown here, so resizing goes
                    // through the field's own operations.
                    f.RefOps.Resize(address, v.size());
                }
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string item = at + "[" + std::to_string(i) + "]";
                    if (!v[i].is_null()) refs_.push_back({&c, &f, static_cast<int>(i), String(v[i], item), item});
                }
                break;
            }
            case FieldKind::TemplateRef: {
                auto* slot = static_cast<std::shared_ptr<const Template>*>(address);
                if (v.is_null()) break;
                const std::string resource = String(v, at);
                // That resource is the tree being built right now, so it is refused before
                // LoadTemplate is asked for it.
                if (resource == resourcePath_) Fail(at, "a template cannot refer to itself");
                // A shared piece (an explosion, a pointer) that is missing or broken costs only
                // what it is for: the field stays empty and the rest of the tree loads.
                *slot = engine_.Resources().LoadTemplate(resource);
                if (!*slot) engine_.LogError(resourcePath_ + ": " + at + ": no template \"" + resource + "\"");
                break;
            }
            case FieldKind::PictureRef: {
                if (v.is_null()) break;
                const std::string resource = String(v, at);
                auto picture = engine_.Resources().LoadPicture(resource);
                // As with templates, a missing picture is logged and does not stop the load. The
                // field is then set to null.
                if (!picture) engine_.LogError(resourcePath_ + ": " + at + ": no picture \"" + resource + "\"");
                *static_cast<std::shared_ptr<Picture>*>(address) = std::move(picture);
                break;
            }
            case FieldKind::ClipRef: {
                if (v.is_null()) break;
                const std::string resource = String(v, at);
                auto clip = engine_.Resources().LoadClip(resource);
                if (!clip) engine_.LogError(resourcePath_ + ": " + at + ": no sound clip \"" + resource + "\"");
                *static_cast<std::shared_ptr<AudioClip>*>(address) = std::move(clip);
                break;
            }
            case FieldKind::StringArray: {
                auto& out = *static_cast<std::vector<std::string>*>(address);
                out.clear();
                // Array in the loop condition is the type check: it runs before the first v[i],
                // and also refuses a value that is no array when there would be nothing to read.
                // The other array loops lean on it in the same way.
                for (size_t i = 0; i < Array(v, at).size(); ++i) out.push_back(String(v[i], Item(at, i)));
                break;
            }
            case FieldKind::BoolArray: {
                auto& out = *static_cast<std::vector<bool>*>(address);
                out.clear();
                for (size_t i = 0; i < Array(v, at).size(); ++i) out.push_back(Bool(v[i], Item(at, i)));
                break;
            }
            case FieldKind::IntArray: {
                auto& out = *static_cast<std::vector<int>*>(address);
                out.clear();
                for (size_t i = 0; i < Array(v, at).size(); ++i) out.push_back(Int(v[i], Item(at, i)));
                break;
            }
            case FieldKind::FloatArray: {
                auto& out = *static_cast<std::vector<float>*>(address);
                out.clear();
                for (size_t i = 0; i < Array(v, at).size(); ++i) out.push_back(Float(v[i], Item(at, i)));
                break;
            }
            case FieldKind::Actions: {
                auto& out = *static_cast<std::vector<PressAction>*>(address);
                // Sized once, before the loop, because the entries queued below refer to this
                // vector by index.
                out.assign(Array(v, at).size(), {});
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string item = Item(at, i);
                    const Json& a = v[i];
                    if (!a.is_object()) Fail(item, "expected a press action");
                    // Keys are checked first, so a misspelt "arg" is reported as unknown and not
                    // as a missing argument later.
                    for (const auto& [key, value] : a.items()) {
                        if (key != "target" && key != "component" && key != "method" && key != "arg") {
                            Fail(item + "." + key, "unknown key");
                        }
                    }
                    if (!a.contains("target")) Fail(item + ".target", "expected the target object's path");
                    // A missing key yields a null Json, which String refuses. That makes
                    // "component" and "method" required, with the path of the missing key in the
                    // message.
                    out[i].ComponentType = String(a.value("component", Json()), item + ".component");
                    out[i].Method = String(a.value("method", Json()), item + ".method");
                    // Target, method and argument are checked in ResolveActions, when the tree is
                    // whole.
                    actions_.push_back({&out, i, String(a["target"], item + ".target"), item, &a});
                }
                break;
            }
            case FieldKind::AnimationClips:
                *static_cast<std::vector<AnimationClip>*>(address) = Clips(v, at);
                break;
        }
    }

    // Clips are plain data with nothing to resolve later, so they are built whole here and replace
    // the field's value. Keys left out keep the defaults of AnimationClip.
    std::vector<AnimationClip> Clips(const Json& v, const std::string& at) {
        std::vector<AnimationClip> clips;
        for (size_t i = 0; i < Array(v, at).size(); ++i) {
            const std::string item = Item(at, i);
            const Json& c = v[i];
            if (!c.is_object()) Fail(item, "expected an animation clip");
            AnimationClip clip;
            for (const auto& [key, value] : c.items()) {
                const std::string k = item + "." + key;
                if (key == "name")
                    clip.Name = String(value, k);
                else if (key == "length")
                    clip.Length = Float(value, k);
                else if (key == "loop")
                    clip.Loop = Bool(value, k);
                else if (key == "tracks") {
                    for (size_t t = 0; t < Array(value, k).size(); ++t)
                        clip.Tracks.push_back(Track(value[t], Item(k, t)));
                } else if (key == "events") {
                    for (size_t e = 0; e < Array(value, k).size(); ++e) {
                        const std::string ek = Item(k, e);
                        const Json& ev = value[e];
                        if (!ev.is_object()) Fail(ek, "expected an animation event");
                        AnimationEvent event;
                        for (const auto& [ekey, evalue] : ev.items()) {
                            // The path uses the event's index: the second event's time is reported
                            // as "...events[1].time".
                            if (ekey == "time")
                                event.Time = Float(evalue, ek + ".time");
                            else if (ekey == "method")
                                event.Method = String(evalue, ek + ".method");
                            else
                                Fail(ek + "." + ekey, "unknown key");
                        }
                        clip.Events.push_back(std::move(event));
                    }
                } else {
                    Fail(k, "unknown key");
                }
            }
            clips.push_back(std::move(clip));
        }
        return clips;
    }

    AnimationTrack Track(const Json& v, const std::string& at) {
        if (!v.is_object()) Fail(at, "expected an animation track");
        AnimationTrack track;
        for (const auto& [key, value] : v.items()) {
            const std::string k = at + "." + key;
            if (key == "property") {
                // The name is matched exactly, case included; anything else stops the load.
                const std::string p = String(value, k);
                if (p == "scale")
                    track.Property = AnimatedProperty::Scale;
                else if (p == "rotation")
                    track.Property = AnimatedProperty::Rotation;
                else if (p == "position")
                    track.Property = AnimatedProperty::Position;
                else if (p == "alpha")
                    track.Property = AnimatedProperty::Alpha;
                else
                    Fail(k, "expected \"scale\", \"rotation\", \"position\" or \"alpha\"");
            } else if (key == "keys") {
                for (size_t i = 0; i < Array(value, k).size(); ++i) {
                    const auto f = Floats(value[i], Item(k, i), 2, 4, "[time, value...]");
                    AnimationKey key2;
                    key2.Time = f[0];
                    // One value fills all three parts, two leave the third at 1: [0.5, 2] gives
                    // (2, 2, 2), [0.5, 2, 3] gives (2, 3, 1), and [0.5, 2, 3, 4] gives (2, 3, 4).
                    // Floats has ensured that f[1] exists.
                    key2.Value = {f[1], f.size() > 2 ? f[2] : f[1], f.size() > 3 ? f[3] : (f.size() > 2 ? 1.0f : f[1])};
                    track.Keys.push_back(key2);
                }
            } else {
                Fail(k, "unknown key");
            }
        }
        return track;
    }

    // Never returns null: a path that leads nowhere ends in Fail, with at as the place in the
    // file.
    Object* ResolvePath(const std::string& path, const std::string& at) {
        std::string_view p = path;
        // In a template, "." and the empty path mean the root object. A scene's root is only the
        // nameless parent, so there the empty path is refused below.
        if (!isScene_ && (p == "." || p.empty())) return root_;
        // One leading slash is optional: "/Menu/Title" and "Menu/Title" find the same object. A
        // lone "/" is left empty and fails, in a template too.
        if (!p.empty() && p.front() == '/') p.remove_prefix(1);
        if (p.empty()) Fail(at, "empty object path");
        Object* found = root_->FindPath(p);
        if (found == nullptr) Fail(at, "no object at \"" + path + "\"");
        return found;
    }

    void ResolveRefs() {
        for (const PendingRef& r : refs_) {
            const bool isComponent =
                r.Field->Kind == FieldKind::ComponentRef || r.Field->Kind == FieldKind::ComponentRefArray;
            std::string objectPath = r.Path;
            std::string typeName;
            // The part after the first '#' is the component type: "Menu/Title#Text" splits into
            // "Menu/Title" and "Text". In a template, "#Text" has an empty object path and so
            // means the root's own Text.
            if (const size_t hash = r.Path.find('#'); hash != std::string::npos) {
                objectPath = r.Path.substr(0, hash);
                typeName = r.Path.substr(hash + 1);
            }
            if (isComponent && typeName.empty()) Fail(r.JsonPath, "expected \"path#" + r.Field->ReferencedType + "\"");
            if (!isComponent && !typeName.empty()) Fail(r.JsonPath, "expected an object path, not a component");
            Object* target = ResolvePath(objectPath, r.JsonPath);
            // Fetched again from the owner, since only the field's description was queued. For an
            // array this is the vector, and r.Index picks the slot reserved by FillField.
            void* address = r.Field->Address(*r.Owner);
            if (!isComponent) {
                Ref<Object> ref = target->Handle();
                if (r.Index < 0)
                    *static_cast<Ref<Object>*>(address) = ref;
                else
                    (*static_cast<std::vector<Ref<Object>>*>(address))[static_cast<size_t>(r.Index)] = ref;
                continue;
            }
            Component* component = target->GetComponent(typeName);
            if (component == nullptr) Fail(r.JsonPath, "\"" + objectPath + "\" has no " + typeName);
            // The named component exists but may be of a type the field cannot hold. RefOps.Set
            // writes through an untyped address, so this check has to come before it.
            if (!r.Field->Accepts(*component)) Fail(r.JsonPath, "expected a reference to a " + r.Field->ReferencedType);
            // For a single reference the index is -1, which must not reach the cast to size_t; 0
            // is passed instead.
            r.Field->RefOps.Set(address, r.Index < 0 ? 0 : static_cast<size_t>(r.Index), component->Handle());
        }
    }

    void ResolveActions() {
        for (const PendingAction& a : actions_) {
            // ComponentType and Method were already filled in by FillField; Argument and Target
            // are added here.
            PressAction& action = (*a.Actions)[a.Index];
            Object* target = ResolvePath(a.Path, a.JsonPath + ".target");
            const TypeInfo* type = engine_.Types().Find(action.ComponentType);
            if (type == nullptr)
                Fail(a.JsonPath + ".component", "unknown component type \"" + action.ComponentType + "\"");
            // The type may be known to the engine and still be absent from this object, which
            // would leave the action nothing to call.
            if (target->GetComponent(action.ComponentType) == nullptr) {
                Fail(a.JsonPath + ".target", "\"" + a.Path + "\" has no " + action.ComponentType);
            }
            const MethodDesc* method = type->FindMethod(action.Method);
            if (method == nullptr)
                Fail(a.JsonPath + ".method", action.ComponentType + " has no method \"" + action.Method + "\"");
            const Json* arg = a.Node->contains("arg") ? &(*a.Node)["arg"] : nullptr;
            const std::string argPath = a.JsonPath + ".arg";
            // The method's declared type decides how "arg" is read, not the way it is written in
            // JSON. For a method that takes a Float, 3 is accepted and stored as 3.0f; one that
            // takes an Int refuses 3.0.
            switch (method->Takes) {
                case ArgKind::None:
                    if (arg != nullptr) Fail(argPath, action.Method + " takes no argument");
                    break;
                case ArgKind::Bool:
                    action.Argument = Bool(Need(arg, argPath), argPath);
                    break;
                case ArgKind::Int:
                    action.Argument = Int(Need(arg, argPath), argPath);
                    break;
                case ArgKind::Float:
                    action.Argument = Float(Need(arg, argPath), argPath);
                    break;
                case ArgKind::String:
                    action.Argument = String(Need(arg, argPath), argPath);
                    break;
            }
            action.Target = target->Handle();
        }
    }

    // Turns the optional argument into a reference, so the readers above can be called in one
    // expression and never see a null pointer.
    static const Json& Need(const Json* v, const std::string& at) {
        if (v == nullptr) Fail(at, "expected an argument");
        return *v;
    }
    static std::string Item(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }
    // Returns its input, so the check can sit inside an expression.
    static const Json& Array(const Json& v, const std::string& at) {
        if (!v.is_array()) Fail(at, "expected an array");
        return v;
    }
    static bool Bool(const Json& v, const std::string& at) {
        if (!v.is_boolean()) Fail(at, "expected true or false");
        return v.get<bool>();
    }
    static int Int(const Json& v, const std::string& at) {
        // Json remembers how a number was written: 3 passes, while 3.0 is a floating-point value
        // and is refused.
        if (!v.is_number_integer()) Fail(at, "expected a whole number");
        const auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Fail(at, "number out of range");
        return static_cast<int>(n);
    }
    static float Float(const Json& v, const std::string& at) {
        // Whole numbers count as numbers too, so "rotation": 90 needs no decimal point.
        if (!v.is_number()) Fail(at, "expected a number");
        const auto d = v.get<double>();
        // Beyond float range (or not finite) it would turn into infinities in every transform.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            Fail(at, "number out of range");
        }
        return static_cast<float>(d);
    }
    static std::string String(const Json& v, const std::string& at) {
        if (!v.is_string()) Fail(at, "expected a string");
        return v.get<std::string>();
    }
    // The result has between min and max entries, so callers may index up to min - 1 without a
    // check and must test the size beyond that. The shape text completes the message after
    // "expected"; a bad element is reported with its own index.
    static std::vector<float> Floats(const Json& v, const std::string& at, size_t min, size_t max, const char* shape) {
        if (!v.is_array() || v.size() < min || v.size() > max) Fail(at, std::string("expected ") + shape);
        std::vector<float> out;
        for (size_t i = 0; i < v.size(); ++i) out.push_back(Float(v[i], Item(at, i)));
        return out;
    }
    static Vec2 Vec2Of(const Json& v, const std::string& at) {
        const auto f = Floats(v, at, 2, 2, "[x, y]");
        return {f[0], f[1]};
    }
    // The third number is optional, and what it defaults to is up to the caller: a position of [2,
    // 3] becomes (2, 3, 0), a scale of [2, 3] becomes (2, 3, 1).
    static Vec3 Vec3Of(const Json& v, const std::string& at, float defaultZ) {
        const auto f = Floats(v, at, 2, 3, "[x, y] or [x, y, z]");
        return {f[0], f[1], f.size() > 2 ? f[2] : defaultZ};
    }
    // Alpha defaults to 1, and the values are stored as written, without clamping to 0..1.
    static Color ColorOf(const Json& v, const std::string& at) {
        const auto f = Floats(v, at, 3, 4, "[r, g, b] or [r, g, b, a]");
        return {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
    }

    Engine& engine_;
    std::string resourcePath_;
    // Does not own the object: Build holds the unique_ptr, and this pointer is set only once the
    // first pass is over.
    Object* root_ = nullptr;
    bool isScene_ = false;
    std::vector<PendingRef> refs_;
    std::vector<PendingAction> actions_;
};

// The parsed files kept when KeepParsedFiles is on: by file label, with the text each was
// parsed from (compared whole on every load, so that a changed file is never taken for the old).
struct ParsedFile {
    std::string Text;
    // Shared, so a load that is still building from the document keeps it alive when the entry is
    // replaced or dropped. Const, because several loads may read it at once.
    std::shared_ptr<const Json> Doc;
};
// Lock guards the other members; each function that uses the store takes it before reading or
// writing them.
struct ParsedFiles {
    std::mutex Lock;
    bool Keep = false;
    size_t Parses = 0;
    std::map<std::string, ParsedFile, std::less<>> Files;
};
// The store is created on first use, and the language makes that first call safe from several
// threads.
ParsedFiles& Parsed() {
    static ParsedFiles files;
    return files;
}

// Null means the caller has to parse: keeping is off, the file is not known, or its text has
// changed. The returned pointer is copied while the lock is held, so the document stays valid
// after it is released.
std::shared_ptr<const Json> KeptDocument(const std::string& fileLabel, std::string_view text) {
    ParsedFiles& parsed = Parsed();
    const std::lock_guard lock(parsed.Lock);
    if (!parsed.Keep) return nullptr;
    const auto it = parsed.Files.find(fileLabel);
    if (it == parsed.Files.end() || it->second.Text != text) return nullptr;
    return it->second.Doc;
}

// Parsing happens outside the lock, so two threads may parse the same file at once; both are
// counted and the later one's document stays.
void NoteParsed(const std::string& fileLabel, std::string_view text, const std::shared_ptr<const Json>& doc) {
    ParsedFiles& parsed = Parsed();
    const std::lock_guard lock(parsed.Lock);
    // Counted whether or not files are kept, and for failed parses too.
    ++parsed.Parses;
    if (!parsed.Keep) return;
    if (doc == nullptr) {
        // The label's text is now malformed, so the document kept from its earlier text is
        // dropped.
        parsed.Files.erase(fileLabel);
    } else {
        parsed.Files.insert_or_assign(fileLabel, ParsedFile{std::string(text), doc});
    }
}

}  // namespace

void KeepParsedFiles(bool keep) {
    ParsedFiles& parsed = Parsed();
    const std::lock_guard lock(parsed.Lock);
    parsed.Keep = keep;
    // Frees the kept documents at once, though loads under way hold on to theirs. The parse count
    // is not reset.
    if (!keep) parsed.Files.clear();
}

ParsedFilesCount CountParsedFiles() {
    ParsedFiles& parsed = Parsed();
    const std::lock_guard lock(parsed.Lock);
    // The first number is what is kept now, the second the total of parses since the program
    // started.
    return {parsed.Files.size(), parsed.Parses};
}

Result<std::unique_ptr<Template>> LoadTree(Engine& engine, const std::string& resourcePath,
                                           const std::string& fileLabel, std::string_view text) {
    std::shared_ptr<const Json> kept = KeptDocument(fileLabel, text);
    if (kept == nullptr) {
        // The last argument turns exceptions off, so malformed text comes back as a discarded
        // value.
        auto doc = std::make_shared<Json>(Json::parse(text.begin(), text.end(), nullptr, false));
        if (doc->is_discarded()) {
            NoteParsed(fileLabel, text, nullptr);
            // Parse again with exceptions for the position of the fault.
            try {
                const Json again = Json::parse(text.begin(), text.end());
                (void)again;
            } catch (const Json::parse_error& e) {
                return Failure{fileLabel + ": $: malformed JSON at byte " + std::to_string(e.byte)};
            } catch (const Json::exception& e) {
                // A number beyond every double (1e400) is refused by the parser as out of range.
                return Failure{fileLabel + ": $: number out of range (" + e.what() + ")"};
            }
            // Reached only if the second parse does not throw; the first one's verdict still
            // stands.
            return Failure{fileLabel + ": $: malformed JSON"};
        }
        // Held in this local until Build returns, because queued actions point into the document.
        kept = std::move(doc);
        NoteParsed(fileLabel, text, kept);
    }
    try {
        TreeBuilder builder(engine, resourcePath);
        return builder.Build(*kept);
    } catch (const LoadError& e) {
        return Failure{fileLabel + ": " + e.JsonPath + ": " + e.Message};
    } catch (const Json::exception& e) {
        // Catches what the builder's own checks did not foresee, so an error from the JSON library
        // also ends as a Failure. The place is not known here, hence the bare "$".
        return Failure{fileLabel + ": $: " + e.what()};
    }
}

}  // namespace tandrel
