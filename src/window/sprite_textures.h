#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <utility>

#include "platform/sprite.h"

namespace gw {

// GL textures of the sprites the view shows, made on first use and dropped once their sprite is gone.
// A sprite on a quad or in the UI clamps at its edges; one repeated across a surface wraps and has
// mipmaps, so that a far wall of many repeats does not shimmer. One sprite used both ways has both.
class SpriteTextures {
  public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    GLuint Of(const std::shared_ptr<const Sprite>& sprite) { return Find(sprite, false); }
    GLuint Tiled(const std::shared_ptr<const Sprite>& sprite) { return Find(sprite, true); }
    void DropUnused();  // textures of sprites nothing holds any more

  private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        GLuint texture;
    };

    GLuint Find(const std::shared_ptr<const Sprite>& sprite, bool tiled);
    GLuint Make(const Sprite& sprite, bool tiled) const;

    std::map<std::pair<const Sprite*, bool>, Entry> textures_;  // by sprite, and whether tiled
};

}  // namespace gw
