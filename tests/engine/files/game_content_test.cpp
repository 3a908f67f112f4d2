/*
 * Checks the game's real picture and sound files against the content limits. Each test lists one
 * folder, decodes every file with the matching extension through the engine's own loaders, and
 * compares the result with the constants below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound_clip.h"
#include "platform/sprite.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Found by listing the folder, so that pictures and sounds added later are covered too.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    // The listing does not descend into subfolders, and its order is unspecified, so the paths are
    // sorted to keep runs comparable.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

const fs::path kGame = fs::path(GW_SOURCE_DIR) / "game";

// The content rules of tools/art: phone-sized pictures, short mono clips at one rate.
constexpr int kMaxSpriteSide = 512;
constexpr int kSoundRate = 22050;
constexpr float kMaxSoundSeconds = 20;

TEST(GameContentTest, EverySpriteDecodesWithinThePhoneSize) {
    const auto files = FilesIn(kGame / "sprites", ".png");
    // Without this, an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        std::string error;
        const auto sprite = Sprite::FromFile(file, file.stem().string(), 0, error);
        // A failed decode ends the test here, because the sprite is dereferenced next.
        ASSERT_NE(sprite, nullptr) << error;
        EXPECT_LE(std::max(sprite->Width(), sprite->Height()), kMaxSpriteSide) << file;
    }
}

TEST(GameContentTest, EverySoundDecodesAsAShortMonoClip) {
    const auto files = FilesIn(kGame / "sounds", ".wav");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        std::string error;
        const auto clip = SoundClip::FromFile(file, file.stem().string(), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Channels(), 1) << file;
        EXPECT_EQ(clip->SampleRate(), kSoundRate) << file;
        // A clip without frames would satisfy the length limit, so emptiness is checked
        // separately.
        EXPECT_GT(clip->FrameCount(), 0u) << file;
        EXPECT_LE(clip->Length(), kMaxSoundSeconds) << file;
    }
}

}  // namespace
}  // namespace gw
