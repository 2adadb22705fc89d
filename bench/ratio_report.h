// A benchmark main that reports as usual (the --benchmark_format and --benchmark_color flags hold) and
// then, from the same run, sets each of our figures beside a peer's as a ratio of wall times (below 1
// is faster), checked against its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct TRatio {
    const char* Ours; // benchmark function names
    const char* Peer;
    double Goal = 0; // the highest ratio that meets the goal; 0 when the ratio is for information
};

class TRatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit TRatioReporter(std::vector<TRatio> Ratios)
        : Display(benchmark::CreateDefaultDisplayReporter()), Ratios(std::move(Ratios)) {}

    bool ReportContext(const Context& C) override { return Display->ReportContext(C); }

    void ReportRuns(const std::vector<Run>& Runs) override {
        Display->ReportRuns(Runs);
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Iteration && !R.error_occurred && R.iterations > 0)
                Seconds[R.run_name.function_name].push_back(R.real_accumulated_time / double(R.iterations));
    }

    void Finalize() override {
        Display->Finalize();
        // Machine-readable formats keep standard output to themselves.
        std::ostream& Out = dynamic_cast<benchmark::ConsoleReporter*>(Display) ? Display->GetOutputStream()
                                                                               : Display->GetErrorStream();
        Out << "\nRatios from this run (wall time / peer's wall time, median of repetitions):\n";
        for (const TRatio& R : Ratios) {
            char Line[256];
            double Ours = Median(R.Ours), Peer = Median(R.Peer);
            if (Ours <= 0 || Peer <= 0) {
                std::snprintf(Line, sizeof Line, "  %-22s / %-24s not measured in this run", R.Ours, R.Peer);
            } else {
                int Used = std::snprintf(Line, sizeof Line, "  %-22s / %-24s %6.3f  (%.3f s / %.3f s)",
                                         R.Ours, R.Peer, Ours / Peer, Ours, Peer);
                if (R.Goal > 0)
                    std::snprintf(Line + Used, sizeof Line - std::size_t(Used), "  goal <= %.2f: %s", R.Goal,
                                  Ours / Peer <= R.Goal ? "met" : "MISSED");
            }
            Out << Line << '\n';
        }
        Out.flush();
    }

private:
    double Median(const std::string& Name) {
        auto Found = Seconds.find(Name);
        if (Found == Seconds.end()) return 0;
        std::vector<double>& Times = Found->second;
        std::nth_element(Times.begin(), Times.begin() + std::ptrdiff_t(Times.size() / 2), Times.end());
        return Times[Times.size() / 2];
    }

    BenchmarkReporter* Display; // owned by the library
    std::vector<TRatio> Ratios;
    std::map<std::string, std::vector<double>> Seconds;
};

inline int RunWithRatios(int argc, char** argv, std::vector<TRatio> Ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter Reporter(std::move(Ratios));
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
