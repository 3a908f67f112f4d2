#pragma once

#include <memory>

#include "platform/feedback.h"
#include "platform/ref.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/type_info.h"

namespace gw {

// Plays a clip once on a sound source (the one on its own object unless scene data names another),
// over whatever that source plays. Nothing without a clip or a source.
class SoundFeedback final : public Feedback {
  public:
    static void Describe(TypeBuilder<SoundFeedback>& t);

    std::shared_ptr<const SoundClip> clip;
    Ref<SoundSource> source;
    float volume = 1;  // scale of the clip, 0..1

    void Play() override;
    void OnCreate() override;
};

}  // namespace gw
