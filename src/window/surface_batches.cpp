/*
 * Gathers triangles in one batch per texture and draws the batches in the order their textures
 * first came.
 */
#include "window/surface_batches.h"

#include <algorithm>

namespace gw {

// A new texture may grow the vector, which invalidates references returned earlier.
VertexBatch& SurfaceBatches::For(GLuint texture) {
    for (Entry& entry : entries_) {
        if (entry.texture == texture) return entry.batch;
    }
    return entries_.emplace_back(Entry{texture, {}}).batch;
}

void SurfaceBatches::Clear() {
    // Has to precede the clearing below, after which every entry would look unused and be erased.
    std::erase_if(entries_, [](const Entry& entry) { return entry.batch.Empty(); });
    for (Entry& entry : entries_)
        entry.batch.Clear();
}

void SurfaceBatches::Draw(BatchRenderer& renderer) const {
    for (const Entry& entry : entries_)
        renderer.DrawTriangles(entry.batch, entry.texture);
}

}  // namespace gw
