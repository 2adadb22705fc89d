// Scanning a Paradox table of 10 fields (146-byte records, like the dBASE scan benchmark) at
// 250,000, 500,000 and 1,000,000 records, and opening the largest: the engine's scan (every field's text,
// trimmed, into zlib's crc32) beside pxlib reading the same tables record by record and checksumming the same
// texts. Both report records and crc, which must agree. Tables are generated once in the
// temporary directory.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/driver.h"
#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_header.h"
#include "engine/value.h"

#if VANTIC_HAVE_PXLIB
extern "C" {
#include <paradox.h>
}
#endif

namespace {

using namespace engine;
using namespace engine::paradox;

// Describes the ten columns, with offsets filled in by PxLayOutFields. TablePath writes by this
// layout and BM_PxlibScan finds its fields by it, so both follow any change here. Only alpha
// fields state a size; with 8 bytes for the number, 4 each for the long and the date and 1 for the
// logical, a record comes to 146.
TPxFields Layout() {
    const std::pair<const char*, TPxFieldType> kinds[] = {
        {"Name", pftAlpha},     {"City", pftAlpha},    {"Street", pftAlpha}, {"Zip", pftAlpha},
        {"Phone", pftAlpha},    {"Amount", pftNumber}, {"Count", pftLong},   {"Since", pftDate},
        {"Active", pftLogical}, {"Code", pftAlpha}};
    const unsigned alphaSizes[] = {20, 20, 30, 10, 15, 0, 0, 0, 0, 34};
    TPxFields fields;
    for (std::size_t i = 0; i < 10; ++i) {
        TPxField f;
        f.Name = kinds[i].first;
        f.Type = kinds[i].second;
        f.Size = alphaSizes[i];
        fields.push_back(f);
    }
    PxLayOutFields(fields);
    return fields;
}

// An unkeyed table of Records records in 4 KB blocks, written directly.
const std::string& TablePath(int Records) {
    static std::map<int, std::string> paths;
    // References into a std::map survive later insertions, so callers may keep the returned string
    // while other sizes are added. An empty string means this size has not been asked for yet.
    auto& path = paths[Records];
    if (!path.empty()) return path;
    path =
        (std::filesystem::temp_directory_path() / ("vantic_bench_paradox_" + std::to_string(Records) + ".db"))
            .string();
    TPxNewTable table;
    table.Fields = Layout();
    table.TableName = "scan";
    TPxHeader header = PxNewTableHeader(table);
    const unsigned perBlock = header.RecordsPerBlock();
    // Rounds up, so a partly filled last block is counted. At 28 records to a 4 KB block,
    // 1,000,000 records need 35,715 blocks.
    const unsigned blocks = (static_cast<unsigned>(Records) + perBlock - 1) / perBlock;
    const std::uintmax_t size = header.HeaderSize + std::uintmax_t{blocks} * header.BlockSize;
    // A file left by an earlier run is used again if its size is right. Only the size is compared,
    // so after changing what the records hold, delete the old files.
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == size) return path;
    header.RecordCount = static_cast<std::uint32_t>(Records);
    header.FileBlocks = header.BlocksInUse = header.LastBlock = blocks;
    header.FirstBlock = 1;
    // Has to come after the counts and block numbers are set and before Raw is written, since Raw
    // is what goes to the file.
    PxStoreHeaderValues(header);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.Raw.data()),
              static_cast<std::streamsize>(header.Raw.size()));
    std::vector<std::uint8_t> block(header.BlockSize);
    char text[64];
    int r = 0;
    for (unsigned b = 1; b <= blocks; ++b) {
        // The buffer is reused, so without clearing it a short last block would carry records of
        // the block before it in its tail.
        std::fill(block.begin(), block.end(), 0);
        // The last block takes what is left: 1,000,000 - 35,714 x 28 = 8 records. Because the
        // block count is rounded up, n is at least 1 for any positive Records, which the
        // subtraction for last relies on.
        const unsigned n = std::min<unsigned>(perBlock, static_cast<unsigned>(Records - r));
        // The six-byte block header holds the next block, the previous block and the offset of the
        // last record, each low byte first. Blocks count from 1 and 0 means none, so the first
        // block has previous 0 and the last has next 0. Sixteen bits limit the chain to 65,535
        // blocks.
        block[0] = static_cast<std::uint8_t>(b < blocks ? b + 1 : 0);
        block[1] = static_cast<std::uint8_t>(b < blocks ? (b + 1) >> 8 : 0);
        block[2] = static_cast<std::uint8_t>(b - 1);
        block[3] = static_cast<std::uint8_t>((b - 1) >> 8);
        // The offset of the last record, not the number of bytes used: a full block of 28 gives 27
        // x 146 = 3942, and a block with a single record gives 0.
        const unsigned last = (n - 1) * header.RecordSize;
        block[4] = static_cast<std::uint8_t>(last);
        block[5] = static_cast<std::uint8_t>(last >> 8);
        for (unsigned i = 0; i < n; ++i, ++r) {
            std::uint8_t* rec = block.data() + 6 + i * header.RecordSize;
            auto put = [&](int Field, const TValue& Value) {
                PxEncode(header.Fields[static_cast<std::size_t>(Field)], Value,
                         rec + header.Fields[static_cast<std::size_t>(Field)].Offset);
            };
            // The multiplier shares no factor with the table sizes used, so the names come out
            // shuffled yet all different. The product is taken in long long because 999,999 x 7919
            // does not fit in 32 bits.
            std::snprintf(text, sizeof text, "Name %07lld", static_cast<long long>(r) * 7919 % Records);
            put(0, TValue(text));
            std::snprintf(text, sizeof text, "City %d", r % 1000);
            put(1, TValue(text));
            std::snprintf(text, sizeof text, "%d Long Street Name", r % 5000);
            put(2, TValue(text));
            std::snprintf(text, sizeof text, "%05d", r % 100000);
            put(3, TValue(text));
            std::snprintf(text, sizeof text, "+1 555 %07d", r);
            put(4, TValue(text));
            // Eighths are exact in binary, so the value survives storage without rounding.
            put(5, TValue((r % 100000) / 8.0));
            put(6, TValue(r % 9999));
            put(7, TValue(DateFromParts(1990 + r % 30, 1 + r % 12, 1 + r % 28)));
            put(8, TValue(r % 2 == 1));
            std::snprintf(text, sizeof text, "CODE-%X", r);
            put(9, TValue(text));
        }
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

// Adds a text to the checksum without its outer blanks, to match the trimmed texts the engine
// passes to TCrcSink. For "  12 " b is 2 and e is 3, so two bytes are added. An empty or blank
// text leaves the checksum as it was.
void Feed(uLong& Crc, const std::string& Text) {
    std::size_t b = Text.find_first_not_of(' ');
    std::size_t e = Text.find_last_not_of(' ');
    if (b != std::string::npos)
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text.data() + b), static_cast<uInt>(e - b + 1));
}

