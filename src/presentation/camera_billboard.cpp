/*
 * Turns its object to the camera and sets it at an offset from its starting place. OnFirstFrame
 * saves the local start position and settles the camera, OnLateFrame decides whether a turn is
 * due, and LookAtCamera carries it out. Its steps build on each other: look, drop unwanted axes,
 * add the rotation offset, then push.
 */
#include "presentation/camera_billboard.h"

#include <fmt/format.h>

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {

void CameraBillboard::Describe(TypeBuilder<CameraBillboard>& t) {
    t.Field("trackingCamera", &CameraBillboard::trackingCamera);
    t.Field("BillboardX", &CameraBillboard::BillboardX);
    t.Field("BillboardY", &CameraBillboard::BillboardY);
    t.Field("BillboardZ", &CameraBillboard::BillboardZ);
    t.Field("OffsetToCamera", &CameraBillboard::OffsetToCamera);
    t.Field("rotationOffset", &CameraBillboard::rotationOffset);
    t.Field("Step", &CameraBillboard::Step);
    t.Field("IgnoreHeight", &CameraBillboard::IgnoreHeight);
}

void CameraBillboard::OnFirstFrame() {
    // Saved before the early return below, because LookAtCamera goes back to this position on
    // every turn, whichever way the camera was found.
    localStartPosition = GetTransform().LocalPosition();
    if (trackingCamera) return;
    if (Camera* main = Camera::Main(GetWorld())) {
        trackingCamera = main->GetTransform();
    } else {
        GetWorld().GetLog().Warning(
            fmt::format("{} has no camera to face: none is given and there is no main camera", Name()));
    }
}

void CameraBillboard::OnLateFrame() {
    const Transform* camera = trackingCamera.Get();
    if (camera == nullptr) return;
    if (Step > 0) {
        Vec3 toCamera = camera->Position() - GetTransform().Position();
        if (IgnoreHeight) toCamera.y = 0;
        const float off = Angle(Normalize(toCamera), GetTransform().Forward());
        GetWorld().GetLog().Info(fmt::format("{}", off));
        // With a Step of 30, 29 degrees off leaves both rotation and position alone, while 30
        // turns the sprite.
        if (off < Step) return;
    }
    LookAtCamera();
}

void CameraBillboard::LookAtCamera() {
    const Transform* camera = trackingCamera.Get();
    if (camera == nullptr) return;
    Transform& self = GetTransform();
    // Passing the camera's up axis makes the sprite roll along with a tilted camera.
    self.LookAt(camera->Position(), camera->Up());
    // A switched-off axis ends at 0, not at the angle it had before the look.
    if (!BillboardX || !BillboardY || !BillboardZ) {
        Vec3 euler = self.EulerAngles();
        if (!BillboardX) euler.x = 0;
        if (!BillboardY) euler.y = 0;
        if (!BillboardZ) euler.z = 0;
        self.SetEulerAngles(euler);
    }
    // Multiplying on the right applies the offset in the sprite's own axes. It comes after the
    // axis filter, which would otherwise zero parts of it.
    self.SetRotation(self.Rotation() * Euler(rotationOffset));
    // From the start position every time, so that the push never adds up.
    self.SetLocalPosition(localStartPosition);
    // Forward is read only now, when the rotation is final; read earlier, it would give the old
    // facing.
    self.Translate(self.Forward() * OffsetToCamera);
}

}  // namespace gw
