/*
 * Draws a settings menu with Dear ImGui, rebuilt in full on each call. Open and Close flip the
 * open flag together with ImGui's keyboard navigation, while Draw edits the caller's settings in
 * place and returns what was pressed in that one frame. Draw never closes the menu itself: the
 * caller acts on the returned choice and calls Close.
 */
#include "window/pause_menu.h"

#include <imgui.h>

#include <iterator>
#include <utility>

namespace gw {

namespace {

constexpr float kWidth = 420;

// The game's own colours: dark faces, a warm edge, orange for what is set.
const std::pair<ImGuiCol, ImVec4> kColours[] = {
    {ImGuiCol_WindowBg, {0.07f, 0.07f, 0.10f, 0.95f}},
    {ImGuiCol_Border, {0.85f, 0.82f, 0.74f, 0.6f}},
    {ImGuiCol_TitleBgActive, {0.16f, 0.17f, 0.21f, 1}},
    {ImGuiCol_TitleBg, {0.16f, 0.17f, 0.21f, 1}},
    {ImGuiCol_Button, {0.16f, 0.17f, 0.21f, 1}},
    {ImGuiCol_ButtonHovered, {0.27f, 0.29f, 0.36f, 1}},
    {ImGuiCol_ButtonActive, {0.11f, 0.12f, 0.15f, 1}},
    {ImGuiCol_FrameBg, {0.12f, 0.12f, 0.14f, 1}},
    {ImGuiCol_FrameBgHovered, {0.20f, 0.21f, 0.26f, 1}},
    {ImGuiCol_FrameBgActive, {0.24f, 0.25f, 0.30f, 1}},
    {ImGuiCol_SliderGrab, {0.80f, 0.55f, 0.25f, 1}},
    {ImGuiCol_SliderGrabActive, {0.93f, 0.66f, 0.32f, 1}},
    {ImGuiCol_CheckMark, {0.93f, 0.91f, 0.86f, 1}},
    {ImGuiCol_NavHighlight, {1.0f, 0.80f, 0.30f, 1}},
    {ImGuiCol_Separator, {0.85f, 0.82f, 0.74f, 0.3f}},
};

// Return presses the item the keyboard is on, as Space does.
bool Entered() {
    // The false argument ignores key repeat, so holding Return presses an item once.
    return ImGui::IsItemFocused() && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                                      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));
}

bool WideButton(const char* label) {
    return ImGui::Button(label, {ImGui::GetContentRegionAvail().x, 0}) || Entered();
}

void Check(const char* label, bool& on) {
    // A click or Space has already flipped the value inside Checkbox, so returning here keeps a
    // Return in the same frame from flipping it back.
    if (ImGui::Checkbox(label, &on)) return;
    if (Entered()) on = !on;
}

}  // namespace

void PauseMenu::Open() {
    open_ = justOpened_ = true;
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
}

void PauseMenu::Close() {
    open_ = false;
    ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}

PauseMenu::Choice PauseMenu::Draw(WindowPreferences& preferences, bool& fullScreen, ImFont* font) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, display, IM_COL32(8, 8, 14, 150));
    ImGui::PushFont(font);
    // The pivot of 0.5 on both axes puts the window's centre, not its corner, on the middle of the
    // display, whatever height the content gives it.
    ImGui::SetNextWindowPos({display.x / 2, display.y / 2}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowSize({kWidth, 0});
    if (justOpened_) ImGui::SetNextWindowFocus();
    for (const auto& [which, colour] : kColours)
        ImGui::PushStyleColor(which, colour);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {24, 20});
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {10, 12});
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {10, 8});
    ImGui::Begin("Paused", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    Choice choice = Choice::Stay;
    // This applies to the next item submitted, so it has to stand directly before the Resume
    // button.
    if (justOpened_) ImGui::SetKeyboardFocusHere();
    justOpened_ = false;
    if (WideButton("Resume")) choice = Choice::Resume;
    ImGui::Separator();
    ImGui::PushItemWidth(kWidth * 0.45f);
    ImGui::SliderFloat("Mouse sensitivity", &preferences.mouseSensitivity,
                       WindowPreferences::kLeastSensitivity, WindowPreferences::kMostSensitivity, "%.2f x",
                       ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput);
    Check("Invert look", preferences.invertLook);
    // The slider works in percent while the preference is a fraction: 0.35 shows as 35, and a drag
    // to 50 stores 0.5. Writing back only on a change keeps rounding from altering an untouched
    // volume, which would then differ from the saved preferences.
    float percent = preferences.volume * 100;
    if (ImGui::SliderFloat("Volume", &percent, 0, 100, "%.0f %%",
                           ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput))
        preferences.volume = percent / 100;
    ImGui::PopItemWidth();
    Check("Full screen", fullScreen);
    ImGui::Separator();
    if (WideButton("Back to title")) choice = Choice::BackToTitle;
    if (WideButton("Quit")) choice = Choice::Quit;
    ImGui::TextDisabled("Esc: resume");
    ImGui::End();
    // The counts have to match the pushes above: six style variables, and one colour per entry of
    // kColours.
    ImGui::PopStyleVar(6);
    ImGui::PopStyleColor(int(std::size(kColours)));
    ImGui::PopFont();
    return choice;
}

}  // namespace gw
