#include "navigation/ai_pause.h"

#include "platform/scene_object.h"

namespace gw {

void AIPause::Describe(TypeBuilder<AIPause>& t) {
    t.Op("BrisnelWait", &AIPause::BrisnelWait);
    t.Op("BrisnelGo", &AIPause::BrisnelGo);
}

void AIPause::OnFirstFrame() {
    navigator = Get<AINavigation>();
    if (AINavigation* nav = navigator.Get()) navigatorWaitIndex = nav->ReserveWaitRequestIndex();
}

// Before the first frame, or on an object without a navigator, there is nothing to pause.
void AIPause::BrisnelWait() {
    if (AINavigation* nav = navigator.Get()) nav->SetWaiting(true, navigatorWaitIndex);
}

void AIPause::BrisnelGo() {
    if (AINavigation* nav = navigator.Get()) nav->SetWaiting(false, navigatorWaitIndex);
}

}  // namespace gw
