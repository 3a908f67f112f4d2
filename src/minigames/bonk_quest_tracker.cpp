/*
 * Turns the separate eliminations of a list of NPCs into one win. It listens to the targets while
 * it is enabled, and each notification recounts the whole list; the recount that matches the list
 * size starts the win sequence. That sequence calls off the police, freezes the player and runs
 * the callbacks at once, then leaves the delayed win screen to a routine.
 */
#include "minigames/bonk_quest_tracker.h"

#include <algorithm>

#include "behaviours/police_manager.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void BonkQuestTracker::Describe(TypeBuilder<BonkQuestTracker>& t) {
    t.Field("QuestNPCs", &BonkQuestTracker::QuestNPCs);
    t.Group("Winning");
    t.Field("player", &BonkQuestTracker::player);
    t.Field("disablePlayerMovementOnWin", &BonkQuestTracker::disablePlayerMovementOnWin);
    t.Field("allTargetsEliminatedFeedback", &BonkQuestTracker::allTargetsEliminatedFeedback);
    t.Field("OnAllTargetsEliminated", &BonkQuestTracker::OnAllTargetsEliminated);
    t.Field("winUI", &BonkQuestTracker::winUI);
    t.Field("winUIShowDelay", &BonkQuestTracker::winUIShowDelay);
    t.Field("winUIFadeInTime", &BonkQuestTracker::winUIFadeInTime);
}

void BonkQuestTracker::OnCreate() {
    if (!player) player = GetWorld().FindFirst<FirstPersonController>();
}

void BonkQuestTracker::OnEnabled() {
    for (const Ref<BonkableNPC>& target : QuestNPCs) {
        if (BonkableNPC* npc = target.Get())
            npc->OnEliminated.Subscribe<&BonkQuestTracker::CheckBonkTargets>(*this);
    }
}

// Mirrors OnEnabled entry by entry, so QuestNPCs has to hold the same NPCs in both calls for each
// subscription to be taken back.
void BonkQuestTracker::OnDisabled() {
    for (const Ref<BonkableNPC>& target : QuestNPCs) {
        if (BonkableNPC* npc = target.Get())
            npc->OnEliminated.Unsubscribe<&BonkQuestTracker::CheckBonkTargets>(*this);
    }
}

void BonkQuestTracker::OnFirstFrame() {
    // An NPC clears this flag when it is created, so setting it as early as OnCreate could be
    // undone by an NPC created later.
    for (const Ref<BonkableNPC>& target : QuestNPCs) {
        if (BonkableNPC* npc = target.Get()) npc->getTrashed = true;
    }
    if (UIGroup* win = winUI.Get()) {
        win->SetAlpha(0);
        win->GetObject().SetActive(false);
    }
}

// Counts flags, not notifications, so a target that notifies twice still counts once: with three
// targets and two eliminated the count is 2 and nothing happens. An empty entry adds to the size
// but not to the count.
void BonkQuestTracker::CheckBonkTargets() {
    const auto count = std::count_if(QuestNPCs.begin(), QuestNPCs.end(), [](const Ref<BonkableNPC>& target) {
        return target && target->eliminated();
    });
    if (size_t(count) == QuestNPCs.size()) AllTargetsEliminated();
}

void BonkQuestTracker::AllTargetsEliminated() {
    World& world = GetWorld();
    world.GetLog().Info("All targets eliminated. Contract complete.");
    // A scene without a police manager still completes the contract; it only logs a warning.
    if (PoliceManager* police = PoliceManager::Instance(world).Get()) {
        police->CancelPoliceCall(GetObject(), true);
        police->GetObject().SetActive(false);
    } else {
        world.GetLog().Warning(Name() + " found no police manager to call off.");
    }
    if (disablePlayerMovementOnWin) {
        if (FirstPersonController* controller = player.Get()) {
            controller->SetEnabled(false);
            if (RigidBody* body = controller->Body()) body->Sleep();
        }
    }
    if (FeedbackPlayer* feedback = allTargetsEliminatedFeedback.Get()) feedback->PlayFeedbacks();
    OnAllTargetsEliminated.Invoke();
    StartRoutine(FadeInWinUI());
}

Routine BonkQuestTracker::FadeInWinUI() {
    co_await Wait::Seconds(winUIShowDelay);
    if (UIGroup* win = winUI.Get()) win->GetObject().SetActive(true);
    // A fade of no length shows the screen whole at once instead of dividing by zero.
    if (!(winUIFadeInTime > 0)) {
        if (UIGroup* win = winUI.Get()) win->SetAlpha(1);
        co_return;
    }
    // Share of the fade per second: with 3 s it is 1/3, so a frame of 0.03 s adds 0.01 to
    // progress.
    const float fadeSpeed = 1 / winUIFadeInTime;
    float progress = 0;
    do {
        if (UIGroup* win = winUI.Get()) win->SetAlpha(Lerp(0.0f, 1.0f, progress));
        progress += fadeSpeed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
    } while (progress < 1);
}

}  // namespace gw
