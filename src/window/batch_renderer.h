#pragma once

#include <epoxy/gl.h>

#include <optional>
#include <vector>

#include "engine/files/scene_contents.h"
#include "platform/math.h"
#include "window/gl_program.h"
#include "window/vertex_batch.h"

namespace gw {

// The light a frame's surfaces get and the air they are seen through: the ambient colour, up to
// kMaxLights point lights, a directional light, and fog fading toward the sky colour with distance from
// the camera.
struct SceneLights {
    static constexpr int kMaxLights = 16;
    struct Point {
        Vec3 position;
        Vec3 color;  // colour × intensity
        float range;
    };
    struct Sun {
        Vec3 direction;  // where the light travels, normalised
        Vec3 color;
    };

    Color ambient;
    std::vector<Point> points;
    // A soft light from above, for scenes that place no light of their own (as a new scene in an editor
    // has).
    bool fromAbove = false;
    std::optional<Sun> sun;
    std::optional<SceneAtmosphere::Fog> fog;  // toward the sky colour
    Color sky = SceneAtmosphere::kDefaultSky;
};

// Draws vertex batches with one simple shader: lit per pixel by SceneLights where a vertex has a normal,
// flat where it has none, textured when a texture is given, and fogged by distance from the eye when the
// lights bring fog.
class BatchRenderer {
  public:
    BatchRenderer();
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // `eye` is where fog is measured from; lights without fog need none.
    void Begin(const Mat4& viewProjection, const SceneLights& lights, Vec3 eye = Vec3(0));
    void DrawTriangles(const VertexBatch& batch, GLuint texture = 0);
    void DrawLines(const VertexBatch& batch);

  private:
    void Draw(const VertexBatch& batch, GLenum mode, GLuint texture);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};

}  // namespace gw
