#pragma once

#include <string>
#include <vector>

#include "report/map_label_layout.h"
#include "report/map_labels.h"
#include "report/map_trail.h"
#include "report/map_view.h"
#include "report/run_trace.h"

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
    // A crowd's trails, names and end marks would bury each other: past this many NPCs the crowd is
    // drawn as the time it spent in each place, and only the player's are named.
    static constexpr size_t kNamedNpcs = 100;

    // area: the part of the picture the map is drawn in, which its labels keep to.
    MapPainter(cairo_t* cr, const RunTrace& trace, const MapView& view, const MapLabelLayout::Box& area);

    static Cast FindCast(const RunTrace& trace);
    // Whether a trail goes half a metre or more from where it started.
    static bool Moves(const std::vector<RunTrace::Sample>& samples);
    // Whether the map draws this piece of the level as ground (else as a wall).
    static bool IsGround(const RunTrace::Geometry& g);
    // The walkable triangles of the scene itself: a scene loaded beside another is told with the mesh of
    // both, and the other's lies outside its own level (or is all there is, for a scene without one).
    static std::vector<RunTrace::Triangle> OwnNavMesh(const RunTrace& trace);
    // The world x and z the map should show: the level's geometry, or everything drawn when there is none.
    static void Bounds(const RunTrace& trace, Vec2& minimum, Vec2& maximum);

    void Paint();
    // How many labels found no room once painted.
    size_t LabelsLeftOut() const { return labelsLeftOut_; }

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
    MapLabelLayout::Box area_;
    Cast cast_;
    std::vector<RunTrace::Triangle> navmesh_;
    MapLabels labels_;
    std::vector<MapTrail::Dot> standing_;  // drawn over the event markers
    size_t labelsLeftOut_ = 0;
};

}  // namespace gw
