/*
 * Runs the hand as a small state machine: input, PickUpNPC, DropNPC and the end of a swing all go
 * through ChangeState, which records the state, starts its animation and fires feedback and
 * callbacks. Animations are routines that share the handle currentAnim, so that a new state's
 * animation takes over from the one before. An animation can lead back into ChangeState through
 * its end state, or loop by starting a successor of itself.
 */
#include "minigames/bonkie_controller.h"

#include "minigames/bonkable_npc.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void BonkieController::AnimationSound::Describe(RecordBuilder<AnimationSound>& r) {
    r.Member("startFrameIndex", &AnimationSound::startFrameIndex);
    r.Member("randomClips", &AnimationSound::randomClips);
}

void BonkieController::AnimationCollider::Describe(RecordBuilder<AnimationCollider>& r) {
    r.Member("startFrameIndex", &AnimationCollider::startFrameIndex);
    r.Member("endFrameIndex", &AnimationCollider::endFrameIndex);
    r.Member("col", &AnimationCollider::col);
}

void BonkieController::BonkieAnimation::Describe(RecordBuilder<BonkieAnimation>& r) {
    r.Member("loop", &BonkieAnimation::loop);
    r.Member("duration", &BonkieAnimation::duration).Min(0);
    r.Member("frames", &BonkieAnimation::frames);
    r.Member("sfx", &BonkieAnimation::sfx);
    r.Member("frameColliders", &BonkieAnimation::frameColliders);
}

void BonkieController::Describe(TypeBuilder<BonkieController>& t) {
    t.Field("CurrentHandState", &BonkieController::currentHandState_);
    t.Field("heldNPC", &BonkieController::heldNPC_);
    t.Field("previousHandState", &BonkieController::previousHandState);
    t.Group("Components");
    t.Field("handImage", &BonkieController::handImage);
    t.Field("audioSource", &BonkieController::audioSource);
    t.Group("Animations");
    t.Field("anim_HandEmpty", &BonkieController::anim_HandEmpty);
    t.Field("anim_HoldingHammer", &BonkieController::anim_HoldingHammer);
    t.Field("anim_Bonking", &BonkieController::anim_Bonking);
    t.Field("anim_HoldingTrash", &BonkieController::anim_HoldingTrash);
    t.Group("Juice");
    t.Field("equipHammerFeedback", &BonkieController::equipHammerFeedback);
    t.Field("unequipHammerFeedback", &BonkieController::unequipHammerFeedback);
    t.Field("equipTrashFeedback", &BonkieController::equipTrashFeedback);
    t.Field("unequipTrashFeedback", &BonkieController::unequipTrashFeedback);
    t.Group("Events");
    t.Field("OnHandEmptied", &BonkieController::OnHandEmptied);
    t.Field("OnHammerEquipped", &BonkieController::OnHammerEquipped);
    t.Field("OnTrashEquipped", &BonkieController::OnTrashEquipped);
    t.Group("Debug");
    t.Field("showDebugLogs", &BonkieController::showDebugLogs);
    t.Op("ChangeState", &BonkieController::ChangeState, {Arg("newState")});
    t.Op("PickUpNPC", &BonkieController::PickUpNPC, {Arg("npc")});
    t.Op("DropNPC", &BonkieController::DropNPC);
}

BonkableNPC* BonkieController::heldNPC() const {
    return heldNPC_.Get();
}

void BonkieController::OnFirstFrame() {
    // The hand starts out empty by default, but going through ChangeState is what starts the idle
    // animation. From that default no unequip feedback plays, because the previous state is
    // HandEmpty too, yet OnHandEmptied fires.
    ChangeState(BonkieHandState::HandEmpty);
}

void BonkieController::OnFrame() {
    const TouchInput& input = GetWorld().GetInput();
    // The else-if lets one press do one step: the press that takes up the hammer does not also
    // swing it. While the hand is bonking or holds trash, the press does nothing.
    if (input.GetButtonDown("Fire1")) {
        if (currentHandState_ == BonkieHandState::HandEmpty) {
            ChangeState(BonkieHandState::HoldingHammer);
        } else if (currentHandState_ == BonkieHandState::HoldingHammer) {
            ChangeState(BonkieHandState::Bonking);
        }
    }
    // Read again: a press of both in one frame takes the hammer up and puts it straight away.
    if (input.GetButtonDown("Inventory")) {
        if (currentHandState_ == BonkieHandState::HoldingHammer) {
            ChangeState(BonkieHandState::HandEmpty);
        } else if (currentHandState_ == BonkieHandState::HandEmpty) {
            ChangeState(BonkieHandState::HoldingHammer);
        }
    }
}

