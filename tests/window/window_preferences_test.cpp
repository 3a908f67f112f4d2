/*
 * Checks where the window preferences file lies, that saved values read back equal, and what Load
 * gives for a missing, malformed or out-of-range file.
 */
#include "window/window_preferences.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_folder.h"

namespace gw {

// Printed by a failed expectation.
std::ostream& operator<<(std::ostream& out, const WindowPreferences& p) {
    // Must stand in gw, outside the unnamed namespace, for GoogleTest to find it by the argument's
    // type.
    return out << p.mouseSensitivity << " x, " << (p.invertLook ? "inverted" : "upright") << ", volume "
               << p.volume;
}

namespace {

TEST(WindowPreferencesTest, KeptBesideTheStoredSettingsAndReadBackAsSaved) {
    TempFolder folder;
    const auto file = WindowPreferences::FileBeside(folder.Path() / "player" / "settings.yaml");
    EXPECT_EQ(file, folder.Path() / "player" / "window.yaml");
    std::ostringstream err;
    // No file exists yet; Load gives the defaults and writes nothing to err, as the empty check
    // below confirms.
    EXPECT_EQ(WindowPreferences::Load(file, err), WindowPreferences{});  // the first run
    const WindowPreferences set{1.75f, true, 0.4f};
    ASSERT_TRUE(set.Save(file, err));
    EXPECT_EQ(WindowPreferences::Load(file, err), set);
    EXPECT_EQ(err.str(), "");
    // Fractions are stored as whole percentages: 1.75 becomes 175 and 0.4 becomes 40.
    EXPECT_EQ(ReadFileBytes(file), "invert look: 1\nmouse sensitivity percent: 175\nvolume percent: 40\n");
}

TEST(WindowPreferencesTest, AnUnreadableFileGivesTheDefaultsWithOneLineAndValuesOutOfRangeAreClamped) {
    TempFolder folder;
    std::ostringstream err;
    const std::string bad = folder.Write("window.yaml", "volume percent: [loud]\n");
    EXPECT_EQ(WindowPreferences::Load(bad, err), WindowPreferences{});
    EXPECT_EQ(err.str(),
              "grimwalk: window settings file " + bad +
                  " is unreadable (line 1: expected an integer for \"volume percent\"); using defaults\n");
    const std::string wild = folder.Write(
        "wild/window.yaml", "mouse sensitivity percent: 100000\nvolume percent: -5\ninvert look: 7\n");
    // 100000 percent drops to the greatest sensitivity, -5 rises to 0, and 7 counts as true.
    EXPECT_EQ(WindowPreferences::Load(wild, err),
              (WindowPreferences{WindowPreferences::kMostSensitivity, true, 0}));
}

}  // namespace
}  // namespace gw
