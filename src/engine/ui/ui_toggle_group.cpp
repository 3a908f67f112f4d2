/*
 * Registers the group's one setting, which UIToggle::Set reads and applies.
 */
#include "platform/ui_toggle_group.h"

namespace gw {

void UIToggleGroup::Describe(TypeBuilder<UIToggleGroup>& t) {
    t.Field("allowSwitchOff", &UIToggleGroup::allowSwitchOff);
}

}  // namespace gw
