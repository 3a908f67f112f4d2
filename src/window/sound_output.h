#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/world_service.h"

namespace gw {

class SoundMixer;
class World;

// Hands what the game's mixer mixed in each frame to the speakers: the sum of every playing source's
// newest output, mono at the mixer's rate.
class SoundOutput final : public WorldService {
  public:
    // nullptr and a one-line reason in `error` when there is no audio device.
    static std::unique_ptr<SoundOutput> Open(World& world, const SoundMixer& mixer, std::string& error);
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void Animate(float delta) override;                 // after the mixer's
    void SetVolume(float volume) { volume_ = volume; }  // 0..1, the player's, over the game's own

  private:
    SoundOutput(World& world, const SoundMixer& mixer, SDL_AudioDeviceID device)
        : world_(world), mixer_(mixer), device_(device) {}

    World& world_;
    const SoundMixer& mixer_;
    SDL_AudioDeviceID device_;
    float volume_ = 1;
    std::vector<float> sum_;  // reused frame to frame
    std::vector<float> source_;
};

}  // namespace gw
