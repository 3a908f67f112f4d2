#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sound_clip.h"
#include "platform/sprite.h"

namespace gw {

// How the navigation mesh is built from a scene's static geometry (units: metres, degrees).
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
};

// One piece of static level geometry: what physics collides with and the navigation mesh is built from.
struct LevelShape {
    enum class Kind { Box, Mesh };
    Kind kind = Kind::Box;
    std::string name;
    int layer = 0;
    int area = 0;  // navigation area type, 0..31
    Vec3 position{0};
    Quat rotation = Identity();
    Vec3 size{1};                // a box's full extents
    std::vector<Vec3> vertices;  // a mesh's, in its own space
    std::vector<int> triangles;  // three vertex indices each
};

// What loading a scene file made.
struct SceneContents {
    std::vector<Ref<SceneObject>> roots;  // in file order; the templates' holder last
    Ref<SceneObject> templates;           // that holder, when the file has templates: never in play
    NavMeshSettings navMesh;
    std::vector<LevelShape> geometry;
    std::string geometryWhere;  // FILE:LINE:COL of the geometry section, for faults found in the whole level
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> sounds;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    std::optional<Color> ambient;  // the lighting section's, when it gives one
};

}  // namespace gw
