#pragma once

#include <memory>
#include <string>

#include "engine/files/scene_file_context.h"
#include "engine/files/schema_json.h"
#include "engine/files/yaml_node.h"
#include "platform/sprite.h"

namespace gw {

// One entry of a scene's `assets: sprites:` section:
//
//   sprites:
//     hand: {file: sprites/hand.png}                          # a PNG, relative to the game folder
//     sign: {file: sprites/sign.png, pixelsPerUnit: 50}
//     red: {swatch: {color: [1, 0, 0, 1], size: [32, 64]}}   # one colour; size defaults to 100 x 100
//
// nullptr, with the errors in the context, when the entry is wrong.
std::shared_ptr<const Sprite> ReadSprite(const std::string& name, const YamlNode& node,
                                         SceneFileContext& context);
SchemaJson SpriteSchema();  // what ReadSprite reads, as JSON Schema

}  // namespace gw
