#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/scene_file_context.h"
#include "platform/world.h"

namespace gw {

// A file's templates by name, as "@Name" reaches them.
using SceneTemplates = std::map<std::string, SceneObject*, std::less<>>;

// Finds what the paths of a scene file name, once all its objects are made: "A/B" from the holder's
// descendants, else from the scene's roots; "/A/B" only from the roots; "@Name" a template.
class ScenePathResolver {
  public:
    ScenePathResolver(World& world, SceneFileContext& context, std::vector<SceneObject*> roots,
                      const SceneTemplates& templates)
        : world_(world), context_(context), roots_(std::move(roots)), templates_(templates) {}

    // Errors name `what` and return null when the path names no object or several.
    SceneObject* Resolve(const YamlNode& node, SceneObject& owner, const std::string& what);
    Component* NamedComponent(const YamlNode& node, SceneObject& owner, const std::string& what);

  private:
    SceneObject* FindPath(std::string_view path, std::span<SceneObject* const> from, const YamlNode& at,
                          const std::string& what, bool& ambiguous);

    World& world_;
    SceneFileContext& context_;
    std::vector<SceneObject*> roots_;
    const SceneTemplates& templates_;
};

}  // namespace gw
