/*
 * Makes sound clips by decoding a file or by generating a tone, noise or silence. Each way ends
 * with interleaved float samples in a shared constant vector, which lets a clip under another name
 * use the same data without a copy. Generators bring bad rates, lengths and volumes into range,
 * whereas a file that cannot be opened or decoded gives null and a filled error text.
 */
#include "platform/sound_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/files/file_failure.h"
#include "engine/files/regular_file.h"
#include "platform/random.h"

namespace gw {

namespace {

constexpr int kDefaultSampleRate = 44100;
constexpr sf_count_t kReadFrames = 4096;

struct SndfileCloser {
    // unique_ptr calls its deleter only for a non-null handle, so a failed open does not reach
    // sf_close.
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Float files are not normalised by libsndfile and may carry anything, NaN included.
float ToUnitRange(float sample) {
    // clamp would let NaN through, as every comparison with it is false.
    if (std::isnan(sample)) return 0.0f;
    return std::clamp(sample, -1.0f, 1.0f);
}

int ValidRate(int sampleRate) {
    // A rate out of range is replaced by the default, not moved to the nearest limit.
    return sampleRate >= 1 && sampleRate <= SoundClip::kMaxSampleRate ? sampleRate : kDefaultSampleRate;
}

size_t FramesFor(float seconds, int sampleRate) {
    // Also catches NaN, which llround could not turn into a meaningful count.
    if (!(seconds > 0.0f)) return 0;
    // The cap bounds the memory a caller can ask for, even with infinite seconds. Half a second at
    // 44100 gives 22050 frames.
    const double clamped = std::min(double(seconds), double(SoundClip::kMaxGeneratedSeconds));
    return size_t(std::llround(clamped * sampleRate));
}

float ValidVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

SoundClip::SoundClip(std::string name, const SoundClip& samplesOf)
    : name_(std::move(name)),
      sampleRate_(samplesOf.sampleRate_),
      channels_(samplesOf.channels_),
      samples_(samplesOf.samples_) {}

std::shared_ptr<const SoundClip> SoundClip::SharedAs(std::string name) const {
    return std::shared_ptr<const SoundClip>(new SoundClip(std::move(name), *this));
}

std::shared_ptr<const SoundClip> SoundClip::FromFile(const std::filesystem::path& file, std::string name,
                                                     std::string& error) {
    // Our own descriptor: libsndfile never owns it, and an open failure reads as the system's reason.
    RegularFile opened;
    if (std::optional<std::string> refused = opened.Open(file)) {
        error = FileFailure("open", file, *refused);
        return nullptr;
    }

    // libsndfile expects the format field to be zero when it opens a file for reading.
    SF_INFO info{};
    // Declared after opened, so it is destroyed first and the descriptor is still open when
    // sf_close runs.
    const std::unique_ptr<SNDFILE, SndfileCloser> sound(
        sf_open_fd(opened.Descriptor(), SFM_READ, &info, SF_FALSE));
    if (!sound) {
        // Without a handle, sf_strerror(nullptr) gives the reason for the failed open.
        error = FileFailure("decode", file, sf_strerror(nullptr));
        return nullptr;
    }
    // Playback divides by the channel count and steps by the sample rate, so neither may be zero.
    if (info.channels < 1 || info.samplerate < 1) {
        error = FileFailure("decode", file, "no channels or no sample rate");
        return nullptr;
    }

    // Read in blocks rather than trusting the header's frame count, which a damaged file may inflate.
    std::vector<float> samples;
    // A frame holds one sample per channel: for stereo the block is 8192 floats.
    std::vector<float> block(size_t(kReadFrames) * size_t(info.channels));
    for (;;) {
        const sf_count_t read = sf_readf_float(sound.get(), block.data(), kReadFrames);
        if (read <= 0) break;
        // The read count is in frames: 100 stereo frames fill 200 floats, and what lies beyond
        // them is left from the block before.
        const auto end = block.begin() + std::ptrdiff_t(read * info.channels);
        std::transform(block.begin(), end, std::back_inserter(samples), ToUnitRange);
    }
    // A read of zero can mean the end or an error. Asking here refuses a file that broke off
    // midway instead of returning its first part as a whole clip.
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR) {
        error = FileFailure("decode", file, sf_strerror(sound.get()));
        return nullptr;
    }
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), info.samplerate, info.channels, std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::Tone(std::string name, float frequency, float seconds,
                                                 float volume, Wave wave, int sampleRate) {
    sampleRate = ValidRate(sampleRate);
    std::vector<float> samples(FramesFor(seconds, sampleRate), 0.0f);
    const float amplitude = ValidVolume(volume);
    // A zero, negative or NaN frequency leaves the zeros in place: silence of the requested
    // length.
    if (frequency > 0.0f) {
        // For 441 Hz at 44100 this is 0.01, so one wave takes 100 frames.
        const double cyclesPerFrame = double(frequency) / double(sampleRate);
        for (size_t i = 0; i < samples.size(); ++i) {
            // The phase from the frame index, not a running sum, so long clips do not drift.
            const double phase = std::fmod(double(i) * cyclesPerFrame, 1.0);
            const double shape =
                wave == Wave::Square ? (phase < 0.5 ? 1.0 : -1.0) : std::sin(2.0 * std::numbers::pi * phase);
            samples[i] = amplitude * float(shape);
        }
    }
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), sampleRate, 1, std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::Noise(std::string name, float seconds, float volume,
                                                  uint32_t seed, int sampleRate) {
    sampleRate = ValidRate(sampleRate);
    std::vector<float> samples(FramesFor(seconds, sampleRate));
    const float amplitude = ValidVolume(volume);
    // A generator of its own, built from the caller's seed, so the noise takes no draws from the
    // world's.
    Random random(seed);
    for (float& sample : samples)
        sample = amplitude * random.Range(-1.0f, 1.0f);
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), sampleRate, 1, std::move(samples)));
}

// Zero or negative seconds give a clip with no frames, which SoundSource does not start.
std::shared_ptr<const SoundClip> SoundClip::Silence(std::string name, float seconds, int sampleRate) {
    sampleRate = ValidRate(sampleRate);
    std::vector<float> samples(FramesFor(seconds, sampleRate), 0.0f);
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), sampleRate, 1, std::move(samples)));
}

}  // namespace gw
