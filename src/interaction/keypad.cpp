/*
 * Runs a keypad whose typed entry lives only in the display label: keys append to it, Backspace
 * shortens it, and CheckSuccess compares it as text with the generator's two codes. A rejected
 * entry is cleared at once, while a match starts a routine that plays out over several waits and
 * may end by loading a scene. References are looked up again after waits, since their objects may
 * have gone in the meantime.
 */
#include "interaction/keypad.h"

#include <algorithm>

#include "interaction/code_generator.h"
#include "platform/camera.h"
#include "platform/nav_agent.h"
#include "platform/scenes.h"
#include "platform/world.h"

namespace gw {

void Keypad::Describe(TypeBuilder<Keypad>& t) {
    // OnCreate takes this source for all of the keypad's sounds; the two animators are not fields
    // either, but are searched for under the panel and the model.
    t.Requires<SoundSource>();
    t.Field("showKeypadLogs", &Keypad::showKeypadLogs);
    t.Field("debugLogTag", &Keypad::debugLogTag);
    t.Field("keypadUI", &Keypad::keypadUI);
    t.Field("keypad3D", &Keypad::keypad3D);
    t.Field("keypadText", &Keypad::keypadText);
    t.Field("toggleWithKeypadUI", &Keypad::toggleWithKeypadUI);
    t.Field("fader", &Keypad::fader);
    t.Field("TheBlockchain", &Keypad::TheBlockchain);
    t.Field("sceneFlow", &Keypad::sceneFlow);
    t.Field("OnSuccessSceneInitiated", &Keypad::OnSuccessSceneInitiated);
    t.Field("successSceneLoadDelay", &Keypad::successSceneLoadDelay);
    t.Field("successSceneName", &Keypad::successSceneName);
    t.Field("OnSecretSceneInitiated", &Keypad::OnSecretSceneInitiated);
    t.Field("secretCodeEnterDelay", &Keypad::secretCodeEnterDelay);
    t.Field("secretRevealDelay", &Keypad::secretRevealDelay);
    t.Field("playerCamViewPosition", &Keypad::playerCamViewPosition);
    t.Field("playerCamLookTarget", &Keypad::playerCamLookTarget);
    t.Field("playerCamMoveSpeed", &Keypad::playerCamMoveSpeed);
    t.Field("secretSceneLoadDelay", &Keypad::secretSceneLoadDelay);
    t.Field("secretSceneName", &Keypad::secretSceneName);
    t.Field("backspaceSound", &Keypad::backspaceSound);
    t.Field("invalidSound", &Keypad::invalidSound);
    t.Field("successSound", &Keypad::successSound);
    t.Field("secretSound", &Keypad::secretSound);
    t.Field("knifeSound", &Keypad::knifeSound);
    t.Op("AddTextToDisplay", &Keypad::AddTextToDisplay, {Arg("text")});
    t.Op("CheckSuccess", &Keypad::CheckSuccess);
    t.Op("Backspace", &Keypad::Backspace);
    t.Op("PlaySound", &Keypad::PlaySound, {Arg("soundClip")});
    t.Op("PerformInvalidFunctions", &Keypad::PerformInvalidFunctions);
    t.Op("ToggleKeypad", &Keypad::ToggleKeypad);
}

void Keypad::OnCreate() {
    audioSource = Get<SoundSource>();
    playerController = GetWorld().FindFirst<FirstPersonController>();
    if (const SceneObject* panel = keypadUI.Get()) animatorUI = panel->GetInChildren<Animator>();
    if (const SceneObject* model = keypad3D.Get()) animator3D = model->GetInChildren<Animator>();
}

void Keypad::OnFirstFrame() {
    // Starts the panel closed whatever the scene holds, so the first ToggleKeypad opens it.
    if (SceneObject* panel = keypadUI.Get()) panel->SetActive(false);
}

std::string Keypad::Entry() const {
    const TextLabel* display = keypadText.Get();
    return display != nullptr ? display->Text() : std::string();
}

void Keypad::AddTextToDisplay(std::string text) {
    TextLabel* display = keypadText.Get();
    if (display == nullptr) return;
    display->SetText(display->Text() + text);
    const CodeGenerator* generator = TheBlockchain.Get();
    const size_t digits = generator != nullptr ? generator->codeNumbers.size() : 0;
    // An entry as long as the code waits for the panel's check, or for one more key.
    if (display->Text().size() > digits) CheckSuccess();
}

void Keypad::CheckSuccess() {
    const std::string entry = Entry();
    const CodeGenerator* generator = TheBlockchain.Get();
    ++lastCheck_.count;
    lastCheck_.entry = entry;
    // The generated code is tried first, so it wins if both codes are equal. The comparison is of
    // text: for the digits 0427 the code is "427", and the entry "0427" does not match. An empty
    // entry never matches, as the generated code is at least "0".
    if (generator != nullptr && entry == generator->TheCode()) {
        lastCheck_.outcome = CheckOutcome::Accepted;
        ShowDebugLog(Name() + " accepted the code " + entry);
        PerformSuccessFunctions();
    } else if (generator != nullptr && entry == std::to_string(generator->TheSecretCode)) {
        lastCheck_.outcome = CheckOutcome::Secret;
        ShowDebugLog(Name() + " accepted the secret code " + entry);
        PerformSecretFunctions();
    } else {
        lastCheck_.outcome = CheckOutcome::Rejected;
        ShowDebugLog(Name() + " rejected the entry '" + entry + "'");
        PerformInvalidFunctions();
    }
}

void Keypad::PerformInvalidFunctions() {
    PlaySound(invalidSound);
    // Clearing the display makes the next key start a new entry; otherwise it would be added to
    // the rejected one and checked again.
    if (TextLabel* display = keypadText.Get()) display->SetText("");
    if (Animator* ui = animatorUI.Get()) ui->SetTrigger("Fail");
}

void Keypad::Backspace() {
    TextLabel* display = keypadText.Get();
    // pop_back on an empty string is undefined, so an empty display returns here, without a sound.
    if (display == nullptr || display->Text().empty()) return;
    std::string text = display->Text();
    text.pop_back();
    display->SetText(text);
    PlaySound(backspaceSound);
}

void Keypad::PlaySound(std::shared_ptr<const SoundClip> soundClip) {
    if (!soundClip) return;
    if (SoundSource* source = audioSource.Get()) source->PlayOneShot(soundClip);
}

void Keypad::ToggleKeypad() {
    SceneObject* panel = keypadUI.Get();
    // Read before anything is switched. The listed objects take the panel's old state, so they are
    // hidden while it is open and shown when it closes.
    const bool wasOpen = panel != nullptr && panel->ActiveSelf();
    for (const Ref<SceneObject>& shown : toggleWithKeypadUI)
        if (SceneObject* object = shown.Get()) object->SetActive(wasOpen);
    if (panel != nullptr) panel->SetActive(!wasOpen);
    if (FirstPersonController* controller = playerController.Get()) controller->ControllerPause();
}

void Keypad::PerformSuccessFunctions() {
    StartRoutine(SuccessRoutine());
}

void Keypad::PerformSecretFunctions() {
    StartRoutine(SecretRoutine());
}

void Keypad::ShowDebugLog(std::string_view message, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showKeypadLogs, debugLogTag, {message}, logType);
}

