#pragma once

#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/schema_json.h"
#include "engine/files/yaml_node.h"

namespace gw {

// A scene file's lighting section, for the view while the scene is the active one:
//
//   lighting:
//     ambient: [0.2, 0.2, 0.25, 1]     # what every surface gets before lights add theirs
//     sky: [0.10, 0.12, 0.22]          # the clear colour, and the colour fog fades toward
//     fog: [8, 40]                     # metres from the camera where fog begins and where it is total
//     sun: {color: [0.4, 0.45, 0.6], direction: [0.5, -0.6, 0.6]}   # where the light travels
//
// All but ambient are drawing only: headless runs never read them.
void ReadLighting(const YamlNode& node, SceneFileContext& context, SceneContents& contents);
SchemaJson LightingSchema();

}  // namespace gw
