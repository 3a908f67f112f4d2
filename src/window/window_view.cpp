/*
 * Draws the world and its UI with OpenGL and ImGui. Record decides whether a frame is drawn at all
 * and writes the screenshot when it is due, while DrawPaused draws regardless of that and adds the
 * menu. Both go through Draw, which paints the scene, the debug lines and the screen effect in
 * that order and then hands over to DrawImGui for whatever lies on top. The constructor sets up
 * the ImGui context that all this drawing needs.
 */
#include "window/window_view.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <stdexcept>

#include "platform/time.h"
#include "platform/world.h"
#include "report/output_file.h"
#include "window/game_window.h"
#include "window/screenshot.h"

namespace gw {

namespace {

// About a display's refresh: a run that goes ahead still shows how it goes.
constexpr auto kPictureGapRunningAhead = std::chrono::milliseconds(16);

void DrawCrosshair(ImDrawList& draw, ImVec2 middle) {
    constexpr float kArm = 7, kGap = 3;
    const ImU32 shade = IM_COL32(0, 0, 0, 140), ink = IM_COL32(255, 255, 255, 220);
    // The wide dark strokes go first and the thin light ones over them, so the cross shows on
    // bright and dark ground alike. Each arm runs from 3 to 10 points off the middle.
    for (const auto& [color, width] : {std::pair{shade, 3.0f}, std::pair{ink, 1.5f}}) {
        draw.AddLine({middle.x - kArm - kGap, middle.y}, {middle.x - kGap, middle.y}, color, width);
        draw.AddLine({middle.x + kGap, middle.y}, {middle.x + kArm + kGap, middle.y}, color, width);
        draw.AddLine({middle.x, middle.y - kArm - kGap}, {middle.x, middle.y - kGap}, color, width);
        draw.AddLine({middle.x, middle.y + kGap}, {middle.x, middle.y + kArm + kGap}, color, width);
    }
}

// Said while the game lets the cursor go but its controller would look: one click gives the mouse back.
void DrawClickToLook(ImDrawList& draw, ImFont& font, ImVec2 display) {
    constexpr const char* kText = "Click to look around";
    const float size = font.FontSize;
    const ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0, kText);
    const ImVec2 at{(display.x - extent.x) / 2, display.y * 0.62f};
    draw.AddRectFilled({at.x - 14, at.y - 8}, {at.x + extent.x + 14, at.y + extent.y + 8},
                       IM_COL32(0, 0, 0, 150), 8);
    draw.AddText(&font, size, at, IM_COL32(255, 255, 255, 230), kText);
}

}  // namespace

WindowView::WindowView(World& world, GameWindow& window, const SceneSystem& scenes,
                       const DetourNavigation& navigation, const MenuFocus& focus)
    : world_(world),
      window_(window),
      focus_(focus),
      scene_(world, scenes, textures_),
      overlay_(world, navigation),
      statsPanel_(world) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;                                // a view keeps nothing between runs
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game says what the cursor does
    std::string error;
    // A constructor that throws never gets its destructor run, so the context has to be destroyed
    // here; the backends are not set up yet and need no shutdown.
    if (!fonts_.Load(error)) {
        ImGui::DestroyContext();
        throw std::runtime_error(error);
    }
    ImGui_ImplSDL2_InitForOpenGL(window_.Handle(), window_.Context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ui_ = std::make_unique<UiView>(fonts_, textures_);
}

WindowView::~WindowView() {
    // The backends' shutdown still uses the ImGui context, so the context goes last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void WindowView::TakeScreenshot(std::string file, double seconds) {
    shotFile_ = std::move(file);
    shotAt_ = seconds;
}

void WindowView::Record() {
    const bool shotDue =
        !shotFile_.empty() && !shotTaken_ && world_.GetTime().realPrecise + kClockTolerance >= shotAt_;
    // A paced run passes on the first test; one that runs ahead needs a due screenshot or the end
    // of the gap.
    drewLastFrame_ = !runsAhead_ || shotDue || std::chrono::steady_clock::now() >= nextPicture_;
    if (!drewLastFrame_) return;
    Draw({});
    // Counted from the end of drawing: a picture begun at 0 ms and done at 10 ms puts the next at
    // 26 ms.
    nextPicture_ = std::chrono::steady_clock::now() + kPictureGapRunningAhead;
    if (shotDue) {
        const GameWindow::Size size = window_.DrawableSize();
        WriteShot(size.width, size.height);
        // Reached only if WriteShot did not throw; from then on shotDue stays false.
        shotTaken_ = true;
    }
}

PauseMenu::Choice WindowView::DrawPaused(PauseMenu& menu, WindowPreferences& preferences, bool& fullScreen) {
    PauseMenu::Choice choice = PauseMenu::Choice::Stay;
    // Draw calls the function before it returns, so capturing the locals by reference is sound,
    // and choice is set by the time it is returned.
    Draw([&] { choice = menu.Draw(preferences, fullScreen, fonts_.menu); });
    return choice;
}

void WindowView::Draw(const std::function<void()>& overlay) {
    const GameWindow::Size size = window_.DrawableSize();
    // A height of 0 counts as 1, which keeps the division defined.
    const float aspect = float(size.width) / float(std::max(size.height, 1));
    glViewport(0, 0, size.width, size.height);
    const Color sky = scene_.Sky();
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const ViewCamera camera = ViewCamera::Of(world_);
    scene_.Draw(renderer_, camera, aspect);
    if (debug_) overlay_.Draw(renderer_, camera, aspect);
    // After the scene and debug lines but before ImGui, so the effect does not touch the UI or the
    // menu.
    effect_.Draw(PostProcessWeight(world_), aspect);
    DrawImGui(camera, overlay);
    // scene_ and ui_ share textures_, so unused ones are dropped only after both have drawn.
    textures_.DropUnused();
}

void WindowView::DrawImGui(const ViewCamera& camera, const std::function<void()>& overlay) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const UiCanvas canvas{display.x, display.y};
    // The background list lies behind every ImGui window, so the stats panel and the pause menu
    // cover the game's UI.
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    if (debug_) overlay_.Label(draw, *fonts_.panel, camera, canvas);
    std::optional<Vec2> over;
    if (pointer_.over) over = canvas.ToCanvas(*pointer_.over);
    ui_->Draw(world_, draw, canvas, {over ? &*over : nullptr, pointer_.pressed}, focus_.Focused());
    if (pointer_.mode == PointerMode::Look) DrawCrosshair(draw, {display.x / 2, display.y / 2});
    // Record passes an empty function, so the hint shows in play but not under the pause menu.
    if (pointer_.mode == PointerMode::Reclaim && !overlay) DrawClickToLook(draw, *fonts_.menu, display);
    if (stats_) {
        ImGui::PushFont(fonts_.panel);
        statsPanel_.Draw(world_);
        ImGui::PopFont();
    }
    if (overlay) overlay();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// A picture that cannot be written ends the run: it was what the run was asked for.
void WindowView::WriteShot(int width, int height) {
    std::string reason;
    std::unique_ptr<OutputFile> file = OutputFile::Beside(shotFile_, reason);
    // The steps stop at the first failure, so reason tells of that one and Commit is reached only
    // after the whole picture was written.
    if (file && WriteScreenshot(file->Stream(), width, height, reason) && file->Commit(reason)) return;
    throw std::runtime_error(fmt::format("cannot write the screenshot '{}': {}", shotFile_, reason));
}

}  // namespace gw
