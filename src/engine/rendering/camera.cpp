// Rendering: cameras and post-process volumes, kept as state. Headless, nothing is drawn: tests read
// the state, the trace records where the cameras are, and a window would draw from them.

#include "platform/camera.h"

#include "platform/world.h"

namespace gw {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Traced();
}

Camera* Camera::Main(const World& world) {
    SceneObject* tagged = world.FindWithTag("MainCamera");
    return tagged != nullptr ? tagged->Get<Camera>() : nullptr;
}

}  // namespace gw
