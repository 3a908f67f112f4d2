/*
 * Keeps the state of a sound source: Play and Stop set a flag, and one-shots are listed by clip
 * name without touching it.
 */
#include "platform/sound_source.h"

namespace gw {

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip);
    t.Field("volume", &SoundSource::volume);
    t.Field("loop", &SoundSource::loop);
    t.Op("Play", &SoundSource::Play);
    t.Op("Stop", &SoundSource::Stop);
}

void SoundSource::Play() {
    // Without a clip, Play leaves the source stopped.
    playing_ = clip != nullptr;
}

void SoundSource::Stop() {
    playing_ = false;
}

void SoundSource::PlayOneShot(const std::shared_ptr<const SoundClip>& oneShot, float /*volumeScale*/) {
    if (oneShot != nullptr) oneShots_.push_back(oneShot->Name());
}

}  // namespace gw
