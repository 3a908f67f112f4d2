#include "platform/sprite_renderer.h"

namespace gw {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Traced();  // sprites, tints and mirroring show in run traces
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace gw
