/*
 * Measures the output of a sound source at intervals of physics time and turns the mean level into
 * a collider radius. The sample buffer is sized once at creation, so later changes to
 * sampleDataLength have no effect on it. When the source is gone or the buffer is empty, the last
 * loudness and radius stay as they were.
 */
#include "perception/set_collider_radius_by_loudness.h"

#include <cmath>

#include "platform/time.h"
#include "platform/world.h"

namespace gw {

void SetColliderRadiusByLoudness::Describe(TypeBuilder<SetColliderRadiusByLoudness>& t) {
    t.Field("audioSource", &SetColliderRadiusByLoudness::audioSource);
    t.Field("sampleDataLength", &SetColliderRadiusByLoudness::sampleDataLength);
    t.Field("sphere", &SetColliderRadiusByLoudness::sphere);
    t.Field("noiseSizeMult", &SetColliderRadiusByLoudness::noiseSizeMult);
    t.Field("clipLoudness", &SetColliderRadiusByLoudness::clipLoudness);
}

void SetColliderRadiusByLoudness::OnCreate() {
    if (!audioSource) GetWorld().GetLog().Error("SetColliderRadiusByLoudness.Awake: there was no audioSource set.");
    // A length below one would make the mean a division by zero.
    clipSampleData.assign(size_t(sampleDataLength > 0 ? sampleDataLength : 0), 0.0f);
}

void SetColliderRadiusByLoudness::OnFirstFrame() {
    // Starting at -1 delays the first measurement after this point to about 1.1 seconds of physics
    // time.
    currentUpdateTime = -1;
}

void SetColliderRadiusByLoudness::OnPhysicsStep() {
    currentUpdateTime += GetWorld().GetTime().delta;
    // Repeated float additions can end just short of 0.1, and the tolerance keeps that from
    // costing an extra step.
    if (currentUpdateTime < updateStep - kFloatSumTolerance) return;
    currentUpdateTime = 0;
    const SoundSource* source = audioSource.Get();
    if (source == nullptr || clipSampleData.empty()) return;
    source->GetOutputData(clipSampleData);
    float sum = 0;
    // Samples swing around zero and would cancel out: -0.5 and 0.5 average 0 when signed, but 0.5
    // as absolute values.
    for (const float sample : clipSampleData)
        sum += std::abs(sample);
    clipLoudness = sum / float(clipSampleData.size());
    if (SphereCollider* volume = sphere.Get()) volume->SetRadius(clipLoudness * noiseSizeMult);
}

}  // namespace gw
