#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace gw {

class World;

// The buttons and toggles of the front UI, in drawing order: those a press in their middle would
// reach (switched on, interactable, shown, on the canvas, no group drawn over them there).
std::vector<Component*> FrontElements(const World& world);

// The keyboard's way through the game's menus: a focus on one element of the front UI, moved with Tab
// and Shift+Tab in drawing order (the order the scene lists them in) and with the arrow keys to the
// nearest element in that direction. A front UI always has an element focused while it has any: the
// first, when it appears or the focused one leaves it. The focus is the player's own once a key moved
// it or a click put it somewhere, until it has to move on by itself.
class MenuFocus {
  public:
    enum class Step { Next, Previous, Up, Down, Left, Right };

    void Follow(const World& world);  // after each frame
    void Move(const World& world, Step step);
    void FocusOn(Component& element);  // what the mouse pressed
    Component* Focused() const { return focused_.Get(); }
    bool Chosen() const { return chosen_; }

  private:
    Ref<Component> focused_;
    bool chosen_ = false;
};

}  // namespace gw
