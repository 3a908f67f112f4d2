/*
 * Blends one tinted triangle over the finished view. It relies on blending being enabled by the
 * caller and leaves depth testing on when it has drawn.
 */
#include "window/screen_effect.h"

namespace gw {

namespace {

// Vertex indices 0, 1 and 2 give positions (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the whole view.
const char* const kVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Scaling x by the aspect keeps the falloff circular. At full weight, alpha runs from 0.42 in the
// middle to 0.92 at the far edge.
const char* const kFragmentShader = R"(#version 330 core
in vec2 uv;
uniform float weight;
uniform float aspect;
out vec4 fragment;
void main() {
    vec2 fromMiddle = (uv - 0.5) * vec2(aspect, 1.0);
    float edge = smoothstep(0.15, 0.85, length(fromMiddle));
    fragment = vec4(1.0, 0.32 - 0.2 * edge, 0.08, weight * (0.42 + 0.5 * edge));
}
)";

}  // namespace

ScreenEffect::ScreenEffect() : program_(kVertexShader, kFragmentShader) {
    // A core profile refuses to draw without a bound vertex array, even with no attributes.
    glGenVertexArrays(1, &vao_);
}

ScreenEffect::~ScreenEffect() {
    glDeleteVertexArrays(1, &vao_);
}

void ScreenEffect::Draw(float weight, float aspect) {
    if (weight <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program_.Id());
    glUniform1f(program_.Uniform("weight"), weight);
    glUniform1f(program_.Uniform("aspect"), aspect);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace gw
