#include "report/log_printer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace gw {
namespace {

TEST(LogPrinterTest, PrintsLinesWithTimesAndFoldsRunsOfOneLine) {
    struct Case {
        LogPrinter::Style style;
        std::string printed;
    };
    const Case cases[] = {
        {{false, false}, "a\na\na\nb\na\n"},
        {{false, true}, "a\n... 2 more times, until 0.30 s\nb\na\n"},
        {{true, true},
         "   0.10 s  a\n           ... 2 more times, until 0.30 s\n   0.40 s  b\n   0.50 s  a\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        {
            LogPrinter printer(out, c.style);
            printer.Print(0.1f, "a");
            printer.Print(0.2f, "a");
            printer.Print(0.3f, "a");
            printer.Print(0.4f, "b");
            printer.Print(0.5f, "a");
        }
        EXPECT_EQ(out.str(), c.printed);
    }
}

TEST(LogPrinterTest, AFoldedRunIsCountedWhenFlushed) {
    std::ostringstream out;
    LogPrinter printer(out, {false, true});
    printer.Print(1, "x");
    printer.Print(2, "x");
    printer.Flush();
    EXPECT_EQ(out.str(), "x\n... 1 more time, until 2.00 s\n");
}

// Two NPCs repeating themselves in turn fold both, each count under its own line and naming its speaker;
// what is said meanwhile waits under them.
TEST(LogPrinterTest, RepeatsFoldPerSpeakerUnderTheirLines) {
    std::ostringstream out;
    LogPrinter printer(out, {false, true});
    printer.SetSpeakers({"Gus", "Brenda", "Bo"});
    for (float t : {1.f, 1.5f, 2.f}) {
        printer.Tick(t);
        printer.Print(t, "Chase - Gus is now chasing Player");
        printer.Print(t, "Flee - Brenda is now fleeing from Gus");
    }
    printer.Tick(2.5);
    printer.Print(2.5f, "Flee - Brenda is safe");
    printer.Tick(3);
    printer.Print(3, "Bob waves");  // no speaker's line: Bob is not Bo
    printer.Tick(3.5);
    printer.Print(3.5f, "Chase - Gus is now chasing Player");
    EXPECT_EQ(out.str(), "Chase - Gus is now chasing Player\n");  // the rest waits while Gus repeats
    printer.Flush();
    EXPECT_EQ(out.str(),
              "Chase - Gus is now chasing Player\n"
              "... 3 more times (Gus), until 3.50 s\n"
              "Flee - Brenda is now fleeing from Gus\n"
              "... 2 more times (Brenda), until 2.00 s\n"
              "Flee - Brenda is safe\n"
              "Bob waves\n");
}

// Lines wait under a repeating one only so long, on the run's clock or by their number: then its count
// so far is printed and the line, said again, is printed again with a count of its own.
TEST(LogPrinterTest, LinesWaitUnderARepeatingOneOnlySoLong) {
    {
        std::ostringstream out;
        LogPrinter printer(out, {false, true});
        printer.SetSpeakers({"Gus", "Brenda"});
        for (float t = 0; t <= 7; t += 0.25f) {
            printer.Tick(t);
            printer.Print(t, "Gus chases");
            if (t == 1) printer.Print(t, "Brenda sprays");
        }
        printer.Flush();
        EXPECT_EQ(out.str(),
                  "Gus chases\n... 23 more times (Gus), until 5.75 s\nBrenda sprays\nGus chases\n"
                  "... 4 more times (Gus), until 7.00 s\n");
    }
    {
        std::ostringstream out;
        LogPrinter printer(out, {false, true});
        printer.SetSpeakers({"Gus"});
        printer.Print(0, "Gus chases");
        printer.Print(0.25f, "Gus chases");
        std::string lines;
        for (size_t i = 0; i <= LogPrinter::kHeldLines; ++i) {
            printer.Print(0.5f, "line " + std::to_string(i));
            lines += "line " + std::to_string(i) + "\n";
        }
        EXPECT_EQ(out.str(), "Gus chases\n... 1 more time (Gus), until 0.25 s\n" + lines);
    }
}

// Folded, the lines are the story's: without markup or separators, names as a person writes them.
TEST(LogPrinterTest, FoldedLinesAreTheStorys) {
    const char* lines[] = {"Keypad - Keypad accepted the code <b>497</b>", "---------------------------",
                           "Morty 's spot"};
    std::ostringstream raw, story;
    {
        LogPrinter plain(raw, {false, false}), folded(story, {false, true});
        for (const char* line : lines) {
            plain.Print(0, line);
            folded.Print(0, line);
        }
    }
    EXPECT_EQ(raw.str(),
              "Keypad - Keypad accepted the code <b>497</b>\n---------------------------\nMorty 's spot\n");
    EXPECT_EQ(story.str(), "Keypad accepted the code 497\nMorty's spot\n");
}

// A section's lines stop at its limit; the rest are counted with where the full log is, and a heading
// starts the next section afresh.
TEST(LogPrinterTest, SectionsAreHeadedAndCutAtTheirLimit) {
    std::ostringstream out;
    {
        LogPrinter printer(out, {false, true});
        printer.LimitSections(2, "out/game.log");
        printer.Heading("== a ==");
        for (const char* line : {"1", "2", "3", "3", "4"})
            printer.Print(0, line);
        printer.Heading("== b ==");
        printer.Print(1, "4");
    }
    EXPECT_EQ(out.str(), "\n== a ==\n1\n2\n... and 3 more lines in out/game.log\n\n== b ==\n4\n");
}

}  // namespace
}  // namespace gw
