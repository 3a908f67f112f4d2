#pragma once

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/type_info.h"
#include "platform/ui_toggle.h"

namespace gw {

// Screen mode and resolution, chosen with UI toggles and kept in the stored settings under "fullscreen"
// and "screen res index"; each scene that holds one applies what is stored when it is created. The
// height of each resolution follows from its width at 16:9.
class SettingsController : public Component {
  public:
    static void Describe(TypeBuilder<SettingsController>& t);

    static constexpr std::string_view kResolutionKey = "screen res index";
    static constexpr std::string_view kFullscreenKey = "fullscreen";
    static constexpr int kDefaultResolution = 3;
    static constexpr int kFullscreenWidth = 1920;
    static constexpr int kFullscreenHeight = 1080;

    std::vector<Ref<UIToggle>> resolutionToggles;  // one per resolution, in the order of screenWidths
    Ref<UIToggle> fullscreenToggle;
    std::vector<int> screenWidths;  // pixels

    void SetFullscreen();
    void SetScreenResolution(int i);  // only while the toggle of that resolution is on
    int ActiveScreenResIndex() const { return activeScreenResIndex; }

    void OnCreate() override;

  private:
    int ResolutionCount() const;  // the indices that have both a toggle and a width
    // The full-screen toggle, or null after a warning that there is none to read.
    const UIToggle* FullscreenToggle() const;
    // The screen and the resolution toggles for full screen or windowed; windowed leaves the resolution
    // to the caller.
    void ApplyFullscreen(bool on);
    // False, changing nothing, when `i` names no resolution or its toggle is off.
    bool ApplyScreenResolution(int i);
    void Store(std::string_view key, int value);

    int activeScreenResIndex = kDefaultResolution;
};

}  // namespace gw
