// Scanning and opening a 1,000,000-record dBASE III table of 10 fields (146-byte records): the
// engine's scan (every field's text, trimmed, into zlib's crc32) beside a bare mmap-and-checksum
// loop over the same bytes, and the cost of opening the table. The table is generated once in the
// temporary directory.
#include "engine/driver.h"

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
        std::string P = (std::filesystem::temp_directory_path() / "vantic_bench_scan.dbf").string();
        if (std::filesystem::exists(P) && std::filesystem::file_size(P) > std::uintmax_t(Records) * 146)
            return P;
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
        std::ofstream Out(P, std::ios::binary | std::ios::trunc);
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
            std::snprintf(Text, sizeof Text, "Name %07d", (R * 7919) % Records);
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
        return P;
    }();
    return Path;
}

class TCrcSink : public engine::TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override {
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text), uInt(Length));
    }
    void EndRecord() override { ++Count; }
    uLong Crc = 0;
    std::uint64_t Count = 0;
};

void BM_EngineScan(benchmark::State& State) {
    const std::string& Path = TablePath();
    for (auto _ : State) {
        std::unique_ptr<engine::TTableDriver> Table;
        engine::TOpenOptions Options{engine::dbiREADONLY, engine::dbiOPENSHARED, 0};
        if (engine::DriverForPath(Path)->Open(engine::io::RealFileSystem(), Path, Options, Table))
            return State.SkipWithError("open failed");
        TCrcSink Sink;
        Table->ScanTexts(Sink, nullptr);
        benchmark::DoNotOptimize(Sink.Crc);
        State.counters["records"] = double(Sink.Count);
    }
}
BENCHMARK(BM_EngineScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
        uLong Crc = 0;
        std::uint64_t Count = 0;
        for (int R = 0; R < Records; ++R) {
            const std::uint8_t* Record = Base + HeaderLength + std::size_t(R) * 146;
            if (Record[0] == '*') continue;
            const std::uint8_t* P = Record + 1;
            for (int Width : Widths) {
                const std::uint8_t *B = P, *E = P + Width;
                while (B < E && *B == ' ') ++B;
                while (E > B && E[-1] == ' ') --E;
                Crc = crc32(Crc, B, uInt(E - B));
                P += Width;
            }
            ++Count;
        }
        munmap(const_cast<std::uint8_t*>(Base), Info.st_size);
        close(Descriptor);
        benchmark::DoNotOptimize(Crc);
        State.counters["records"] = double(Count);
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
