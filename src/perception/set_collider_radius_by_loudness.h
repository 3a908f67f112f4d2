#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sound_source.h"
#include "platform/sphere_collider.h"
#include "platform/type_info.h"

namespace gw {

// Sizes a noise volume by how loud a sound source is, ten times per second of physics time.
class SetColliderRadiusByLoudness : public Component {
  public:
    static void Describe(TypeBuilder<SetColliderRadiusByLoudness>& t);

    static constexpr float updateStep = 0.1f;

    Ref<SoundSource> audioSource;
    int sampleDataLength = 1024;
    Ref<SphereCollider> sphere;
    float noiseSizeMult = 1;
    float clipLoudness = 0;  // mean absolute sample of the last measurement, 0..1

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

  private:
    float currentUpdateTime = 0;
    std::vector<float> clipSampleData;
};

}  // namespace gw
