/*
 * Keeps a route as an ordered list of waypoint references, edited entry by entry or rebuilt from
 * the object's hierarchy, and draws a line between neighbours. A rebuild throws away manual edits.
 * With autoRegen on, drawing rebuilds first, so a mere draw can change the list and, with
 * autoRename, object names too.
 */
#include "navigation/path.h"

#include <algorithm>
#include <string>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void Path::Describe(TypeBuilder<Path>& t) {
    t.Field("Waypoints", &Path::Waypoints);
    t.Field("autoRegen", &Path::autoRegen)
        .Description(
            "WARNING: Not recommended to leave this on! Regenerates path constantly on GUI draw update. "
            "Recommended use only while actively editing path.");
    t.Field("autoRename", &Path::autoRename)
        .Description(
            "Renames all Path Waypoints each time the list is regenerated with the following "
            "convention: PathName_Waypoint_#");
    t.Op("AddWaypoint", &Path::AddWaypoint, {Arg("newWaypoint"), Arg("index", -1)});
    // Both overloads share one operation name, and each cast picks the one meant, since the bare
    // member name would be ambiguous.
    t.Op("RemoveWaypoint", static_cast<void (Path::*)(int)>(&Path::RemoveWaypoint), {Arg("indexToRemove")});
    t.Op("RemoveWaypoint", static_cast<void (Path::*)(Ref<PathWaypoint>)>(&Path::RemoveWaypoint),
         {Arg("waypointToRemove")});
    t.Op("GenerateList", &Path::GenerateList);
    t.Op("DrawPath", &Path::DrawPath);
}

void Path::AddWaypoint(Ref<PathWaypoint> newWaypoint, int index) {
    // The sign is tested before the cast, which would turn a negative into a huge number. With
    // three waypoints, -1 and 4 append here, while 3 passes on and inserts at the end.
    if (index < 0 || size_t(index) > Waypoints.size()) {
        Waypoints.push_back(newWaypoint);
        return;
    }
    Waypoints.insert(Waypoints.begin() + index, newWaypoint);
}

void Path::RemoveWaypoint(int indexToRemove) {
    if (indexToRemove < 0 || size_t(indexToRemove) >= Waypoints.size()) return;
    Waypoints.erase(Waypoints.begin() + indexToRemove);
}

void Path::RemoveWaypoint(Ref<PathWaypoint> waypointToRemove) {
    // Removes the first match only, so a waypoint listed twice keeps its later entry.
    auto it = std::find(Waypoints.begin(), Waypoints.end(), waypointToRemove);
    if (it != Waypoints.end()) Waypoints.erase(it);
}

void Path::GenerateList() {
    Waypoints.clear();
    for (PathWaypoint* waypoint : GetObject().GetAllInChildren<PathWaypoint>()) {
        // The size before the push serves as the number, so numbering starts at 0.
        if (autoRename)
            waypoint->GetObject().SetName(Name() + "_Waypoint_" + std::to_string(Waypoints.size()));
        Waypoints.push_back(waypoint);
    }
}

void Path::DrawPath() {
    if (autoRegen) GenerateList();
    DebugDraw& debug = GetWorld().Debug();
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // around. Four waypoints give three lines, with none from last to first.
    for (size_t i = 0; i + 1 < Waypoints.size(); ++i) {
        PathWaypoint* from = Waypoints[i].Get();
        PathWaypoint* to = Waypoints[i + 1].Get();
        if (from == nullptr || to == nullptr) continue;
        debug.Line(from->GetTransform().Position(), to->GetTransform().Position(), Color::Yellow());
    }
}

}  // namespace gw
