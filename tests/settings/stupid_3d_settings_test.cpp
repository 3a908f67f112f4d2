/*
 * Loads one scene with three settings components that differ only in their flowchart: a good one,
 * none, and one whose variable has the wrong type. Each is told to change the mouse sensitivity of
 * the same player, so the checks build on the value the call before left.
 */
#include "settings/stupid_3d_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/bullet_physics.h"
#include "platform/world.h"
#include "support/scene_text.h"

namespace gw {
namespace {

TEST(Stupid3DSettingsTest, TheSensitivityComesFromTheFlowchartsMouseSlider) {
    World world;
    LogCapture log(world.GetLog());
    world.AddService(std::make_unique<BulletPhysics>(world));
    for (const TypeInfo* type :
         {&TypeOf<RigidBody>(), &TypeOf<CapsuleCollider>(), &TypeOf<Camera>(),
          &TypeOf<FirstPersonController>(), &TypeOf<NarrativeFlowchart>(), &TypeOf<Stupid3DSettings>()})
        world.Types().Add(*type);
    LoadSceneText(world, R"(
objects:
  - name: Player
    tag: Player
    components: [{type: FirstPersonController}]
  - name: Brain
    components:
      - type: NarrativeFlowchart
        variables: [{name: mouseSlider, float: 0.35}]
  - name: WrongBrain
    components:
      - type: NarrativeFlowchart
        variables: [{name: mouseSlider, int: 0}]
  - name: Settings
    components:
      - {type: Stupid3DSettings, playerThing: Player, settingsBrain: Brain}
      - {type: Stupid3DSettings, playerThing: Player}
      - {type: Stupid3DSettings, playerThing: Player, settingsBrain: WrongBrain}
)");
    // The indices follow the order of the components in the scene text: 0 reads Brain, 1 has no
    // flowchart, 2 reads WrongBrain.
    const auto settings = world.Find("Settings")->GetAllInChildren<Stupid3DSettings>();
    FirstPersonController& player = *world.Find("Player")->Get<FirstPersonController>();
    settings[1]->ChangeMouseSensitivity();
    // 2 is what the player holds when the scene sets nothing, so this must run before the call
    // that applies 0.35.
    EXPECT_EQ(player.mouseSensitivity, 2);
    settings[0]->ChangeMouseSensitivity();
    EXPECT_FLOAT_EQ(player.mouseSensitivity, 0.35f);
    // Applied as 0, a mistyped variable would leave the player unable to look around.
    settings[2]->ChangeMouseSensitivity();
    // The second call checks that the warning is not repeated: the log below holds its line once.
    settings[2]->ChangeMouseSensitivity();
    EXPECT_FLOAT_EQ(player.mouseSensitivity, 0.35f);
    // Lines of every level are compared, so the call that succeeded must have logged nothing.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Stupid3DSettings on 'Settings' has no flowchart to set the sensitivity from",
                  "Stupid3DSettings on 'Settings' keeps the current value: \"mouseSlider\" on 'WrongBrain' "
                  "holds an int, not a float"}));
}

}  // namespace
}  // namespace gw
