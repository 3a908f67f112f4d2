/*
 * Exercises an integer settings store that keeps its values as YAML, by comparing the bytes on
 * disk, the folder listing and the captured log lines with what each scenario expects. Tests on
 * disk follow one path: put a file or obstacle in a private folder, run Load or Save on a store,
 * then check the result, often through a second store on the same path that stands for the next
 * run. The log matters as much as the values, since a good run must stay silent and a bad file
 * must give one warning. The last test needs no folder and checks how the default path follows
 * from two environment variables.
 */
#include "platform/stored_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement and a Load
// right after sees all the bytes. Existing content is replaced, and the view carries its length,
// so embedded NUL bytes are written too.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare against a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own folder so runs in parallel never share a file.
class StoredSettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name separate tests within one run; the process id separates runs going
        // on at the same time.
        std::string name = std::string("grimwalk-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(getpid());
        // Parameterised gtest names contain slashes, which would turn the one folder name into
        // nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder_ = fs::temp_directory_path() / name;
        // Process ids are reused, so a run that died before TearDown may have left a folder of the
        // same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The path is just named here; no file exists until a test writes or saves one.
        file_ = folder_ / "settings.yaml";
    }
    void TearDown() override {
        std::error_code ec;
        // With the error_code overload a failed cleanup does not throw out of TearDown.
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path file_;
    Log log_;
    // Must stay below log_: members are built in declaration order and destroyed in reverse, so
    // the log outlives the capture attached to it.
    LogCapture capture_{log_};
};

TEST_F(StoredSettingsTest, ValuesSurviveARestart) {
    {
        StoredSettings settings(file_, log_);
        settings.SetInt("screen res index", 3);
        settings.SetInt("fullscreen", 0);
        settings.SetInt("fullscreen", 1);
        settings.SetInt("lowest", INT_MIN);
        settings.SetInt("highest", INT_MAX);
        settings.SetInt("dropped", 7);
        settings.DeleteKey("dropped");
        ASSERT_TRUE(settings.Save());
    }
    // Keys come out sorted, not in the order they were set: "screen res index" was set first but
    // is written last. The overwritten "fullscreen" appears once with its later value, and the
    // deleted key leaves no line.
    EXPECT_EQ(ReadFileBytes(file_),
              "fullscreen: 1\nhighest: 2147483647\nlowest: -2147483648\nscreen res index: 3\n");

    StoredSettings restarted(file_, log_);
    restarted.Load();
    EXPECT_EQ(restarted.GetInt("fullscreen", -1), 1);
    EXPECT_EQ(restarted.GetInt("screen res index", -1), 3);
    EXPECT_EQ(restarted.GetInt("lowest", 0), INT_MIN);
    EXPECT_EQ(restarted.GetInt("highest", 0), INT_MAX);
    EXPECT_FALSE(restarted.HasKey("dropped"));
    EXPECT_EQ(restarted.GetInt("dropped", 42), 42);
    EXPECT_TRUE(capture_.Lines().empty());
}

// Keys that YAML would read as something else unless the writer quotes them.
TEST_F(StoredSettingsTest, AwkwardKeysSurviveARestart) {
    const std::string keys[] = {"",     "~",    "null", "true",  "1",           "- a",
                                "a: b", "x #c", "[x]",  " lead", "full\nscreen"};
    StoredSettings settings(file_, log_);
    // Each key gets its own index as value, so keys that collapse into one show up. If "~" (1) and
    // "null" (2) were both read as a YAML null, they could not both come back with their own
    // numbers.
    for (size_t i = 0; i < std::size(keys); ++i)
        settings.SetInt(keys[i], int(i));
    ASSERT_TRUE(settings.Save());

    StoredSettings restarted(file_, log_);
    restarted.Load();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(restarted.GetInt(keys[i], -1), int(i)) << "key [" << keys[i] << "]";
    EXPECT_TRUE(capture_.Lines().empty());
}

