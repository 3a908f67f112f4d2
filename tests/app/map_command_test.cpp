/*
 * Draws maps from run traces and checks the resulting files and the one-line errors. Most tests go
 * through RunMap with the fixture's options, starting from a trace in the source tree; the thin
 * traces are built in memory and given to DrawMap directly. The failure tests also look at the
 * folder afterwards, since a refused or broken write must leave existing files alone and no
 * temporary files behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/map_command.h"
#include "report/map_drawing.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace gw {
namespace {

// Puts four bytes together with the highest first, so 0, 0, 6, 64 give 6 * 256 + 64 = 1600. The
// cast matters where char is signed: a byte above 127 would otherwise be extended with ones and
// spoil the higher bits. Reading past the end throws through at().
uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

struct MapCommandTest : ::testing::Test {
    TempFolder folder;
    std::ostringstream out, err;
    MapOptions options;

    MapCommandTest() { options.trace = std::string(GW_SOURCE_DIR) + "/tests/data/garden.trace.jsonl"; }
};

TEST_F(MapCommandTest, DrawsAPngIntoAFolderItMakes) {
    options.out = (folder.Path() / "maps" / "of" / "garden.png").string();
    ASSERT_EQ(RunMap(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "map written to " + options.out + "\n");
    EXPECT_EQ(err.str(), "");
    const std::string png = ReadFileBytes(options.out);
    // The checks below read up to byte 23. A PNG starts with 8 signature bytes and a 4-byte
    // length, then IHDR at 12, the width at 16 and the height at 20.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), uint32_t(kMapWidth));
    EXPECT_EQ(BigEndian(png, 20), uint32_t(kMapHeight));
}

TEST_F(MapCommandTest, DrawsAnSvgWhenTheNameSaysSo) {
    options.out = (folder.Path() / "garden.svg").string();
    ASSERT_EQ(RunMap(options, out, err), 0) << err.str();
    const std::string svg = ReadFileBytes(options.out);
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    const std::string size = "width=\"1600px\" height=\"1200px\"";
    EXPECT_NE(svg.find(size), std::string::npos) << svg.substr(0, 300);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

// A run that stopped at once, or an older trace without the scene: still a map, fitted to what there is.
TEST_F(MapCommandTest, DrawsThinTraces) {
    RunTrace oneFrame;
    oneFrame.trails["Gus"] = {{1, 0.1, {2, 0, 3}}, {2, 0.2, {2, 0, 4}}};
    oneFrame.trails["Player"] = {{1, 0.1, {0, 1, 0}}};
    // The empty trace gives the map no extent to fit, and in the other Player has a single point,
    // so no line can be drawn for it.
    for (const RunTrace& trace : {RunTrace{}, oneFrame}) {
        std::string error;
        const std::filesystem::path file = folder.Path() / "thin.png";
        EXPECT_TRUE(DrawMap(trace, file, error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
}

TEST_F(MapCommandTest, FailuresAreOneLine) {
    // A plain file used as a folder in the first case: file/map.png cannot be made, which gives
    // code 1, while refused targets and unreadable traces give 2.
    const std::string file = folder.Write("file", "x");
    const std::string bad = folder.Write("bad.jsonl", R"({"type":"end"})"
                                                      "\nnope\n");
    const std::string absent = (folder.Path() / "absent.jsonl").string();
    const std::string fifo = (folder.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A copy, because two cases aim the map at the trace itself; should the command fail to
    // refuse, the shared test data stays whole.
    const std::string trace = folder.Write("run.jsonl", ReadFileBytes(options.trace));
    // The link and the path with a dot in it name the same file as the trace in other words, so
    // comparing the path text would not catch them.
    std::filesystem::create_symlink(trace, folder.Path() / "link.jsonl");
    struct Case {
        std::string trace, out;
        int code;
        std::string err;
    };
    const std::string m = (folder.Path() / "m.png").string();
    const Case cases[] = {
        {options.trace, file + "/map.png", 1, "grimwalk: cannot write the map '" + file + "/map.png': "},
        {options.trace, folder.Path().string(), 2,
         "grimwalk: cannot write the map '" + folder.Path().string() + "': it is a folder\n"},
        {options.trace, fifo, 2, "grimwalk: cannot write the map '" + fifo + "': it is a FIFO\n"},
        {trace, (folder.Path() / "link.jsonl").string(), 2,
         "grimwalk: cannot write the map '" + (folder.Path() / "link.jsonl").string() +
             "': it is the trace it is drawn from\n"},
        {trace, (folder.Path() / "." / "run.jsonl").string(), 2,
         "grimwalk: cannot write the map '" + (folder.Path() / "." / "run.jsonl").string() +
             "': it is the trace it is drawn from\n"},
        {options.trace, "", 2, "grimwalk: cannot write the map '': the name is empty\n"},
        {bad, m, 2, bad + ":2: not a JSON line"},
        {absent, m, 2, absent + ": cannot read the file: it does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace + " -> " + c.out);
        std::ostringstream caseOut, caseErr;
        EXPECT_EQ(RunMap({c.trace, c.out}, caseOut, caseErr), c.code);
        const std::string error = caseErr.str();
        EXPECT_TRUE(error.starts_with(c.err)) << error;
        // The test above compares only the beginning, so this one makes sure that no second line
        // follows.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(caseOut.str(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(m));
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(ReadFileBytes(trace), ReadFileBytes(options.trace));
    // The five are file, bad.jsonl, fifo, run.jsonl and link.jsonl; the absent trace and m.png
    // were never made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
              5);  // no temporaries left
}

// A map that does not fit on the disk leaves the old one as it was.
TEST_F(MapCommandTest, AFullDiskKeepsTheOldMap) {
    options.out = folder.Write("garden.png", "the old map");
    {
        // Lives in its own block so that the limit holds only while the map is written. The map
        // needs more than 4096 bytes, so the write fails partway.
        const FileSizeLimit limit(4096);
        EXPECT_EQ(RunMap(options, out, err), 1);
    }
    EXPECT_EQ(err.str(), "grimwalk: cannot write the map '" + options.out + "': File too large\n");
    EXPECT_EQ(ReadFileBytes(options.out), "the old map");
    // Only the old map is left, so the half-written one was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace gw
