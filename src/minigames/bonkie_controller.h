#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/action_list.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/feedback_player.h"
#include "platform/record.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/sprite.h"
#include "platform/switchable_log.h"
#include "platform/type_info.h"
#include "platform/ui_image.h"

namespace gw {

class BonkableNPC;

// The bonk hand drawn over the view: empty, holding the hammer, swinging it, or carrying a bonked target
// as trash. Each state plays its frame-by-frame animation (with sounds and hit volumes tied to frames),
// and changes of what the hand holds play feedback and fire the scene's callbacks.
class BonkieController : public Component {
  public:
    enum class BonkieHandState { HandEmpty = 0, HoldingHammer = 1, Bonking = 2, HoldingTrash = 3, Null = 4 };
    friend constexpr auto EnumNames(BonkieHandState) {
        return std::array<std::string_view, 5>{"HandEmpty", "HoldingHammer", "Bonking", "HoldingTrash",
                                               "Null"};
    }
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    // A sound started on a frame: one of its clips, picked at random each time.
    struct AnimationSound {
        int startFrameIndex = 0;
        std::vector<std::shared_ptr<const SoundClip>> randomClips;
        static void Describe(RecordBuilder<AnimationSound>& r);
    };
    // A hit volume switched on at one frame and off at another.
    struct AnimationCollider {
        int startFrameIndex = 0;
        int endFrameIndex = 0;
        Ref<Collider> col;
        static void Describe(RecordBuilder<AnimationCollider>& r);
    };
    // One sprite animation: each frame shows for duration / frame count seconds of scaled time.
    struct BonkieAnimation {
        bool loop = false;
        float duration = 1;
        std::vector<std::shared_ptr<const Sprite>> frames;
        std::vector<AnimationSound> sfx;
        std::vector<AnimationCollider> frameColliders;
        static void Describe(RecordBuilder<BonkieAnimation>& r);
    };

    static void Describe(TypeBuilder<BonkieController>& t);

    BonkieHandState CurrentHandState() const { return currentHandState_; }
    BonkableNPC* heldNPC() const;

    void ChangeState(BonkieHandState newState);
    // No check of the current state: whatever the hand did, it now carries `npc`.
    void PickUpNPC(Ref<BonkableNPC> npc);
    void DropNPC();

    Ref<UIImage> handImage;
    Ref<SoundSource> audioSource;
    BonkieAnimation anim_HandEmpty;
    BonkieAnimation anim_HoldingHammer;
    BonkieAnimation anim_Bonking;
    BonkieAnimation anim_HoldingTrash;
    Ref<FeedbackPlayer> equipHammerFeedback;
    Ref<FeedbackPlayer> unequipHammerFeedback;
    Ref<FeedbackPlayer> equipTrashFeedback;
    Ref<FeedbackPlayer> unequipTrashFeedback;
    ActionList OnHandEmptied;
    ActionList OnHammerEquipped;
    ActionList OnTrashEquipped;
    bool showDebugLogs = false;

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

    BonkieHandState previousHandState = BonkieHandState::HandEmpty;
    RoutineHandle currentAnim;

  private:
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);
    void RunAnimation(const BonkieAnimation& anim, BonkieHandState endState);
    Routine PlayAnimation(BonkieAnimation anim, BonkieHandState endState = BonkieHandState::Null);
    void PlayFeedback(const Ref<FeedbackPlayer>& feedback);
    void PlaySounds(const BonkieAnimation& anim, int frameIndex);

    BonkieHandState currentHandState_ = BonkieHandState::HandEmpty;
    Ref<BonkableNPC> heldNPC_;
    bool warnedEmptyClips_ = false;  // a sound entry without clips is worth one warning
};

}  // namespace gw
