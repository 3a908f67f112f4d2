#include "engine/ui/ui_clicks.h"

#include <fmt/format.h>

#include <string>

#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/world.h"

namespace gw {

void LogUnheardClick(World& world, std::string_view clicked) {
    std::string switchedOff;  // the path of a button there, when there is one
    bool heard = false;
    world.VisitObjects([&](SceneObject& object) {
        for (const auto& c : object.Components()) {
            const auto* button = dynamic_cast<const UIButton*>(c.get());
            if (button == nullptr || !ClickNames(clicked, object.Path())) continue;
            heard = heard || button->HeardClickThisFrame();
            switchedOff = object.Path();
        }
    });
    if (heard) return;
    world.GetLog().Debug(
        switchedOff.empty()
            ? fmt::format("A click on '{}' finds no UIButton: no object at that path has one", clicked)
            : fmt::format("UIButton on '{}' refuses a click: the button is switched off", switchedOff));
}

}  // namespace gw
