#pragma once

#include <memory>
#include <vector>

#include "window/batch_renderer.h"
#include "window/sprite_textures.h"
#include "window/vertex_batch.h"
#include "window/view_camera.h"

namespace gw {

class SceneSystem;
class World;

// The 3D view of the world from its camera: the loaded scenes' level geometry, objects drawn from their
// solid colliders (NPCs tinted by what they are doing), sprite renderers as textured quads, lit by the
// scene's lights and ambient colour.
class SceneView {
  public:
    SceneView(World& world, const SceneSystem& scenes, SpriteTextures& textures)
        : world_(world), scenes_(scenes), textures_(textures) {}

    void Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect);
    SceneLights Lights() const;

  private:
    struct SpriteQuad {
        float distance;  // from the camera, for drawing the far ones first
        GLuint texture;
        VertexBatch quad;
    };

    void AddLevel();
    void AddColliders(const ViewCamera& camera);
    void AddSprites(const ViewCamera& camera);

    World& world_;
    const SceneSystem& scenes_;
    SpriteTextures& textures_;
    VertexBatch solid_;  // reused frame to frame
    std::vector<SpriteQuad> sprites_;
};

// The strongest post-processing volume's weight, 0 without one.
float PostProcessWeight(const World& world);

}  // namespace gw
