#pragma once

#include <memory>
#include <vector>

#include "minigames/bonkie_controller.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/type_info.h"

namespace gw {

// The hammer's hit volume: whatever bonkable body enters it is bonked by the hand, a random bonk sound
// plays, and the volume switches itself off so that one swing hits once.
class Bonker : public Component {
  public:
    static void Describe(TypeBuilder<Bonker>& t);

    Ref<BonkieController> bonkieController;
    Ref<SoundSource> audioSource;
    std::vector<std::shared_ptr<const SoundClip>> randomBonkSounds;

  protected:
    void OnCreate() override;
    void OnTriggerEntered(Collider& other) override;

  private:
    Ref<Collider> bonkCollider;
};

}  // namespace gw
