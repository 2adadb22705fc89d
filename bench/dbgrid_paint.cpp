// Painting the data grid. An 800 x 600 grid over a 10,000,000-record dBASE table repaints against
// the same grid over 100 records of the same structure: the grid reads only the rows it shows, so
// the ratio should stay near 1. A 1920 x 1080 grid over a wide table is repainted whole, to be
// timed against a frame. The tables are written through the engine into a scratch directory
// beside this program, named for the process, and removed when the run ends.
#include "bench/ratio_report.h"
#include "engine/engine.h"
#include "framework/data/table.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Scratch tables need no durability, so while the engine writes them their files are held in
// memory and stored when closed: appending ten million records one at a time then costs memory
// copies instead of the system calls of each append (the journal's write, sync and truncate, the
// header's re-read). Locks still go to the real file.
class TBufferedFile : public engine::io::TFile {
public:
    TBufferedFile(std::unique_ptr<engine::io::TFile> Real, bool& Failed)
        : FReal(std::move(Real)), FFailed(Failed) {
        std::uint64_t size = 0;
        if (FReal->Size(size) == engine::DBIERR_NONE) FBytes.resize(size);
        if (size && engine::io::ReadExact(*FReal, 0, FBytes.data(), FBytes.size())) FFailed = true;
    }
    ~TBufferedFile() override {
        if (!FChanged) return;
        if (FReal->Write(0, FBytes.data(), FBytes.size()) || FReal->Truncate(FBytes.size())) FFailed = true;
    }
    engine::DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        Got = Offset < FBytes.size() ? std::min<std::size_t>(Count, FBytes.size() - Offset) : 0;
        if (Got) std::memcpy(Data, FBytes.data() + Offset, Got);
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        if (Offset + Count > FBytes.size()) FBytes.resize(Offset + Count);
        std::memcpy(FBytes.data() + Offset, Data, Count);
        FChanged = true;
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Sync() override { return engine::DBIERR_NONE; }
    engine::DBIResult Size(std::uint64_t& Bytes) override {
        Bytes = FBytes.size();
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Truncate(std::uint64_t Bytes) override {
        FBytes.resize(Bytes);
        FChanged = true;
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, engine::io::TLockKind Kind) override {
        return FReal->Lock(Offset, Length, Kind);
    }
    engine::DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
        return FReal->Unlock(Offset, Length);
    }
    std::unique_ptr<engine::io::TMapping> Map() override {
        auto mapping = std::make_unique<engine::io::TMapping>();
        mapping->Data = FBytes.data(), mapping->Size = FBytes.size();
        return mapping;
    }

private:
    std::unique_ptr<engine::io::TFile> FReal;
    bool& FFailed;
    std::vector<std::uint8_t> FBytes;
    bool FChanged = false;
};

class TBufferedFileSystem : public engine::io::TFileSystem {
public:
    engine::DBIResult Open(const std::string& Path, unsigned Flags,
                           std::unique_ptr<engine::io::TFile>& File) override {
        std::unique_ptr<engine::io::TFile> real;
        engine::DBIResult code = Real().Open(Path, Flags, real);
        if (code == engine::DBIERR_NONE) File = std::make_unique<TBufferedFile>(std::move(real), FFailed);
        return code;
    }
    engine::DBIResult Rename(const std::string& From, const std::string& To) override {
        return Real().Rename(From, To);
    }
    engine::DBIResult Remove(const std::string& Path) override { return Real().Remove(Path); }
    bool Exists(const std::string& Path) override { return Real().Exists(Path); }
    std::vector<std::string> List(const std::string& Directory) override { return Real().List(Directory); }
    // Whether a file failed to load or to be stored.
    bool Failed() const { return FFailed; }

private:
    static engine::io::TFileSystem& Real() { return engine::io::RealFileSystem(); }
    bool FFailed = false;
};

// The scratch directory of this run. Directories of runs whose process is gone are removed as
// this one starts; an interrupted run removes its files on the way out (Kept lists them ahead, so
// the signal handler only unlinks).
class TScratch {
public:
    TScratch() {
        const fs::path root = VANTIC_BENCH_SCRATCH_ROOT;
        const std::string prefix = "dbgrid_paint_";
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(root, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !fs::exists("/proc/" + name.substr(prefix.size())))
                fs::remove_all(entry.path(), ignored);
        }
        FPath = root / (prefix + std::to_string(getpid()));
        fs::create_directories(FPath);
        std::snprintf(Kept[0], sizeof Kept[0], "%s", FPath.c_str());
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveAndDie);
    }
    ~TScratch() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    std::string Path() const { return FPath.string(); }
    // Notes the files the directory holds now, for an interrupted run to remove.
    void KeepTrack() {
        int next = 1;
        for (const fs::directory_entry& entry : fs::directory_iterator(FPath))
            if (next < KeptCount) std::snprintf(Kept[next++], sizeof Kept[0], "%s", entry.path().c_str());
    }

