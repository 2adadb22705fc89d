// Scanning and opening a 1,000,000-record dBASE III table of 10 fields (146-byte records): the
// engine's scan (every field's text, trimmed, into zlib's crc32) beside a bare mmap-and-checksum
// loop over the same bytes and beside the peers that are installed (shapelib, xbase64, and
// python3-dbfread as a whole process, set beside `vtable scan` as a whole process), and the cost of
// opening the table. Every reader must print the engine's line; the run ends with the ratios. The
// table is generated once in the temporary directory.
#include "dbase_scan_peers.h"
#include "engine/driver.h"
#include "ratio_report.h"
#include "run_process.h"
#include "scan_line.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr int Records = 1'000'000;
constexpr int Widths[10] = {20, 20, 30, 10, 15, 12, 8, 8, 1, 21}; // + deletion flag = 146
constexpr char Types[10] = {'C', 'C', 'C', 'C', 'C', 'N', 'N', 'D', 'L', 'C'};

const std::string& TablePath() {
    static const std::string Path = [] {
        // Readers that go to the end of the file rather than the header's count see only this table.
        const std::uintmax_t Size = 32 + 32 * 10 + 1 + std::uintmax_t(Records) * 146 + 1;
        std::string P = (std::filesystem::temp_directory_path() / "vantic_bench_scan_1000000.dbf").string();
        if (std::filesystem::exists(P) && std::filesystem::file_size(P) == Size) return P;
        std::vector<std::uint8_t> Header(32 + 32 * 10 + 1, 0);
        Header[0] = 0x03, Header[1] = 126, Header[2] = 1, Header[3] = 1, Header[29] = 0x57;
        std::uint32_t Count = Records;
        std::memcpy(&Header[4], &Count, 4);
        std::uint16_t HeaderLength = std::uint16_t(Header.size()), RecordLength = 146;
        std::memcpy(&Header[8], &HeaderLength, 2), std::memcpy(&Header[10], &RecordLength, 2);
        for (int F = 0; F < 10; ++F) {
            std::uint8_t* D = &Header[32 + 32 * F];
            std::snprintf(reinterpret_cast<char*>(D), 11, "FIELD%d", F);
            D[11] = std::uint8_t(Types[F]), D[16] = std::uint8_t(Widths[F]), D[17] = F == 5 ? 2 : 0;
        }
        Header.back() = 0x0D;
        // Written aside and moved into place, so a run beside this one never reads half a table.
        const std::string Part = P + "." + std::to_string(getpid());
        std::ofstream Out(Part, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char*>(Header.data()), std::streamsize(Header.size()));
        std::string Record(146, ' ');
        for (int R = 0; R < Records; ++R) {
            char Text[64];
            int At = 1;
            auto Put = [&](int Field, const char* Value, bool Right) {
                std::string V(Value);
                V.resize(std::min<std::size_t>(V.size(), std::size_t(Widths[Field])));
                std::memset(&Record[At], ' ', Widths[Field]);
                std::memcpy(&Record[At + (Right ? Widths[Field] - int(V.size()) : 0)], V.data(), V.size());
                At += Widths[Field];
            };
            Record[0] = R % 97 == 0 ? '*' : ' ';
            std::snprintf(Text, sizeof Text, "Name %07d", int(std::int64_t{R} * 7919 % Records));
            Put(0, Text, false);
            std::snprintf(Text, sizeof Text, "City %d", R % 1000);
            Put(1, Text, false);
            std::snprintf(Text, sizeof Text, "%d Long Street Name", R % 5000);
            Put(2, Text, false);
            std::snprintf(Text, sizeof Text, "%05d", R % 100000);
            Put(3, Text, false);
            std::snprintf(Text, sizeof Text, "+1 555 %07d", R);
            Put(4, Text, false);
            std::snprintf(Text, sizeof Text, "%.2f", (R % 100000) / 7.0);
            Put(5, Text, true);
            std::snprintf(Text, sizeof Text, "%d", R % 9999);
            Put(6, Text, true);
            std::snprintf(Text, sizeof Text, "%04d%02d%02d", 1990 + R % 30, 1 + R % 12, 1 + R % 28);
            Put(7, Text, false);
            Put(8, R % 2 ? "T" : "F", false);
            std::snprintf(Text, sizeof Text, "CODE-%X", R);
            Put(9, Text, false);
            Out.write(Record.data(), 146);
        }
        Out.put(0x1A);
        Out.close();
        std::filesystem::rename(Part, P);
        return P;
    }();
    return Path;
}

class TLineSink : public engine::TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override { Line.Trimmed(Text, Length); }
    void EndRecord() override { ++Line.Records; }
    bench::TScanLine Line;
};

bool EngineScan(const std::string& Path, bench::TScanLine& Line) {
    std::unique_ptr<engine::TTableDriver> Table;
    engine::TOpenOptions Options{engine::dbiREADONLY, engine::dbiOPENSHARED, 0};
    if (engine::DriverForPath(Path)->Open(engine::io::RealFileSystem(), Path, Options, Table)) return false;
    TLineSink Sink;
    if (Table->ScanTexts(Sink, nullptr)) return false;
    Line = Sink.Line;
    return true;
}

// The line every other reader must print for the table.
const std::string& EngineLine() {
    static const std::string Line = [] {
        bench::TScanLine Scanned;
        return EngineScan(TablePath(), Scanned) ? Scanned.Text() : std::string("(the engine cannot scan it)");
    }();
    return Line;
}

