#pragma once

#include "navigation/ai_navigation.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

// Lets scene data pause and release the navigator on its object through a wait request of its
// own, so the pause combines with every other request instead of overriding them.
class AIPause : public Component {
  public:
    static void Describe(TypeBuilder<AIPause>& t);

    void BrisnelWait();
    void BrisnelGo();

  protected:
    void OnFirstFrame() override;

    Ref<AINavigation> navigator;
    int navigatorWaitIndex = 0;
};

}  // namespace gw
