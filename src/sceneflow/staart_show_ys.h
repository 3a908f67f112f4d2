#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Asks for the native advert before its first frame, and for adverts from scene data.
class StaartShowYS : public Component {
  public:
    static void Describe(TypeBuilder<StaartShowYS>& t);

    void ShowYS();
    void ShowStart();
    void ShowPause();

    void OnFirstFrame() override;
};

}  // namespace gw
