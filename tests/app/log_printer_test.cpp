#include "app/log_printer.h"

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

// Two NPCs repeating themselves in turn fold both; a count told after other lines names its speaker.
TEST(LogPrinterTest, RepeatsFoldPerSpeaker) {
    std::ostringstream out;
    LogPrinter printer(out, {false, true});
    printer.SetSpeakers({"Gus", "Brenda", "Bo"});
    for (float t : {1.f, 2.f, 3.f}) {
        printer.Print(t, "Chase - Gus is now chasing Player");
        printer.Print(t, "Flee - Brenda is now fleeing from Gus");
    }
    printer.Print(4, "Flee - Brenda is safe");
    printer.Print(5, "Bob waves");  // no speaker's line: Bob is not Bo
    printer.Print(6, "Chase - Gus is now chasing Player");
    printer.Flush();
    EXPECT_EQ(out.str(),
              "Chase - Gus is now chasing Player\n"
              "Flee - Brenda is now fleeing from Gus\n"
              "... 2 more times, until 3.00 s\n"
              "Flee - Brenda is safe\n"
              "Bob waves\n"
              "... 3 more times (Gus), until 6.00 s\n");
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
