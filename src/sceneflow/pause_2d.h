#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Stops and restarts game time from a menu.
class Pause2D : public Component {
  public:
    static void Describe(TypeBuilder<Pause2D>& t);

    void StopTime();
    void RestartTime();  // always back to 1, not to what it was before
};

}  // namespace gw
