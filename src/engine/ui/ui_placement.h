#pragma once

#include "platform/ui_rect.h"

namespace gw {

class SceneObject;

// Where a rectangle of an element on `object` lies on the canvas: moved by the local positions of the
// object and of its ancestors up to the root, which is the canvas itself. x goes right and y up, as in
// the world, so that a popup at a local y of -1200 lies below the bottom of the canvas. Pointer rules and
// drawing both go by it.
UIRect PlacedRect(const SceneObject& object, UIRect rect);

}  // namespace gw
