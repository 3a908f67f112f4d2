/*
 * Uploads sprites' pixels to GL and caches each texture under the sprite's address and whether it
 * is tiled. An entry holds its sprite weakly, so the cache keeps no sprite alive, and an expired
 * entry is replaced when looked up or removed by DropUnused. GL calls run throughout, the
 * destructor's included, so the context must still be current when this object dies.
 */
#include "window/sprite_textures.h"

#include <algorithm>
#include <string_view>

namespace gw {

namespace {

constexpr float kMaxAnisotropy = 8;  // floors seen at a glancing angle stay sharp

// Free on a graphics card, anisotropic filtering doubles a frame's cost in a software rasteriser (a
// machine without a GPU, a test's virtual display): there the floors are left a little softer.
bool AnisotropyIsCheap() {
    // Worked out once, on the first tiled texture, and kept for the whole run. A missing renderer
    // name matches no software one, so the extension check decides.
    static const bool cheap = [] {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view name = renderer != nullptr ? renderer : "";
        for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
            if (name.find(software) != std::string_view::npos) return false;
        return epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    }();
    return cheap;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [sprite, entry] : textures_)
        glDeleteTextures(1, &entry.texture);
}

GLuint SpriteTextures::Find(const std::shared_ptr<const Sprite>& sprite, bool tiled) {
    // Callers need no check of their own: no sprite gives 0, the number SurfaceBatches keeps for
    // untextured surfaces.
    if (!sprite) return 0;
    const auto key = std::pair(sprite.get(), tiled);
    if (auto it = textures_.find(key); it != textures_.end()) {
        if (!it->second.sprite.expired()) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);  // a new sprite where a dropped one lay
        textures_.erase(it);
    }
    const GLuint texture = Make(*sprite, tiled);
    textures_.emplace(key, Entry{sprite, texture});
    return texture;
}

GLuint SpriteTextures::Make(const Sprite& sprite, bool tiled) const {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.Width(), sprite.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (!tiled) {
        // GL's default minifying filter wants mipmaps; without this line the texture would be
        // incomplete and not sample its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return texture;
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (AnisotropyIsCheap()) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // The driver's limit caps the wish: a limit of 16 gives 8, a limit of 4 gives 4.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(most, kMaxAnisotropy));
    }
    return texture;
}

void SpriteTextures::DropUnused() {
    std::erase_if(textures_, [](auto& item) {
        if (!item.second.sprite.expired()) return false;
        // Erasing the entry frees only the number, so the GL texture goes here.
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
}

}  // namespace gw
