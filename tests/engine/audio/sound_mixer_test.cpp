/*
 * Drives a world with an audio mixer in 10 ms frames and compares the samples a source has put out
 * with values worked out by hand. A test gives the source a clip, starts it, advances one or more
 * frames and then reads the output back. The fixture's world is declared first because the
 * initialisers of the mixer and the source both use it, and the mixer is registered before the
 * source exists.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "platform/sound_source.h"
#include "platform/world.h"

namespace gw {
namespace {

// 441 samples at 44.1 kHz: one frame of this length mixes exactly that many.
constexpr float kTenMs = 0.01f;

struct SoundMixerTest : ::testing::Test {
    World world;
    SoundMixer& mixer = world.AddService(std::make_unique<SoundMixer>(world));
    SoundSource& source = world.CreateObject("Radio").AddComponent<SoundSource>();

    // The buffer ends with the newest sample, so right after one 10 ms frame Output(441)[0] is the
    // first sample of that frame.
    std::vector<float> Output(size_t count) const {
        std::vector<float> out(count);
        source.GetOutputData(out);
        return out;
    }
    // Takes absolute values because the two halves of a square wave would cancel in a plain mean.
    float MeanAbs(size_t count) const {
        float sum = 0;
        for (const float s : Output(count))
            sum += std::abs(s);
        return sum / float(count);
    }
};

TEST_F(SoundMixerTest, TheOutputIsTheClipAtItsVolumeAndEndsWithIt) {
    source.clip = SoundClip::Tone("beep", 441, 0.02f, 1, SoundClip::Wave::Square);  // 100 samples a cycle
    source.volume = 0.5f;
    source.Play();
    world.Frame(kTenMs);
    const std::vector<float> out = Output(441);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[49], 0.5f);
    EXPECT_FLOAT_EQ(out[50], -0.5f);
    EXPECT_FLOAT_EQ(MeanAbs(441), 0.5f);
    EXPECT_NEAR(source.Time(), 0.01f, 1e-4f);
    EXPECT_TRUE(source.IsPlaying());
    // The clip lasts 0.02 s, or 882 samples: this frame plays the second 441 and the next one
    // finds nothing left.
    world.Frame(kTenMs);
    world.Frame(kTenMs);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(MeanAbs(441), 0);  // the last frame was silence after its end
}

TEST_F(SoundMixerTest, ALoopingClipGoesOnAndOneShotsAddOverItAndClip) {
    source.clip = SoundClip::Tone("hum", 441, 0.01f, 0.6f, SoundClip::Wave::Square);
    source.loop = true;
    source.Play();
    for (int i = 0; i < 5; ++i)
        world.Frame(kTenMs);
    EXPECT_TRUE(source.IsPlayingClip());
    // The last 1000 of the 2205 samples span two loop seams, so a gap at a seam would pull the
    // mean below 0.6.
    EXPECT_FLOAT_EQ(MeanAbs(1000), 0.6f);

    source.PlayOneShot(SoundClip::Tone("clank", 441, 0.005f, 0.6f, SoundClip::Wave::Square), 1);
    world.Frame(kTenMs);
    const std::vector<float> out = Output(441);
    EXPECT_FLOAT_EQ(out[0], 1.0f);    // 0.6 + 0.6, clipped
    // The shot holds about 220 samples. Sample 300 opens the hum's fourth cycle, so the hum alone
    // gives +0.6.
    EXPECT_FLOAT_EQ(out[300], 0.6f);  // the shot has ended
    EXPECT_EQ(source.OneShotsPlayed(), 1);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundMixerTest, SoundRunsOnRealTimeAndNeedsAClipAndAnEnabledSource) {
    source.clip = SoundClip::Noise("static", 1, 1, 7);
    source.Play();
    world.SetTimeScale(0);
    world.Frame(kTenMs);
    EXPECT_GT(MeanAbs(441), 0.3f);  // a paused game still sounds

    source.SetEnabled(false);
    world.Frame(kTenMs);
    EXPECT_NEAR(source.Time(), 0.01f, 1e-4f);  // held where it was

    SoundSource& empty = world.CreateObject("Mute").AddComponent<SoundSource>();
    empty.Play();
    empty.PlayOneShot(nullptr);
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(SoundMixerTest, OutputOlderThanTheSourceOrItsHistoryReadsAsSilence) {
    source.clip = SoundClip::Tone("square", 441, 1, 1, SoundClip::Wave::Square);
    source.Play();
    world.Frame(kTenMs);
    std::vector<float> out(SoundSource::kOutputHistory + 10);
    source.GetOutputData(out);
    const size_t newest = out.size() - 1;   // sample 440 of the clip
    EXPECT_FLOAT_EQ(out[0], 0);             // older than the history
    EXPECT_FLOAT_EQ(out[newest - 441], 0);  // before the source played
    EXPECT_FLOAT_EQ(out[newest - 440], 1);  // sample 0
    EXPECT_FLOAT_EQ(out[newest - 50], -1);  // sample 390, late in its cycle
    // Sample 440 is 40 samples into its 100-sample cycle, in the positive half.
    EXPECT_FLOAT_EQ(out[newest], 1);
}

}  // namespace
}  // namespace gw
