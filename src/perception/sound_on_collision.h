#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/rigid_body.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/type_info.h"

namespace gw {

// Plays a random impact sound when its object touches something on chosen layers, while moving fast
// enough, at most once per timeBetweenSounds.
class SoundOnCollision : public Component {
  public:
    static void Describe(TypeBuilder<SoundOnCollision>& t);

    LayerMask layerMask;
    std::vector<std::shared_ptr<const SoundClip>> collisionSounds;
    float volume = 1;
    float velocityThreshold = 0;  // of this object's own body, units per second
    float timeBetweenSounds = 0.1f;

  protected:
    void OnCreate() override;
    void OnCollisionStarted(Collider& other) override;
    void OnTriggerEntered(Collider& other) override;

  private:
    void PlaySound(const Transform& other);

    float timeToNextSound = 0;
    Ref<SoundSource> audioSource;
    Ref<RigidBody> rb;
};

}  // namespace gw
