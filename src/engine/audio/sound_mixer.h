// Audio: clips decoded from sound files with libsndfile or generated as tones, sources that play them,
// and the mixer that advances every source in real time. Headless, no sound reaches a device.

#pragma once

#include <cstddef>
#include <vector>

#include "platform/ref.h"
#include "platform/sound_source.h"
#include "platform/world_service.h"

namespace gw {

class World;

// Advances every enabled, active SoundSource by the frame's real duration at kOutputRate samples per
// second. Headless there is no device: each source keeps its own output for meters (and a window
// hands the sum to the speakers).
class SoundMixer final : public WorldService {
  public:
    static constexpr int kOutputRate = 44100;

    explicit SoundMixer(World& world) : world_(world) {}

    void Add(SoundSource& source);
    void Remove(SoundSource& source);

    void Animate(float delta) override;
    // Samples each source gave in this frame's mixing, the newest of its output: what a device plays.
    size_t LastMixed() const { return lastMixed_; }

  private:
    World& world_;
    std::vector<Ref<SoundSource>> sources_;
    size_t lastMixed_ = 0;
    double owed_ = 0;  // fractions of a sample carried to the next frame, so rates do not drift
};

}  // namespace gw
