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
        // With --benchmark_report_aggregates_only only the aggregates come here: the median stands
        // for its repetitions then.
        for (const Run& R : Runs) {
            if (R.error_occurred || R.iterations <= 0) continue;
            const double Wall = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
            if (R.run_type == Run::RT_Iteration)
                Seconds[R.run_name.function_name].push_back(Wall);
            else if (R.aggregate_name == "median")
                Medians[R.run_name.function_name] = Wall;
        }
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
                int Used = std::snprintf(Line, sizeof Line, "  %-22s / %-24s %6.3f  (%s / %s)", R.Ours,
                                         R.Peer, Ours / Peer, Duration(Ours).c_str(), Duration(Peer).c_str());
                if (R.Goal > 0)
                    std::snprintf(Line + Used, sizeof Line - std::size_t(Used), "  goal <= %.2f: %s", R.Goal,
                                  Ours / Peer <= R.Goal ? "met" : "MISSED");
            }
            Out << Line << '\n';
        }
        Out.flush();
    }

private:
    // Seconds in the unit that shows three significant digits.
    static std::string Duration(double Seconds) {
        char Text[32];
        if (Seconds >= 1)
            std::snprintf(Text, sizeof Text, "%.3f s", Seconds);
        else if (Seconds >= 1e-3)
            std::snprintf(Text, sizeof Text, "%.3f ms", Seconds * 1e3);
        else if (Seconds >= 1e-6)
            std::snprintf(Text, sizeof Text, "%.3f us", Seconds * 1e6);
        else
            std::snprintf(Text, sizeof Text, "%.1f ns", Seconds * 1e9);
        return Text;
    }

    double Median(const std::string& Name) {
        if (auto Aggregate = Medians.find(Name); Aggregate != Medians.end()) return Aggregate->second;
        auto Found = Seconds.find(Name);
        if (Found == Seconds.end()) return 0;
        std::vector<double>& Times = Found->second;
        std::nth_element(Times.begin(), Times.begin() + std::ptrdiff_t(Times.size() / 2), Times.end());
        return Times[Times.size() / 2];
    }

    BenchmarkReporter* Display; // owned by the library
    std::vector<TRatio> Ratios;
    std::map<std::string, std::vector<double>> Seconds;
    std::map<std::string, double> Medians;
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
