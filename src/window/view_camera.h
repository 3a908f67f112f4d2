#pragma once

#include "platform/math.h"

namespace gw {

class SceneObject;
class World;

// Where the 3D view looks from.
struct ViewCamera {
    Vec3 position{0, 1.7f, 0};
    Quat rotation = Identity();
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    const SceneObject* body = nullptr;  // the object the camera sits in, not drawn; null for none

    Mat4 ViewProjection(float aspect) const;
    // Where a world point lands in the view: x and y in 0..1 from the top left, and whether it is in front.
    bool Project(Vec3 world, float aspect, Vec2& screen) const;

    // The main camera; else the player's (the first-person controller's camera, or its eyes near the top
    // of its capsule when it has none); else a view from above the middle of the level.
    static ViewCamera Of(const World& world);
};

}  // namespace gw
