#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// Turns a flat sprite toward a camera after every frame's movement: freely, or keeping only the turns
// about chosen axes, with a fixed rotation offset in its own axes and a push toward the camera. With a
// Step above 0 it turns only once the camera is that many degrees off its forward axis.
class CameraBillboard : public Component {
  public:
    static void Describe(TypeBuilder<CameraBillboard>& t);

    Ref<Transform> trackingCamera;  // empty: the main camera's, taken before the first frame
    bool BillboardX = true;
    bool BillboardY = true;
    bool BillboardZ = true;
    float OffsetToCamera = 0;   // world units along the new forward axis, toward the camera when positive
    Vec3 rotationOffset{0};     // Euler degrees, in the sprite's own axes
    float Step = 0;             // degrees; 0 turns every frame
    bool IgnoreHeight = false;  // stepped mode measures in the horizontal plane only

    void OnFirstFrame() override;
    void OnLateFrame() override;

  protected:
    Vec3 localStartPosition{0};

  private:
    void LookAtCamera();
};

}  // namespace gw
