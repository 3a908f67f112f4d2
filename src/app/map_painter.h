#pragma once

#include <string>
#include <vector>

#include "app/map_labels.h"
#include "app/map_trail.h"
#include "app/map_view.h"
#include "app/run_trace.h"

typedef struct _cairo cairo_t;

namespace gw {

// Draws the world part of a run's map: the level seen from above, the navigation mesh, paths, hiding
// spots, the wall checks, view cones, every trail coloured by what its NPC was doing, and the events.
class MapPainter {
  public:
    // The trails of these objects are the NPCs' and the player's; without a scene record, every object
    // that moved is drawn as an NPC, "Player" as the player.
    struct Cast {
        std::vector<RunTrace::Npc> npcs;
        std::string player;
    };

    // Events past these get their marker only: thousands of labels and view cones would bury the map and
    // take minutes to draw. The legend says so.
    static constexpr size_t kDetailedEvents = 500;
    // A crowd's names and end marks would bury its trails: past this many NPCs, only the player's
    // are drawn.
    static constexpr size_t kNamedNpcs = 100;

    MapPainter(cairo_t* cr, const RunTrace& trace, const MapView& view);

    static Cast FindCast(const RunTrace& trace);
    // Whether a trail goes half a metre or more from where it started.
    static bool Moves(const std::vector<RunTrace::Sample>& samples);
    // Whether the map draws this piece of the level as ground (else as a wall).
    static bool IsGround(const RunTrace::Geometry& g);
    // The world x and z the map should show: the level's geometry, or everything drawn when there is none.
    static void Bounds(const RunTrace& trace, Vec2& minimum, Vec2& maximum);

    void Paint();

  private:
    void Geometry();
    void NavMesh();
    void Paths();
    void HidingSpots();
    void WallChecks();
    void ViewCones();
    void Trails();
    void Events();

    void TrianglePath(const RunTrace::Triangle& t);
    void MoveTo(Vec3 p);
    void LineTo(Vec3 p);

    cairo_t* cr_;
    const RunTrace& trace_;
    const MapView& view_;
    Cast cast_;
    MapLabels labels_;
    std::vector<MapTrail::Dot> standing_;  // drawn over the event markers
};

}  // namespace gw
