/*
 * Plays one main clip and overlapping one-shots, mixed down to mono in a ring of recent output.
 * Play, Stop and PlayOneShot only change the voices; Mix moves them on sample by sample and writes
 * at head_, and GetOutputData copies the newest part out. OnCreate sizes the ring, so it must run
 * before any mixing.
 */
#include "platform/sound_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_mixer.h"
#include "platform/world.h"

namespace gw {

namespace {
float UnitVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

void SoundSource::Describe(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip);
    t.Field("volume", &SoundSource::volume);
    t.Field("loop", &SoundSource::loop);
    t.Field("playOnEnable", &SoundSource::playOnEnable);
    t.Op("Play", &SoundSource::Play);
    t.Op("Stop", &SoundSource::Stop);
    t.Op("IsPlaying", &SoundSource::IsPlaying);
}

void SoundSource::OnCreate() {
    history_.assign(kOutputHistory, 0.0f);
    // The fresh ring is all zeros, so it counts as fully silent and an idle source is skipped from
    // the start.
    silentRun_ = kOutputHistory;
}

void SoundSource::OnEnabled() {
    if (auto* mixer = GetWorld().GetService<SoundMixer>()) {
        mixer->Add(*this);
        mixing_ = true;
    }
    if (playOnEnable) Play();
}

void SoundSource::OnDisabled() {
    // OnDestroyed comes through here too; the flag makes a second call do nothing.
    if (!mixing_) return;
    if (auto* mixer = GetWorld().GetService<SoundMixer>()) mixer->Remove(*this);
    mixing_ = false;
}

void SoundSource::OnDestroyed() {
    OnDisabled();
}

void SoundSource::Play() {
    main_ = Voice{clip, 0, 1};
    // Advance needs a clip with at least one frame, so a null or empty clip never counts as
    // playing.
    playing_ = clip != nullptr && clip->FrameCount() > 0;
}

void SoundSource::Stop() {
    playing_ = false;
    main_.frame = 0;
    oneShots_.clear();
}

void SoundSource::PlayOneShot(const std::shared_ptr<const SoundClip>& shot, float volumeScale) {
    if (!shot || shot->FrameCount() == 0) return;
    // The scale is fixed at the start of the shot; the source's own volume is applied on top of it
    // in Mix.
    oneShots_.push_back(Voice{shot, 0, UnitVolume(volumeScale)});
    ++oneShotsPlayed_;
    lastOneShot_ = shot;
}

bool SoundSource::PlayRandomOneShot(std::span<const std::shared_ptr<const SoundClip>> clips,
                                    float volumeScale) {
    if (clips.empty()) return false;
    // The result tells only that there was a choice: a null or empty clip may be picked, and
    // PlayOneShot then ignores it.
    PlayOneShot(clips[size_t(GetWorld().GetRandom().Range(0, int(clips.size())))], volumeScale);
    return true;
}

float SoundSource::Time() const {
    if (!main_.clip) return 0;
    return float(main_.frame / main_.clip->SampleRate());
}

void SoundSource::GetOutputData(std::span<float> out) const {
    const size_t kept = std::min(out.size(), history_.size());
    const size_t zeros = out.size() - kept;
    // A request longer than the ring is padded in front, so the newest sample is last in out.
    std::fill_n(out.begin(), zeros, 0.0f);
    // The newest `kept` samples end just before head_.
    size_t from = (head_ + history_.size() - kept) % std::max<size_t>(history_.size(), 1);
    // With 8 slots, head_ at 2 and 3 samples wanted, the copy starts at 7 and goes 7, 0, 1.
    for (size_t i = 0; i < kept; ++i) {
        out[zeros + i] = history_[from];
        from = from + 1 == history_.size() ? 0 : from + 1;
    }
}

bool SoundSource::Advance(Voice& voice, double step, bool loops, float& sample) {
    const SoundClip& clip = *voice.clip;
    const size_t frames = clip.FrameCount();
    if (voice.frame >= double(frames)) {
        if (!loops) return false;
        // Keeps the fraction past the end: 100.5 in a clip of 100 frames goes on at 0.5, so loops
        // do not drift.
        voice.frame = std::fmod(voice.frame, double(frames));
    }
    // Sample and hold: at equal rates every clip sample comes out exactly as it is.
    const int channels = clip.Channels();
    const float* at = clip.Samples().data() + size_t(voice.frame) * size_t(channels);
    float sum = 0;
    for (int c = 0; c < channels; ++c)
        sum += at[c];
    // Channels are averaged, and the result is added to what other voices have put in sample.
    sample += sum / float(channels) * voice.volume;
    // A 22050 Hz clip at 44100 output has step 0.5, so each of its frames is heard twice.
    voice.frame += step;
    return true;
}

void SoundSource::Mix(size_t count, int outputRate) {
    // After playback ends, mixing goes on until zeros have filled the ring; stopping sooner would
    // leave old sound in the output.
    if (!IsPlaying() && silentRun_ >= history_.size()) return;
    const float gain = UnitVolume(volume);
    for (size_t n = 0; n < count; ++n) {
        float sample = 0;
        if (playing_) {
            float clipSample = 0;
            playing_ = Advance(main_, double(main_.clip->SampleRate()) / outputRate, loop, clipSample);
            sample += clipSample;
        }
        for (size_t i = 0; i < oneShots_.size();) {
            if (Advance(oneShots_[i], double(oneShots_[i].clip->SampleRate()) / outputRate, false, sample)) {
                ++i;
            } else {
                // The next shot moves into slot i, so i must not advance.
                oneShots_.erase(oneShots_.begin() + std::ptrdiff_t(i));
            }
        }
        // Limited only after summing and gain, since several voices together can exceed 1.
        sample = std::clamp(sample * gain, -1.0f, 1.0f);
        history_[head_] = sample;
        head_ = head_ + 1 == history_.size() ? 0 : head_ + 1;
        silentRun_ = sample == 0.0f ? silentRun_ + 1 : 0;
    }
}

}  // namespace gw
