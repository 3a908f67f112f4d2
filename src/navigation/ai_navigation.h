#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_agent.h"
#include "platform/ref.h"
#include "platform/rigid_body.h"
#include "platform/routine.h"
#include "platform/switchable_log.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

class NavMesh;

// Moves one NPC over the navigation mesh toward navTarget, and offers the states, wait requests,
// turns, timed waits and speed changes every NPC behaviour steers it through.
class AINavigation : public Component {
  public:
    enum class AIState { Idle = 0, Chasing = 1 };
    friend constexpr auto EnumNames(AIState) { return std::array<std::string_view, 2>{"Idle", "Chasing"}; }
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<AINavigation>& t);

    // Public read; written only by the navigator and its subclasses.
    float agentDefaultSpeed() const { return agentDefaultSpeed_; }
    bool waiting() const { return waiting_; }
    NavAgent* agent() const { return agent_.Get(); }
    Animator* animator() const { return animator_.Get(); }
    Transform* moveTarget() const { return moveTarget_.Get(); }

    virtual void SetTarget(Ref<Transform> newTarget);
    virtual void SetState(AIState newState, bool setTargetState = true);
    virtual void ReturnToTargetState();
    virtual void SetAgentSpeed(float newSpeed, bool setNewDefault = false);
    virtual void RestoreAgentSpeed();
    virtual void RotateTowardsPoint(Vec3 lookPoint, bool waitWhileRotating = true, int waitRequestIndex = 0);
    virtual void TimedWait(float waitTime, int waitRequestIndex = 0);
    virtual void SetWaiting(bool isWaiting, int requestIndex = 0);
    virtual void StartSpecialBehaviour();
    virtual void StopSpecialBehaviour();

    int ReserveWaitRequestIndex();
    Vec3 NearestNavPosition(Vec3 origin, float distance = 5, int layermask = 1);
    Vec3 RandomNavSphere(Vec3 origin, float distance, bool alwaysUseMaxDistance = true, int layermask = 1);

    float rotateSpeed = 10;
    std::vector<bool> WaitRequests;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    virtual Routine UpdatePath();
    virtual Routine SmoothRotate(Vec3 lookPoint, bool waitWhileRotating, int waitRequestIndex);
    virtual Routine WaitForSeconds(float waitTime, int waitRequestIndex);

    void ShowDebugLog(std::string_view message, LogType logType = LogType::Message);
    // The same line from parts, joined only when it is written: for the lines of every sighting.
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);

    bool showNavigationLogs = false;
    std::string debugLogTag = "AI Navigation - ";
    Ref<Transform> navTarget;
    bool clearTargetIfInaccessible = false;
    AIState currentState = AIState::Idle;
    AIState targetState = AIState::Idle;
    Vec3 originalPosition{0};
    float cachedAngularSpeed = 0;
    static constexpr float pathRefreshTime = 0.2f;
    static constexpr float rotateErrorMargin = 1.0f;
    static constexpr float kOffMeshReach = 0.2f;  // how far the off-mesh rescue looks for the mesh
    RoutineHandle currentUpdatePath;
    RoutineHandle currentSmoothRotate;
    RoutineHandle currentWaitForSeconds;
    Ref<RigidBody> rb;

    float agentDefaultSpeed_ = 0;
    bool waiting_ = false;
    Ref<NavAgent> agent_;
    Ref<Animator> animator_;
    Ref<Transform> moveTarget_;

  private:
    NavMesh* navMesh_ = nullptr;  // the world's service, which outlives every component
};

}  // namespace gw