// A headless run's settings: saved and loaded again as a file would be, with nothing written anywhere.
TEST_F(StoredSettingsTest, SettingsInMemoryKeepWhatWasSavedAndTouchNoFile) {
    // Both variables that decide the default path point into the test folder, so a store that
    // wrongly fell back to a file on disk would leave an entry for the listing below to catch.
    const ScopedEnv xdg("XDG_CONFIG_HOME", folder_.c_str());
    const ScopedEnv home("HOME", folder_.c_str());
    StoredSettings settings(log_);
    settings.Load();
    EXPECT_FALSE(settings.HasKey("fullscreen"));
    settings.SetInt("fullscreen", 0);
    EXPECT_TRUE(settings.Save());
    settings.SetInt("screen res index", 4);  // never saved
    // Load goes back to the last saved state: the saved "fullscreen" returns and the later,
    // unsaved key is dropped.
    settings.Load();
    EXPECT_EQ(settings.GetInt("fullscreen", 1), 0);
    EXPECT_FALSE(settings.HasKey("screen res index"));
    EXPECT_TRUE(settings.File().empty());
    EXPECT_TRUE(FolderEntries(folder_).empty());
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(StoredSettingsTest, MissingFileIsEmptyWithoutWarning) {
    StoredSettings settings(file_, log_);
    // Set before Load to prove that loading a missing file empties the store and does not merge
    // into what it held.
    settings.SetInt("fullscreen", 1);
    settings.Load();
    EXPECT_FALSE(settings.HasKey("fullscreen"));
    EXPECT_EQ(settings.GetInt("fullscreen", 5), 5);
    EXPECT_TRUE(capture_.Lines().empty());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(StoredSettingsTest, CorruptFileWarnsOnceGivesDefaultsAndIsLeftAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> detail;  // none where the parser's own wording is reported
    };
    // A case with a detail is matched to the full message; the others depend on the YAML parser's
    // wording, so just the start and end are checked. The first case passes its length, 7, because
    // a C string would stop at the leading NUL. 2147483648 is one above INT_MAX. The last file has
    // 14 + 1 + 65536 + 1 = 65552 bytes, 16 over the limit.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff\xfe\x01\x7f{{", 7), std::nullopt},
        {"a list", "- fullscreen\n- 1\n", "line 1: expected a mapping of keys to integers"},
        {"a plain word", "hello\n", "line 1: expected a mapping of keys to integers"},
        {"a non-integer value", "screen res index: 3\nfullscreen: yes\n",
         "line 2: expected an integer for \"fullscreen\""},
        {"a doubled sign", "fullscreen: +-1\n", "line 1: expected an integer for \"fullscreen\""},
        {"a fraction", "fullscreen: 1.5\n", "line 1: expected an integer for \"fullscreen\""},
        {"a quoted number", "fullscreen: \"1\"\n", "line 1: expected an integer for \"fullscreen\""},
        {"a missing value", "fullscreen:\n", "line 1: expected an integer for \"fullscreen\""},
        {"a nested mapping", "fullscreen:\n  on: 1\n", "line 1: expected an integer for \"fullscreen\""},
        {"an out-of-range integer", "screen res index: 2147483648\n",
         "line 1: integer out of range for \"screen res index\""},
        {"a repeated key", "fullscreen: 1\nfullscreen: 0\n", "line 2: \"fullscreen\" appears twice"},
        {"a key with a line break", "\"full\\nscreen\": on\n",
         "line 1: expected an integer for \"full\\nscreen\""},
        {"a syntax error", "fullscreen: 1\n  screen res index: [3\n", std::nullopt},
        // Good settings behind a long comment: past the bound nothing of it is taken.
        {"a file over 64 KB", "fullscreen: 1\n#" + std::string(65536, 'x') + "\n",
         "it is larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture_.Clear();
        WriteBytes(file_, c.bytes);
        StoredSettings settings(file_, log_);
        // This value has to vanish as well, so a failed Load leaves an empty store, not the
        // previous values.
        settings.SetInt("fullscreen", 1);
        settings.Load();

        EXPECT_FALSE(settings.HasKey("fullscreen"));
        // Some cases hold a valid "screen res index: 3" before the bad line; one bad entry
        // discards the whole file, including what was parsed earlier.
        EXPECT_FALSE(settings.HasKey("screen res index"));
        EXPECT_TRUE(settings.Unreadable());
        EXPECT_EQ(ReadFileBytes(file_), c.bytes);
        const std::vector<std::string> lines = capture_.Lines();
        // Fatal on mismatch, because the checks below index lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(capture_.Lines(LogLevel::Warning).size(), 1u);
        const std::string head = "settings file " + file_.string() + " is unreadable (";
        const std::string tail = "); using defaults";
        // The message quotes keys taken from the file, so a line break in a key must arrive
        // escaped, or one warning would spread over two log lines. The cast matters where char is
        // signed: a byte such as 0xff would be negative there and count as below 0x20.
        EXPECT_TRUE(std::none_of(lines[0].begin(), lines[0].end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
        })) << lines[0];
        if (c.detail) {
            EXPECT_EQ(lines[0], head + *c.detail + tail);
        } else {
            EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(tail)) << lines[0];
        }
    }
}

