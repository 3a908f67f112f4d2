#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Ends a cutscene's music by removing its object, and asks for the pause advert.
class DestroyTheCutsceneMusic : public Component {
  public:
    static void Describe(TypeBuilder<DestroyTheCutsceneMusic>& t);

    void DestroyThatSong();  // nothing happens when no object bears the tag "BadMusic"
    void ShowPause();
};

}  // namespace gw
