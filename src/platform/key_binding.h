#pragma once

#include <optional>
#include <string>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/touch_input.h"
#include "platform/type_info.h"

namespace gw {

// Runs scene-set callbacks when a key goes down: how scene data wires a key (from an input track or
// a keyboard) to operations without code of its own.
class KeyBinding final : public Component {
  public:
    static void Describe(TypeBuilder<KeyBinding>& t);

    std::string key = "E";  // a key name: "E", "Space", "Alpha1"
    ActionList OnKeyDown;

    void OnCreate() override;
    void OnFrame() override;

  private:
    std::optional<Key> bound_;
};

}  // namespace gw
