// The engine's files: YAML read through libyaml (yaml_node, yaml_text), scene files built into a world
// (this loader), the game file, input tracks and stored settings. All of it is outside input: only
// regular files are read, and an error names its place in the file.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/scene_contents.h"
#include "platform/world.h"

namespace gw {

// Builds a scene file's objects into a world, all or nothing.
//
//   objects:                       # depth first; each: name, tag, layer, active, position,
//     - name: Yard                 # rotation (Euler degrees), scale, components, children
//       children:
//         - name: W0
//           position: [0, 0, 4]
//     - name: NPC
//       layer: Default
//       components:
//         - type: AINavigation     # any registered type; the other keys are its fields
//           enabled: true
//           rotateSpeed: 12
//           navTarget: Yard/W0     # a path; from the holder's descendants, else from the scene's roots;
//                                  # "/Yard/W0" only from the roots; "@Name" names a template
//           voice: {object: NPC, type: SoundSource}  # a component named by its type
//           OnArrive:              # action lists: target object, operation, arguments; of several
//                                  # overloads the one the arguments fit best is called
//             - {target: Yard/Door, op: SetActive, args: [false]}
//           OnChanged:             # an event that passes a value (a slider's float): a dynamic
//             - {target: Lamp, op: SetBrightness, dynamic: true}   # entry gets it
//           frames: [{startFrameIndex: 1, col: Hammer}]  # records: a mapping of their members
//   templates:                     # objects kept inactive, for copying
//     - name: Marker
//   geometry, navMesh, assets:     # see level_sections.h; sound fields name a sound of the assets
//
// Every error is reported as FILE:LINE:COL with the object path and field (inside records and lists
// too; a value outside a field's declared limits is one), and a file with any error leaves the world
// as it was. The creation and enable steps of the new objects run when loading ends, in file order.
class SceneLoader {
  public:
    SceneLoader(World& world, const GameConfig& game) : world_(world), game_(game) {}

    // Throws LoadError.
    SceneContents Load(std::string_view text, const std::string& fileName, int sceneHandle);
    SceneContents LoadFile(const std::filesystem::path& file, int sceneHandle);

  private:
    World& world_;
    const GameConfig& game_;
};

}  // namespace gw
