#include "platform/sound_feedback.h"

#include "platform/scene_object.h"

namespace gw {

void SoundFeedback::Describe(TypeBuilder<SoundFeedback>& t) {
    t.Field("clip", &SoundFeedback::clip);
    t.Field("source", &SoundFeedback::source);
    t.Field("volume", &SoundFeedback::volume);
}

void SoundFeedback::OnCreate() {
    if (!source) source = Get<SoundSource>();
}

// A one-shot ends by itself and changes nothing to restore, so Stop has nothing to do.
void SoundFeedback::Play() {
    if (SoundSource* player = source.Get()) player->PlayOneShot(clip, volume);
}

}  // namespace gw
