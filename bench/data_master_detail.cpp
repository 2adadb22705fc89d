// Moving a master of 100,000 records over a detail of 1,000,000: the time of one master Next,
// with the detail's window re-read for the new master record and a 10-row grid link on it. The
// detail's link field MASTER has an index, so the detail is a key range of it; its copy MASTERCOPY
// has none, so linking through it shows the same records through a view built by scanning the
// whole detail, as every detail did before ranges. The tables are written through the engine into
// a scratch directory beside this program, named for the process, and removed when the run ends.
#include "bench/scratch_tables.h"
#include "engine/engine.h"
#include "framework/data/data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int MasterRecords = 100'000;
constexpr int DetailRecords = 1'000'000;

bench::TScratch& Scratch() {
    static bench::TScratch scratch("data_master_detail");
    return scratch;
}

// Made once per run: the master (ID, NAME), the detail (MASTER, MASTERCOPY, ITEM) with ten records
// a master spread over the file, and the index BYMASTER on MASTER.
const std::string& Directory() {
    static const std::string Path = [] {
        using bench::Column;
        bench::MakeTable(
            Scratch(), "master.dbf", {Column("ID", engine::fldINT32), Column("NAME", engine::fldZSTRING, 16)},
            MasterRecords, [](std::uint8_t* Record, const auto& Fields, int I) {
                engine::SetField(Fields[0], Record, engine::TValue(I));
                engine::SetField(Fields[1], Record, engine::TValue("Master " + std::to_string(I)));
            });
        bench::MakeTable(Scratch(), "detail.dbf",
                         {Column("MASTER", engine::fldINT32), Column("MASTERCOPY", engine::fldINT32),
                          Column("ITEM", engine::fldZSTRING, 16)},
                         DetailRecords, [](std::uint8_t* Record, const auto& Fields, int I) {
                             const int Master = static_cast<int>((std::int64_t(I) * 7919) % MasterRecords);
                             engine::SetField(Fields[0], Record, engine::TValue(Master));
                             engine::SetField(Fields[1], Record, engine::TValue(Master));
                             engine::SetField(Fields[2], Record, engine::TValue("Item " + std::to_string(I)));
                         });
        engine::hDBIDb Db = 0;
        engine::DbiOpenDatabase(Scratch().Path().c_str(), nullptr, engine::dbiREADWRITE,
                                engine::dbiOPENSHARED, Db);
        engine::IDXDesc Index;
        std::snprintf(Index.szTagName, sizeof Index.szTagName, "BYMASTER");
        Index.bMaintained = true;
        Index.iFldsInKey = 1;
        Index.aiKeyFld[0] = 1;
        engine::DBIResult Code = engine::DbiAddIndex(Db, 0, "detail.dbf", nullptr, Index, nullptr);
        engine::DbiCloseDatabase(Db);
        if (Code) throw std::runtime_error("cannot index detail.dbf");
        Scratch().KeepTrack();
        return Scratch().Path();
    }();
    return Path;
}

struct TMasterDetail {
    fw::TTable* Master = new fw::TTable(nullptr);
    fw::TTable* Detail = new fw::TTable(nullptr);
    fw::TDataSource* MasterSource = new fw::TDataSource(nullptr);
    fw::TDataSource* DetailSource = new fw::TDataSource(nullptr);
    fw::TDataLink Grid;

    explicit TMasterDetail(const char* LinkField) {
        for (fw::TTable* Table : {Master, Detail}) Table->SetDatabaseName(Directory());
        Master->SetTableName("master.dbf");
        Detail->SetTableName("detail.dbf");
        MasterSource->SetDataSet(Master);
        Detail->SetIndexFieldNames(LinkField);
        Detail->SetMasterFields("ID");
        Detail->SetMasterSource(MasterSource);
        DetailSource->SetDataSet(Detail);
        Grid.SetBufferCount(10);
        Grid.SetDataSource(DetailSource);
        Master->Open();
        Detail->Open();
    }
    ~TMasterDetail() {
        Grid.SetDataSource(nullptr);
        DetailSource->Free();
        Detail->Free();
        MasterSource->Free();
        Master->Free();
    }
};

void MasterNext(benchmark::State& State, const char* LinkField) {
    TMasterDetail Tables(LinkField);
    int Shown = 0;
    for (auto _ : State) {
        Tables.Master->Next();
        if (Tables.Master->Eof()) {
            State.PauseTiming();
            Tables.Master->First();
            State.ResumeTiming();
        }
        Shown += Tables.Grid.RecordCount();
    }
    benchmark::DoNotOptimize(Shown);
    State.counters["detail rows"] = benchmark::Counter(Shown, benchmark::Counter::kAvgIterations);
}

// After: the detail is the range of MASTER's index.
void BM_MasterNextOverRange(benchmark::State& State) {
    MasterNext(State, "MASTER");
}
BENCHMARK(BM_MasterNextOverRange)->Unit(benchmark::kMicrosecond);

// Before: no index leads with MASTERCOPY, so each move rebuilds the view.
void BM_MasterNextOverView(benchmark::State& State) {
    MasterNext(State, "MASTERCOPY");
}
BENCHMARK(BM_MasterNextOverView)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