void Keypad::LoadScene(const std::string& name) {
    ShowDebugLog(Name() + " loads the scene " + name);
    // A name outside the game's list is refused there, with one error line naming it.
    if (Scenes* scenes = GetWorld().GetService<Scenes>()) scenes->LoadScene(name);
}

Routine Keypad::SuccessRoutine() {
    // The callbacks run before the flowchart is read, so they can still set "sceneToChange".
    OnSuccessSceneInitiated.Invoke();
    PlaySound(successSound);
    if (UIFader* screen = fader.Get()) screen->FadeIn(true);
    // A flowchart, when present, replaces the configured name even with an empty string, in which
    // case the sound and fade still happen but no scene is loaded.
    if (const NarrativeFlowchart* flow = sceneFlow.Get())
        successSceneName = flow->GetStringVariable("sceneToChange");
    if (successSceneName.empty()) co_return;
    // The copy fixes the destination before the wait; later changes to successSceneName do not
    // affect this load.
    const std::string scene = successSceneName;
    co_await Wait::Seconds(successSceneLoadDelay);
    LoadScene(scene);
}

Routine Keypad::SecretRoutine() {
    // With the default delays the panel closes after 1 second, the fade starts at 2, the knife
    // sounds at 7, and the scene loads once that clip has run its length.
    OnSecretSceneInitiated.Invoke();
    PlaySound(successSound);
    PlaySound(secretSound);
    for (NavAgent* agent : GetWorld().FindAll<NavAgent>())
        if (agent->Enabled()) agent->SetEnabled(false);
    if (FirstPersonController* controller = GetWorld().FindFirst<FirstPersonController>()) {
        controller->SetEnabled(false);
        // The camera move is a routine of its own, so it goes on beside the waits below instead of
        // holding them up.
        if (const Camera* camera = controller->playerCamera.Get())
            StartRoutine(CamLookAtPoint(camera->GetTransform(), true));
    }
    co_await Wait::Seconds(secretCodeEnterDelay);
    if (SceneObject* panel = keypadUI.Get()) panel->SetActive(false);
    if (Animator* model = animator3D.Get()) model->SetTrigger("Secret");
    co_await Wait::Seconds(secretRevealDelay);
    if (UIFader* screen = fader.Get()) screen->FadeIn(true);
    co_await Wait::Seconds(secretSceneLoadDelay);
    // One local copy serves both the playing and the length, and keeps the clip alive through the
    // wait. With no clip the load follows directly.
    const std::shared_ptr<const SoundClip> knife = knifeSound;
    PlaySound(knife);
    if (knife) co_await Wait::Seconds(knife->Length());
    if (!secretSceneName.empty()) LoadScene(secretSceneName);
}

