#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/scene_path_resolver.h"
#include "platform/world.h"

namespace gw {

// Pass one of a load: makes a scene file's objects and components, inactive so that no hook runs, and
// keeps each field's value for pass two, when every path can be resolved.
class SceneObjectBuilder {
  public:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        YamlNode node;
    };

    SceneObjectBuilder(World& world, SceneFileContext& context, int sceneHandle)
        : world_(world), context_(context), handle_(sceneHandle) {}

    void AddObjects(const YamlNode& list);
    void AddTemplates(const YamlNode& list);  // a repeated section is a reported error; it joins the first

    std::vector<SceneObject*> Roots() const;  // in file order
    const SceneTemplates& Templates() const { return templates_; }
    const std::vector<PendingField>& Fields() const { return fields_; }

    void Discard();  // a file with errors leaves the world as it was
    // The roots take their own active flags (hooks wait for the creation batch to end) and join the
    // contents, then the level's colliders, then the templates' holder.
    void Commit(SceneContents& contents);

  private:
    struct Root {
        SceneObject* object;
        bool active;
    };

    void Objects(const YamlNode& list, Transform* parent, bool templates);
    void Object(const YamlNode& node, Transform* parent, bool templates);
    void Components(const YamlNode& list, SceneObject& object);
    Component& ComponentFor(SceneObject& object, const TypeInfo& type);

    World& world_;
    SceneFileContext& context_;
    int handle_;
    std::vector<Root> roots_;
    SceneObject* templateHolder_ = nullptr;
    SceneTemplates templates_;
    std::vector<PendingField> fields_;
    std::set<const Component*> claimed_;  // components a file entry configures
};

}  // namespace gw
