#pragma once

#include <vector>

namespace gw {

class SceneObject;
class World;

// The objects the UI draws, in the order it draws them, each over the ones before: roots in the order
// they were made (scene by scene as loaded, in file order), each depth first in child order. Inactive
// objects and what lies under them are not drawn.
std::vector<SceneObject*> DrawingOrder(const World& world);

}  // namespace gw
