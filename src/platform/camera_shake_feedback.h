#pragma once

#include "platform/feedback.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Shakes a transform's local position for a while on scaled time, the swing fading to nothing, and
// puts it back exactly where it was. Moves made by others during the shake are kept.
class CameraShakeFeedback final : public Feedback {
  public:
    static void Describe(TypeBuilder<CameraShakeFeedback>& t);

    Ref<Transform> target;   // empty: the main camera's transform when the shake starts
    float duration = 0.3f;   // seconds [Limit: > 0; otherwise nothing moves]
    float amplitude = 0.1f;  // metres, the widest swing along each of the view's two axes, at the start
    float frequency = 20;    // swings per second

    void Play() override;
    void Stop() override;
    bool Shaking() const { return shaking_; }

    void OnDisabled() override;

  private:
    Routine Shake();
    void Restore();

    RoutineHandle currentShake_;
    Ref<Transform> shaken_;
    Vec3 rest_{0};     // the local position without the shake
    Vec3 written_{0};  // what the shake wrote last
    bool shaking_ = false;
};

}  // namespace gw
