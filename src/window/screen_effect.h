#pragma once

#include <epoxy/gl.h>

#include "window/gl_program.h"

namespace gw {

// The post-processing volume's effect over the whole view: the sting of mace, an orange-red tint that
// burns strongest at the edges, blended in by the volume's weight.
class ScreenEffect {
  public:
    ScreenEffect();
    ~ScreenEffect();
    ScreenEffect(const ScreenEffect&) = delete;
    ScreenEffect& operator=(const ScreenEffect&) = delete;

    void Draw(float weight, float aspect);  // nothing at weight 0

  private:
    GlProgram program_;
    GLuint vao_ = 0;  // empty: the full-screen triangle comes from the vertex index
};

}  // namespace gw
