#pragma once

#include <epoxy/gl.h>

#include <string>

namespace gw {

// A linked vertex and fragment shader pair. Our shaders are fixed text, so a failure to build one is
// the program's own fault: it throws std::runtime_error with the driver's log.
class GlProgram {
  public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_;
};

}  // namespace gw
