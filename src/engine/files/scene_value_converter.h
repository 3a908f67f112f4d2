#pragma once

#include <optional>
#include <string>

#include "engine/files/action_list_binder.h"
#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/scene_path_resolver.h"
#include "platform/world.h"

namespace gw {

// Turns a scene file's value nodes into values of a field's type: numbers, names of enums, layers and
// assets, vectors, colours, lists, records, references and action lists. Each error names `what` and
// gives nullopt; in a list or a record every bad item is reported.
class SceneValueConverter {
  public:
    SceneValueConverter(World& world, SceneFileContext& context, const SceneContents& assets,
                        ScenePathResolver& paths)
        : world_(world),
          context_(context),
          assets_(assets),
          paths_(paths),
          actions_(world, context, paths, *this) {}

    std::optional<Value> Convert(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                 const std::string& what);
    // Also within the field's declared limits.
    std::optional<Value> ConvertLimited(const YamlNode& node, const FieldType& type, const Limits& limits,
                                        SceneObject& owner, const std::string& what);

  private:
    std::optional<Value> ConvertRef(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                    const std::string& what);
    std::optional<Value> ConvertRecord(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                       const std::string& what);

    World& world_;
    SceneFileContext& context_;
    const SceneContents& assets_;  // its sounds and sprites, for asset fields
    ScenePathResolver& paths_;
    ActionListBinder actions_;
};

}  // namespace gw
