#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "window/batch_renderer.h"
#include "window/vertex_batch.h"

namespace gw {

// The lit surfaces of one frame, gathered by texture so that each texture is one draw call; texture 0
// holds the untextured ones. The batches are reused frame to frame.
class SurfaceBatches {
  public:
    VertexBatch& For(GLuint texture);
    void Clear();  // forgets textures the last frame did not use: theirs may be deleted since
    void Draw(BatchRenderer& renderer) const;

  private:
    struct Entry {
        GLuint texture;
        VertexBatch batch;
    };
    std::vector<Entry> entries_;  // a handful of textures a scene: found by walking
};

}  // namespace gw
