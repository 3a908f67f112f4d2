/*
 * Tests SoundClip from both of its sources: clips generated in memory and audio files decoded
 * through libsndfile. The generated ones go through one table of normal and extreme arguments. The
 * file tests write their input into a temporary folder first, read it back and compare samples,
 * format and error text.
 */
#include "platform/sound_clip.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace gw {
namespace {

namespace fs = std::filesystem;
using Clip = std::shared_ptr<const SoundClip>;

// The largest absolute sample over all channels, or 0 for a clip without samples.
float Peak(const SoundClip& clip) {
    float peak = 0.0f;
    for (const float s : clip.Samples())
        peak = std::max(peak, std::abs(s));
    return peak;
}

// One row of the table: how to make the clip and what it must measure. The clip is built by a
// function so that it is made inside the loop, where a failure carries the row's label.
struct GeneratedCase {
    const char* label;
    std::function<Clip()> make;
    size_t frames;
    int sampleRate;
    float peak;
    bool twoLevels;  // every sample is +peak or -peak
};

TEST(SoundClipTest, GeneratedClips) {
    // Being constexpr, these can be used by value in the lambdas below without being captured.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    using W = SoundClip::Wave;
    // Frames are seconds times rate, so 0.25 s at 44100 gives 11025. Volume is held between 0 and
    // 1, with NaN as 0. Negative or NaN durations give an empty clip instead of a null one, and a
    // rate of 0 falls back to 44100. Huge or infinite silence stops at 60000 frames, which at 100
    // Hz is 600 seconds.
    const GeneratedCase cases[] = {
        {"sine", [] { return SoundClip::Tone("a", 440, 1, 0.5f); }, 44100, 44100, 0.5f, false},
        {"sine loud", [] { return SoundClip::Tone("a", 440, 0.5f, 3, W::Sine, 8000); }, 4000, 8000, 1, false},
        {"square", [] { return SoundClip::Tone("a", 100, 0.5f, 0.25f, W::Square, 8000); }, 4000, 8000, 0.25f,
         true},
        {"tone at zero hertz", [] { return SoundClip::Tone("a", 0, 1, 1, W::Sine, 100); }, 100, 100, 0,
         false},
        {"tone below zero hertz", [] { return SoundClip::Tone("a", -5, 1, 1, W::Square, 100); }, 100, 100, 0,
         false},
        {"tone quiet", [] { return SoundClip::Tone("a", 440, 1, -1, W::Sine, 1000); }, 1000, 1000, 0, false},
        {"tone nan volume", [] { return SoundClip::Tone("a", 440, 1, nan, W::Sine, 1000); }, 1000, 1000, 0,
         false},
        {"tone no time", [] { return SoundClip::Tone("a", 440, -1, 1); }, 0, 44100, 0, false},
        {"tone nan time", [] { return SoundClip::Tone("a", 440, nan, 1); }, 0, 44100, 0, false},
        {"tone bad rate", [] { return SoundClip::Tone("a", 440, 0.1f, 1, W::Sine, 0); }, 4410, 44100, 1,
         false},
        {"noise", [] { return SoundClip::Noise("a", 0.25f, 0.8f, 7); }, 11025, 44100, 0.8f, false},
        {"noise loud", [] { return SoundClip::Noise("a", 1, 2, 7, 8000); }, 8000, 8000, 1, false},
        {"noise no time", [] { return SoundClip::Noise("a", -2, 1, 7); }, 0, 44100, 0, false},
        {"silence", [] { return SoundClip::Silence("a", 2, 22050); }, 44100, 22050, 0, false},
        {"silence capped", [] { return SoundClip::Silence("a", 1e9f, 100); }, 60000, 100, 0, false},
        {"silence infinite", [] { return SoundClip::Silence("a", inf, 100); }, 60000, 100, 0, false},
    };
    for (const GeneratedCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Clip clip = c.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), "a");
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), c.sampleRate);
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_EQ(clip->Samples().size(), c.frames);
        EXPECT_FLOAT_EQ(clip->Length(), float(c.frames) / float(c.sampleRate));
        // Samples of a sine or of noise may miss the exact peak by a little, hence the tolerance,
        // but only downwards: the next check allows no overshoot.
        EXPECT_NEAR(Peak(*clip), c.peak, 0.002f);
        EXPECT_LE(Peak(*clip), c.peak);
        if (c.twoLevels) {
            // The comparison is exact, so a square wave may not contain a single zero or
            // in-between sample, not even the first one.
            const auto offLevel = [&](float s) { return s != c.peak && s != -c.peak; };
            EXPECT_EQ(std::count_if(clip->Samples().begin(), clip->Samples().end(), offLevel), 0);
        }
    }
}

TEST(SoundClipTest, NoiseIsTheSameForTheSameSeed) {
    // Copies the samples out, because the clip may be freed when the lambda returns.
    const auto samples = [](uint32_t seed) {
        const Clip clip = SoundClip::Noise("n", 0.1f, 1, seed);
        return std::vector<float>(clip->Samples().begin(), clip->Samples().end());
    };
    EXPECT_EQ(samples(3), samples(3));
    EXPECT_NE(samples(3), samples(4));
}

