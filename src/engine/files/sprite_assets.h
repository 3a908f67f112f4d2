#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
// The pictures of one scene's sprites: each file is decoded once and shared by every entry naming it,
// and the scene holds at most kMaxPixels pixels in all, decoded or generated, so that a long list of
// large entries cannot fill the memory.
class SceneSprites {
  public:
    static constexpr int64_t kMaxPixels = int64_t(4) * Sprite::kMaxSide * Sprite::kMaxSide;

    std::shared_ptr<const Sprite> FromFile(const std::filesystem::path& file, const std::string& name,
                                           float pixelsPerUnit, const YamlNode& node, const std::string& what,
                                           SceneFileContext& context);
    std::shared_ptr<const Sprite> Swatch(const std::string& name, Color color, int width, int height,
                                         float pixelsPerUnit, const YamlNode& node, const std::string& what,
                                         SceneFileContext& context);

  private:
    // A file's decoding, or why it failed: an entry naming the file again reads neither twice.
    struct Decoded {
        std::shared_ptr<const Sprite> sprite;
        std::string error;
    };

    bool Take(int64_t pixels, const YamlNode& node, const std::string& what, SceneFileContext& context);

    std::map<std::filesystem::path, Decoded> files_;
    int64_t pixels_ = 0;
};

// nullptr, with the errors in the context, when the entry is wrong.
std::shared_ptr<const Sprite> ReadSprite(const std::string& name, const YamlNode& node, SceneSprites& sprites,
                                         SceneFileContext& context);
SchemaJson SpriteSchema();  // what ReadSprite reads, as JSON Schema

}  // namespace gw
