/*
 * Turns the paths written in a scene file into objects and components. Resolve picks where to
 * start from the path's first character, and FindPath then matches one name per level, going down
 * from the list it is given. A null from Resolve or NamedComponent means that the error has been
 * reported, so callers only pass it on. The file's objects must exist before the first call, as
 * the search looks at the world as it stands.
 */
#include "engine/files/scene_path_resolver.h"

#include <fmt/format.h>

#include "engine/files/yaml_text.h"

namespace gw {

SceneObject* ScenePathResolver::Resolve(const YamlNode& node, SceneObject& owner, const std::string& what) {
    std::string path;
    if (!ScalarAs(node, path)) {
        context_.Error(node, what + ": expected an object path");
        return nullptr;
    }
    if (path.starts_with("@")) {
        // The rest of the text is one name, not a path: "@A/B" looks for a template called "A/B".
        auto it = templates_.find(std::string_view(path).substr(1));
        if (it != templates_.end()) return it->second;
        context_.Error(node, fmt::format("{}: no template named '{}'", what, path.substr(1)));
        return nullptr;
    }
    bool ambiguous = false;
    SceneObject* found = nullptr;
    if (!path.starts_with("/")) {
        std::vector<SceneObject*> children;
        // The search begins with the owner's children, so the owner itself is no candidate at this
        // step.
        for (Transform* child : owner.GetTransform().Children())
            children.push_back(&child->GetObject());
        found = FindPath(path, children, node, what, ambiguous);
    }
    // A path that fails part of the way down starts over here: with "Yard/W0", a child Yard that
    // has no W0 does not hide the root Yard. An ambiguous match stops instead, as its error is
    // already reported.
    if (found == nullptr && !ambiguous) {
        found = FindPath(std::string_view(path).substr(path.starts_with("/") ? 1 : 0), roots_, node, what,
                         ambiguous);
    }
    if (found == nullptr && !ambiguous)
        context_.Error(node, fmt::format("{}: no object at path '{}'", what, path));
    return found;
}

// {object: PATH, type: TYPE}: the first component of that registered type on the object.
Component* ScenePathResolver::NamedComponent(const YamlNode& node, SceneObject& owner,
                                             const std::string& what) {
    for (const auto& entry : node) {
        const std::string_view key = entry.first.Scalar();
        if (key != "object" && key != "type") {
            context_.Error(entry.first,
                           fmt::format("{}: unknown key '{}' (expected object, type)", what, key));
            return nullptr;
        }
    }
    std::string typeName;
    if (!node["object"] || !ScalarAs(node["type"], typeName)) {
        context_.Error(node, what + ": expected {object: PATH, type: TYPE}");
        return nullptr;
    }
    const TypeInfo* type = world_.Types().Find(typeName);
    // SceneObject may be a known type name too, but it is no component.
    if (type == nullptr || type == &TypeOf<SceneObject>()) {
        context_.Error(node["type"], fmt::format("{}: unknown component type '{}'", what, typeName));
        return nullptr;
    }
    SceneObject* object = Resolve(node["object"], owner, what);
    if (object == nullptr) return nullptr;
    Component* component = object->Get(*type);
    if (component == nullptr)
        context_.Error(node["type"],
                       fmt::format("{}: object '{}' has no {}", what, object->Path(), typeName));
    return component;
}

SceneObject* ScenePathResolver::FindPath(std::string_view path, std::span<SceneObject* const> from,
                                         const YamlNode& at, const std::string& what, bool& ambiguous) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    SceneObject* match = nullptr;
    for (SceneObject* candidate : from) {
        if (candidate->Name() != name) continue;
        // The scan goes on past the first match to find a second one. Only names along the path
        // have to be unique.
        if (match != nullptr) {
            context_.Error(at, fmt::format("{}: path '{}' is not unique: more than one object is named '{}'",
                                           what, path, name));
            ambiguous = true;
            return nullptr;
        }
        match = candidate;
    }
    if (match == nullptr || slash == std::string_view::npos) return match;
    std::vector<SceneObject*> children;
    for (Transform* child : match->GetTransform().Children())
        children.push_back(&child->GetObject());
    // For "Yard/W0" the first level matches "Yard" and this call gets "W0", which has no slash and
    // so ends the descent.
    return FindPath(path.substr(slash + 1), children, at, what, ambiguous);
}

}  // namespace gw
