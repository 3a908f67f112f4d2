#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "navigation/ai_navigation.h"
#include "platform/action_list.h"
#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/switchable_log.h"
#include "platform/transform.h"
#include "platform/type_info.h"
#include "sceneflow/ui_fader.h"

namespace gw {

// A killer's trigger volume: when the player's body enters, the death sequence runs. Objects go off,
// an NPC killer stops and turns to the player, the player freezes and its camera turns to the killer,
// the camera may be handed to a falling body, the screen fades and the kill scene replaces the scenes.
class KillPlayer : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<KillPlayer>& t);

    ActionList afterRigidbody;

    void OnTriggerEntered(Collider& other) override;
    int Kills() const { return kills_; }  // death sequences started, for observers of a run

  protected:
    void ShowDebugLog(std::string_view message, LogType logType = LogType::Message);
    Routine PerformDeathFunctions(Ref<Transform> playerTransform);
    Routine CamLookAtPoint(Ref<Transform> camTransform);

    // The kill and the scene it loads, for the story of a run.
    bool showKillLogs = false;
    std::string debugLogTag = "Kill Player - ";
    std::vector<Ref<SceneObject>> disableOnKillObjects;
    Ref<Animator> animator;
    float rotateCameraSpeed = 2;
    Vec3 playerLookOffset{0};
    Ref<AINavigation> navigator;
    float navigatorOverrideRotateSpeed = 0;
    float deathCameraRigidbodyDelay = 3;
    Ref<SceneObject> deathCameraRigidbodyPrefab;
    Ref<UIFader> fader;
    float killSceneLoadDelay = 5;
    std::string killSceneName;

  private:
    int kills_ = 0;
};

}  // namespace gw
