#include "platform/camera_shake_feedback.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "platform/camera.h"
#include "platform/world.h"

namespace gw {

void CameraShakeFeedback::Describe(TypeBuilder<CameraShakeFeedback>& t) {
    t.Field("target", &CameraShakeFeedback::target);
    t.Field("duration", &CameraShakeFeedback::duration);
    t.Field("amplitude", &CameraShakeFeedback::amplitude);
    t.Field("frequency", &CameraShakeFeedback::frequency);
}

void CameraShakeFeedback::Play() {
    Stop();
    if (!(duration > 0)) return;
    Transform* shaken = target.Get();
    if (shaken == nullptr) {
        Camera* main = Camera::Main(GetWorld());
        if (main == nullptr) {
            GetWorld().GetLog().Warning(
                fmt::format("CameraShakeFeedback on '{}': no target and no main camera to shake", Name()));
            return;
        }
        shaken = &main->GetTransform();
    }
    shaken_ = shaken;
    rest_ = written_ = shaken->LocalPosition();
    shaking_ = true;
    RunRoutine(currentShake_, Shake());
}

void CameraShakeFeedback::Stop() {
    StopRoutine(currentShake_);
    Restore();
}

void CameraShakeFeedback::OnDisabled() {
    Stop();
}

Routine CameraShakeFeedback::Shake() {
    float elapsed = 0;
    while (elapsed < duration) {
        Transform* shaken = shaken_.Get();
        if (shaken == nullptr) break;
        const Vec3 now = shaken->LocalPosition();
        if (now != written_) rest_ += now - written_;  // someone else moved it: keep their move
        // Two sines of unrelated periods: a swing that does not look like a plain back and forth.
        const float phase = 2 * std::numbers::pi_v<float> * frequency * elapsed;
        const float swing = amplitude * (1 - elapsed / duration);
        written_ = rest_ + swing * Vec3(std::sin(phase), std::sin(phase * 1.37f + 1.1f), 0);
        shaken->SetLocalPosition(written_);
        co_await Wait::NextFrame();
        elapsed += GetWorld().GetTime().delta;
    }
    Restore();
}

void CameraShakeFeedback::Restore() {
    if (!shaking_) return;
    shaking_ = false;
    Transform* shaken = shaken_.Get();
    if (shaken == nullptr) return;
    const Vec3 now = shaken->LocalPosition();
    // Untouched since the last swing: back to the very value it had, with no rounding left over.
    shaken->SetLocalPosition(now == written_ ? rest_ : now - (written_ - rest_));
}

}  // namespace gw
