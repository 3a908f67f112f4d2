#pragma once

#include <memory>
#include <vector>

#include "window/batch_renderer.h"
#include "window/sprite_textures.h"
#include "window/surface_batches.h"
#include "window/surface_look.h"
#include "window/vertex_batch.h"
#include "window/view_camera.h"

namespace gw {

class SceneObject;
class SceneSystem;
class World;

// The 3D view of the world from its camera: the loaded scenes' level geometry, objects drawn from their
// solid colliders (NPCs tinted by what they are doing), both in their materials where they have them,
// and sprite renderers as textured quads; lit by the scene's lights, sun and ambient colour, and fogged
// toward its sky.
class SceneView {
  public:
    SceneView(World& world, const SceneSystem& scenes, SpriteTextures& textures)
        : world_(world), scenes_(scenes), textures_(textures) {}

    void Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect);
    SceneLights Lights(const ViewCamera& camera) const;
    Color Sky() const;  // the active scene's, which the view is cleared to

  private:
    struct SpriteQuad {
        float distance;  // from the camera, for drawing the far ones first
        GLuint texture;
        VertexBatch quad;
    };

    void AddLevel();
    void AddColliders(const ViewCamera& camera);
    void AddSprites(const ViewCamera& camera);
    // Draws a shape into the batch of the look's texture, mapping the texture on it by planar projection
    // in `frame`, from `origin` on.
    template <class Shape>
    void AddSurface(const SurfaceLook& look, const Mat4& frame, Vec3 origin, Shape add);

    World& world_;
    const SceneSystem& scenes_;
    SpriteTextures& textures_;
    SurfaceBatches surfaces_;
    std::vector<SpriteQuad> sprites_;
    std::vector<const SceneObject*> levelRoots_;  // the loaded scenes' level colliders' holders
};

// The strongest post-processing volume's weight, 0 without one.
float PostProcessWeight(const World& world);

}  // namespace gw
