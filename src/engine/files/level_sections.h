#pragma once

#include <span>
#include <string_view>

#include "engine/files/scene_contents.h"
#include "engine/files/scene_file_context.h"
#include "engine/files/schema_json.h"
#include "engine/files/section_keys.h"
#include "engine/files/yaml_node.h"

namespace gw {

// The sections of a scene file beside its objects:
//
//   navMesh: {agentRadius: 0.4, agentHeight: 1.8, agentClimb: 0.4, agentSlope: 45,
//             cellSize: 0.2, cellHeight: 0.1}
//   geometry:
//     - {name: Floor, box: [40, 1, 40], position: [0, -0.5, 0], layer: Default}
//     - {name: Ramp, rotation: [0, 90, 0], area: 2,
//        mesh: {vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 1]], triangles: [0, 1, 2]}}
//     - {name: House, box: [10, 4, 8], material: {texture: brick, scale: 2}}   # see level_material.h
//   assets:
//     sounds:
//       step: {file: sounds/step.wav}          # relative to the game folder, and inside it
//       hum: {tone: {frequency: 220, seconds: 1, volume: 0.5, wave: square}}
//       hiss: {noise: {seconds: 0.5, volume: 0.3, seed: 7}}
//       hush: {silence: 1}
//     sprites:                                 # see sprite_assets.h
//       hand: {file: sprites/hand.png}
//       red: {swatch: {color: [1, 0, 0, 1], size: [32, 64]}}
//   lighting:                                  # with sky, fog and sun: see lighting_section.h
//     ambient: [0.2, 0.2, 0.25, 1]             # the view's ambient colour while this is the active scene
//
// Generated sounds with the same parameters share one clip; a scene's distinct generated sounds
// last kMaxGeneratedSecondsPerScene in all at most, so that a short file cannot ask for gigabytes.
constexpr float kMaxGeneratedSecondsPerScene = 600.0f;

// One such section: what reads it into the scene's contents, and its JSON Schema, which
// `grimwalk schema` prints. The schema comes from the same tables of keys and limits the reader uses.
using LevelSection = SectionKey;

std::span<const LevelSection> LevelSections();  // in the order scene files write them
const LevelSection* FindLevelSection(std::string_view name);

}  // namespace gw
