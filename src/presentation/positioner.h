#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Remembers where its object was created and places it, for scene callbacks: at a given point or
// another transform's, in world or in local coordinates, or back where it started.
class Positioner : public Component {
  public:
    static void Describe(TypeBuilder<Positioner>& t);

    void SetGlobalPosition(Vec3 newPosition);
    void SetGlobalPosition(Ref<Transform> newPosition);  // its world position
    void SetLocalPosition(Vec3 newPosition);
    // Its local position as it stands, relative to its own parent: not converted to this one's.
    void SetLocalPosition(Ref<Transform> newPosition);
    void ResetGlobalPosition();
    void ResetLocalPosition();

    void OnCreate() override;

  private:
    Vec3 initialGlobalPosition{0};
    Vec3 initialLocalPosition{0};
};

}  // namespace gw
