/*
 * Collects recent log lines and frame times and shows them in an ImGui window. The log calls the
 * sink as messages arrive and AddFrameTime fills a ring, so both gather whether or not Draw is
 * called. Draw only reads them and must run inside an ImGui frame.
 */
#include "window/stats_panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>

#include "navigation/ai_navigation.h"
#include "platform/world.h"

namespace gw {

StatsPanel::StatsPanel(World& world) : world_(world) {
    // The sink captures `this`, so the destructor has to remove it before the object goes.
    sink_ = world_.GetLog().AddSink([this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Debug) return;
        lines_.emplace_back(text);
        if (lines_.size() > kLogLines) lines_.pop_front();
    });
}

StatsPanel::~StatsPanel() {
    world_.GetLog().RemoveSink(sink_);
}

void StatsPanel::AddFrameTime(double seconds) {
    times_[next_] = seconds;
    // After 61 calls the newest time sits in slot 0, next_ is 1 and counted_ stays at 60.
    next_ = (next_ + 1) % times_.size();
    counted_ = std::min(counted_ + 1, times_.size());
}

void StatsPanel::Draw(const World& world) {
    ImGui::SetNextWindowPos({12, 12}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Grimwalk (F2)", nullptr,
                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize);
    // The ring fills from slot 0, so the first counted_ slots are the ones in use, and their order
    // does not matter to a sum or a maximum.
    const double total = std::accumulate(times_.begin(), times_.begin() + long(counted_), 0.0);
    const double average = counted_ > 0 ? total / double(counted_) : 0;
    const double worst =
        counted_ > 0 ? *std::max_element(times_.begin(), times_.begin() + long(counted_)) : 0;
    ImGui::Text("frame %.2f ms (worst of the last %zu: %.2f ms)", average * 1000, counted_, worst * 1000);
    ImGui::Text("game time %.2f s, frame %llu", double(world.GetTime().now),
                static_cast<unsigned long long>(world.GetTime().frameCount));
    ImGui::Text("NPCs: %zu", world.FindAll<AINavigation>().size());
    ImGui::Separator();
    // The window sizes itself to its content, so an unwrapped long line would stretch it.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 36);
    for (const std::string& line : lines_)
        ImGui::TextUnformatted(line.c_str());
    ImGui::PopTextWrapPos();
    ImGui::End();
}

}  // namespace gw
