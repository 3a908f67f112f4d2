/*
 * Handles menu events by playing a clip or requesting an advert. No call depends on an earlier
 * one: sounds go through the referenced sources and adverts through the world's AdBridge service,
 * and a call whose source or service is absent does nothing.
 */
#include "sceneflow/button_noises.h"

#include "platform/ad_bridge.h"
#include "platform/world.h"

namespace gw {

void ButtonNoises::Describe(TypeBuilder<ButtonNoises>& t) {
    t.Field("buttonClickSound", &ButtonNoises::buttonClickSound);
    t.Field("buttonHoverSound", &ButtonNoises::buttonHoverSound);
    t.Field("hover", &ButtonNoises::hover);
    t.Field("click", &ButtonNoises::click);
    t.Op("ButtonHover", &ButtonNoises::ButtonHover);
    t.Op("ButtonClick", &ButtonNoises::ButtonClick);
    t.Op("ShowYS", &ButtonNoises::ShowYS);
    t.Op("ShowStart", &ButtonNoises::ShowStart);
    t.Op("ShowPause", &ButtonNoises::ShowPause);
}

// Because the sources are crossed, an empty buttonClickSound silences the hover clip, not the
// click.
void ButtonNoises::ButtonHover() {
    if (SoundSource* source = buttonClickSound.Get()) source->PlayOneShot(hover);
}

void ButtonNoises::ButtonClick() {
    if (SoundSource* source = buttonHoverSound.Get()) source->PlayOneShot(click);
}

// Calls ShowNative on the bridge, so the names differ here, unlike in ShowStart and ShowPause.
void ButtonNoises::ShowYS() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowNative();
}

void ButtonNoises::ShowStart() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowStart();
}

void ButtonNoises::ShowPause() {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowPause();
}

}  // namespace gw
