#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/files/scene_file_context.h"
#include "engine/files/scene_path_resolver.h"
#include "platform/world.h"

namespace gw {

class SceneValueConverter;

// Binds a scene file's action lists: each entry's receiver, its operation and, of several overloads, the
// one its arguments (or its event's values, for a dynamic entry) fit best, as a call by name would
// choose it.
class ActionListBinder {
  public:
    ActionListBinder(World& world, SceneFileContext& context, ScenePathResolver& paths,
                     SceneValueConverter& values)
        : world_(world), context_(context), paths_(paths), values_(values) {}

    // An action list field's value; each error names `what` and gives nullopt.
    std::optional<Value> Convert(const YamlNode& node, const FieldType& type, SceneObject& owner,
                                 const std::string& what);

  private:
    std::optional<Value> ConvertAction(const YamlNode& action, const FieldType& type, SceneObject& owner,
                                       const std::string& at);
    std::optional<Value::List> ConvertArgs(const YamlNode& action, const OpInfo& op, SceneObject& owner,
                                           const std::string& at);
    const OpInfo* ChooseStatic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                               SceneObject& owner, const std::string& at, Value::List& values);
    const OpInfo* ChooseDynamic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                                const FieldType& type, const std::string& at);

    World& world_;
    SceneFileContext& context_;
    ScenePathResolver& paths_;
    SceneValueConverter& values_;  // for the arguments, which may be of any field type
};

}  // namespace gw