// Receives the engine's scan field by field and adds the bytes as they come, without trimming. No
// separator goes in between fields or records, and Feed adds none either; the two checksums can
// agree only while that is so.
class TCrcSink : public TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override {
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text), static_cast<uInt>(Length));
    }
    void EndRecord() override { ++Count; }
    uLong Crc = 0;
    std::uint64_t Count = 0;
};

// Each iteration opens the table, scans it and closes it again, so all three are timed. The path
// is obtained first, which keeps writing the file out of the measurement.
void BM_EngineParadoxScan(benchmark::State& State) {
    const std::string& path = TablePath(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        std::unique_ptr<TTableDriver> table;
        TOpenOptions options{dbiREADONLY, dbiOPENSHARED, 0};
        if (DriverForPath(path)->Open(io::RealFileSystem(), path, options, table))
            return State.SkipWithError("open failed");
        TCrcSink sink;
        if (table->ScanTexts(sink, nullptr)) return State.SkipWithError("scan failed");
        // Counters are overwritten by each iteration, so the report shows the last one. A double
        // holds a 32-bit checksum exactly.
        State.counters["records"] = static_cast<double>(sink.Count);
        State.counters["crc"] = static_cast<double>(sink.Crc);
    }
    State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations()) * State.range(0));
}
BENCHMARK(BM_EngineParadoxScan)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Opening reads the header only: nothing scales with the table's size until records are read.
void BM_EngineParadoxOpen(benchmark::State& State) {
    // The same file as the largest scan uses, so it is written only once.
    const std::string& path = TablePath(1000000);
    for (auto _ : State) {
        std::unique_ptr<TTableDriver> table;
        TOpenOptions options{dbiREADONLY, dbiOPENSHARED, 0};
        if (DriverForPath(path)->Open(io::RealFileSystem(), path, options, table))
            return State.SkipWithError("open failed");
        benchmark::DoNotOptimize(table->RecordCount());
    }
}
BENCHMARK(BM_EngineParadoxOpen)->Unit(benchmark::kMicrosecond);

