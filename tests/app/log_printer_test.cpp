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

}  // namespace
}  // namespace gw
