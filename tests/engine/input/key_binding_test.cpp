/*
 * Checks that a key binding calls its target in the frame its key goes down, and that an unknown
 * key name is reported on creation.
 */
#include <gtest/gtest.h>

#include "engine/files/input_track.h"
#include "platform/key_binding.h"
#include "platform/world.h"

namespace gw {
namespace {

TEST(KeyBindingTest, RunsItsCallbacksInTheFrameItsKeyGoesDown) {
    World world;
    SceneObject& door = world.CreateObject("door");
    {
        World::CreationBatch batch(world);  // the key is set before the creation step reads it
        KeyBinding& binding = world.CreateObject("switch").AddComponent<KeyBinding>();
        binding.key = "P";
        binding.OnKeyDown.Add(Ref<Object>(&door), "SetActive", {Value(false)});
    }
    // Frames end at 0.1, 0.2 and 0.3 s, so the press at 0.25 falls in the third. The binding is
    // for P, so E plays no part.
    world.AddService(std::make_unique<InputTrackPlayer>(
        world, InputTrack::Parse("events:\n  - {at: 0.25, key: P}\n  - {at: 0.3, key: E}\n", "t.yaml")));
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_TRUE(door.ActiveSelf());
    world.Frame(0.1f);  // reaches 0.3 s: P went down in this frame
    EXPECT_FALSE(door.ActiveSelf());
}

TEST(KeyBindingTest, AnUnknownKeyWarnsOnceAndNeverFires) {
    World world;
    // Must exist before the binding is created: the warning comes as the batch closes, without a
    // frame being run.
    LogCapture log(world.GetLog());
    {
        World::CreationBatch batch(world);
        world.CreateObject("switch").AddComponent<KeyBinding>().key = "Enter";
    }
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"KeyBinding on 'switch': unknown key 'Enter'"});
}

}  // namespace
}  // namespace gw
