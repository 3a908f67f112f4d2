#include <gtest/gtest.h>

#include <algorithm>

#include "window/planar_mapping.h"
#include "window/shape_meshes.h"

namespace gw {
namespace {

// The texture coordinates one face of a box got: the face whose normal is `normal` in the box's space.
struct FaceSpan {
    Vec2 low{1e9f}, high{-1e9f};
    float uAlongX = 0;  // how u changes as x grows along the face, for which way the picture reads
    float vAlongY = 0;
};

FaceSpan SpanOf(const VertexBatch& batch, const Mat4& frame, Vec3 normal) {
    const Mat4 toLocal = Inverse(frame);
    const glm::mat3 turn(frame);
    FaceSpan span;
    for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
        if (Distance(batch.vertices[i].normal, turn * normal) > 1e-4f) continue;
        for (size_t k = 0; k < 3; ++k) {
            const Vertex& a = batch.vertices[i + k];
            span.low = glm::min(span.low, a.uv);
            span.high = glm::max(span.high, a.uv);
            const Vertex& b = batch.vertices[i + (k + 1) % 3];
            const Vec3 step = TransformPoint(toLocal, b.position) - TransformPoint(toLocal, a.position);
            if (std::abs(step.x) > 1e-4f) span.uAlongX = (b.uv.x - a.uv.x) / step.x;
            if (std::abs(step.y) > 1e-4f) span.vAlongY = (b.uv.y - a.uv.y) / step.y;
        }
    }
    return span;
}

// A door box given its own size as the scale shows its picture once on each big face, upright and read
// the right way round from either side, wherever the door stands and however it is turned.
TEST(PlanarMappingTest, ADoorSizedScaleShowsThePictureOnceUprightOnBothSides) {
    const Vec3 size(1.2f, 2.2f, 0.1f);
    for (const Mat4& frame : {TRS(Vec3(0), Identity(), Vec3(1)), TRS({5, 1, -3}, Euler(0, 90, 0), Vec3(1)),
                              TRS({-2, 0, 7}, Euler(0, 33, 0), Vec3(1))}) {
        VertexBatch batch;
        AddBox(batch, frame, Vec3(0), size, Color::White());
        MapPlanar(batch, 0, frame, -size * 0.5f, {1.2f, 2.2f});
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side);
            const FaceSpan face = SpanOf(batch, frame, {0, 0, side});
            EXPECT_NEAR(face.high.x - face.low.x, 1, 1e-4f);
            EXPECT_NEAR(face.high.y - face.low.y, 1, 1e-4f);
            EXPECT_NEAR(face.low.x - std::floor(face.low.x + 1e-4f), 0, 1e-4f);  // starts on a repeat
            EXPECT_NEAR(face.low.y - std::floor(face.low.y + 1e-4f), 0, 1e-4f);
            EXPECT_LT(face.vAlongY, 0);  // rows run from the picture's top
            // Seen from outside, +x is to the right on the -z face and to the left on the +z face.
            EXPECT_GT(face.uAlongX * -side, 0);
        }
    }
}

// Pieces of any size repeat the texture every `scale` metres from their minimum corner.
TEST(PlanarMappingTest, AWallRepeatsEveryScaleMetresFromItsCorner) {
    const Vec3 size(10, 3, 1);
    const Mat4 frame = TRS({4, 1.5f, 2}, Identity(), Vec3(1));
    VertexBatch batch;
    AddBox(batch, frame, Vec3(0), size, Color::White());
    MapPlanar(batch, 0, frame, -size * 0.5f, {2, 1});
    const FaceSpan front = SpanOf(batch, frame, {0, 0, -1});
    EXPECT_NEAR(front.high.x - front.low.x, 5, 1e-4f);
    EXPECT_NEAR(front.high.y - front.low.y, 3, 1e-4f);
    EXPECT_NEAR(front.low.x, 0, 1e-4f);
    const FaceSpan top = SpanOf(batch, frame, {0, 1, 0});
    EXPECT_NEAR(top.high.x - top.low.x, 5, 1e-4f);
    EXPECT_NEAR(top.high.y - top.low.y, 1, 1e-4f);
}

}  // namespace
}  // namespace gw
