#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Asks for the death advert before its first frame.
class ShowEnd : public Component {
  public:
    static void Describe(TypeBuilder<ShowEnd>& t);

    void OnFirstFrame() override;
};

}  // namespace gw
