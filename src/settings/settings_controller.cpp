/*
 * Applies screen mode and resolution from the stored settings and the UI toggles, and stores what
 * was chosen. OnCreate brings the toggles in line with the stored values, then applies either full
 * screen or one windowed resolution. Later SetFullscreen and SetScreenResolution, registered as
 * operations, read the toggles, change the screen and call Store. activeScreenResIndex starts from
 * the stored index and then follows each resolution that is applied.
 */
#include "settings/settings_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/stored_settings.h"
#include "platform/world.h"

namespace gw {

namespace {

// Truncated toward zero from a 32-bit float division, as the game has always done: 1366 gives 768.
int HeightAt16By9(int width) {
    return int(float(width) / 1.7777778f);
}

}  // namespace

void SettingsController::Describe(TypeBuilder<SettingsController>& t) {
    t.Field("resolutionToggles", &SettingsController::resolutionToggles);
    t.Field("fullscreenToggle", &SettingsController::fullscreenToggle);
    t.Field("screenWidths", &SettingsController::screenWidths);
    t.Op("SetFullscreen", &SettingsController::SetFullscreen);
    t.Op("SetScreenResolution", &SettingsController::SetScreenResolution, {Arg("i")});
}

int SettingsController::ResolutionCount() const {
    // The shorter list decides, so an index below the count fits both vectors: 5 toggles and 4
    // widths give 4.
    return int(std::min(resolutionToggles.size(), screenWidths.size()));
}

void SettingsController::OnCreate() {
    const StoredSettings* stored = GetWorld().GetService<StoredSettings>();
    const int storedIndex =
        stored != nullptr ? stored->GetInt(kResolutionKey, kDefaultResolution) : kDefaultResolution;
    const int f = stored != nullptr ? stored->GetInt(kFullscreenKey, 1) : 1;
    // What was stored badly stays in the file as it was until the player chooses: an unreadable file
    // (the settings' own warning said so) and an index that names no resolution.
    const bool keepStoredFile = stored != nullptr && stored->Unreadable();
    // Set before the early return, so without toggles ActiveScreenResIndex reports the stored
    // index unchecked.
    activeScreenResIndex = storedIndex;
    if (resolutionToggles.empty()) return;

    const int count = ResolutionCount();
    const bool keepStoredIndex = storedIndex < 0 || storedIndex >= count;
    if (keepStoredIndex) {
        // With 2 resolutions the default 3 becomes 1. With toggles but no widths the count is 0,
        // and the max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        activeScreenResIndex = std::clamp(kDefaultResolution, 0, std::max(count - 1, 0));
        GetWorld().GetLog().Warning(
            fmt::format("SettingsController on '{}': the stored \"{}\" {} names none of its {} resolutions; "
                        "resolution {} "
                        "is used until one is chosen",
                        GetObject().Path(), kResolutionKey, storedIndex, count, activeScreenResIndex));
    }
    // Quietly: what the toggles tell is applied once, below.
    for (size_t k = 0; k < resolutionToggles.size(); ++k) {
        if (UIToggle* toggle = resolutionToggles[k].Get()) {
            // ApplyScreenResolution refuses an index whose toggle is off, so the toggles must be
            // set before it is called below.
            toggle->SetIsOnWithoutNotify(int(k) == activeScreenResIndex);
            // Only a stored 1 means full screen; 0 or another number counts as windowed.
            toggle->interactable = f != 1;
        }
    }
    if (UIToggle* toggle = fullscreenToggle.Get()) toggle->SetIsOnWithoutNotify(f == 1);

    if (f == 1) {
        // Its toggle, when there is one, was just switched on.
        if (FullscreenToggle() == nullptr) return;
        ApplyFullscreen(true);
        if (!keepStoredFile) Store(kFullscreenKey, 1);
    } else if (ApplyScreenResolution(activeScreenResIndex) && !keepStoredFile && !keepStoredIndex) {
        // Not reached with a fallback index, so the stored one that named no resolution is not
        // overwritten by it.
        Store(kResolutionKey, activeScreenResIndex);
    }
}

void SettingsController::SetFullscreen() {
    const UIToggle* toggle = FullscreenToggle();
    if (toggle == nullptr) return;
    const bool on = toggle->IsOn();
    ApplyFullscreen(on);
    if (!on) SetScreenResolution(activeScreenResIndex);
    Store(kFullscreenKey, on ? 1 : 0);
}

void SettingsController::SetScreenResolution(int i) {
    // Stores only what was applied: an index out of range, or one whose toggle is off, leaves both
    // the screen and the settings alone.
    if (ApplyScreenResolution(i)) Store(kResolutionKey, i);
}

const UIToggle* SettingsController::FullscreenToggle() const {
    const UIToggle* toggle = fullscreenToggle.Get();
    if (toggle == nullptr) {
        GetWorld().GetLog().Warning(
            fmt::format("SettingsController on '{}' has no full-screen toggle to read", GetObject().Path()));
    }
    return toggle;
}

void SettingsController::ApplyFullscreen(bool on) {
    for (const Ref<UIToggle>& resolution : resolutionToggles) {
        UIToggle* r = resolution.Get();
        if (r == nullptr) continue;
        // Full screen has one fixed size, so the resolution toggles cannot be used while it is on.
        r->interactable = !on;
        if (!on) r->SetIsOn(false);
    }
    Screen& screen = GetWorld().GetScreen();
    if (on) {
        screen.SetResolution(kFullscreenWidth, kFullscreenHeight, true);
        screen.SetFullScreen(true);
    } else {
        screen.SetFullScreen(false);
    }
}

bool SettingsController::ApplyScreenResolution(int i) {
    // The range check comes before the vectors are indexed and also catches negative values, which
    // the cast to size_t would turn into huge ones.
    if (i < 0 || i >= ResolutionCount()) {
        GetWorld().GetLog().Warning(fmt::format("SettingsController on '{}' has no resolution {} (it has {})",
                                                GetObject().Path(), i, ResolutionCount()));
        return false;
    }
    const UIToggle* toggle = resolutionToggles[size_t(i)].Get();
    // Refused without a warning, unlike a bad index, since a toggle that is off is an ordinary
    // state.
    if (toggle == nullptr || !toggle->IsOn()) return false;
    activeScreenResIndex = i;
    const int width = screenWidths[size_t(i)];
    GetWorld().GetScreen().SetResolution(width, HeightAt16By9(width), false);
    return true;
}

// Saves after each value. Without a settings service the value is dropped, while the change on
// screen stands.
void SettingsController::Store(std::string_view key, int value) {
    StoredSettings* stored = GetWorld().GetService<StoredSettings>();
    if (stored == nullptr) return;
    stored->SetInt(key, value);
    stored->Save();
}

}  // namespace gw
