/*
 * Checks which targets an output refuses and the exact reason it gives. One table is run through
 * OutputRefusal, and an empty answer means the target may be used. The cases need real entries on
 * disk, so links, a FIFO and a folder are made first.
 */
#include "report/output_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace gw {
namespace {

TEST(OutputTargetTest, RefusesWhatAnOutputMustNotReplace) {
    TempFolder folder;
    const std::filesystem::path root = folder.Path();
    const std::string settings = folder.Write("settings.yaml", "volume: 3\n");
    const std::string old = folder.Write("old.png", "a map");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(settings, root / "link.yaml");
    // A hard link is a second name for the same file, which no tidying of paths can reveal; the
    // files themselves have to be compared.
    std::filesystem::create_hard_link(settings, root / "hard.yaml");
    std::filesystem::create_directory(root / "sub");
    // The first file exists and the second does not, so the second can be recognised by its path
    // alone.
    const std::vector<NamedFile> named{{settings, "the settings file"},
                                       {root / "new.jsonl", "the trace file"}};
    struct Case {
        std::filesystem::path target;
        std::string refusal;
        bool devicesAllowed = false;
    };
    // Allowing devices lifts the refusal for the FIFO and the device but not for the folder.
    const Case cases[] = {
        {old, ""},
        {root / "absent.png", ""},
        {root / "sub", "it is a folder"},
        {root / "sub", "it is a folder", true},
        {root / "absent/", "it names a folder"},
        {"", "the name is empty"},
        {root / "fifo", "it is a FIFO"},
        {root / "fifo", "", true},
        // Looked at, never opened: replacing the system's own device is what this prevents.
        {"/dev/null", "it is a device"},
        {"/dev/null", "", true},
        {settings, "it is the settings file"},
        {root / "link.yaml", "it is the settings file"},
        {root / "hard.yaml", "it is the settings file"},
        {root / "sub" / ".." / "settings.yaml", "it is the settings file"},
        {root / "." / "new.jsonl", "it is the trace file"},  // neither is there yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        EXPECT_EQ(OutputRefusal(c.target, named, c.devicesAllowed), c.refusal);
    }
    // Asking must leave the FIFO in place.
    EXPECT_EQ(std::filesystem::status(root / "fifo").type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace gw
