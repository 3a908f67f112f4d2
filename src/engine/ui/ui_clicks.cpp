/*
 * Explains in the debug log why a click or drag by path had no effect. Both functions walk the
 * world's objects, match paths with ClickNames and ask the matching components whether they heard
 * the input this frame; if one did, nothing is logged. The components set that mark in their
 * OnFrame, so an earlier call would report input that is still to be heard.
 */
#include "engine/ui/ui_clicks.h"

#include <fmt/format.h>

#include <string>

#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"

namespace gw {

void LogUnheardClick(World& world, std::string_view clicked) {
    std::string switchedOff;  // the refusal of the first button or toggle there, when there is one
    bool heard = false;
    world.VisitObjects([&](SceneObject& object) {
        for (const auto& c : object.Components()) {
            const auto* button = dynamic_cast<const UIButton*>(c.get());
            const auto* toggle = dynamic_cast<const UIToggle*>(c.get());
            // Objects can share a path, so the walk goes on after a match; one listener among them
            // is enough.
            if ((button == nullptr && toggle == nullptr) || !ClickNames(clicked, object.Path())) continue;
            heard =
                heard || (button != nullptr ? button->HeardClickThisFrame() : toggle->HeardClickThisFrame());
            // The first match supplies the message, worded before it is known whether a later
            // match heard the click.
            if (switchedOff.empty())
                switchedOff = fmt::format("{} on '{}' refuses a click: the {} is switched off",
                                          button != nullptr ? "UIButton" : "UIToggle", object.Path(),
                                          button != nullptr ? "button" : "toggle");
        }
    });
    // A button that heard the click but refused it counts as heard: its Click has already logged
    // the reason.
    if (heard) return;
    world.GetLog().Debug(
        switchedOff.empty()
            ? fmt::format("A click on '{}' finds no UIButton or UIToggle: no object at that path has one",
                          clicked)
            : switchedOff);
}

void LogUnheardDrag(World& world, std::string_view dragged) {
    std::string switchedOff;  // the path of a slider there, when there is one
    bool heard = false;
    world.VisitObjects([&](SceneObject& object) {
        for (const auto& c : object.Components()) {
            const auto* slider = dynamic_cast<const UISlider*>(c.get());
            if (slider == nullptr || !ClickNames(dragged, object.Path())) continue;
            // Also marks that a slider was found. With several at one path the last is kept, which
            // reads the same since their paths differ at most by a leading slash.
            switchedOff = object.Path();
            heard = heard || slider->HeardDragThisFrame();
        }
    });
    if (heard) return;
    world.GetLog().Debug(
        switchedOff.empty()
            ? fmt::format("A drag on '{}' finds no UISlider: no object at that path has one", dragged)
            : fmt::format("UISlider on '{}' refuses a drag: the slider is switched off", switchedOff));
}

}  // namespace gw
