/*
 * Drives a UI group's alpha and input blocking, either in one step or through a routine that runs
 * across frames. Both ways first stop the fade in progress, so two fades do not write the alpha in
 * turns. The visible flag takes the target state as a fade begins, so a toggle halfway through
 * reverses it.
 */
#include "sceneflow/ui_fader.h"

#include <cmath>
#include <limits>

#include "platform/math.h"
#include "platform/world.h"

namespace gw {

void UIFader::Describe(TypeBuilder<UIFader>& t) {
    t.Requires<UIGroup>();
    t.Field("startVisible", &UIFader::startVisible);
    t.Field("fadeInTime", &UIFader::fadeInTime);
    t.Field("fadeOutTime", &UIFader::fadeOutTime);
    t.Op("SetVisible", &UIFader::SetVisible, {Arg("newVisible")});
    t.Op("FadeIn", &UIFader::FadeIn, {Arg("fadeIn")});
    t.Op("ToggleFade", &UIFader::ToggleFade);
}

void UIFader::OnCreate() {
    group = Get<UIGroup>();
}

void UIFader::OnFirstFrame() {
    SetVisible(startVisible);
}

void UIFader::SetVisible(bool newVisible) {
    StopRoutine(currentFade);
    visible = newVisible;
    if (UIGroup* g = group.Get()) {
        g->SetAlpha(newVisible ? 1.0f : 0.0f);
        g->blocksInput = newVisible;
    }
}

void UIFader::FadeIn(bool fadeIn) {
    StopRoutine(currentFade);
    currentFade = StartRoutine(Fade(fadeIn));
}

void UIFader::ToggleFade() {
    FadeIn(!visible);
}

Routine UIFader::Fade(bool fadeIn) {
    visible = fadeIn;
    UIGroup* g = group.Get();
    if (g == nullptr) co_return;
    g->blocksInput = fadeIn;
    const float time = fadeIn ? fadeInTime : fadeOutTime;
    // A time of 0 or less (or not a number) ends the fade at the next frame instead of never.
    const float fadeSpeed = time > 0 ? 1 / time : std::numeric_limits<float>::infinity();
    const float startAlpha = fadeIn ? 0.0f : 1.0f;
    const float endAlpha = fadeIn ? 1.0f : 0.0f;
    float progress = 0;
    while (progress < 1) {
        g->SetAlpha(Lerp(startAlpha, endAlpha, progress));
        // With a fade time of 2 the speed is 0.5, so a frame of 0.1 s adds 0.05. Infinite speed is
        // handled apart because infinity times a delta of 0 is not a number.
        progress = std::isinf(fadeSpeed) ? 1 : progress + fadeSpeed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
        // The group may have gone during the wait, so the old pointer is not reused.
        g = group.Get();
        if (g == nullptr) co_return;
    }
    // The loop writes the alpha before it advances progress, so the exact end value is written
    // here.
    g->SetAlpha(endAlpha);
}

}  // namespace gw
