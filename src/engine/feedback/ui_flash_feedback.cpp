/*
 * Swings a UI group's alpha to a peak and back over a set duration. Play notes the resting alpha
 * and starts the Flash routine; Stop, disabling and the routine's own end all lead to Restore.
 */
#include "platform/ui_flash_feedback.h"

#include "platform/world.h"

namespace gw {

void UIFlashFeedback::Describe(TypeBuilder<UIFlashFeedback>& t) {
    t.Field("group", &UIFlashFeedback::group);
    t.Field("alpha", &UIFlashFeedback::alpha);
    t.Field("duration", &UIFlashFeedback::duration);
}

void UIFlashFeedback::Play() {
    // Restores first, so rest_ is not read in mid-flash.
    Stop();
    UIGroup* flashed = group.Get();
    if (flashed == nullptr || !(duration > 0)) return;
    flashed_ = flashed;
    rest_ = flashed->Alpha();
    flashing_ = true;
    RunRoutine(currentFlash_, Flash());
}

void UIFlashFeedback::Stop() {
    StopRoutine(currentFlash_);
    Restore();
}

void UIFlashFeedback::OnDisabled() {
    Stop();
}

Routine UIFlashFeedback::Flash() {
    float elapsed = 0;
    while (elapsed < duration) {
        UIGroup* flashed = flashed_.Get();
        if (flashed == nullptr) break;
        const float half = 2 * elapsed / duration;
        // With duration 2, elapsed 0.5 and 1.5 both give a rise of 0.5; the peak is at 1.
        const float rise = half < 1 ? half : 2 - half;
        flashed->SetAlpha(rest_ + (alpha - rest_) * rise);
        co_await Wait::NextFrame();
        elapsed += GetWorld().GetTime().delta;
    }
    Restore();
}

void UIFlashFeedback::Restore() {
    if (!flashing_) return;
    flashing_ = false;
    if (UIGroup* flashed = flashed_.Get()) flashed->SetAlpha(rest_);
}

}  // namespace gw
