#pragma once

#include "window/batch_renderer.h"
#include "window/ui_canvas.h"
#include "window/vertex_batch.h"
#include "window/view_camera.h"

struct ImDrawList;
struct ImFont;

namespace gw {

class DetourNavigation;
class World;

// F1: what the game knows drawn over the 3D view: the navigation mesh, each NPC's view cone and what it
// is doing, the debug lines the game draws (the flee wall checks in their colours), trigger volumes.
class DebugOverlay {
  public:
    DebugOverlay(World& world, const DetourNavigation& navigation) : world_(world), navigation_(navigation) {}

    void Draw(BatchRenderer& renderer, const ViewCamera& camera, float aspect);
    void Label(ImDrawList& draw, ImFont& font, const ViewCamera& camera,
               UiCanvas canvas);  // the NPCs' states

  private:
    void AddNavMesh();
    void AddViewCones();
    void AddTriggers();

    World& world_;
    const DetourNavigation& navigation_;
    VertexBatch fill_;  // reused frame to frame
    VertexBatch lines_;
};

}  // namespace gw
