#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/math.h"
#include "window/gl_program.h"
#include "window/vertex_batch.h"

namespace gw {

// The light a frame's surfaces get: the ambient colour and up to kMaxLights point lights.
struct SceneLights {
    static constexpr int kMaxLights = 16;
    struct Point {
        Vec3 position;
        Vec3 color;  // colour × intensity
        float range;
    };

    Color ambient;
    std::vector<Point> points;
    // A light from above, for scenes that place no light of their own (as a new scene in an editor has).
    bool sun = false;
};

// Draws vertex batches with one simple shader: lit by SceneLights where a vertex has a normal, flat
// where it has none, textured when a texture is given.
class BatchRenderer {
  public:
    BatchRenderer();
    ~BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    void Begin(const Mat4& viewProjection, const SceneLights& lights);
    void DrawTriangles(const VertexBatch& batch, GLuint texture = 0);
    void DrawLines(const VertexBatch& batch);

  private:
    void Draw(const VertexBatch& batch, GLenum mode, GLuint texture);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};

}  // namespace gw
