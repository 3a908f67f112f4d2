#include "window/sound_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "engine/audio/sound_mixer.h"
#include "platform/sound_source.h"
#include "platform/world.h"
#include "window/quiet_stderr.h"

namespace gw {

namespace {

// Frames that run ahead of the speakers (a run faster than real time) drop their sound rather than
// queue it up without end.
constexpr double kMostQueuedSeconds = 0.25;

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open(World& world, const SoundMixer& mixer, std::string& error) {
    const QuietStderr quiet;  // the audio libraries' own account of their search; ours is one line
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("no audio ({})", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SoundMixer::kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        error = fmt::format("no audio device ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SoundOutput>(new SoundOutput(world, mixer, device));
}

SoundOutput::~SoundOutput() {
    const QuietStderr quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Animate(float /*delta*/) {
    const size_t count = mixer_.LastMixed();
    if (count == 0) return;
    const double queued = double(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / SoundMixer::kOutputRate;
    if (queued > kMostQueuedSeconds) return;
    sum_.assign(count, 0.0f);
    source_.resize(std::min(count, SoundSource::kOutputHistory));
    const size_t offset = count - source_.size();  // a frame longer than the history starts silent
    for (const SoundSource* source : world_.FindAll<SoundSource>()) {
        if (!source->IsActiveAndEnabled()) continue;
        source->GetOutputData(source_);
        for (size_t i = 0; i < source_.size(); ++i)
            sum_[offset + i] += source_[i];
    }
    for (float& s : sum_)
        s = std::clamp(s * volume_, -1.0f, 1.0f);
    SDL_QueueAudio(device_, sum_.data(), Uint32(sum_.size() * sizeof(float)));
}

}  // namespace gw
