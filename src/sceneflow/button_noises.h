#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sound_clip.h"
#include "platform/sound_source.h"
#include "platform/type_info.h"

namespace gw {

// Button sounds and advert requests for menus. The sources are crossed, as the scenes expect: the
// hover clip plays on buttonClickSound and the click clip on buttonHoverSound.
class ButtonNoises : public Component {
  public:
    static void Describe(TypeBuilder<ButtonNoises>& t);

    Ref<SoundSource> buttonClickSound;
    Ref<SoundSource> buttonHoverSound;
    std::shared_ptr<const SoundClip> hover;
    std::shared_ptr<const SoundClip> click;

    void ButtonHover();
    void ButtonClick();
    void ShowYS();
    void ShowStart();
    void ShowPause();
};

}  // namespace gw
