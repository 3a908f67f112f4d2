#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

class World;

// A view into the scene. The camera on the object tagged "MainCamera" is the main one.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;

    static Camera* Main(const World& world);  // null when no active "MainCamera" carries one
};

}  // namespace gw
