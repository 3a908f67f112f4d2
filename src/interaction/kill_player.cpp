/*
 * Plays the death sequence when the player's body enters the trigger. One routine freezes the
 * killer and the player, then goes through the optional falling camera, the callbacks, the fade
 * and the scene load in that order. The camera's turn runs as a second routine beside it. Steps
 * whose object is not set are passed over, so the same component serves killers with or without an
 * NPC, animation or falling body.
 */
#include "interaction/kill_player.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/first_person_controller.h"
#include "platform/nav_agent.h"
#include "platform/rigid_body.h"
#include "platform/scenes.h"
#include "platform/world.h"

namespace gw {

void KillPlayer::Describe(TypeBuilder<KillPlayer>& t) {
    t.Field("showKillLogs", &KillPlayer::showKillLogs);
    t.Field("debugLogTag", &KillPlayer::debugLogTag);
    t.Field("disableOnKillObjects", &KillPlayer::disableOnKillObjects);
    t.Field("animator", &KillPlayer::animator);
    t.Field("rotateCameraSpeed", &KillPlayer::rotateCameraSpeed);
    t.Field("playerLookOffset", &KillPlayer::playerLookOffset);
    t.Field("navigator", &KillPlayer::navigator);
    t.Field("navigatorOverrideRotateSpeed", &KillPlayer::navigatorOverrideRotateSpeed);
    t.Field("deathCameraRigidbodyDelay", &KillPlayer::deathCameraRigidbodyDelay);
    t.Field("deathCameraRigidbodyPrefab", &KillPlayer::deathCameraRigidbodyPrefab);
    t.Field("afterRigidbody", &KillPlayer::afterRigidbody);
    t.Field("fader", &KillPlayer::fader);
    t.Field("killSceneLoadDelay", &KillPlayer::killSceneLoadDelay);
    t.Field("killSceneName", &KillPlayer::killSceneName);
}

void KillPlayer::OnTriggerEntered(Collider& other) {
    // Only the body itself: a child collider of the player, an NPC or a thrown thing does not kill.
    if (other.GetObject().Get<FirstPersonController>() == nullptr) return;
    ++kills_;
    ShowDebugLog(Name() + " killed " + other.GetObject().Name());
    StartRoutine(PerformDeathFunctions(other.GetTransform()));
}

void KillPlayer::ShowDebugLog(std::string_view message, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showKillLogs, debugLogTag, {message}, logType);
}

Routine KillPlayer::PerformDeathFunctions(Ref<Transform> playerTransform) {
    for (const Ref<SceneObject>& object : disableOnKillObjects)
        if (SceneObject* off = object.Get()) off->SetActive(false);
    if (AINavigation* killer = navigator.Get()) {
        if (NavAgent* agent = killer->agent()) agent->SetEnabled(false);
        // Set before the turn is asked for; 0 or less keeps the killer's own speed.
        if (navigatorOverrideRotateSpeed > 0) killer->rotateSpeed = navigatorOverrideRotateSpeed;
        if (const Transform* player = playerTransform.Get())
            killer->RotateTowardsPoint(player->Position(), true, 0);
    }
    Ref<FirstPersonController> controller;
    if (const Transform* player = playerTransform.Get())
        controller = player->GetObject().Get<FirstPersonController>();
    Ref<Transform> camera;
    if (FirstPersonController* frozen = controller.Get()) {
        frozen->SetEnabled(false);
        // Disabling the controller stops the steering; zeroing the velocity keeps the body from
        // sliding on with the speed it had.
        if (RigidBody* body = frozen->Body()) body->SetVelocity(Vec3(0));
        if (const Camera* view = frozen->playerCamera.Get()) camera = view->GetTransform();
        // A negative speed leaves the camera's view alone. At 0 the routine still runs and holds
        // the view on its starting point.
        if (rotateCameraSpeed >= 0 && camera) StartRoutine(CamLookAtPoint(camera));
    }
    if (Animator* kill = animator.Get()) kill->SetTrigger("Kill");
    // The delay belongs to this step: without a prefab the callbacks and the fade come at once.
    // With the defaults the scene loads after 3 + 5 = 8 seconds, or after 5 without it.
    if (controller && deathCameraRigidbodyPrefab) {
        co_await Wait::Seconds(deathCameraRigidbodyDelay);
        Transform* cam = camera.Get();
        if (const SceneObject* prefab = deathCameraRigidbodyPrefab.Get();
            prefab != nullptr && cam != nullptr) {
            SceneObject& copy = GetWorld().Instantiate(*prefab);
            // The copy is placed at the camera before the camera becomes its child; moving it
            // afterwards would carry the camera along.
            copy.GetTransform().SetPosition(cam->Position());
            cam->SetParent(&copy.GetTransform(), true);
        }
    }
    afterRigidbody.Invoke();
    if (UIFader* screen = fader.Get()) screen->FadeIn(true);
    if (killSceneName.empty()) co_return;
    // Copied before the wait, so a later change to killSceneName does not redirect this load.
    const std::string scene = killSceneName;
    co_await Wait::Seconds(killSceneLoadDelay);
    ShowDebugLog(Name() + " loads the scene " + scene);
    // A name outside the game's list is refused there, with one error line naming it.
    if (Scenes* scenes = GetWorld().GetService<Scenes>()) scenes->LoadScene(scene);
}

Routine KillPlayer::CamLookAtPoint(Ref<Transform> camTransform) {
    const Transform* cam = camTransform.Get();
    if (cam == nullptr) co_return;
    const Vec3 startLook = cam->Position() + cam->Forward();
    // Taken once: the camera does not follow a killer that moves on.
    const Vec3 endLook = GetTransform().Position() + playerLookOffset;
    float progress = 0;
    while (progress < 1) {
        Transform* turning = camTransform.Get();
        if (turning == nullptr) co_return;
        turning->LookAt(Lerp(startLook, endLook, std::clamp(progress, 0.0f, 1.0f)));
        // At speed 2 the turn takes about half a second: with frames of 0.25 seconds, progress
        // goes 0, 0.5, 1 and the loop ends.
        progress += rotateCameraSpeed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
    }
}

}  // namespace gw
