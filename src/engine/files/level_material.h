#pragma once

#include <optional>
#include <string>

#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/schema_json.h"
#include "engine/files/yaml_node.h"

namespace gw {

// The `material` of a geometry entry, drawing only:
//
//   - {name: House, box: [10, 4, 8], material: {texture: brick, scale: 2}}
//   - {name: Door, box: [1.2, 2.2, 0.1], material: {color: [0.9, 0.8, 0.7], texture: door, scale:
//   [1.2, 2.2]}}
//
// `texture` names a sprite of the scene's assets; `scale` is the metres one repeat of it covers, square
// or [width, height]; `color` multiplies it. At least one key is given. Errors name `what`, the piece.
std::optional<LevelMaterial> ReadLevelMaterial(const YamlNode& node, const std::string& what,
                                               SceneFileContext& context);

// The materials' textures found among the scene's sprites, once every section is read: the assets may
// come after the geometry. `geometry` is the section the shapes were read from.
void ResolveLevelTextures(const YamlNode& geometry, SceneFileContext& context, SceneContents& contents);

SchemaJson LevelMaterialSchema();

}  // namespace gw
