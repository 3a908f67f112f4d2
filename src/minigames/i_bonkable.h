#pragma once

#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

class BonkieController;

// What the hammer of the bonk hand can hit.
class IBonkable {
  public:
    static void Describe(TypeBuilder<IBonkable>& t);

    virtual ~IBonkable() = default;
    // Hit by the hammer of `bonkieController`, which may be empty.
    virtual void GetBonked(Ref<BonkieController> bonkieController) = 0;

  protected:
    IBonkable() = default;
    IBonkable(const IBonkable&) = default;
    IBonkable& operator=(const IBonkable&) = default;
};

}  // namespace gw
