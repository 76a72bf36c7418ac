/*
 * Turns the target text of a script command into scene objects, and an object into the point a tap
 * lands on. ResolveTarget picks the form from the leading characters, tests it for malformed text,
 * then searches the scene. A malformed target gives a Failure, but a well-formed one that matches
 * nothing succeeds with an empty list, so callers must check for that case. Nothing is kept
 * between calls.
 */
#include "app/sim/sim_targets.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace tandrel {
namespace {

// The parts are views into the caller's text, which must outlive them. Empty names are kept:
// "A//B" gives "A", "" and "B", and a closing slash gives an empty last part, which is what
// HasEmptyPart looks for.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        const size_t slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return parts;
}

bool HasEmptyPart(const std::vector<std::string_view>& parts) {
    for (std::string_view part : parts) {
        if (part.empty()) return true;
    }
    return false;
}

// Whether the object's own name and its nearest ancestors' names end with `parts`.
bool EndsWithPath(const Object& object, const std::vector<std::string_view>& parts) {
    // Compares from the last name upwards: for "PanelFrame/ImageP" the object must be ImageP and
    // its parent PanelFrame. Running out of ancestors is a mismatch; ancestors above the first
    // name are not looked at.
    const Object* at = &object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (at == nullptr || at->Name() != *it) return false;
        at = at->Parent();
    }
    return true;
}

// The first match in tree order among active objects, else among all of them.
template <class Predicate>
Object* FirstPreferActive(const Engine& engine, Predicate matches) {
    Object* active = nullptr;
    Object* any = nullptr;
    engine.ForEachObject(
        [&](Object& o) {
            // The walk is not stopped at an active match; the remaining objects are just passed
            // over.
            if (active != nullptr || !matches(o)) return;
            if (o.ActiveInHierarchy()) {
                active = &o;
            } else if (any == nullptr) {
                any = &o;
            }
        },
        /*includeInactive=*/true);
    return active != nullptr ? active : any;
}

}  // namespace

Result<ResolvedTarget> ResolveTarget(Engine& engine, std::string_view target) {
    ResolvedTarget out;
    if (target.empty()) {
        return Failure{"empty target"};
    }

    if (target.starts_with("tag:")) {
        out.List = true;
        const std::string_view tag = target.substr(4);
        if (tag.empty()) {
            return Failure{"empty tag in " + std::string(target)};
        }
        out.Objects = engine.FindAllWithTag(tag);
        return out;
    }

    if (target.front() == '#') {
        const std::string_view type = target.substr(1);
        // Checked first, so that a misspelt type is an error and not an empty result.
        if (engine.Types().Find(type) == nullptr) {
            return Failure{"unknown component type " + std::string(type)};
        }
        if (Object* o = FirstPreferActive(engine, [&](const Object& x) { return x.GetComponent(type) != nullptr; })) {
            out.Objects.push_back(o);
        }
        return out;
    }

    const bool fromRoot = target.front() == '/';
    // The leading slash goes before the split, or it would make an empty first name. A lone "/"
    // still leaves one empty name and fails.
    const auto parts = SplitPath(fromRoot ? target.substr(1) : target);
    if (HasEmptyPart(parts)) {
        return Failure{"empty name in path " + std::string(target)};
    }

    if (fromRoot) {
        // Several roots may share a name (a survivor of a scene load and the new scene's own).
        Object* any = nullptr;
        for (const auto& root : engine.Roots()) {
            if (root->Name() != parts.front()) continue;
            Object* found = root.get();
            for (size_t i = 1; found != nullptr && i < parts.size(); ++i) found = found->FindChild(parts[i]);
            // A root without the whole path does not end the search: another root of the same name
            // may have it.
            if (found == nullptr) continue;
            if (found->ActiveInHierarchy()) {
                out.Objects.push_back(found);
                return out;
            }
            if (any == nullptr) any = found;
        }
        if (any != nullptr) out.Objects.push_back(any);
        return out;
    }

    if (Object* o = FirstPreferActive(engine, [&](const Object& x) { return EndsWithPath(x, parts); })) {
        out.Objects.push_back(o);
    }
    return out;
}

Vec2 TapPoint(const Object& object) {
    const Rect r = object.ScreenRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace tandrel
