/*
 * Checks that an output is written beside its target and takes its place only on Commit. Each test
 * opens an OutputFile, writes to its stream, then commits, closes or drops it, and looks at the
 * target's bytes and mode and at how many entries the folder holds. That count shows whether a
 * temporary file was left, so the tests let go of the object before counting.
 */
#include "report/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// The empty braces become a default-made iterator, which is the end of any folder. Links count as
// entries; subfolders are not entered.
size_t FilesIn(const std::filesystem::path& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// stat follows a symlink, so this is the mode of the file behind it. The mask drops the file type
// bits.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    stat(file.c_str(), &status);
    return status.st_mode & 0777;
}

struct OutputFileTest : ::testing::Test {
    TempFolder folder;
    std::string error;
};

// The target is replaced whole at the end; through a symlink the link stays and the file keeps its mode.
TEST_F(OutputFileTest, ACommitReplacesTheRealFileKeepingItsMode) {
    const std::string real = folder.Write("real.jsonl", "old");
    // 0600 differs from the 0644 a new file usually gets, so a mode that was not carried over
    // would show.
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink(real, folder.Path() / "link.jsonl");
    auto file = OutputFile::Beside(folder.Path() / "link.jsonl", error);
    ASSERT_TRUE(file) << error;
    file->Stream() << "new";
    // Flushing sends the bytes out of the stream's buffer, so "old" below proves they went
    // elsewhere and not merely that they were still waiting.
    file->Stream().flush();
    EXPECT_EQ(ReadFileBytes(real), "old");
    ASSERT_TRUE(file->Commit(error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.jsonl"));
    EXPECT_EQ(ReadFileBytes(real), "new");
    EXPECT_EQ(ModeOf(real), 0600u);
    file.reset();
    // The two are the real file and the link.
    EXPECT_EQ(FilesIn(folder.Path()), 2u);
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualModeAndItsFolder) {
    // The mask belongs to the whole process, so it is set for a known result, 0666 without 022 =
    // 0644, and put back afterwards.
    const mode_t mask = umask(022);
    auto file = OutputFile::Beside(folder.Path() / "out" / "run.jsonl", error);
    ASSERT_TRUE(file) << error;
    file->Stream() << "{}\n";
    EXPECT_TRUE(file->Commit(error)) << error;
    umask(mask);
    EXPECT_EQ(ReadFileBytes(folder.Path() / "out" / "run.jsonl"), "{}\n");
    EXPECT_EQ(ModeOf(folder.Path() / "out" / "run.jsonl"), 0644u);
}

TEST_F(OutputFileTest, WhatIsNotCommittedLeavesNothingBehind) {
    const std::string target = folder.Write("run.jsonl", "old");
    {
        auto file = OutputFile::Beside(target, error);
        ASSERT_TRUE(file) << error;
        file->Stream() << "half";
        // Close finishes the writing but does not replace the target; leaving the block then
        // removes the temporary file.
        EXPECT_TRUE(file->Close(error)) << error;
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    std::filesystem::path scratch;
    {
        auto file = OutputFile::Scratch(error);
        ASSERT_TRUE(file) << error;
        // The path is copied out because it is needed after the object is gone.
        scratch = file->Temporary();
        file->Stream() << "read back";
        ASSERT_TRUE(file->Close(error)) << error;
        EXPECT_EQ(ReadFileBytes(scratch), "read back");
    }
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

// Lost writes are told with their reason at the latest on close, and the target is kept.
TEST_F(OutputFileTest, AFullDiskFailsTheCommit) {
    const std::string target = folder.Write("run.jsonl", "old");
    auto file = OutputFile::Beside(target, error);
    ASSERT_TRUE(file) << error;
    {
        // The limit holds for this block. 1000 bytes against 100 must fail, though the stream may
        // buffer them and show nothing before Commit.
        const FileSizeLimit limit(100);
        file->Stream() << std::string(1000, 'x');
        EXPECT_FALSE(file->Commit(error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadFileBytes(target), "old");
    file.reset();
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

}  // namespace
}  // namespace gw
