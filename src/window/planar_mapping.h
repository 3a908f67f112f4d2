#pragma once

#include <cstddef>

#include "platform/math.h"
#include "window/vertex_batch.h"

namespace gw {

// Texture coordinates for the triangles of `batch` from `first` on, by planar mapping in a piece's own
// space, so that surfaces of any size repeat a texture every `scale` metres without coordinates of their
// own. `frame` places that space in the world (position and rotation, in metres); `origin` is where the
// repeats start in it (a box's minimum corner). Each triangle is projected along the axis its normal
// leans most on: a side face reads left to right from outside, its picture upright; a floor's top
// points along +z.
void MapPlanar(VertexBatch& batch, size_t first, const Mat4& frame, Vec3 origin, Vec2 scale);

}  // namespace gw
