/*
 * Decides whether a press at a canvas point gets through to a UI element, and words the reason
 * when it does not. PointerRefusal checks the element, then the groups around it, then the groups
 * drawn over it, and returns the first obstacle found. ClickReaches turns that text into a yes or
 * no and logs it. Both the alpha and the blocking rules gather their groups through
 * ForEachGroupAround, which passes over switched-off groups.
 */
#include "engine/ui/ui_pointer_rules.h"

#include <fmt/format.h>

#include <vector>

#include "engine/ui/ui_drawing_order.h"
#include "engine/ui/ui_placement.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui_group.h"
#include "platform/world.h"

namespace gw {

namespace {

// The switched-on UI groups on the object and on its ancestors, nearest first.
template <class F>
void ForEachGroupAround(const SceneObject& object, F visit) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetObject().Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group != nullptr && group->IsActiveAndEnabled()) visit(*group);
        }
    }
}

}  // namespace

float UIAlphaOf(const SceneObject& object) {
    float alpha = 1;
    // Nested groups multiply: 0.5 inside 0.5 shows at 0.25, and a single 0 hides everything below
    // it.
    ForEachGroupAround(object, [&](const UIGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CatchesPointer(const UIGroup& group, Vec2 point) {
    // The group's own switch is tested here because the walk below skips switched-off groups and
    // would leave `blocks` true.
    if (!group.IsActiveAndEnabled() || !PlacedRect(group.GetObject(), group.rect).Contains(point))
        return false;
    bool blocks = true;
    ForEachGroupAround(group.GetObject(), [&](const UIGroup& g) { blocks = blocks && g.blocksInput; });
    return blocks && UIAlphaOf(group.GetObject()) > 0;
}

std::string PointerRefusal(const Component& element, std::string_view kind, bool interactable, Vec2 point) {
    if (!element.IsActiveAndEnabled()) return fmt::format("the {} is switched off", kind);
    if (!interactable) return fmt::format("the {} is not interactable", kind);
    std::string refusal;
    ForEachGroupAround(element.GetObject(), [&](const UIGroup& g) {
        // The walk cannot be stopped early, so later groups are ignored and the nearest one's
        // reason stands.
        if (!refusal.empty()) return;
        if (!g.interactable) {
            refusal = fmt::format("the UIGroup on '{}' is not interactable", g.GetObject().Path());
        } else if (!g.blocksInput) {
            refusal = fmt::format("the UIGroup on '{}' does not block input", g.GetObject().Path());
        }
    });
    if (!refusal.empty()) return refusal;

    // The topmost group drawn over the element that catches the press takes it. What lies under the
    // element's own object is part of the element.
    const std::vector<SceneObject*> order = DrawingOrder(element.GetWorld());
    // Goes from the topmost object down and ends at the element, as what is drawn before it cannot
    // cover it.
    for (auto it = order.rbegin(); it != order.rend() && *it != &element.GetObject(); ++it) {
        const SceneObject& object = **it;
        // Children are drawn after their parent, so without this a group on the element's own
        // child could refuse its clicks.
        if (object.GetTransform().IsChildOf(element.GetTransform())) continue;
        for (const auto& c : object.Components()) {
            const auto* group = dynamic_cast<const UIGroup*>(c.get());
            if (group != nullptr && CatchesPointer(*group, point))
                return fmt::format("the UIGroup on '{}' is drawn over it there", object.Path());
        }
    }
    return "";
}

bool ClickReaches(const Component& element, std::string_view type, const std::string& refusal) {
    if (refusal.empty()) return true;
    element.GetWorld().GetLog().Debug(
        fmt::format("{} on '{}' refuses a click: {}", type, element.GetObject().Path(), refusal));
    return false;
}

}  // namespace gw