// Each test gets its own folder so runs in parallel never share a file.
class SoundClipFileTest : public testing::Test {
  protected:
    // The folder name joins suite, test and process id. Whatever an earlier process with the same
    // id left behind is removed first, so a test starts with an empty folder.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("grimwalk-") + info->test_suite_name() + "-" +
                                               info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
};

struct WrittenCase {
    const char* file;
    int format;
    int channels;
    int sampleRate;
    std::vector<float> samples;  // interleaved, as written
    std::vector<float> expected;
    float tolerance;
};

// Writes the case's samples with libsndfile. The sample count must be a multiple of the channel
// count, since the library is given whole frames. A fatal failure here ends this helper but not
// the test that called it.
void Write(const fs::path& file, const WrittenCase& c) {
    SF_INFO info{};
    info.channels = c.channels;
    info.samplerate = c.sampleRate;
    info.format = c.format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = sf_count_t(c.samples.size()) / c.channels;
    EXPECT_EQ(sf_writef_float(sound, c.samples.data(), frames), frames);
    // Closing finishes the file, so it has to happen before the clip is read back.
    sf_close(sound);
}

// Steps from -0.8 to 0.8 in tenths and repeats every 17 samples. Since 17 is no multiple of 2 or
// 3, the pattern shifts against the channels, and swapped channels or lost samples show up. The
// index becomes an int before 8 is taken off, as an unsigned value would wrap below zero.
std::vector<float> Ramp(size_t count) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = float(int(i % 17) - 8) / 10.0f;
    return samples;
}

TEST_F(SoundClipFileTest, DecodesWhatItWrote) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The 16-bit files may differ by one step, 1/32768. The float file must match exactly after
    // clamping: 1.5 becomes 1, -2 becomes -1 and NaN becomes 0. A file without samples is a valid,
    // empty clip and not an error.
    const WrittenCase cases[] = {
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, Ramp(200), Ramp(200), 1.0f / 32768},
        {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000, Ramp(300), Ramp(300), 1.0f / 32768},
        {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {}, {}, 0},
        // Float files are not normalised on reading, so the clip clamps them.
        {"loud.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, {1.5f, -2, nan, 0.25f}, {1, -1, 0, 0.25f}, 0},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder_ / c.file;
        Write(file, c);
        std::string error;
        const Clip clip = SoundClip::FromFile(file, "clip", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(clip->Name(), "clip");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.sampleRate);
        EXPECT_EQ(clip->FrameCount(), c.expected.size() / size_t(c.channels));
        // Fatal, because the loop below indexes both arrays by the expected size.
        ASSERT_EQ(clip->Samples().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->Samples()[i], c.expected[i], c.tolerance);
    }
}

// Longer than one read block, so the blocks must join up in order.
TEST_F(SoundClipFileTest, DecodesALongFileWhole) {
    // 10007 is prime, so blocks of several frames cannot divide it evenly and the last read is a
    // short one. Float samples within range come back unchanged, so the result is compared exactly
    // with what was written and expected stays empty.
    const WrittenCase c{"long.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 44100, Ramp(3 * 10007), {}, 0};
    Write(folder_ / c.file, c);
    std::string error;
    const Clip clip = SoundClip::FromFile(folder_ / c.file, "long", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->FrameCount(), 10007u);
    EXPECT_TRUE(
        std::equal(clip->Samples().begin(), clip->Samples().end(), c.samples.begin(), c.samples.end()));
}

TEST_F(SoundClipFileTest, RefusesWhatItCannotRead) {
    // The fixed seed gives the same bytes on every run, so the decoder is always handed the same
    // unreadable file.
    std::mt19937 bytes(5);
    std::ofstream noise(folder_ / "noise.wav", std::ios::binary);
    for (int i = 0; i < 4096; ++i)
        noise.put(char(bytes() & 0xff));
    noise.close();
    std::ofstream(folder_ / "empty.ogg").close();
    // A folder with a sound file's name shows that the kind of path is checked and not just its
    // ending.
    fs::create_directories(folder_ / "folder.wav");

    // Paths that are missing or are folders fail to open with an exact reason. Files that exist
    // but hold no sound fail to decode, and the wording after the prefix is left to the library.
    const struct {
        const char* file;
        std::string reason;  // empty: whatever libsndfile says, on one line
        const char* verb;
    } cases[] = {
        {"missing.wav", "it does not exist", "open"},
        {"folder.wav", "it is a folder", "open"},
        {"noise.wav", "", "decode"},
        {"empty.ogg", "", "decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder_ / c.file;
        std::string error;
        EXPECT_EQ(SoundClip::FromFile(file, "x", error), nullptr);
        const std::string prefix = std::string("cannot ") + c.verb + " " + file.string() + ": ";
        if (c.reason.empty()) {
            // Searching from position 0 backwards can match only at the start, so this asks
            // whether the error begins with the prefix. The next check makes sure a reason follows
            // it.
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
            EXPECT_GT(error.size(), prefix.size()) << error;
        } else {
            EXPECT_EQ(error, prefix + c.reason);
        }
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace gw
