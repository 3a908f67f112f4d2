#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action_list.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/first_person_controller.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/switchable_log.h"
#include "platform/text_label.h"
#include "platform/transform.h"
#include "platform/type_info.h"
#include "sceneflow/ui_fader.h"

namespace gw {

class CodeGenerator;

// The code puzzle's keypad: its panel's buttons type into the display, and a check compares the entry
// with the generated code (the success sequence loads the scene named by "sceneToChange"), with the
// secret code (the secret sequence freezes everyone and forces the camera to a viewpoint) or rejects it.
class Keypad : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<Keypad>& t);

    ActionList OnSuccessSceneInitiated;
    std::string successSceneName;
    ActionList OnSecretSceneInitiated;
    std::string secretSceneName;

    void AddTextToDisplay(std::string text);
    void CheckSuccess();
    void Backspace();
    void PlaySound(std::shared_ptr<const SoundClip> soundClip);
    void PerformInvalidFunctions();
    void ToggleKeypad();

    void OnCreate() override;
    void OnFirstFrame() override;

    // The last entry checked, what it was found to be and how many checks there were, for observers of
    // a run.
    enum class CheckOutcome { Rejected, Accepted, Secret };
    struct Check {
        int count = 0;
        std::string entry;
        CheckOutcome outcome = CheckOutcome::Rejected;
    };
    const Check& LastCheck() const { return lastCheck_; }

  protected:
    Routine CamLookAtPoint(Ref<Transform> camTransform, bool permaTrack);
    void ShowDebugLog(std::string_view message, LogType logType = LogType::Message);

    // What was typed, checked and loaded, for the story of a run.
    bool showKeypadLogs = false;
    std::string debugLogTag = "Keypad - ";

    Ref<SceneObject> keypadUI;
    Ref<Animator> animatorUI;
    Ref<SceneObject> keypad3D;
    Ref<Animator> animator3D;
    Ref<TextLabel> keypadText;
    std::vector<Ref<SceneObject>> toggleWithKeypadUI;
    Ref<UIFader> fader;
    Ref<CodeGenerator> TheBlockchain;
    Ref<NarrativeFlowchart> sceneFlow;
    float successSceneLoadDelay = 5;
    float secretCodeEnterDelay = 1;
    float secretRevealDelay = 1;
    Ref<Transform> playerCamViewPosition;
    Ref<Transform> playerCamLookTarget;
    float playerCamMoveSpeed = 1;
    float secretSceneLoadDelay = 5;
    std::shared_ptr<const SoundClip> backspaceSound;
    std::shared_ptr<const SoundClip> invalidSound;
    std::shared_ptr<const SoundClip> successSound;
    std::shared_ptr<const SoundClip> secretSound;
    std::shared_ptr<const SoundClip> knifeSound;
    Ref<SoundSource> audioSource;
    Ref<FirstPersonController> playerController;

  private:
    void PerformSuccessFunctions();
    void PerformSecretFunctions();
    Routine SuccessRoutine();
    Routine SecretRoutine();
    std::string Entry() const;
    void LoadScene(const std::string& name);

    Check lastCheck_;
};

}  // namespace gw
