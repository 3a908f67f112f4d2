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

// How a piece of level geometry is drawn: a picture repeated every `scale` metres (width, height) across
// its faces, multiplied by the colour. Drawing only: physics and navigation never read it.
struct LevelMaterial {
    std::optional<Color> color;  // without it: white under a texture, the layer's colour without one
    std::string textureName;     // a sprite of the scene's assets, empty for none
    std::shared_ptr<const Sprite> texture;
    Vec2 scale{1};
    bool unlit = false;  // its own colours, whatever light falls on it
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
    std::optional<LevelMaterial> material;
};

// How the view of a scene looks beyond its surfaces, while it is the active scene: the sky (the clear
// colour, and the colour fog fades toward), distance fog and a directional light. Drawing only.
struct SceneAtmosphere {
    static constexpr Color kDefaultSky{0.20f, 0.22f, 0.30f, 1};  // an overcast dusk
    struct Fog {
        float start;  // metres from the camera where fog begins
        float end;    // where it hides everything, above start
    };
    struct Sun {
        Color color;
        Vec3 direction;  // where the light travels, normalised
    };

    Color sky = kDefaultSky;
    std::optional<Fog> fog;
    std::optional<Sun> sun;
};

// What loading a scene file made.
struct SceneContents {
    std::vector<Ref<SceneObject>> roots;  // in file order; the templates' holder last
    Ref<SceneObject> templates;           // that holder, when the file has templates: never in play
    Ref<SceneObject> geometryRoot;        // the holder of the level's colliders, when it has geometry
    NavMeshSettings navMesh;
    std::vector<LevelShape> geometry;
    std::string geometryWhere;  // FILE:LINE:COL of the geometry section, for faults found in the whole level
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> sounds;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    std::optional<Color> ambient;  // the lighting section's, when it gives one
    SceneAtmosphere atmosphere;
};

}  // namespace gw
