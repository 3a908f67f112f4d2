#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Lays out copies of a template on an arc around itself when its scene starts: one straight ahead,
// pairs to the left and right at each angle step up to the maximum, and optionally one behind. Each
// copy becomes a child named after its place.
class RotarySpawner : public Component {
  public:
    static void Describe(TypeBuilder<RotarySpawner>& t);

    Ref<Transform> thing;
    float distance = 3;
    float incrementAngle = 15;
    float maxAngle = 90;
    bool spawnBackThing = false;

  protected:
    void OnFirstFrame() override;

  private:
    // A full circle at one degree a step: beyond that a typo in the angles would fill the memory.
    static constexpr int kMaxCopiesPerSide = 360;

    int CopiesPerSide() const;                    // one warning when capped
    bool Spawn(Vec3 position, std::string name);  // false when no copy could be made
    static Vec3 RotatePointAroundPivot(Vec3 point, Vec3 pivot, Vec3 angles);
    Vec3 FrontPoint() const;
};

}  // namespace gw
