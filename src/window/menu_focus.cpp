/*
 * Keeps keyboard focus on one pressable element of the UI. FrontElements builds the list afresh
 * for each Follow and Move, so focus is checked against what can be pressed now. Follow repairs a
 * focus that has left the list, Move shifts it by list order or direction, and FocusOn sets it
 * directly, to be checked by the next Follow.
 */
#include "window/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/ui/ui_drawing_order.h"
#include "engine/ui/ui_pointer_rules.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_toggle.h"
#include "platform/world.h"
#include "window/ui_hit.h"

namespace gw {

namespace {

bool OnCanvas(Vec2 point) {
    return UIRect{}.Contains(point);
}

bool TakesPress(const Component& c, Vec2 middle) {
    if (const auto* button = dynamic_cast<const UIButton*>(&c)) return button->ClickRefusal(middle).empty();
    if (const auto* toggle = dynamic_cast<const UIToggle*>(&c)) return toggle->ClickRefusal(middle).empty();
    return false;
}

// Needs a component with a control rect; Move passes elements of FrontElements, which have been
// checked for one.
Vec2 Middle(const Component& c) {
    return ControlRect(c)->Center();
}

// How far `to` lies from `from` going in `direction`: along it, with a sideways step counted double so
// that the element straight ahead wins over a nearer one off to the side; none behind or level.
std::optional<float> Distance(Vec2 from, Vec2 to, Vec2 direction) {
    const Vec2 d = to - from;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 0.5f) return std::nullopt;
    // Going down from (0, 0), a target at (10, 40) scores 40 + 2 × 10 = 60 and beats one at (30,
    // 20), which scores 20 + 2 × 30 = 80.
    const float aside = std::abs(d.x * direction.y - d.y * direction.x);
    return along + 2 * aside;
}

}  // namespace

std::vector<Component*> FrontElements(const World& world) {
    std::vector<Component*> front;
    for (SceneObject* object : DrawingOrder(world)) {
        if (UIAlphaOf(*object) <= 0) continue;
        for (const auto& c : object->Components()) {
            const std::optional<UIRect> rect = ControlRect(*c);  // a slider takes no press
            if (rect && OnCanvas(rect->Center()) && TakesPress(*c, rect->Center())) front.push_back(c.get());
        }
    }
    return front;
}

void MenuFocus::Follow(const World& world) {
    const std::vector<Component*> front = FrontElements(world);
    if (std::find(front.begin(), front.end(), focused_.Get()) != front.end()) return;
    // An empty front clears the focus; either way it no longer counts as the player's choice.
    focused_ = front.empty() ? nullptr : front.front();
    chosen_ = false;
}

void MenuFocus::FocusOn(Component& element) {
    focused_ = element;
    chosen_ = true;
}

void MenuFocus::Move(const World& world, Step step) {
    const std::vector<Component*> front = FrontElements(world);
    if (front.empty()) return;
    chosen_ = true;
    const auto at = std::find(front.begin(), front.end(), focused_.Get());
    if (at == front.end()) {
        focused_ = front.front();
        return;
    }
    const size_t i = size_t(at - front.begin());
    if (step == Step::Next || step == Step::Previous) {
        const size_t n = front.size();
        // Both directions wrap around. Adding n first keeps the unsigned index from going below
        // zero: of 3 elements, Previous from 0 gives (0 + 3 - 1) % 3 = 2.
        focused_ = front[step == Step::Next ? (i + 1) % n : (i + n - 1) % n];
        return;
    }
    const Vec2 direction = step == Step::Up     ? Vec2(0, -1)
                           : step == Step::Down ? Vec2(0, 1)
                           : step == Step::Left ? Vec2(-1, 0)
                                                : Vec2(1, 0);
    const Vec2 from = Middle(**at);
    float best = std::numeric_limits<float>::max();
    for (Component* c : front) {
        const std::optional<float> distance = Distance(from, Middle(*c), direction);
        // On a tie the element earlier in drawing order stays. With nothing that way the focus
        // does not move, and the focused element never picks itself, as its distance along is 0.
        if (distance && *distance < best) {
            best = *distance;
            focused_ = c;
        }
    }
}

}  // namespace gw
