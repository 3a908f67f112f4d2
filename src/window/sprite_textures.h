#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/sprite.h"

namespace gw {

// GL textures of the sprites the view shows, made on first use and dropped once their sprite is gone.
class SpriteTextures {
  public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    GLuint Of(const std::shared_ptr<const Sprite>& sprite);
    void DropUnused();  // textures of sprites nothing holds any more

  private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        GLuint texture;
    };
    std::unordered_map<const Sprite*, Entry> textures_;  // looked up only, never walked for an order
};

}  // namespace gw