// A FIFO with no writer would block an ordinary open for ever; it is refused like a folder is.
TEST_F(StoredSettingsTest, AFileThatIsNotRegularWarnsAndGivesDefaultsWithoutBlocking) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. The ASSERT_EQ in the
        // first one returns from that lambda alone, not from the test.
        void (*make)(const fs::path&);
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture_.Clear();
        // Clears the FIFO of the previous case, since a folder cannot be created over it.
        fs::remove_all(file_);
        c.make(file_);
        StoredSettings settings(file_, log_);
        settings.SetInt("fullscreen", 1);
        settings.Load();

        EXPECT_FALSE(settings.HasKey("fullscreen"));
        EXPECT_EQ(capture_.Lines(LogLevel::Warning),
                  std::vector<std::string>{"settings file " + file_.string() + " is unreadable (" + c.reason +
                                           "); using defaults"});
    }
}

TEST_F(StoredSettingsTest, SaveAfterACorruptLoadReplacesTheFile) {
    WriteBytes(file_, "- not a mapping\n");
    StoredSettings settings(file_, log_);
    settings.Load();
    settings.SetInt("fullscreen", 1);
    ASSERT_TRUE(settings.Save());

    // Drops the warning from the corrupt load, so the final check covers just the restarted store.
    capture_.Clear();
    StoredSettings restarted(file_, log_);
    restarted.Load();
    EXPECT_EQ(restarted.GetInt("fullscreen", 0), 1);
    EXPECT_FALSE(restarted.Unreadable());
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(StoredSettingsTest, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile) {
    const fs::path nested = folder_ / "config" / "grimwalk" / "settings.yaml";
    StoredSettings settings(nested, log_);
    settings.SetInt("fullscreen", 1);
    ASSERT_TRUE(settings.Save());
    // The first save has to create two folder levels; this one replaces an existing file. The
    // listing below would show a temporary left by either.
    settings.SetInt("fullscreen", 0);
    ASSERT_TRUE(settings.Save());

    EXPECT_EQ(FolderEntries(nested.parent_path()), std::vector<std::string>{"settings.yaml"});
    EXPECT_EQ(ReadFileBytes(nested), "fullscreen: 0\n");
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(StoredSettingsTest, FailedSaveWarnsOnceAndKeepsWhatWasThere) {
    // A folder in the way of the file, and a file in the way of the folder: both refuse
    // without needing permissions, which a test run as root would ignore.
    fs::create_directories(file_ / "inside");
    WriteBytes(folder_ / "plain", "keep me");
    // The first target's parent exists but its own name is taken by a non-empty folder; the second
    // target's parent is a regular file, so its folder cannot be made.
    const fs::path targets[] = {file_, folder_ / "plain" / "settings.yaml"};
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        capture_.Clear();
        StoredSettings settings(target, log_);
        settings.SetInt("fullscreen", 1);
        EXPECT_FALSE(settings.Save());
        ASSERT_EQ(capture_.Lines().size(), 1u);
        EXPECT_EQ(capture_.Lines(LogLevel::Warning)[0].rfind(
                      "settings file " + target.string() + " could not be saved (", 0),
                  0u);
    }
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_EQ(ReadFileBytes(folder_ / "plain"), "keep me");
    // The listing also shows that the failed saves left no temporary next to the obstacles.
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"plain", "settings.yaml"}));
}

TEST(StoredSettingsDefaultPath, PrefersXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A null pointer stands for an unset variable. An empty value counts as unset: an empty
    // XDG_CONFIG_HOME with HOME at /home/u gives the .config path under /home/u, and with neither
    // usable the file falls in the current directory.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/grimwalk/settings.yaml"},
        {"", "/home/u", "/home/u/.config/grimwalk/settings.yaml"},
        {nullptr, "/home/u", "/home/u/.config/grimwalk/settings.yaml"},
        {nullptr, nullptr, "./grimwalk-settings.yaml"},
        {"", "", "./grimwalk-settings.yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(StoredSettings::DefaultPath(), c.expected);
    }
}

}  // namespace
}  // namespace gw
