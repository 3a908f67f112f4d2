/*
 * Offers two independent operations, one destroying a tagged object and one passing an advert
 * request to the AdBridge service.
 */
#include "sceneflow/destroy_the_cutscene_music.h"

#include "platform/ad_bridge.h"
#include "platform/world.h"

namespace gw {

void DestroyTheCutsceneMusic::Describe(TypeBuilder<DestroyTheCutsceneMusic>& t) {
    t.Op("DestroyThatSong", &DestroyTheCutsceneMusic::DestroyThatSong);
    t.Op("ShowPause", &DestroyTheCutsceneMusic::ShowPause);
}

void DestroyTheCutsceneMusic::DestroyThatSong() {
    // Looked up at the call, so music created after this component is found too.
    if (SceneObject* music = GetWorld().FindWithTag("BadMusic")) GetWorld().Destroy(*music);
}

void DestroyTheCutsceneMusic::ShowPause() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowPause();
}

}  // namespace gw