Routine Keypad::CamLookAtPoint(Ref<Transform> camTransform, bool permaTrack) {
    Transform* cam = camTransform.Get();
    if (cam == nullptr) co_return;
    const Vec3 startPosition = cam->Position();
    // The look is blended between points, not angles, so the start is a point one forward step
    // ahead of the camera.
    const Vec3 startLook = cam->Position() + cam->Forward();
    float progress = 0;
    while (progress < 1) {
        cam = camTransform.Get();
        if (cam == nullptr) co_return;
        const float at = std::clamp(progress, 0.0f, 1.0f);
        // Either target may be absent: without a viewpoint the camera only turns, and without a
        // look target it only moves. Both positions are read each frame, so moving targets are
        // followed.
        if (const Transform* view = playerCamViewPosition.Get())
            cam->SetPosition(Lerp(startPosition, view->Position(), at));
        if (const Transform* target = playerCamLookTarget.Get())
            cam->LookAt(Lerp(startLook, target->Position(), at));
        // The speed is the share of the move done per second: 1 takes about one second, 0.5 about
        // two.
        progress += playerCamMoveSpeed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
    }
    if (!permaTrack) co_return;
    // Keeps the camera on a moving target until the camera itself is gone; a missing target only
    // pauses the turning.
    while (true) {
        cam = camTransform.Get();
        const Transform* target = playerCamLookTarget.Get();
        if (cam == nullptr) co_return;
        if (target != nullptr) cam->LookAt(target->Position());
        co_await Wait::NextFrame();
    }
}

}  // namespace gw
