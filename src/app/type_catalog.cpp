#include "app/type_catalog.h"

#include "platform/camera.h"
#include "platform/transform.h"

namespace gw {

// One line per type, engine and game alike. A World adds SceneObject and Transform by itself;
// Transform is listed anyway so that a bare registry is complete too.
void RegisterAllTypes(TypeRegistry& types) {
    types.Add<Transform>();
    types.Add<Camera>();
}

}  // namespace gw
