#pragma once

#include <array>
#include <string_view>

#include "platform/math.h"

namespace gw {

// The map's colours. Activities use the Okabe-Ito set, which stays apart for the common kinds of colour
// blindness; the flee wall checks keep the colours the game draws them in.
struct MapPalette {
    static constexpr Color Ground() { return {0.953f, 0.941f, 0.910f, 1}; }
    static constexpr Color Wall() { return {0.333f, 0.333f, 0.376f, 1}; }
    static constexpr Color NavMesh() { return {0.851f, 0.902f, 0.827f, 1}; }
    static constexpr Color NavMeshEdge() { return {0.690f, 0.776f, 0.667f, 1}; }
    static constexpr Color Player() { return {0, 0, 0, 1}; }
    static constexpr Color Ink() { return {0.133f, 0.133f, 0.133f, 1}; }
    static constexpr Color PathLine() { return {0.35f, 0.35f, 0.35f, 1}; }
    static constexpr Color ViewCone() { return {0.337f, 0.706f, 0.914f, 1}; }  // sky blue
    static constexpr Color Unknown() { return {0.6f, 0.6f, 0.6f, 1}; }
    static constexpr Color Trigger() { return {0.267f, 0.333f, 0.6f, 1}; }  // trigger volumes: slate blue

    static constexpr std::array<std::string_view, 5> activities{"calm", "chasing", "fleeing", "hiding",
                                                                "spraying"};
    // Grey for an activity the map does not know.
    static Color Activity(std::string_view activity);
};

}  // namespace gw
