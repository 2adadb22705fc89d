// The cost of a durable append: records appended one at a time, each acknowledged only once it
// would survive a crash, to a dBASE and a Paradox table on disk with two indexes (NAME and CITY)
// kept up to date. The file seam counts what the engine asks of the disk:
//   bytes/append   bytes written per append, journal included
//   x_payload      that over the record's bytes plus its two keys' bytes (goal: at most 3)
//   syncs/append   syncs per append (goal: at most 2), checkpoints included
//   items/s        appends a second, through the real disk's syncs
// Run pinned, e.g. `taskset -c 2 build-bench/bench/bench_engine_write_cost`.
#include "bench/scratch_tables.h"
#include "engine/dbi.h"
#include "engine/io/fault.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int KeyBytes = 20 + 20; // NAME and CITY

IDXDesc FieldIndex(const char* Tag, std::uint16_t Field) {
    IDXDesc desc;
    std::snprintf(desc.szTagName, sizeof desc.szTagName, "%s", Tag);
    desc.bMaintained = true;
    desc.iFldsInKey = 1;
    desc.aiKeyFld[0] = Field;
    return desc;
}

void AppendDurably(benchmark::State& State, const char* Table) {
    bench::TScratch scratch("bench_write_cost");
    DbiInit(nullptr);
    hDBISes session = 0;
    DbiGetCurrSession(session);
    hDBIDb db = 0;
    DbiOpenDatabase(scratch.Path().c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, db);
    const std::vector<FLDDesc> columns = {bench::Column("NAME", fldZSTRING, 20),
                                          bench::Column("CITY", fldZSTRING, 20),
                                          bench::Column("AMOUNT", fldFLOAT), bench::Column("BORN", fldDATE),
                                          bench::Column("NOTE", fldZSTRING, 28)};
    CRTblDesc desc;
    std::snprintf(desc.szTblName, sizeof desc.szTblName, "%s", Table);
    desc.iFldCount = std::uint16_t(columns.size());
    desc.pfldDesc = columns.data();
    hDBICur cursor = 0;
    if (DbiCreateTable(db, true, desc) ||
        DbiOpenTable(db, Table, nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENEXCL, cursor) ||
        DbiAddIndex(db, cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr) ||
        DbiAddIndex(db, cursor, nullptr, nullptr, FieldIndex("CITY", 2), nullptr)) {
        State.SkipWithError("cannot create the table");
        return;
    }
    DbiCloseCursor(cursor);
    io::TFaultyFileSystem counting(io::RealFileSystem());
    DbiSetSessionFileSystem(session, &counting);
    DbiOpenTable(db, Table, nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED, cursor);
    DbiSwitchToIndex(cursor, nullptr, "NAME", 0, false);
    CURProps props;
    DbiGetCursorProps(cursor, props);
    std::vector<FLDDesc> fields(props.iFields);
    DbiGetFieldDescs(cursor, fields.data());
    std::vector<std::uint8_t> record(props.iRecBufSize);
    scratch.KeepTrack();

    std::uint64_t appended = 0;
    const std::uint64_t bytesBefore = counting.BytesWritten();
    const int syncsBefore = counting.Syncs();
    for (auto _ : State) {
        DbiInitRecord(cursor, record.data());
        const std::string name = "Name " + std::to_string(appended * 7919 % 100003);
        SetField(fields[0], record.data(), TValue(name));
        SetField(fields[1], record.data(), TValue("City " + std::to_string(appended % 97)));
        SetField(fields[2], record.data(), TValue(double(appended) / 4));
        SetField(fields[4], record.data(), TValue("a note on the record"));
        if (DbiInsertRecord(cursor, dbiNOLOCK, record.data())) {
            State.SkipWithError("cannot append");
            break;
        }
        ++appended;
    }
    DbiCloseCursor(cursor); // the last checkpoint is part of the cost
    const double bytes = double(counting.BytesWritten() - bytesBefore);
    const double syncs = double(counting.Syncs() - syncsBefore);
    DbiSetSessionFileSystem(session, nullptr);
    DbiCloseDatabase(db);
    if (appended == 0) return;
    State.SetItemsProcessed(std::int64_t(appended));
    State.counters["bytes/append"] = bytes / double(appended);
    State.counters["x_payload"] = bytes / double(appended) / double(props.iRecSize + KeyBytes);
    State.counters["syncs/append"] = syncs / double(appended);
}

void BM_AppendDurablyDBase(benchmark::State& State) {
    AppendDurably(State, "cost.dbf");
}
void BM_AppendDurablyParadox(benchmark::State& State) {
    AppendDurably(State, "cost.db");
}

BENCHMARK(BM_AppendDurablyDBase)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AppendDurablyParadox)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
