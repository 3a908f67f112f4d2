#pragma once

#include "platform/component.h"
#include "platform/dialog_input.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

// In a test scene, the Space key advances the dialogue of "Grumlo Say Dialog".
class testOnlick : public Component {
  public:
    static void Describe(TypeBuilder<testOnlick>& t);

    void OnFirstFrame() override;
    void OnFrame() override;

  protected:
    Ref<DialogInput> dialog;
};

}  // namespace gw