// Labels the benchmark with Reader's line, or skips it showing both lines when Reader disagrees with the
// engine.
bool AgreesWithEngine(benchmark::State& State, const char* Reader, const std::string& Line) {
    if (Line == EngineLine()) {
        State.SetLabel(Line);
        return true;
    }
    State.SkipWithError(
        (std::string(Reader) + " printed \"" + Line + "\", the engine \"" + EngineLine() + "\"").c_str());
    return false;
}

// One in-process scan per iteration; Scan reads the table at the path into the line.
void MeasureScan(benchmark::State& State, const char* Reader,
                 bool (*Scan)(const std::string&, bench::TScanLine&)) {
    const std::string& Path = TablePath();
    for (auto _ : State) {
        bench::TScanLine Line;
        if (!Scan(Path, Line))
            return State.SkipWithError((std::string(Reader) + " cannot scan the table").c_str());
        if (!AgreesWithEngine(State, Reader, Line.Text())) return;
    }
}

void BM_EngineScan(benchmark::State& State) {
    MeasureScan(State, "the engine", EngineScan);
}
BENCHMARK(BM_EngineScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShapelibScan(benchmark::State& State) {
#if VANTIC_HAVE_SHAPELIB
    MeasureScan(State, "shapelib", bench::ShapelibScan);
#else
    State.SkipWithError("built without shapelib (libshp-dev)");
#endif
}
BENCHMARK(BM_ShapelibScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Xbase64Scan(benchmark::State& State) {
#if VANTIC_HAVE_XBASE64
    MeasureScan(State, "xbase64", bench::Xbase64Scan);
#else
    State.SkipWithError("built without xbase64 (libxbase64-dev)");
#endif
}
BENCHMARK(BM_Xbase64Scan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One whole process per iteration, from start to its printed line, as a user would run it.
void MeasureProcess(benchmark::State& State, const char* Reader, std::vector<std::string> Command) {
    Command.push_back(TablePath());
    for (auto _ : State) {
        bench::TProcessResult Run = bench::RunProcess(Command);
        if (Run.ExitCode != 0)
            return State.SkipWithError(
                (std::string(Reader) + " failed (exit " + std::to_string(Run.ExitCode) + ")").c_str());
        if (!AgreesWithEngine(State, Reader, Run.Output)) return;
    }
}

void BM_VtableScanProcess(benchmark::State& State) {
    MeasureProcess(State, "vtable scan", {VANTIC_VTABLE_PATH, "scan"});
}
BENCHMARK(BM_VtableScanProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

constexpr const char* Python = "/usr/bin/python3";

void BM_DbfreadScanProcess(benchmark::State& State) {
    static const bool Present =
        access(Python, X_OK) == 0 && bench::RunProcess({Python, "-c", "import dbfread"}).ExitCode == 0;
    if (!Present) return State.SkipWithError("skipped: /usr/bin/python3 with python3-dbfread is absent");
    MeasureProcess(State, "dbfread", {Python, VANTIC_DBFREAD_SCRIPT});
}
BENCHMARK(BM_DbfreadScanProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: map the file and checksum the trimmed fields with the layout known in advance.
void BM_BareMmapChecksum(benchmark::State& State) {
    const std::string& Path = TablePath();
    for (auto _ : State) {
        int Descriptor = open(Path.c_str(), O_RDONLY);
        struct stat Info;
        fstat(Descriptor, &Info);
        auto* Base = static_cast<const std::uint8_t*>(
            mmap(nullptr, Info.st_size, PROT_READ, MAP_SHARED, Descriptor, 0));
        std::uint16_t HeaderLength;
        std::memcpy(&HeaderLength, Base + 8, 2);
        bench::TScanLine Line;
        for (int R = 0; R < Records; ++R) {
            const char* Record = reinterpret_cast<const char*>(Base) + HeaderLength + std::size_t(R) * 146;
            if (Record[0] == '*') continue;
            const char* P = Record + 1;
            for (int Width : Widths) {
                Line.Untrimmed(P, std::size_t(Width));
                P += Width;
            }
            ++Line.Records;
        }
        munmap(const_cast<std::uint8_t*>(Base), Info.st_size);
        close(Descriptor);
        if (!AgreesWithEngine(State, "the bare loop", Line.Text())) return;
    }
}
BENCHMARK(BM_BareMmapChecksum)->Unit(benchmark::kMillisecond)->MinTime(2.0);

long ResidentKilobytes() {
    long Pages = 0, Resident = 0;
    if (FILE* F = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
        std::fclose(F);
    }
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Opening reads the header only: neither time nor memory grows with the table.
void BM_EngineOpen(benchmark::State& State) {
    const std::string& Path = TablePath();
    long Before = ResidentKilobytes(), Grown = 0;
    for (auto _ : State) {
        std::unique_ptr<engine::TTableDriver> Table;
        engine::TOpenOptions Options{engine::dbiREADONLY, engine::dbiOPENSHARED, 0};
        engine::DriverForPath(Path)->Open(engine::io::RealFileSystem(), Path, Options, Table);
        benchmark::DoNotOptimize(Table->RecordCount());
        Grown = std::max(Grown, ResidentKilobytes() - Before);
    }
    State.counters["rss_growth_kb"] = double(Grown);
}
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_EngineScan", "BM_ShapelibScan", 0.5},
                                 {"BM_EngineScan", "BM_Xbase64Scan"},
                                 {"BM_EngineScan", "BM_BareMmapChecksum", 1.6},
                                 {"BM_VtableScanProcess", "BM_ShapelibScan", 0.5},
                                 {"BM_VtableScanProcess", "BM_Xbase64Scan"},
                                 {"BM_VtableScanProcess", "BM_DbfreadScanProcess"},
                                 {"BM_VtableScanProcess", "BM_BareMmapChecksum", 1.6}});
}