private:
    static constexpr int KeptCount = 16;
    // The directory first, then its files.
    static inline char Kept[KeptCount][4096];

    static void RemoveAndDie(int Signal) {
        for (int i = 1; i < KeptCount && Kept[i][0]; ++i) unlink(Kept[i]);
        rmdir(Kept[0]);
        std::signal(Signal, SIG_DFL);
        std::raise(Signal);
    }

    fs::path FPath;
};

TScratch& Scratch() {
    static TScratch scratch;
    return scratch;
}

engine::FLDDesc Column(const char* Name, std::uint16_t Type, std::int16_t Units1 = 0,
                       std::int16_t Units2 = 0) {
    engine::FLDDesc field;
    std::snprintf(field.szName, sizeof field.szName, "%s", Name);
    field.iFldType = Type, field.iUnits1 = Units1, field.iUnits2 = Units2;
    return field;
}

// Fills one record: Set(Record, Fields, I) for the Ith.
using TRecordFiller =
    std::function<void(std::uint8_t* Record, const std::vector<engine::FLDDesc>& Fields, int I)>;

// Writes a dBASE table of Count records in the scratch directory and answers its name.
std::string MakeTable(const char* Name, const std::vector<engine::FLDDesc>& Columns, int Count,
                      const TRecordFiller& Fill) {
    TBufferedFileSystem files;
    engine::DbiInit(nullptr);
    engine::hDBISes session = 0;
    engine::DbiGetCurrSession(session);
    engine::DbiSetSessionFileSystem(session, &files);
    engine::hDBIDb db = 0;
    engine::DbiOpenDatabase(Scratch().Path().c_str(), nullptr, engine::dbiREADWRITE, engine::dbiOPENSHARED,
                            db);
    engine::CRTblDesc desc;
    std::snprintf(desc.szTblName, sizeof desc.szTblName, "%s", Name);
    desc.iFldCount = static_cast<std::uint16_t>(Columns.size());
    std::vector<engine::FLDDesc> wanted = Columns;
    desc.pfldDesc = wanted.data();
    if (engine::DbiCreateTable(db, true, desc))
        throw std::runtime_error(std::string("cannot create ") + Name);
    engine::hDBICur cursor = 0;
    engine::DbiOpenTable(db, Name, nullptr, nullptr, nullptr, 0, engine::dbiREADWRITE, engine::dbiOPENEXCL,
                         cursor);
    engine::CURProps props;
    engine::DbiGetCursorProps(cursor, props);
    std::vector<engine::FLDDesc> fields(props.iFields);
    engine::DbiGetFieldDescs(cursor, fields.data());
    std::vector<std::uint8_t> record(props.iRecBufSize);
    for (int i = 0; i < Count; ++i) {
        engine::DbiInitRecord(cursor, record.data());
        Fill(record.data(), fields, i);
        if (engine::DbiAppendRecord(cursor, record.data()))
            throw std::runtime_error(std::string("cannot append to ") + Name);
        if (i == 0) Scratch().KeepTrack(); // the table and its journal exist from here on
    }
    engine::DbiCloseCursor(cursor);
    engine::DbiCloseDatabase(db);
    engine::DbiSetSessionFileSystem(session, nullptr);
    if (files.Failed()) throw std::runtime_error(std::string("cannot store ") + Name);
    return Name;
}

// Small records of five short fields: the table the 800 x 600 grid shows, at two sizes.
std::string MakeNarrowTable(const char* Name, int Count) {
    const std::vector<engine::FLDDesc> columns = {
        Column("ID", engine::fldINT32), Column("NAME", engine::fldZSTRING, 10),
        Column("AMOUNT", engine::fldFLOAT, 8, 2), Column("ADDED", engine::fldDATE),
        Column("ACTIVE", engine::fldBOOL)};
    return MakeTable(Name, columns, Count, [](std::uint8_t* Record, const auto& Fields, int I) {
        engine::SetField(Fields[0], Record, engine::TValue(I + 1));
        engine::SetField(Fields[1], Record, engine::TValue("Name " + std::to_string(I % 100000)));
        engine::SetField(Fields[2], Record, engine::TValue((I % 100000) * 0.25));
        engine::SetField(Fields[3], Record,
                         engine::TValue(engine::DateFromParts(2000 + I % 25, 1 + I % 12, 1 + I % 28)));
        engine::SetField(Fields[4], Record, engine::TValue(I % 3 == 0));
    });
}

