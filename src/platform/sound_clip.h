#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gw {

// Decoded or generated sound, immutable once made so that sources and the mixer can share it.
class SoundClip {
  public:
    enum class Wave { Sine, Square };

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t FrameCount() const { return samples_->size() / size_t(channels_); }
    float Length() const { return float(double(FrameCount()) / double(sampleRate_)); }
    // Interleaved by channel, each in -1..1.
    std::span<const float> Samples() const { return *samples_; }
    // The same samples under another name, without a copy of them.
    std::shared_ptr<const SoundClip> SharedAs(std::string name) const;

    // Anything libsndfile reads (WAV, FLAC, Ogg, ...), keeping its channels and sample rate.
    // nullptr and a one-line reason in `error` when the file cannot be opened or decoded.
    static std::shared_ptr<const SoundClip> FromFile(const std::filesystem::path& file, std::string name,
                                                     std::string& error);

    // Generated clips are mono. Volume is clamped to 0..1, seconds to 0..kMaxGeneratedSeconds
    // (NaN is 0), a sample rate outside 1..kMaxSampleRate is 44100, and a frequency <= 0 is silence.
    static std::shared_ptr<const SoundClip> Tone(std::string name, float frequency, float seconds,
                                                 float volume, Wave wave = Wave::Sine,
                                                 int sampleRate = 44100);
    // The same samples for the same seed on every platform.
    static std::shared_ptr<const SoundClip> Noise(std::string name, float seconds, float volume,
                                                  uint32_t seed, int sampleRate = 44100);
    static std::shared_ptr<const SoundClip> Silence(std::string name, float seconds, int sampleRate = 44100);

    // Bounds a typo in a scene file to a sane allocation.
    static constexpr float kMaxGeneratedSeconds = 600.0f;
    static constexpr int kMaxSampleRate = 192000;

  private:
    SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    SoundClip(std::string name, const SoundClip& samplesOf);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::shared_ptr<const std::vector<float>> samples_;
};

}  // namespace gw