void BonkieController::ChangeState(BonkieHandState newState) {
    // Saved before the state is overwritten, because the cases below choose their feedback by what
    // the hand held until now.
    previousHandState = currentHandState_;
    currentHandState_ = newState;
    ShowDebugLog({Name(), " BonkieController CurrentHandState changed to ", EnumName(newState)});
    switch (newState) {
        case BonkieHandState::HandEmpty:
            RunAnimation(anim_HandEmpty, BonkieHandState::Null);
            if (previousHandState == BonkieHandState::HoldingHammer ||
                previousHandState == BonkieHandState::Bonking) {
                PlayFeedback(unequipHammerFeedback);
            } else if (previousHandState == BonkieHandState::HoldingTrash) {
                PlayFeedback(unequipTrashFeedback);
            }
            OnHandEmptied.Invoke();
            break;
        case BonkieHandState::HoldingHammer:
            RunAnimation(anim_HoldingHammer, BonkieHandState::Null);
            // After a swing the hammer never left the hand, so its equip feedback is skipped.
            // OnHammerEquipped still fires, so its callbacks run after each completed swing as
            // well.
            if (previousHandState != BonkieHandState::Bonking) PlayFeedback(equipHammerFeedback);
            OnHammerEquipped.Invoke();
            break;
        case BonkieHandState::Bonking:
            // The swing is the one state that ends by itself: its animation returns the hand to
            // HoldingHammer after the last frame.
            RunAnimation(anim_Bonking, BonkieHandState::HoldingHammer);
            break;
        case BonkieHandState::HoldingTrash:
            RunAnimation(anim_HoldingTrash, BonkieHandState::Null);
            PlayFeedback(equipTrashFeedback);
            OnTrashEquipped.Invoke();
            break;
        case BonkieHandState::Null:
            break;  // the running animation goes on
    }
}

void BonkieController::PickUpNPC(Ref<BonkableNPC> npc) {
    // Set before the state change, so that callbacks of OnTrashEquipped already find the NPC in
    // heldNPC().
    heldNPC_ = npc;
    ChangeState(BonkieHandState::HoldingTrash);
}

void BonkieController::DropNPC() {
    if (!heldNPC_) {
        ShowDebugLog({"DropNPC() was called on ", Name(), ", but no NPC is currently held!"},
                     LogType::Warning);
        return;
    }
    // Cleared before the state change, so that callbacks of OnHandEmptied no longer see a held
    // NPC. This only lets go of the reference; the NPC itself is not touched here.
    heldNPC_ = nullptr;
    ChangeState(BonkieHandState::HandEmpty);
}

void BonkieController::RunAnimation(const BonkieAnimation& anim, BonkieHandState endState) {
    RunRoutine(currentAnim, PlayAnimation(anim, endState));
}

// The animation is taken by value, so the coroutine keeps its own copy across its waits. A loop
// hands that same copy on, so changes to the anim_ fields show only once the state is entered
// again.
Routine BonkieController::PlayAnimation(BonkieAnimation anim, BonkieHandState endState) {
    const int frameCount = int(anim.frames.size());
    for (int frameIndex = 0; frameIndex < frameCount; ++frameIndex) {
        if (UIImage* image = handImage.Get()) image->sprite = anim.frames[size_t(frameIndex)];
        PlaySounds(anim, frameIndex);
        for (const AnimationCollider& entry : anim.frameColliders) {
            Collider* col = entry.col.Get();
            if (col == nullptr) continue;
            // Start is tested before end: a volume with start 2 and end 4 is on during frames 2
            // and 3, and one with equal start and end is off again before the frame is shown.
            if (frameIndex == entry.startFrameIndex) col->SetEnabled(true);
            if (frameIndex == entry.endFrameIndex) col->SetEnabled(false);
        }
        // Four frames over a duration of 1 s show for 0.25 s each. An animation without frames
        // never enters the loop, so this cannot divide by zero.
        co_await Wait::Seconds(anim.duration / float(frameCount));
    }
    // Catches volumes whose end frame lies beyond the last frame, which the loop above would leave
    // switched on.
    for (const AnimationCollider& entry : anim.frameColliders) {
        if (Collider* col = entry.col.Get()) col->SetEnabled(false);
    }
    // An end state takes precedence over loop, so an animation that leads to another state plays
    // once.
    if (endState != BonkieHandState::Null) {
        ChangeState(endState);
    } else if (anim.loop) {
        // Without frames a restart would come back here at once, for ever.
        if (frameCount == 0) {
            ShowDebugLog({Name(), " BonkieController cannot loop an animation without frames; it stops."},
                         LogType::Warning);
            co_return;
        }
        // This routine is ending, so it starts its successor and points currentAnim at it; without
        // that the next RunAnimation would hold a handle to the finished pass, and the loop would
        // go on beside the new animation. The copy is moved, so anim must not be used after this.
        currentAnim = StartRoutine(PlayAnimation(std::move(anim), BonkieHandState::Null));
    }
}

// Several entries may name the same frame, and each of them plays. The warning flag is shared by
// all animations and not reset here, so only the first entry found without clips is reported.
void BonkieController::PlaySounds(const BonkieAnimation& anim, int frameIndex) {
    for (const AnimationSound& sound : anim.sfx) {
        if (sound.startFrameIndex != frameIndex) continue;
        SoundSource* source = audioSource.Get();
        if (source == nullptr) continue;
        if (source->PlayRandomOneShot(sound.randomClips) || warnedEmptyClips_) continue;
        warnedEmptyClips_ = true;
        ShowDebugLog({Name(), " BonkieController has a sound on frame ", std::to_string(frameIndex),
                      " without clips; it plays nothing."},
                     LogType::Warning);
    }
}

// An unassigned feedback is simply skipped, so each of the four is optional.
void BonkieController::PlayFeedback(const Ref<FeedbackPlayer>& feedback) {
    if (FeedbackPlayer* player = feedback.Get()) player->PlayFeedbacks();
}

void BonkieController::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showDebugLogs, "BonkerLog - ", parts, logType);
}

}  // namespace gw
