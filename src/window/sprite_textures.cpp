/*
 * Keeps one GL texture per sprite, found by the sprite's address and guarded by a weak pointer. Of
 * uploads on the first request and returns the same texture afterwards, while DropUnused clears
 * out entries whose sprite has died. All of it, the destructor included, needs the GL context
 * current.
 */
#include "window/sprite_textures.h"

namespace gw {

SpriteTextures::~SpriteTextures() {
    for (auto& [sprite, entry] : textures_)
        glDeleteTextures(1, &entry.texture);
}

GLuint SpriteTextures::Of(const std::shared_ptr<const Sprite>& sprite) {
    // UiView::DrawImage takes 0 as the sign to fill a plain rectangle.
    if (!sprite) return 0;
    if (auto it = textures_.find(sprite.get()); it != textures_.end()) {
        if (!it->second.sprite.expired()) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);  // a new sprite where a dropped one lay
        textures_.erase(it);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->Width(), sprite->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->Pixels().data());
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The entry holds the sprite weakly, so the cache does not keep it alive.
    textures_.emplace(sprite.get(), Entry{sprite, texture});
    return texture;
}

void SpriteTextures::DropUnused() {
    std::erase_if(textures_, [](auto& item) {
        if (!item.second.sprite.expired()) return false;
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
}

}  // namespace gw
