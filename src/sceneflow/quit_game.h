#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// A menu's Quit: ends the game after the frame in which it is called.
class QuitGame : public Component {
  public:
    static void Describe(TypeBuilder<QuitGame>& t);

    void Quit();
};

}  // namespace gw
