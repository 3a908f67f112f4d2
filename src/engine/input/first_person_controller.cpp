/*
 * Moves a player's rigid body from the frame's input. OnCreate caches the components and the
 * standing measurements that the other methods rely on. Each frame then turns the view and applies
 * crouching, while walking is applied in the physics step as a velocity. The two paths share the
 * crouch state, which picks the walking speed, and the pause flag, which stops both.
 */
#include "platform/first_person_controller.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw {

void FirstPersonController::Describe(TypeBuilder<FirstPersonController>& t) {
    t.Requires<RigidBody, CapsuleCollider>();
    t.Traced();
    t.Field("walkSpeed", &FirstPersonController::walkSpeed);
    t.Field("crouchSpeed", &FirstPersonController::crouchSpeed);
    t.Field("mouseSensitivity", &FirstPersonController::mouseSensitivity);
    t.Field("maxLookAngle", &FirstPersonController::maxLookAngle);
    t.Field("crouchHeight", &FirstPersonController::crouchHeight);
    t.Field("arriveDistance", &FirstPersonController::arriveDistance);
    t.Field("crouchKey", &FirstPersonController::crouchKey);
    t.Field("lockAndHideCursor", &FirstPersonController::lockAndHideCursor);
    t.Field("controllerPauseState", &FirstPersonController::controllerPauseState);
    t.Field("isCrouching", &FirstPersonController::isCrouching);
    t.Field("playerCamera", &FirstPersonController::playerCamera);
    t.Op("ControllerPause", &FirstPersonController::ControllerPause);
}

void FirstPersonController::OnCreate() {
    body_ = Get<RigidBody>();
    capsule_ = Get<CapsuleCollider>();
    if (body_) body_->freezeRotation = true;  // the controller turns the body, contacts do not
    // Taken before any crouch changes the capsule, since Crouch restores this height and scales
    // the camera by it.
    if (capsule_) standingHeight_ = capsule_->height;
    // A camera that is already set wins; the children are searched only when there is none.
    if (!playerCamera) playerCamera = GetInChildren<Camera>(true);
    if (playerCamera) cameraStandingY_ = playerCamera->GetTransform().LocalPosition().y;
    // With an unknown name crouch_ keeps the value it had, so crouching still has a key.
    if (std::optional<Key> key = KeyFromName(crouchKey)) {
        crouch_ = *key;
    } else {
        GetWorld().GetLog().Warning(fmt::format(
            "FirstPersonController on '{}': unknown crouch key '{}', using LeftControl", Name(), crouchKey));
    }
}

void FirstPersonController::OnEnabled() {
    if (lockAndHideCursor) HoldCursor();
}

void FirstPersonController::HoldCursor() {
    Screen& screen = GetWorld().GetScreen();
    screen.SetCursorVisible(false);
    screen.SetCursorLock(CursorLock::Locked);
}

void FirstPersonController::ControllerPause() {
    controllerPauseState = !controllerPauseState;
    if (!lockAndHideCursor) return;
    Screen& screen = GetWorld().GetScreen();
    screen.SetCursorVisible(true);
    screen.SetCursorLock(CursorLock::None);
}

void FirstPersonController::OnFrame() {
    // While paused the crouch key is not read either, so the player stays crouched or standing as
    // before.
    if (controllerPauseState) return;
    const TouchInput& input = GetWorld().GetInput();
    // A click in the view takes back a cursor the game let go of, as desktop first-person games do.
    if (lockAndHideCursor && input.CursorCaptureAsked()) HoldCursor();
    Look(input.Look() * mouseSensitivity);
    Crouch(input.GetKey(crouch_));
}

// Horizontal look turns the whole body, so walking follows the view. Vertical look tilts only the
// camera, which keeps the capsule upright.
void FirstPersonController::Look(Vec2 degrees) {
    if (degrees.x != 0)
        GetTransform().SetRotation(AngleAxis(degrees.x, gw::Up()) * GetTransform().Rotation());
    Camera* camera = playerCamera.Get();
    if (camera == nullptr || degrees.y == 0) return;
    // Looking up is a negative turn about the camera's x axis.
    pitch_ = Clamp(pitch_ - degrees.y, -maxLookAngle, maxLookAngle);
    // The rotation is rebuilt from the clamped pitch_ instead of being added to, so the limit
    // holds however many frames add up. With a maxLookAngle of 80, a pitch_ of 70 and a look of
    // -20 give 80, not 90. Any other local rotation of the camera is overwritten.
    camera->GetTransform().SetLocalRotation(Euler(pitch_, 0, 0));
}

void FirstPersonController::Crouch(bool crouch) {
    // Height and camera are touched only when the state changes, not on every frame the key is
    // held.
    if (crouch == isCrouching) return;
    isCrouching = crouch;
    const float height = crouch ? crouchHeight : standingHeight_;
    if (CapsuleCollider* capsule = capsule_.Get()) capsule->height = height;
    if (Camera* camera = playerCamera.Get(); camera != nullptr && standingHeight_ > 0) {
        Transform& t = camera->GetTransform();
        const Vec3 p = t.LocalPosition();
        // The eye height shrinks in proportion to the capsule: from a standing height of 2 to a
        // crouch height of 1, a camera at 0.8 drops to 0.4. The guard above keeps a zero standing
        // height out of the division.
        t.SetLocalPosition({p.x, cameraStandingY_ * height / standingHeight_, p.z});
    }
}

// Returns a level direction of length at most 1. A walk target takes precedence over the movement
// axes until it is reached.
Vec3 FirstPersonController::WalkDirection() {
    TouchInput& input = GetWorld().GetInput();
    if (std::optional<Vec3> target = input.WalkTarget()) {
        Vec3 toward = *target - GetTransform().Position();
        toward.y = 0;
        // Distance is measured on the ground plane, so a target above or below still counts as
        // reached. Clearing it hands control back to the axes on the next step.
        if (Length(toward) <= arriveDistance) {
            input.ClearWalkTarget();
            return Vec3(0);
        }
        GetTransform().SetRotation(LookRotation(toward));
        return Normalize(toward);
    }
    const Vec2 move = input.Move();
    Vec3 forward = GetTransform().Forward();
    forward.y = 0;
    Vec3 right = GetTransform().Right();
    right.y = 0;
    Vec3 direction = Normalize(forward) * move.y + Normalize(right) * move.x;
    // Move (1, 1) would have length 1.41 and walk faster diagonally, so it is cut to 1. Shorter
    // input such as 0.5 keeps its length and walks slower.
    return Length(direction) > 1 ? Normalize(direction) : direction;
}

void FirstPersonController::OnPhysicsStep() {
    RigidBody* body = body_.Get();
    if (body == nullptr) return;
    // A paused controller still sets a velocity, which stops the body sideways instead of letting
    // it drift on.
    const Vec3 direction = controllerPauseState ? Vec3(0) : WalkDirection();
    const Vec3 current = body->Velocity();
    // The vertical speed is carried over, otherwise each step would cancel falling.
    const Vec3 wanted = direction * (isCrouching ? crouchSpeed : walkSpeed) + Vec3(0, current.y, 0);
    // Standing still leaves the body alone, so that it can fall asleep.
    if (wanted != current) body->SetVelocity(wanted);
}

}  // namespace gw
