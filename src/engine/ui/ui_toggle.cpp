/*
 * Keeps an on/off state that code or a click can switch, alone or as one of a group where
 * switching one on switches the others off. Click and both setters end in Set, which applies the
 * group's rules and, if asked, calls onValueChanged. Group members are found by searching the
 * world's toggles for the same group reference.
 */
#include "platform/ui_toggle.h"

#include <fmt/format.h>

#include <vector>

#include "engine/ui/ui_placement.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/world.h"

namespace gw {

void UIToggle::Describe(TypeBuilder<UIToggle>& t) {
    t.Traced();  // switches show in run traces
    t.Property("isOn", &UIToggle::IsOn, &UIToggle::LoadIsOn);
    t.Field("interactable", &UIToggle::interactable);
    t.Field("rect", &UIToggle::rect);
    t.Field("group", &UIToggle::group);
    t.Field("onValueChanged", &UIToggle::onValueChanged);
    t.Op("SetIsOn", &UIToggle::SetIsOn, {Arg("on")});
    t.Op("Click", &UIToggle::Click);
}

void UIToggle::SetIsOn(bool on) {
    Set(on, true);
}

void UIToggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// A toggle that is inactive or disabled, or whose group is, counts as ungrouped: it switches
// freely and leaves the others alone.
bool UIToggle::Grouped() const {
    const UIToggleGroup* g = group.Get();
    return g != nullptr && g->IsActiveAndEnabled() && IsActiveAndEnabled();
}

bool UIToggle::AnotherInGroupIsOn() const {
    for (const UIToggle* other : GetWorld().FindAll<UIToggle>()) {
        if (other != this && other->group == group && other->IsActiveAndEnabled() && other->isOn_)
            return true;
    }
    return false;
}

void UIToggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    const bool grouped = Grouped();
    // The last toggle that is on stays on unless the group allows none, so clicking it changes
    // nothing and calls nothing.
    if (grouped && !on && !group->allowSwitchOff && !AnotherInGroupIsOn()) return;
    // Must come before the others are switched off. If B goes on while A is on, A's Set(false)
    // looks for another that is on and finds B; with B still off, A would refuse.
    isOn_ = on;
    if (grouped && on) {
        // Found before any callback runs: what the others' callbacks do cannot change who is switched
        // off, and one that a callback destroys is skipped.
        std::vector<Ref<UIToggle>> others;
        for (UIToggle* other : GetWorld().FindAll<UIToggle>()) {
            if (other != this && other->group == group && other->IsActiveAndEnabled())
                others.emplace_back(other);
        }
        for (const Ref<UIToggle>& other : others) {
            // Toggles already off return at once from Set, so only those that change call back,
            // and they do so before this one.
            if (UIToggle* t = other.Get()) t->Set(false, notify);
        }
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

std::string UIToggle::ClickRefusal(Vec2 point) const {
    return PointerRefusal(*this, "toggle", interactable, point);
}

void UIToggle::Click() {
    if (ClickReaches(*this, "UIToggle", ClickRefusal(PlacedRect(GetObject(), rect).Center())))
        SetIsOn(!isOn_);
}

bool UIToggle::HeardClickThisFrame() const {
    return heardFrame_ == GetWorld().GetTime().frameCount;
}

void UIToggle::OnFrame() {
    TakeClicksByPath(*this, heardFrame_, [this] { Click(); });
}

}  // namespace gw
