/*
 * Passes each request on to the advert service, which is looked up anew every time, so a request
 * without the service is dropped silently. The first frame makes the same request as the ShowYS
 * operation.
 */
#include "sceneflow/staart_show_ys.h"

#include "platform/ad_bridge.h"
#include "platform/world.h"

namespace gw {

void StaartShowYS::Describe(TypeBuilder<StaartShowYS>& t) {
    t.Op("ShowYS", &StaartShowYS::ShowYS);
    t.Op("ShowStart", &StaartShowYS::ShowStart);
    t.Op("ShowPause", &StaartShowYS::ShowPause);
}

void StaartShowYS::OnFirstFrame() {
    ShowYS();
}

void StaartShowYS::ShowYS() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowNative();
}

void StaartShowYS::ShowStart() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowStart();
}

void StaartShowYS::ShowPause() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowPause();
}

}  // namespace gw
