// Runs the benchmarks and then prints, for every pair "<name>/Reference" and "<name>/Ours",
// how many times faster ours is: a ratio means the same on any machine, a time does not.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const double perIteration = run.GetAdjustedRealTime();
            m_times[name] = perIteration;
        }
    }

    void PrintRatios() const {
        std::printf("\nSpeed-up over the reference loop of the same arithmetic:\n");
        for (const auto& [name, time] : m_times) {
            const auto at = name.find("/Reference");
            if (at == std::string::npos)
                continue;
            std::string ours = name;
            ours.replace(at, 10, "/Ours");
            const auto found = m_times.find(ours);
            if (found == m_times.end() || found->second <= 0)
                continue;
            std::string label = name;
            label.erase(at, 10);
            std::printf("  %-28s %6.2f x\n", label.c_str(), time / found->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
