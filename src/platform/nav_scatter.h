#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Stands `count` copies of a template at random points of the navigation mesh in a rectangle around
// itself when its scene starts, each turned a random way: a crowd without a file entry per NPC. The
// copies are root objects of its scene, named after the template and their number ("Walker 1", ...).
// Points and turns come from the world's random sequence, so a seed always places the same crowd.
class NavScatter final : public Component {
  public:
    static void Describe(TypeBuilder<NavScatter>& t);

    static constexpr int kMaxCount = 20000;

    Ref<Transform> original;  // usually a template ("@Walker")
    int count = 10;
    Vec2 halfSize{10, 10};  // metres along x and z from this object
    float maxDistance = 1;  // a drawn point this far from the mesh is drawn again
    int areaMask = -1;

  protected:
    void OnFirstFrame() override;

  private:
    // Draws per copy before it is given up: a rectangle mostly off the mesh must not spin forever.
    static constexpr int kTriesPerCopy = 30;
};

}  // namespace gw
