#pragma once

#include <string>

#include "platform/camera.h"
#include "platform/capsule_collider.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/rigid_body.h"
#include "platform/touch_input.h"
#include "platform/type_info.h"

namespace gw {

// The player's body: walks a capsule rigid body with the movement input, turns the body (yaw) and its
// camera (pitch) with the look input times `mouseSensitivity`, crouches while the crouch key is held,
// and walks to a point when an input track asks. With `lockAndHideCursor` it holds the cursor when it is
// switched on, and again when the player clicks in the view to look around. Switched off, it neither moves
// the player nor turns the camera; paused (`controllerPauseState`), it stands still and ignores input.
class FirstPersonController final : public Component {
  public:
    static void Describe(TypeBuilder<FirstPersonController>& t);

    float walkSpeed = 5;  // metres per second
    float crouchSpeed = 2.5f;
    float mouseSensitivity = 2;    // look input (degrees) is multiplied by this
    float maxLookAngle = 85;       // the camera's pitch stays within ± this many degrees
    float crouchHeight = 1;        // the capsule's height while crouching, metres
    float arriveDistance = 0.25f;  // a walk to a point ends this close to it (horizontally)
    std::string crouchKey = "LeftControl";
    bool lockAndHideCursor = true;
    bool controllerPauseState = false;
    bool isCrouching = false;  // read by the game
    Ref<Camera> playerCamera;  // defaults to the first camera on the object or below it

    // Flips the pause flag; when the controller locks and hides the cursor, makes the cursor visible.
    void ControllerPause();
    RigidBody* Body() const { return body_.Get(); }

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    void HoldCursor();
    void Look(Vec2 degrees);
    void Crouch(bool crouch);
    Vec3 WalkDirection();

    Ref<RigidBody> body_;
    Ref<CapsuleCollider> capsule_;
    Key crouch_ = Key::LeftControl;
    float standingHeight_ = 2;
    float cameraStandingY_ = 0;
    float pitch_ = 0;
};

}  // namespace gw
