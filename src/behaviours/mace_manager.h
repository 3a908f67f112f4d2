#pragma once

#include "platform/component.h"
#include "platform/post_process_volume.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

class World;

// The player's side of a mace spray: an overlay group and a screen effect volume shown at full strength
// that fade out over the spray's time, along a curve its decay factor shapes. One per world.
class MaceManager : public Component {
  public:
    static void Describe(TypeBuilder<MaceManager>& t);

    static Ref<MaceManager> Instance(const World& world);

    // A spray during a fade starts the fade again at full strength.
    void UseMace(float maceTime, float maceDecayFactor);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

    Ref<UIGroup> maceGroup;
    Ref<PostProcessVolume> maceVolume;
    RoutineHandle currentDecayMaceEffect;

  private:
    Routine DecayMaceEffect(float maceTime, float maceDecayFactor);
    void SetStrength(float strength);
};

}  // namespace gw