#if VANTIC_HAVE_PXLIB
// pxlib's reader: every record by number, every field decoded and given the same text.
void BM_PxlibScan(benchmark::State& State) {
    const std::string& path = TablePath(static_cast<int>(State.range(0)));
    const TPxFields fields = Layout();
    for (auto _ : State) {
        pxdoc_t* px = PX_new();
        if (PX_open_file(px, path.c_str()) < 0) return State.SkipWithError("pxlib cannot open the table");
        const int records = PX_get_num_records(px);
        std::vector<char> data(static_cast<std::size_t>(PX_get_recordsize(px)));
        uLong crc = 0;
        for (int r = 0; r < records; ++r) {
            if (!PX_get_record(px, r, data.data())) return State.SkipWithError("pxlib read failed");
            // The checksum depends on order, so the fields must be taken in table order, as the
            // engine's scan reports them.
            for (const TPxField& f : fields) {
                char* at = data.data() + f.Offset;
                TValue value;
                if (f.Type == pftAlpha) {
                    char* s = nullptr;
                    // Only a positive result means a value was delivered; otherwise value stays
                    // empty, here and in the branches below.
                    if (PX_get_data_alpha(px, at, static_cast<int>(f.Size), &s) > 0) {
                        value = TValue(std::string(s));
                        // The string was allocated by pxlib, so it goes back through the
                        // document's own free function once copied.
                        px->free(px, s);
                    }
                } else if (f.Type == pftNumber) {
                    double d = 0;
                    if (PX_get_data_double(px, at, 8, &d) > 0) value = TValue(d);
                } else if (f.Type == pftLogical) {
                    char c = 0;
                    if (PX_get_data_byte(px, at, 1, &c) > 0) value = TValue(c != 0);
                } else {
                    // Longs and dates are both four-byte integers. A date is wrapped in TDate so
                    // that ToText writes it as a date and not as a day number.
                    long l = 0;
                    if (PX_get_data_long(px, at, 4, &l) > 0)
                        value = f.Type == pftDate ? TValue(TDate{static_cast<std::int32_t>(l)})
                                                  : TValue(std::int64_t{l});
                }
                Feed(crc, ToText(value));
            }
        }
        // The document is closed and deleted within the iteration, so pxlib's time includes
        // opening and closing just as the engine's does.
        PX_close(px);
        PX_delete(px);
        State.counters["records"] = records;
        State.counters["crc"] = static_cast<double>(crc);
    }
    State.SetItemsProcessed(static_cast<std::int64_t>(State.iterations()) * State.range(0));
}
// Runs for a much shorter minimum time than the engine's scan, over the same three sizes, so the
// lines can be compared pair by pair.
BENCHMARK(BM_PxlibScan)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(0.1);
#endif

} // namespace
