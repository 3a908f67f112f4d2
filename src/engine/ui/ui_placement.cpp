/*
 * Adds up local offsets along the parent chain to place a rectangle on the canvas.
 */
#include "engine/ui/ui_placement.h"

#include "platform/scene_object.h"
#include "platform/transform.h"

namespace gw {

UIRect PlacedRect(const SceneObject& object, UIRect rect) {
    // The loop stops before the root, whose own position is not added.
    for (const Transform* t = &object.GetTransform(); t->Parent() != nullptr; t = t->Parent()) {
        const Vec3 offset = t->LocalPosition();
        rect.x += offset.x;
        rect.y -= offset.y;  // the canvas counts y downwards
    }
    return rect;
}

}  // namespace gw
