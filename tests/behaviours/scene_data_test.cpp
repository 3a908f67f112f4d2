/*
 * Loads a small scene from YAML text and checks that PoliceManager and MaceManager come out of it
 * with their fields set, then drives both through key bindings. Data runs from the registered
 * types through the SceneLoader into components, which the test reads back through reflection by
 * field name. The same world is then stepped by hand in quarter-second frames, so the later
 * expectations depend on the calls and frames before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/mace_manager.h"
#include "behaviours/police_manager.h"
#include "engine/files/game_config.h"
#include "engine/files/scene_loader.h"
#include "platform/key_binding.h"
#include "platform/post_process_volume.h"
#include "platform/world.h"

namespace gw {
namespace {

// Reads a field through the type's reflection table, the same name a scene file uses. A missing
// field is recorded as a non-fatal failure and yields an empty Value, so the remaining checks
// still run.
Value FieldOf(const Component& component, const char* field) {
    const FieldInfo* info = component.Type().FindField(field);
    EXPECT_NE(info, nullptr) << field;
    return info != nullptr ? info->get(component) : Value();
}

// The managers, their fields and their operations as a scene file names them.
TEST(BehaviourSceneDataTest, TheManagersLoadWithTheirFieldsAndAreCalledByName) {
    // The component types the scene names are registered before the load, so that the loader can
    // look them up by name.
    World world;
    for (const TypeInfo* type :
         {&TypeOf<UIGroup>(), &TypeOf<TextLabel>(), &TypeOf<PostProcessVolume>(), &TypeOf<FeedbackPlayer>(),
          &TypeOf<KeyBinding>(), &TypeOf<MaceManager>(), &TypeOf<PoliceManager>()})
        world.Types().Add(*type);
    const GameConfig game = GameConfig::Parse("name: Test\nlayers: {Default: 0}\nscenes: [a]\n", "game.yaml");
    // Capturing starts before the load, so the empty-log check at the end covers loading as well
    // as the calls.
    LogCapture log(world.GetLog());
    SceneLoader(world, game)
        .Load(R"(
objects:
  - name: Canvas
    children:
      - name: Timer
        components:
          - {type: TextLabel}
      - name: GameOver
        components:
          - {type: UIGroup}
      - name: Maced
        components:
          - {type: UIGroup}
  - name: Sirens
    components:
      - {type: FeedbackPlayer}
  - name: Siren
    active: false
  - name: Screen
    components:
      - {type: PostProcessVolume}
      - {type: MaceManager, maceGroup: Canvas/Maced, maceVolume: Screen}
  - name: Police
    components:
      - type: PoliceManager
        timerObject: Canvas/Timer
        timerText: Canvas/Timer
        policeArrivalTime: 12.5
        disablePlayerMovementOnPoliceCalled: false
        policeArrivedFeedback: Sirens
        OnPoliceArrival:
          - {target: Siren, op: SetActive, args: [true]}
        policeUI: Canvas/GameOver
        policeUIShowDelay: 0.5
        policeUIFadeInTime: 2
  - name: Brisnel
    components:
      - type: KeyBinding
        OnKeyDown:
          - {target: Police, op: CallThePolice, args: [Brisnel]}
          - {target: Screen, op: UseMace, args: [0.5, 2]}
      - type: KeyBinding
        OnKeyDown:
          - {target: Police, op: CancelPoliceCall, args: [Brisnel]}
          - {target: Police, op: ThePoliceAppear}
)",
              "s.yaml", 1);
    PoliceManager* police = PoliceManager::Instance(world).Get();
    MaceManager* mace = MaceManager::Instance(world).Get();
    // The pointers are dereferenced from here on, so a missing manager has to end the test.
    ASSERT_TRUE(police && mace);
    const Ref<SceneObject> timer = world.Find("Timer");
    EXPECT_EQ(FieldOf(*police, "timerObject"), FieldTraits<Ref<SceneObject>>::ToValue(timer));
    // timerObject and timerText are both written as Canvas/Timer. The field's own type decides
    // whether the path gives the object or the TextLabel on it.
    EXPECT_EQ(FieldOf(*police, "timerText"), FieldTraits<Ref<TextLabel>>::ToValue(timer->Get<TextLabel>()));
    EXPECT_EQ(FieldOf(*police, "policeArrivalTime"), Value(12.5f));
    // The scene leaves player out, so it stays an empty reference and the load logs nothing about
    // it.
    EXPECT_EQ(FieldOf(*police, "player"), FieldTraits<Ref<FirstPersonController>>::ToValue({}));
    EXPECT_EQ(FieldOf(*police, "disablePlayerMovementOnPoliceCalled"), Value(false));
    EXPECT_EQ(FieldOf(*police, "policeUIShowDelay"), Value(0.5f));
    EXPECT_EQ(FieldOf(*police, "policeUIFadeInTime"), Value(2.0f));
    EXPECT_EQ(police->OnPoliceArrival.actions.size(), 1u);

    // The fields in declaration order, and nothing of the state beyond them.
    std::vector<std::string> names;
    for (const FieldInfo& f : TypeOf<PoliceManager>().fields)
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"timerObject", "timerText", "policeArrivalTime", "player",
                                               "disablePlayerMovementOnPoliceCalled", "policeArrivedFeedback",
                                               "OnPoliceArrival", "policeUI", "policeUIShowDelay",
                                               "policeUIFadeInTime"}));

    // This frame passes before the call. The label later reads 12.25, which is 12.5 less one frame
    // of 0.25, so time before the call is not counted off.
    world.Frame(0.25f);
    SceneObject* brisnel = world.Find("Brisnel");
    // The indexes follow the order in the scene: the first binding calls the police and uses the
    // mace, the second cancels and then makes the police appear.
    auto bindings = brisnel->GetAllInChildren<KeyBinding>();
    ASSERT_EQ(bindings.size(), 2u);
    bindings[0]->OnKeyDown.Invoke();
    EXPECT_TRUE(timer->ActiveSelf()) << "the call is pending";
    EXPECT_EQ(world.Find("Maced")->Get<UIGroup>()->Alpha(), 1);
    world.Frame(0.25f);
    EXPECT_EQ(timer->Get<TextLabel>()->Text(), "12.25");
    // The 0.25 frame is half of the 0.5 given to UseMace, which leaves 0.5 to be squared in the
    // formula.
    EXPECT_EQ(world.Find("Screen")->Get<PostProcessVolume>()->Weight(), 0.75f);  // 1 - 0.5^2

    bindings[1]->OnKeyDown.Invoke();
    EXPECT_FALSE(timer->ActiveSelf());
    EXPECT_EQ(timer->Get<TextLabel>()->Text(), "0.00");
    EXPECT_TRUE(world.Find("Siren") != nullptr) << "the arrival callbacks switched it on";
    EXPECT_EQ(world.Find("Sirens")->Get<FeedbackPlayer>()->PlayCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace gw
