// Saving settings when the process dies half-way, when two processes save at once, and through links.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/stored_settings.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// The writer and the reader share this count, so ReadGeneration asks for exactly the keys
// SaveGeneration set.
constexpr int kKeys = 40;

// Every key holds the same number, so a file that mixes two saves or lost its tail shows.
bool SaveGeneration(const fs::path& file, int generation) {
    Log log;
    StoredSettings settings(file, log);
    // Nothing is loaded first, so the saved file holds this generation alone and owes nothing to
    // what was on disk.
    for (int k = 0; k < kKeys; ++k)
        settings.SetInt("key " + std::to_string(k), generation);
    return settings.Save();
}

// The generation the file holds whole, or -1 for a file that is unreadable, partial or mixed.
int ReadGeneration(const fs::path& file) {
    Log log;
    LogCapture capture(log);
    StoredSettings settings(file, log);
    settings.Load();
    // A failed load is noticed only through the log: one captured line of any level makes the file
    // count as broken.
    if (!capture.Lines().empty()) return -1;
    const int first = settings.GetInt("key 0", -1);
    for (int k = 0; k < kKeys; ++k) {
        // Generations start at 0, so neither default can pass for one. A file that lost just key
        // 39 gives -2 there and fails; a missing file gives -1 for key 0, then -2 at k = 0, and
        // fails too.
        if (settings.GetInt("key " + std::to_string(k), -2) != first) return -1;
    }
    return first;
}

// A child that saves ever newer generations until it is killed or has saved `count` of them.
pid_t StartSaver(const fs::path& file, int firstGeneration, int count) {
    const pid_t pid = fork();
    // The child must leave through _exit. Returning would run the rest of the test a second time,
    // and the destructor of the parent's TempFolder with it.
    if (pid == 0) {
        for (int g = firstGeneration; g < firstGeneration + count; ++g) {
            if (!SaveGeneration(file, g)) _exit(1);
        }
        _exit(0);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no normal exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Age(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Sorted because a directory iterator promises no order, and the tests compare whole lists.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsDurability, ASaverKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const fs::path file = folder.Path() / "settings.yaml";
    ASSERT_TRUE(SaveGeneration(file, 0));
    // The highest generation seen on disk so far. It may stay or rise between attempts but never
    // fall, since a finished save must not be undone by a later kill.
    int newest = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        // A million saves cannot run out in the two milliseconds or less before the kill, so the
        // child is still at work when it dies.
        const pid_t saver = StartSaver(file, newest + 1, 1000000);
        // Spread the kills over the first milliseconds of saving, where every step of a save falls.
        usleep(useconds_t((attempt * 37) % 2000));
        kill(saver, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and reaps it so 300
        // attempts leave no zombies.
        waitpid(saver, nullptr, 0);
        const int generation = ReadGeneration(file);
        // This also catches a broken file: newest is at least 0, so -1 fails.
        ASSERT_GE(generation, newest) << "attempt " << attempt;
        newest = generation;
    }
    // Whatever temporaries the kills left behind go with the next save once they are old.
    for (const std::string& name : Entries(folder.Path()))
        Age(folder.Path() / name);
    ASSERT_TRUE(SaveGeneration(file, newest + 1));
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.yaml"});
}

TEST(SettingsDurability, TwoSaversAtOnceNeverLeaveAnEmptyOrUnreadableFile) {
    TempFolder folder;
    const fs::path file = folder.Path() / "settings.yaml";
    ASSERT_TRUE(SaveGeneration(file, 0));
    // The two ranges, 1 to 1000 and 10000 to 10999, do not overlap, so the final number tells
    // which saver finished last.
    const pid_t first = StartSaver(file, 1, 1000);
    const pid_t second = StartSaver(file, 10000, 1000);
    int reads = 0;
    int broken = 0;
    // Once the first saver is reaped, waitpid returns -1 instead of 0, and the loop goes on only
    // until 50 reads are made.
    while (waitpid(first, nullptr, WNOHANG) == 0 || reads < 50) {
        broken += ReadGeneration(file) < 0;
        ++reads;
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    // This blocks until the second saver ends, so the checks below look at a folder nobody is
    // writing to.
    EXPECT_EQ(ExitCode(second), 0);
    const int last = ReadGeneration(file);
    EXPECT_TRUE(last == 1000 || last == 10999) << last;
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.yaml"});
}

TEST(SettingsDurability, SavingThroughALinkKeepsTheLinkAndTheFilesMode) {
    TempFolder folder;
    const fs::path real = folder.Path() / "real" / "settings.yaml";
    const fs::path link = folder.Path() / "settings.yaml";
    ASSERT_TRUE(SaveGeneration(real, 0));
    // The mode is set to 0600 by hand, so the check after the save does not depend on the umask.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, link);

    ASSERT_TRUE(SaveGeneration(link, 7));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadGeneration(real), 7);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The folder behind the link is checked as well, for a temporary left beside the real file.
    EXPECT_EQ(Entries(real.parent_path()), std::vector<std::string>{"settings.yaml"});
}

TEST(SettingsDurability, SavingThroughADanglingLinkMakesTheFileItNames) {
    TempFolder folder;
    const fs::path real = folder.Path() / "real" / "settings.yaml";
    const fs::path link = folder.Path() / "settings.yaml";
    fs::create_directories(real.parent_path());
    // A relative link target is resolved from the link's own folder, not from the working
    // directory of the test.
    fs::create_symlink("real/settings.yaml", link);

    ASSERT_TRUE(SaveGeneration(link, 3));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadGeneration(real), 3);
}

TEST(SettingsDurability, OnlyAbandonedTemporariesOfTheSameFileAreRemoved) {
    TempFolder folder;
    const fs::path file = folder.Path() / "settings.yaml";
    // The three files differ in one respect each: the first is old and belongs to settings.yaml,
    // the second belongs to it but is new, the third is old but belongs to other.yaml. Only the
    // first may go.
    const std::string abandoned = folder.Write(".settings.yaml.tmp-dead01", "key 0: 1\n");
    const std::string fresh = folder.Write(".settings.yaml.tmp-live01", "key 0: 2\n");
    const std::string other = folder.Write(".other.yaml.tmp-dead02", "x: 1\n");
    Age(abandoned);
    Age(other);
    ASSERT_TRUE(SaveGeneration(file, 1));
    EXPECT_EQ(
        Entries(folder.Path()),
        (std::vector<std::string>{".other.yaml.tmp-dead02", ".settings.yaml.tmp-live01", "settings.yaml"}));
}

// Anyone who may write to the folder can name a FIFO like a temporary: opening it to try its lock would
// wait for a writer for ever. The save goes on and leaves it be.
TEST(SettingsDurability, AFifoNamedLikeATemporaryIsLeftUnopened) {
    TempFolder folder;
    const fs::path file = folder.Path() / "settings.yaml";
    const fs::path fifo = folder.Path() / ".settings.yaml.tmp-fifo01";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Age(fifo);
    ASSERT_TRUE(SaveGeneration(file, 2));
    EXPECT_EQ(ReadGeneration(file), 2);
    EXPECT_EQ(Entries(folder.Path()),
              (std::vector<std::string>{".settings.yaml.tmp-fifo01", "settings.yaml"}));
}

}  // namespace
}  // namespace gw
