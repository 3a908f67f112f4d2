/*
 * Registers the interface's one hit operation, with its argument name, for type descriptions.
 */
#include "minigames/i_bonkable.h"

#include "minigames/bonkie_controller.h"

namespace gw {

void IBonkable::Describe(TypeBuilder<IBonkable>& t) {
    t.Op("GetBonked", &IBonkable::GetBonked, {Arg("bonkieController")});
}

}  // namespace gw
