#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/sound_clip.h"
#include "platform/type_info.h"

namespace gw {

// Plays a clip (once or looping) and any number of one-shots over it. The world's SoundMixer advances
// it every frame in real time, so sound goes on while the game is paused; without a mixer nothing
// advances. What it played last is kept as mono output samples, which meters read.
class SoundSource final : public Component {
  public:
    static void Describe(TypeBuilder<SoundSource>& t);

    // Samples of output history kept per source: the most a meter can read at once.
    static constexpr size_t kOutputHistory = 4096;

    std::shared_ptr<const SoundClip> clip;
    float volume = 1;  // 0..1, read at every mix
    bool loop = false;
    bool playOnEnable = false;

    void Play();  // the clip from its start; nothing without a clip
    void Stop();  // the clip and every one-shot
    // Plays `shot` once at volume × `volumeScale`, overlapping whatever plays; no clip, no sound.
    void PlayOneShot(const std::shared_ptr<const SoundClip>& shot, float volumeScale = 1);
    // One of `clips`, picked uniformly with the world's random numbers, played as above. An empty list
    // plays nothing, draws no number and answers false.
    bool PlayRandomOneShot(std::span<const std::shared_ptr<const SoundClip>> clips, float volumeScale = 1);
    bool IsPlaying() const { return playing_ || !oneShots_.empty(); }
    bool IsPlayingClip() const { return playing_; }
    float Time() const;  // seconds into the clip
    int OneShotsPlayed() const { return oneShotsPlayed_; }
    const SoundClip* LastOneShot() const { return lastOneShot_.get(); }  // empty before the first

    // The most recent output samples, oldest first, each in -1..1: channels averaged, volumes applied,
    // one-shots mixed in, clipped. Entries older than the history (or than the source) are 0.
    void GetOutputData(std::span<float> out) const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class SoundMixer;

    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        double frame = 0;  // position in the clip's own frames
        float volume = 1;
    };

    // Appends `count` output samples at `outputRate` per second.
    void Mix(size_t count, int outputRate);
    // The voice's current sample; false once it has run off a clip it does not loop.
    static bool Advance(Voice& voice, double step, bool loops, float& sample);

    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
    int oneShotsPlayed_ = 0;
    std::shared_ptr<const SoundClip> lastOneShot_;
    std::vector<float> history_;  // a ring of kOutputHistory samples
    size_t head_ = 0;             // where the next sample goes
    size_t silentRun_ = 0;        // trailing zeros written; a full ring of them need not be rewritten
    bool mixing_ = false;         // joined to the mixer
};

}  // namespace gw
