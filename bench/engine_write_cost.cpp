// The cost of a durable append: records appended one at a time, each acknowledged only once it
// would survive a crash, to a dBASE and a Paradox table on disk with two indexes (NAME and CITY)
// kept up to date. The file seam counts what the engine asks of the disk:
//   bytes/append   bytes written per append, journal included
//   x_payload      that over the record's bytes plus its two keys' bytes (goal: at most 3)
//   syncs/append   syncs per append (goal: at most 2), checkpoints included
//   items/s        appends a second, through the real disk's syncs
// and a bulk append of a million records in one transaction (items/s; goal: 200,000 a second).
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

// A scratch database holding Table with the benchmark's five columns and, when Indexed, the two
// indexes; the table is then opened shared through the counting seam.
struct TBench {
    bench::TScratch Scratch{"bench_write_cost"};
    io::TFaultyFileSystem Counting{io::RealFileSystem()};
    hDBISes Session = 0;
    hDBIDb Db = 0;
    hDBICur Cursor = 0;
    std::vector<FLDDesc> Fields;
    std::vector<std::uint8_t> Record;
    CURProps Props;

    bool Open(const char* Table, bool Indexed) {
        DbiInit(nullptr);
        DbiGetCurrSession(Session);
        DbiOpenDatabase(Scratch.Path().c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Db);
        const std::vector<FLDDesc> columns = {
            bench::Column("NAME", fldZSTRING, 20), bench::Column("CITY", fldZSTRING, 20),
            bench::Column("AMOUNT", fldFLOAT), bench::Column("BORN", fldDATE),
            bench::Column("NOTE", fldZSTRING, 28)};
        CRTblDesc desc;
        std::snprintf(desc.szTblName, sizeof desc.szTblName, "%s", Table);
        desc.iFldCount = std::uint16_t(columns.size());
        desc.pfldDesc = columns.data();
        if (DbiCreateTable(Db, true, desc) ||
            DbiOpenTable(Db, Table, nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENEXCL, Cursor))
            return false;
        if (Indexed && (DbiAddIndex(Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr) ||
                        DbiAddIndex(Db, Cursor, nullptr, nullptr, FieldIndex("CITY", 2), nullptr)))
            return false;
        DbiCloseCursor(Cursor);
        DbiSetSessionFileSystem(Session, &Counting);
        if (DbiOpenTable(Db, Table, nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED, Cursor))
            return false;
        if (Indexed) DbiSwitchToIndex(Cursor, nullptr, "NAME", 0, false);
        DbiGetCursorProps(Cursor, Props);
        Fields.resize(Props.iFields);
        DbiGetFieldDescs(Cursor, Fields.data());
        Record.resize(Props.iRecBufSize);
        Scratch.KeepTrack();
        return true;
    }
    bool Append(std::uint64_t I) {
        DbiInitRecord(Cursor, Record.data());
        SetField(Fields[0], Record.data(), TValue("Name " + std::to_string(I * 7919 % 100003)));
        SetField(Fields[1], Record.data(), TValue("City " + std::to_string(I % 97)));
        SetField(Fields[2], Record.data(), TValue(double(I) / 4));
        SetField(Fields[4], Record.data(), TValue("a note on the record"));
        return DbiInsertRecord(Cursor, dbiNOLOCK, Record.data()) == DBIERR_NONE;
    }
    ~TBench() {
        if (Cursor) DbiCloseCursor(Cursor);
        DbiSetSessionFileSystem(Session, nullptr);
        DbiCloseDatabase(Db);
    }
};

void AppendDurably(benchmark::State& State, const char* Table) {
    TBench b;
    if (!b.Open(Table, true)) {
        State.SkipWithError("cannot create the table");
        return;
    }
    std::uint64_t appended = 0;
    const std::uint64_t bytesBefore = b.Counting.BytesWritten();
    const int syncsBefore = b.Counting.Syncs();
    for (auto _ : State) {
        if (!b.Append(appended)) {
            State.SkipWithError("cannot append");
            break;
        }
        ++appended;
    }
    DbiCloseCursor(b.Cursor); // the last checkpoint is part of the cost
    b.Cursor = 0;
    const double bytes = double(b.Counting.BytesWritten() - bytesBefore);
    const double syncs = double(b.Counting.Syncs() - syncsBefore);
    if (appended == 0) return;
    State.SetItemsProcessed(std::int64_t(appended));
    State.counters["bytes/append"] = bytes / double(appended);
    State.counters["x_payload"] = bytes / double(appended) / double(b.Props.iRecSize + KeyBytes);
    State.counters["syncs/append"] = syncs / double(appended);
}

// A million appends in one transaction, committed at the end (goal: 200,000 a second).
void BulkAppendInTransaction(benchmark::State& State, const char* Table) {
    constexpr std::uint64_t Count = 1'000'000;
    for (auto _ : State) {
        State.PauseTiming();
        {
            TBench b;
            if (!b.Open(Table, false)) {
                State.SkipWithError("cannot create the table");
                return;
            }
            hDBIXact transaction = 0;
            State.ResumeTiming();
            DbiBeginTran(b.Db, xilDIRTYREAD, transaction);
            for (std::uint64_t i = 0; i < Count; ++i)
                if (!b.Append(i)) {
                    State.SkipWithError("cannot append");
                    return;
                }
            if (DbiEndTran(b.Db, transaction, xendCOMMIT)) State.SkipWithError("cannot commit");
            State.PauseTiming();
            State.counters["syncs"] = double(b.Counting.Syncs());
        }
        State.ResumeTiming();
    }
    State.SetItemsProcessed(std::int64_t(State.iterations() * Count));
}

void BM_BulkAppendInTransactionDBase(benchmark::State& State) {
    BulkAppendInTransaction(State, "bulk.dbf");
}
void BM_BulkAppendInTransactionParadox(benchmark::State& State) {
    BulkAppendInTransaction(State, "bulk.db");
}

void BM_AppendDurablyDBase(benchmark::State& State) {
    AppendDurably(State, "cost.dbf");
}
void BM_AppendDurablyParadox(benchmark::State& State) {
    AppendDurably(State, "cost.db");
}

BENCHMARK(BM_AppendDurablyDBase)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_AppendDurablyParadox)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BulkAppendInTransactionDBase)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BulkAppendInTransactionParadox)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
