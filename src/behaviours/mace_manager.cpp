/*
 * Fades the spray effect from a single strength value, which SetStrength writes to both the
 * overlay's alpha and the volume's weight. UseMace runs the fade under one handle, and the routine
 * advances it by frame time until it ends at zero.
 */
#include "behaviours/mace_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace gw {

void MaceManager::Describe(TypeBuilder<MaceManager>& t) {
    t.Field("maceGroup", &MaceManager::maceGroup);
    t.Field("maceVolume", &MaceManager::maceVolume);
    t.Op("UseMace", &MaceManager::UseMace, {Arg("maceTime", 1.0f), Arg("maceDecayFactor", 1.0f)});
}

Ref<MaceManager> MaceManager::Instance(const World& world) {
    return world.Instances().Get<MaceManager>();
}

void MaceManager::OnCreate() {
    // The claim fails when another manager already holds the world's slot, and the newcomer is
    // removed at once.
    if (!GetWorld().Instances().Claim<MaceManager>(*this)) GetWorld().DestroyNow(*this);
}

void MaceManager::OnFirstFrame() {
    SetStrength(0);
}

void MaceManager::UseMace(float maceTime, float maceDecayFactor) {
    RunRoutine(currentDecayMaceEffect, DecayMaceEffect(maceTime, maceDecayFactor));
}

Routine MaceManager::DecayMaceEffect(float maceTime, float maceDecayFactor) {
    // A fade of no length, or a curve with no shape, is over before it shows.
    if (!(maceTime > 0) || !(maceDecayFactor > 0)) {
        // Also clears whatever an interrupted fade had left on the screen.
        SetStrength(0);
        co_return;
    }
    SetStrength(1);
    const float speed = 1 / maceTime;
    float progress = 0;
    do {
        // The factor bends the curve: halfway through, 1 gives a strength of 0.5 and 2 gives 1 -
        // 0.25 = 0.75, so a larger factor holds the effect longer.
        SetStrength(std::clamp(1 - std::pow(progress, maceDecayFactor), 0.0f, 1.0f));
        progress += speed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
    } while (progress < 1);
    // The last pass of the loop still shows a strength above zero, so the effect has to be
    // switched off here.
    SetStrength(0);
}

void MaceManager::SetStrength(float strength) {
    if (UIGroup* group = maceGroup.Get()) group->SetAlpha(strength);
    if (PostProcessVolume* volume = maceVolume.Get()) volume->SetWeight(strength);
}

}  // namespace gw
