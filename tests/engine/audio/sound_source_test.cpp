/*
 * Checks how a source picks a random one-shot from a list, using the world's own random generator.
 * The tests read the pick back through the source's last one-shot and its counter, and reseed the
 * generator to compare runs. No frame is advanced and the fixture adds no mixer, so picking and
 * counting must work at the call itself.
 */
#include "platform/sound_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/world.h"

namespace gw {
namespace {

struct SoundSourceTest : ::testing::Test {
    World world;
    SoundSource& source = world.CreateObject("Hammer").AddComponent<SoundSource>();
};

TEST_F(SoundSourceTest, ARandomOneShotIsOneOfTheClipsPickedByTheWorldsRandomNumbers) {
    const std::vector<std::shared_ptr<const SoundClip>> clips = {SoundClip::Tone("bonk", 200, 0.1f, 1),
                                                                 SoundClip::Tone("thud", 100, 0.1f, 1),
                                                                 SoundClip::Tone("clang", 800, 0.1f, 1)};
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        // Stops the test on a failed pick, before LastOneShot is dereferenced.
        ASSERT_TRUE(source.PlayRandomOneShot(clips));
        heard.insert(source.LastOneShot()->Name());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"bonk", "clang", "thud"}));
    EXPECT_EQ(source.OneShotsPlayed(), 60);

    // The same seed picks the same clips.
    std::vector<std::string> first, second;
    for (std::vector<std::string>* picks : {&first, &second}) {
        world.GetRandom().Seed(7);
        for (int i = 0; i < 10; ++i) {
            source.PlayRandomOneShot(clips);
            picks->push_back(source.LastOneShot()->Name());
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(SoundSourceTest, AnEmptyListOfClipsPlaysNothingAndDrawsNoNumber) {
    world.GetRandom().Seed(3);
    EXPECT_FALSE(source.PlayRandomOneShot({}));
    EXPECT_EQ(source.OneShotsPlayed(), 0);
    // Equal first values after the same seed show that the empty call left the generator where it
    // was; one hidden draw would shift this value to the second of the sequence.
    const float next = world.GetRandom().Value();
    world.GetRandom().Seed(3);
    EXPECT_EQ(world.GetRandom().Value(), next);
}

}  // namespace
}  // namespace gw
