/*
 * Keeps one countdown to the arrival of the police, shared by all callers. CallThePolice lists the
 * caller and sets the arrival time, OnFrame updates the label until that time and then triggers
 * ThePoliceAppear, which stops the player and starts the overlay's fade. CancelPoliceCall ends the
 * countdown when no caller is left. Once policeArrived is set nothing here clears it, so the
 * countdown does not run again.
 */
#include "behaviours/police_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/world.h"

namespace gw {

void PoliceManager::Describe(TypeBuilder<PoliceManager>& t) {
    t.Field("timerObject", &PoliceManager::timerObject);
    t.Field("timerText", &PoliceManager::timerText);
    t.Field("policeArrivalTime", &PoliceManager::policeArrivalTime);
    t.Field("player", &PoliceManager::player);
    t.Field("disablePlayerMovementOnPoliceCalled", &PoliceManager::disablePlayerMovementOnPoliceCalled);
    t.Field("policeArrivedFeedback", &PoliceManager::policeArrivedFeedback);
    t.Field("OnPoliceArrival", &PoliceManager::OnPoliceArrival);
    t.Field("policeUI", &PoliceManager::policeUI);
    t.Field("policeUIShowDelay", &PoliceManager::policeUIShowDelay);
    t.Field("policeUIFadeInTime", &PoliceManager::policeUIFadeInTime);
    t.Op("CallThePolice", &PoliceManager::CallThePolice, {Arg("caller"), Arg("overwriteOldTimer", false)});
    t.Op("CancelPoliceCall", &PoliceManager::CancelPoliceCall, {Arg("caller"), Arg("absolute", false)});
    t.Op("ThePoliceAppear", &PoliceManager::ThePoliceAppear);
}

Ref<PoliceManager> PoliceManager::Instance(const World& world) {
    return world.Instances().Get<PoliceManager>();
}

void PoliceManager::OnCreate() {
    // A duplicate goes at the end of the frame; until then it is an ordinary component.
    if (!GetWorld().Instances().Claim<PoliceManager>(*this)) GetWorld().Destroy(*this);
    // A player assigned beforehand is kept; the search only fills an empty reference.
    if (!player) player = GetWorld().FindFirst<FirstPersonController>();
}

void PoliceManager::OnFirstFrame() {
    // The timer shows only while a call is pending, even one made before this first frame.
    ShowTimer(policeCalled);
    if (UIGroup* overlay = policeUI.Get()) {
        overlay->SetAlpha(0);
        // Stays inactive until FadeInPoliceUI switches it on, still at zero alpha.
        overlay->GetObject().SetActive(false);
    }
}

void PoliceManager::OnFrame() {
    // Without the policeArrived test the arrival would be triggered again on each frame after the
    // first.
    if (!policeCalled || policeArrived) return;
    if (GetWorld().GetTime().now >= currentETA) {
        ThePoliceAppear();
    } else {
        UpdateTimer();
    }
}

void PoliceManager::UpdateTimer() {
    const float remaining = std::max(0.0f, currentETA - GetWorld().GetTime().now);
    if (TextLabel* label = timerText.Get()) label->SetText(fmt::format("{:.2f}", remaining));
}

void PoliceManager::CallThePolice(Ref<SceneObject> caller, bool overwriteOldTimer) {
    // A refused call is not added to Callers and leaves the countdown as it was.
    if (!IsActiveAndEnabled()) {
        const SceneObject* who = caller.Get();
        GetWorld().GetLog().Info(
            fmt::format("Sorry, {}. The Police are currently unavailable and unable to take your call. >:)",
                        who != nullptr ? who->Name() : ""));
        return;
    }
    // Callers are listed once per call, so one that called twice has to cancel twice before it is
    // off the list.
    Callers.push_back(caller);
    // A further caller joins the running countdown. With an arrival time of 30, a call at 10 sets
    // 40; another at 25 leaves it at 40, or moves it to 55 when it overwrites.
    if (overwriteOldTimer || (!policeCalled && !policeArrived))
        currentETA = GetWorld().GetTime().now + policeArrivalTime;
    policeCalled = true;
    ShowTimer(true);
}

// Removes one entry of the caller, if there is one, and keeps the countdown going while others
// remain listed, unless absolute is set.
void PoliceManager::CancelPoliceCall(Ref<SceneObject> caller, bool absolute) {
    auto listed = std::find(Callers.begin(), Callers.end(), caller);
    if (listed != Callers.end()) Callers.erase(listed);
    if (Callers.empty() || absolute) {
        // The old arrival time may stay, because the next call before an arrival sets a new one.
        policeCalled = false;
        ShowTimer(false);
    }
}

void PoliceManager::ThePoliceAppear() {
    // Set before the feedback and the event, so code they run already finds the police arrived.
    policeArrived = true;
    // OnFrame skips UpdateTimer on the frame of arrival, so the label would otherwise stop at the
    // last remainder shown.
    if (TextLabel* label = timerText.Get()) label->SetText("0.00");
    if (disablePlayerMovementOnPoliceCalled) {
        if (FirstPersonController* controller = player.Get()) {
            controller->SetEnabled(false);
            if (RigidBody* body = controller->Body()) {
                // Disabling the controller does not take away the speed the body already has; it
                // would drift on without this.
                body->SetVelocity(Vec3(0));
                body->Sleep();
            }
        }
    }
    if (FeedbackPlayer* feedback = policeArrivedFeedback.Get()) feedback->PlayFeedbacks();
    OnPoliceArrival.Invoke();
    StartRoutine(FadeInPoliceUI());
}

// The overlay is activated at the alpha of zero set on the first frame, so it does not flash up
// before the fade.
Routine PoliceManager::FadeInPoliceUI() {
    co_await Wait::Seconds(policeUIShowDelay);
    UIGroup* overlay = policeUI.Get();
    if (overlay != nullptr) overlay->GetObject().SetActive(true);
    if (!(policeUIFadeInTime > 0)) {
        // A fade of no length shows the overlay whole at once.
        if (overlay != nullptr) overlay->SetAlpha(1);
    } else {
        const float speed = 1 / policeUIFadeInTime;
        float progress = 0;
        do {
            // Fetched again each frame, since the overlay may be destroyed between frames; the
            // fade then runs out its time without it.
            overlay = policeUI.Get();
            if (overlay != nullptr) overlay->SetAlpha(std::clamp(progress, 0.0f, 1.0f));
            progress += speed * GetWorld().GetTime().delta;
            co_await Wait::NextFrame();
        } while (progress < 1);
    }
    Screen& screen = GetWorld().GetScreen();
    // The cursor is released last, after the delay and the fade, and also when there is no
    // overlay.
    screen.SetCursorVisible(true);
    screen.SetCursorLock(CursorLock::None);
}

void PoliceManager::ShowTimer(bool shown) {
    if (SceneObject* timer = timerObject.Get()) timer->SetActive(shown);
}

}  // namespace gw
