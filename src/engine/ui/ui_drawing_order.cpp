/*
 * Flattens the world's object trees into one back-to-front list, which the pointer rules read from
 * its end to find what covers an element.
 */
#include "engine/ui/ui_drawing_order.h"

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace gw {

namespace {

void AddDrawn(SceneObject& object, std::vector<SceneObject*>& order) {
    if (!object.ActiveInHierarchy()) return;
    // Parent before children: a panel holding an icon and a label gives panel, icon, label.
    order.push_back(&object);
    for (Transform* child : object.GetTransform().Children())
        AddDrawn(child->GetObject(), order);
}

}  // namespace

std::vector<SceneObject*> DrawingOrder(const World& world) {
    std::vector<SceneObject*> order;
    for (SceneObject* root : world.RootObjects())
        AddDrawn(*root, order);
    return order;
}

}  // namespace gw
