/*
 * Streams batches of vertices to OpenGL and draws them through one shader program. Begin makes the
 * program current and uploads the camera, lights and fog; the draw calls after it set just the
 * texture state and the vertices, so Begin has to come first and those uniforms hold until the
 * next Begin. One vertex array and one buffer serve every batch, the buffer being refilled for
 * each draw.
 */
#include "window/batch_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace gw {

namespace {

// There is no model matrix: position and normal pass through as world space, so whoever fills a
// batch must place its vertices in the world first.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 vertexColor;
out vec2 texCoord;
void main() {
    worldPosition = position;
    worldNormal = normal;
    vertexColor = color;
    texCoord = uv;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// The kMaxLights here must equal SceneLights::kMaxLights, since Begin uploads up to that many
// elements. A vertex normal of zero length marks an unlit surface, which keeps its own colour. The
// fade of a point light is squared: with range 10, a surface 5 away gets 0.5 × 0.5 = 0.25 of the
// light before the angle is counted. Fog is mixed in last, so it covers lit and unlit surfaces
// alike.
const char* const kFragmentShader = R"(#version 330 core
const int kMaxLights = 16;
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 vertexColor;
in vec2 texCoord;
uniform vec3 ambient;
uniform int lightCount;
uniform vec3 lightPosition[kMaxLights];
uniform vec3 lightColor[kMaxLights];
uniform float lightRange[kMaxLights];
uniform bool fromAbove;
uniform bool sunOn;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform bool fogOn;
uniform vec2 fogRange;
uniform vec3 fogColor;
uniform vec3 eye;
uniform bool textured;
uniform sampler2D picture;
out vec4 fragment;

// Lambert: what reaches a surface facing n, from the ambient colour, the sun and the point lights, each
// point light fading smoothly to nothing at the end of its range.
vec3 Light(vec3 n) {
    vec3 light = ambient;
    if (fromAbove) light += vec3(0.75) * max(dot(n, normalize(vec3(0.35, 1.0, -0.55))), 0.0);
    if (sunOn) light += sunColor * max(dot(n, -sunDirection), 0.0);
    for (int i = 0; i < lightCount; ++i) {
        vec3 toLight = lightPosition[i] - worldPosition;
        float reach = length(toLight);
        float fade = clamp(1.0 - reach / max(lightRange[i], 1e-4), 0.0, 1.0);
        light += lightColor[i] * fade * fade * max(dot(n, toLight / max(reach, 1e-4)), 0.0);
    }
    return light;
}

void main() {
    vec4 base = vertexColor;
    if (textured) base *= texture(picture, texCoord);
    if (base.a < 0.004) discard;
    vec3 color = base.rgb;
    if (dot(worldNormal, worldNormal) >= 0.5) color *= Light(normalize(worldNormal));
    if (fogOn) {
        float haze = clamp((distance(worldPosition, eye) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
        color = mix(color, fogColor, haze);
    }
    fragment = vec4(color, base.a);
}
)";

}  // namespace

// Attribute numbers 0 to 3 match the layout locations in the vertex shader, and the component
// counts match its types. The vertex array remembers the buffer and offsets of each attribute, so
// Draw can refill the buffer without describing the layout again. A change to Vertex has to be
// followed here and in the shader.
BatchRenderer::BatchRenderer() : program_(kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

// The OpenGL context must still be current here, so the renderer has to go before the window that
// owns the context.
BatchRenderer::~BatchRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void BatchRenderer::Begin(const Mat4& viewProjection, const SceneLights& lights, Vec3 eye) {
    glUseProgram(program_.Id());
    glUniformMatrix4fv(program_.Uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(program_.Uniform("ambient"), lights.ambient.r, lights.ambient.g, lights.ambient.b);
    glUniform1i(program_.Uniform("fromAbove"), lights.fromAbove ? 1 : 0);
    glUniform1i(program_.Uniform("sunOn"), lights.sun ? 1 : 0);
    // Left unset without a sun, as the shader reads these two just when sunOn is true; the same
    // holds for the fog values below.
    if (lights.sun) {
        glUniform3fv(program_.Uniform("sunDirection"), 1, glm::value_ptr(lights.sun->direction));
        glUniform3fv(program_.Uniform("sunColor"), 1, glm::value_ptr(lights.sun->color));
    }
    // Lights past the limit are dropped in list order: of 20 points, the first 16 are sent. The
    // order of the list therefore decides which ones count.
    const int count = std::min(int(lights.points.size()), SceneLights::kMaxLights);
    glUniform1i(program_.Uniform("lightCount"), count);
    for (int i = 0; i < count; ++i) {
        const SceneLights::Point& p = lights.points[size_t(i)];
        // Elements of a uniform array are looked up by their full name, such as "lightColor[3]".
        const std::string index = "[" + std::to_string(i) + "]";
        glUniform3fv(program_.Uniform(("lightPosition" + index).c_str()), 1, glm::value_ptr(p.position));
        glUniform3fv(program_.Uniform(("lightColor" + index).c_str()), 1, glm::value_ptr(p.color));
        glUniform1f(program_.Uniform(("lightRange" + index).c_str()), p.range);
    }
    glUniform1i(program_.Uniform("fogOn"), lights.fog ? 1 : 0);
    if (lights.fog) {
        // Packed as x for the start and y for the end: with fog from 10 to 30, a surface 20 from
        // the eye is mixed half with the sky colour.
        glUniform2f(program_.Uniform("fogRange"), lights.fog->start, lights.fog->end);
        glUniform3f(program_.Uniform("fogColor"), lights.sky.r, lights.sky.g, lights.sky.b);
        glUniform3fv(program_.Uniform("eye"), 1, glm::value_ptr(eye));
    }
    // The sampler reads texture unit 0, the unit Draw binds its texture to.
    glUniform1i(program_.Uniform("picture"), 0);
}

void BatchRenderer::DrawTriangles(const VertexBatch& batch, GLuint texture) {
    Draw(batch, GL_TRIANGLES, texture);
}

void BatchRenderer::DrawLines(const VertexBatch& batch) {
    Draw(batch, GL_LINES, 0);
}

// Sets a uniform on the current program, so no other program may be made current between Begin and
// this call. An empty batch returns before any state is touched.
void BatchRenderer::Draw(const VertexBatch& batch, GLenum mode, GLuint texture) {
    if (batch.Empty()) return;
    glUniform1i(program_.Uniform("textured"), texture != 0 ? 1 : 0);
    if (texture != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Replaces the buffer's whole contents, so the batch may be cleared or refilled as soon as the
    // call returns.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(Vertex)), batch.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, GLsizei(batch.vertices.size()));
    glBindVertexArray(0);
}

}  // namespace gw
