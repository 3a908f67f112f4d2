/*
 * Makes one request to the advert service on the first frame, or none without that service.
 */
#include "sceneflow/show_end.h"

#include "platform/ad_bridge.h"
#include "platform/world.h"

namespace gw {

void ShowEnd::Describe(TypeBuilder<ShowEnd>& /*t*/) {}

void ShowEnd::OnFirstFrame() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowDeath();
}

}  // namespace gw
