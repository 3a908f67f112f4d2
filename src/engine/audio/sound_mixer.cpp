#include "engine/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace gw {

void SoundMixer::Add(SoundSource& source) {
    const Ref<SoundSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void SoundMixer::Remove(SoundSource& source) {
    std::erase(sources_, Ref<SoundSource>(source));
}

void SoundMixer::Animate(float /*delta*/) {
    owed_ += double(world_.GetTime().realDelta) * kOutputRate;
    // Float frame lengths fall a hair short of whole samples; that hair is not a sample's worth.
    const double whole = std::floor(owed_ + kClockTolerance * kOutputRate);
    owed_ -= whole;
    const size_t count = size_t(whole);
    lastMixed_ = count;
    if (count == 0) return;
    // Mixing runs no game code, so nothing joins or leaves during the pass.
    for (const Ref<SoundSource>& ref : sources_)
        if (SoundSource* source = ref.Get()) source->Mix(count, kOutputRate);
}

}  // namespace gw
