#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace gw::bench {

// Prints Google Benchmark's table, then one `bench NAME VALUE UNIT` line per headline figure,
// read from the run's counters: the counter's name is the figure's, its last word the unit
// ("_ns", "_ms"; "_allocs" is a count; before a "_1thread" that qualifies it).
class HeadlineReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            for (const auto& [name, counter] : run.counters) {
                const std::string_view qualifier = "_1thread";
                const std::string measure =
                    name.ends_with(qualifier) ? name.substr(0, name.size() - qualifier.size()) : name;
                std::string unit = measure.substr(measure.rfind('_') + 1);
                if (unit == "allocs") unit = "count";
                headlines_[name] = {double(counter), unit};
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");  // the table's colour reset leaves the cursor mid-line
        for (const auto& [name, figure] : headlines_) {
            std::printf("bench %s %.2f %s\n", name.c_str(), figure.first, figure.second.c_str());
        }
    }

  private:
    std::map<std::string, std::pair<double, std::string>> headlines_;
};

inline int RunWithHeadlines(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    HeadlineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace gw::bench
