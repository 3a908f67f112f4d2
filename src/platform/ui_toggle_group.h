#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Makes the UI toggles that name it exclusive: switching one on switches the others off. Without
// allowSwitchOff the last toggle on stays on, so that one of them is always chosen. It acts while it is
// switched on; the toggles it holds are those of active objects whose `group` is it.
class UIToggleGroup final : public Component {
  public:
    static void Describe(TypeBuilder<UIToggleGroup>& t);

    bool allowSwitchOff = false;
};

}  // namespace gw
