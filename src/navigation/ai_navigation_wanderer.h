#pragma once

#include "navigation/ai_navigation.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace gw {

// A navigator whose default activity is wandering: walk to a random reachable point nearby, pause
// a random time, repeat until a behaviour stops it.
class AINavigation_Wanderer : public AINavigation {
  public:
    static void Describe(TypeBuilder<AINavigation_Wanderer>& t);

    void StartSpecialBehaviour() override;
    void StopSpecialBehaviour() override;

    Vec2 wanderRadiusMinMax{10, 10};  // radius of one wander step, drawn between x and y
    Vec2 wanderDelayMinMax{5, 5};     // seconds of pause after each step, drawn between x and y

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

    Routine Wander();

    static constexpr float wanderPosReachedDistance = 0.1f;
    RoutineHandle currentWander;
};

}  // namespace gw
