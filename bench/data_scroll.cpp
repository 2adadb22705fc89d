// Scrolling a 1,000,000-record dBASE table record by record with five links attached (a 25-row
// grid link and four field links whose controls read their field's text on every change), and
// opening it: the window is filled from the first records, nothing counts the table. The table is
// made once in the temporary directory through the engine.
#include "engine/engine.h"
#include "framework/data/data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int Records = 1'000'000;

const std::string& Directory() {
    static const std::string Dir = [] {
        std::filesystem::path P = std::filesystem::temp_directory_path() / "vantic_bench_data_scroll";
        std::filesystem::create_directories(P);
        // Made under another name and renamed when complete, so an interrupted run is not reused.
        if (std::filesystem::exists(P / "scroll.dbf")) return P.string();
        std::filesystem::remove(P / "making.dbf");
        engine::DbiInit(nullptr);
        engine::hDBIDb Db = 0;
        engine::DbiOpenDatabase(P.c_str(), nullptr, engine::dbiREADWRITE, engine::dbiOPENSHARED, Db);
        std::vector<engine::FLDDesc> Fields(3);
        std::snprintf(Fields[0].szName, sizeof Fields[0].szName, "ID");
        Fields[0].iFldType = engine::fldINT32;
        std::snprintf(Fields[1].szName, sizeof Fields[1].szName, "NAME");
        Fields[1].iFldType = engine::fldZSTRING, Fields[1].iUnits1 = 24;
        std::snprintf(Fields[2].szName, sizeof Fields[2].szName, "AMOUNT");
        Fields[2].iFldType = engine::fldFLOAT;
        engine::CRTblDesc Desc;
        std::snprintf(Desc.szTblName, sizeof Desc.szTblName, "making.dbf");
        Desc.iFldCount = 3;
        Desc.pfldDesc = Fields.data();
        engine::DbiCreateTable(Db, true, Desc);
        engine::hDBICur Cursor = 0;
        engine::DbiOpenTable(Db, "making.dbf", nullptr, nullptr, nullptr, 0, engine::dbiREADWRITE,
                             engine::dbiOPENEXCL, Cursor);
        engine::CURProps Props;
        engine::DbiGetCursorProps(Cursor, Props);
        std::vector<engine::FLDDesc> Laid(Props.iFields);
        engine::DbiGetFieldDescs(Cursor, Laid.data());
        std::vector<std::uint8_t> Record(Props.iRecBufSize);
        for (int I = 0; I < Records; ++I) {
            engine::DbiInitRecord(Cursor, Record.data());
            engine::SetField(Laid[0], Record.data(), engine::TValue(I));
            engine::SetField(Laid[1], Record.data(), engine::TValue("Name " + std::to_string(I)));
            engine::SetField(Laid[2], Record.data(), engine::TValue(I * 0.5));
            engine::DbiAppendRecord(Cursor, Record.data());
        }
        engine::DbiCloseCursor(Cursor);
        engine::DbiCloseDatabase(Db);
        std::filesystem::rename(P / "making.dbf", P / "scroll.dbf");
        return P.string();
    }();
    return Dir;
}

struct TScrollSetup {
    fw::TTable* Table = new fw::TTable(nullptr);
    fw::TDataSource* Source = new fw::TDataSource(nullptr);
    fw::TDataLink Grid;
    std::vector<std::unique_ptr<fw::TFieldDataLink>> Controls;
    std::size_t Seen = 0;

    TScrollSetup() {
        Table->SetDatabaseName(Directory());
        Table->SetTableName("scroll.dbf");
        Source->SetDataSet(Table);
        Grid.SetBufferCount(25);
        Grid.SetDataSource(Source);
        for (const char* Name : {"ID", "NAME", "AMOUNT", "NAME"}) {
            auto& Link = Controls.emplace_back(std::make_unique<fw::TFieldDataLink>());
            Link->SetFieldName(Name);
            Link->OnDataChange = [this, L = Link.get()](fw::TObject*) {
                if (L->Field()) Seen += L->Field()->DisplayText().size();
            };
            Link->SetDataSource(Source);
        }
        Table->Open();
    }
    ~TScrollSetup() {
        Controls.clear();
        Grid.SetDataSource(nullptr);
        Source->Free();
        Table->Free();
    }
};

// One Next per iteration; at the end of the table the dataset goes back to the first record
// outside the timing.
void BM_NextWithFiveLinks(benchmark::State& State) {
    TScrollSetup Setup;
    for (auto _ : State) {
        Setup.Table->Next();
        if (Setup.Table->Eof()) {
            State.PauseTiming();
            Setup.Table->First();
            State.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(Setup.Seen);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_NextWithFiveLinks)->Unit(benchmark::kMicrosecond);

// Next through the first and through the last hundred thousand records: equal costs show O(1) steps.
void BM_NextAtDepth(benchmark::State& State) {
    TScrollSetup Setup;
    Setup.Table->SetRecNo(static_cast<fw::Integer>(State.range(0)) + 1);
    for (auto _ : State) {
        for (int I = 0; I < 100'000; ++I) Setup.Table->Next();
        State.PauseTiming();
        Setup.Table->SetRecNo(static_cast<fw::Integer>(State.range(0)) + 1);
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * 100'000);
}
BENCHMARK(BM_NextAtDepth)->Arg(0)->Arg(Records - 100'001)->Unit(benchmark::kMillisecond);

// The engine's own step, for comparison: DbiGetNextRecord and the bookmark the dataset takes.
void BM_EngineNextRecordAndBookmark(benchmark::State& State) {
    engine::DbiInit(nullptr);
    engine::hDBIDb Db = 0;
    engine::DbiOpenDatabase(Directory().c_str(), nullptr, engine::dbiREADONLY, engine::dbiOPENSHARED, Db);
    engine::hDBICur Cursor = 0;
    engine::DbiOpenTable(Db, "scroll.dbf", nullptr, nullptr, nullptr, 0, engine::dbiREADONLY,
                         engine::dbiOPENSHARED, Cursor);
    engine::CURProps Props;
    engine::DbiGetCursorProps(Cursor, Props);
    std::vector<std::uint8_t> Record(Props.iRecBufSize), Bookmark(Props.iBookMarkSize);
    for (auto _ : State) {
        if (engine::DbiGetNextRecord(Cursor, engine::dbiNOLOCK, Record.data(), nullptr)) {
            State.PauseTiming();
            engine::DbiSetToBegin(Cursor);
            State.ResumeTiming();
        }
        engine::DbiGetBookMark(Cursor, Bookmark.data());
    }
    engine::DbiCloseCursor(Cursor);
    engine::DbiCloseDatabase(Db);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_EngineNextRecordAndBookmark)->Unit(benchmark::kMicrosecond);

void BM_OpenShowsFirstRecords(benchmark::State& State) {
    Directory();
    for (auto _ : State) {
        TScrollSetup Setup;
        benchmark::DoNotOptimize(Setup.Table->FieldByName("NAME")->AsString());
    }
}
BENCHMARK(BM_OpenShowsFirstRecords)->Unit(benchmark::kMicrosecond);

} // namespace
