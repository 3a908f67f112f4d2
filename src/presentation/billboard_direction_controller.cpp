/*
 * Once per late frame, turns the camera's bearing around the object into a mirror flag and an
 * animation parameter. OnFirstFrame fills the empty references, and OnLateFrame then reads them,
 * taking the angle from ViewAngle.
 */
#include "presentation/billboard_direction_controller.h"

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {

namespace {

// Drops the height, so a camera above or below the object gives the same bearing as one level with
// it.
Vec3 Flat(Vec3 v) {
    return Normalize(Vec3(v.x, 0, v.z));
}

}  // namespace

void BillboardDirectionController::Describe(TypeBuilder<BillboardDirectionController>& t) {
    t.Field("trackingCamera", &BillboardDirectionController::trackingCamera);
    t.Field("spriteRenderer", &BillboardDirectionController::spriteRenderer);
    t.Field("animator", &BillboardDirectionController::animator);
}

void BillboardDirectionController::OnFirstFrame() {
    // The main camera is looked up only here, and a camera set beforehand is kept.
    if (!trackingCamera) {
        if (Camera* main = Camera::Main(GetWorld())) trackingCamera = main->GetTransform();
    }
    if (!spriteRenderer) {
        spriteRenderer = GetInChildren<SpriteRenderer>();
        if (!spriteRenderer) GetWorld().GetLog().Error(Name() + " has no valid sprite renderer assigned!");
    }
    if (!animator) {
        animator = GetInChildren<Animator>();
        if (!animator) GetWorld().GetLog().Error(Name() + " has no valid animator assigned!");
    }
}

float BillboardDirectionController::ViewAngle() const {
    const Transform* camera = trackingCamera.Get();
    if (camera == nullptr) return 0;
    const Transform& self = GetTransform();
    const Vec3 view = Flat(self.Position() - camera->Position());
    float a = Angle(view, Flat(self.Forward()));
    const float b = Angle(view, Flat(self.Right()));
    // Angle alone can't tell left from right, so an angle above 90 to the right axis marks the
    // other half of the circle. A view 30 degrees left of forward has a = 30, b = 120 and gives
    // 330; one 120 degrees left has a = 120, b = 150 and gives 240.
    if (b > 90) a = a <= 90 ? 360 - a : b + 90;
    return a < 360 ? a : 0;  // straight behind, measured a hair to the right
}

// Whatever is missing is skipped: the error before the first frame said so.
void BillboardDirectionController::OnLateFrame() {
    if (!trackingCamera) return;
    const float angle = ViewAngle();
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->flipX = angle >= 180;
    // Scaled to a fraction of the circle: 90 becomes 0.25 and 270 becomes 0.75.
    if (Animator* controller = animator.Get()) controller->SetFloat("DrawDirection", angle / 360);
}

}  // namespace gw
