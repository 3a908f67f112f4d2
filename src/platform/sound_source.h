#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/sound_clip.h"
#include "platform/type_info.h"

namespace gw {

// Plays clips at its object. Headless there is no mixer yet: the source keeps what it was asked to
// play, which tests and the trace read.
class SoundSource final : public Component {
  public:
    static void Describe(TypeBuilder<SoundSource>& t);

    std::shared_ptr<const SoundClip> clip;
    float volume = 1;
    bool loop = false;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Overlaps whatever already plays; a null clip is skipped.
    void PlayOneShot(const std::shared_ptr<const SoundClip>& oneShot, float volumeScale = 1);
    // Names of the one-shot clips played so far, oldest first.
    const std::vector<std::string>& OneShots() const { return oneShots_; }

  private:
    bool playing_ = false;
    std::vector<std::string> oneShots_;
};

}  // namespace gw