// Thirty-two columns of the kinds the grid aligns differently: more than 1920 pixels hold.
std::string MakeWideTable(const char* Name, int Count) {
    std::vector<engine::FLDDesc> columns;
    for (int group = 0; group < 8; ++group) {
        const std::string suffix = std::to_string(group + 1);
        columns.push_back(Column(("TEXT" + suffix).c_str(), engine::fldZSTRING, 14));
        columns.push_back(Column(("VALUE" + suffix).c_str(), engine::fldFLOAT, 10, 2));
        columns.push_back(Column(("DAY" + suffix).c_str(), engine::fldDATE));
        columns.push_back(Column(("FLAG" + suffix).c_str(), engine::fldBOOL));
    }
    return MakeTable(Name, columns, Count, [](std::uint8_t* Record, const auto& Fields, int I) {
        for (std::size_t f = 0; f < Fields.size(); f += 4) {
            engine::SetField(Fields[f], Record,
                             engine::TValue("Row " + std::to_string(I) + " col " + std::to_string(f)));
            engine::SetField(Fields[f + 1], Record, engine::TValue(I * 1.5 + double(f)));
            engine::SetField(Fields[f + 2], Record,
                             engine::TValue(engine::DateFromParts(2020, 1 + I % 12, 1 + int(f))));
            engine::SetField(Fields[f + 3], Record, engine::TValue((I + int(f)) % 2 == 0));
        }
    });
}

// A shown form holding only a grid of Width x Height over a table of the scratch directory.
class TGridOnTable {
public:
    TGridOnTable(const std::string& TableName, int Width, int Height) {
        FTable = new fw::TTable(nullptr);
        FTable->SetDatabaseName(Scratch().Path());
        FTable->SetTableName(TableName);
        FSource = new fw::TDataSource(nullptr);
        FSource->SetDataSet(FTable);
        FForm = new fw::TForm(fw::Application());
        FForm->SetBorderStyle(fw::bsNone);
        FForm->SetClientSize(Width, Height);
        FGrid = new fw::TDBGrid(FForm);
        FGrid->SetParent(FForm);
        FGrid->SetAlign(fw::alClient);
        FGrid->SetDataSource(FSource);
        FTable->Open();
        FForm->Show();
        FDriver.ProcessMessages();
    }
    ~TGridOnTable() {
        FForm->Free();
        FSource->Free();
        FTable->Free();
    }
    fw::TDBGrid* Grid() const { return FGrid; }
    fw::TTable* Table() const { return FTable; }

private:
    fw::THeadlessDriver FDriver;
    fw::TTable* FTable;
    fw::TDataSource* FSource;
    fw::TForm* FForm;
    fw::TDBGrid* FGrid;
};

const std::string& HugeTable() {
    static const std::string name = MakeNarrowTable("huge.dbf", 10'000'000);
    return name;
}

const std::string& SmallTable() {
    static const std::string name = MakeNarrowTable("small.dbf", 100);
    return name;
}

const std::string& WideTable() {
    static const std::string name = MakeWideTable("wide.dbf", 1000);
    return name;
}

// Repaints the grid whole, positioned in the middle of the table so the rows above and below are
// records too.
void RepaintGrid(benchmark::State& State, const std::string& TableName, int Width, int Height) {
    TGridOnTable setup(TableName, Width, Height);
    setup.Table()->MoveBy(50);
    setup.Grid()->Repaint(); // warms the glyph cache
    for (auto _ : State) setup.Grid()->Repaint();
    State.counters["rows"] = setup.Grid()->VisibleRowCount();
    State.counters["records"] = setup.Table()->RecordCount();
}

void BM_Paint800x600Over10MRecords(benchmark::State& State) {
    RepaintGrid(State, HugeTable(), 800, 600);
}
BENCHMARK(BM_Paint800x600Over10MRecords)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_Paint800x600Over100Records(benchmark::State& State) {
    RepaintGrid(State, SmallTable(), 800, 600);
}
BENCHMARK(BM_Paint800x600Over100Records)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Goal: under 4 ms.
void BM_Paint1920x1080(benchmark::State& State) {
    RepaintGrid(State, WideTable(), 1920, 1080);
}
BENCHMARK(BM_Paint1920x1080)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // Made before the benchmarks run, so the ratio's first measurement is not the one that waits.
    Scratch();
    return bench::RunWithRatios(argc, argv,
                                {{"BM_Paint800x600Over10MRecords", "BM_Paint800x600Over100Records", 1.1}});
}
