// Painting the data grid. An 800 x 600 grid over a 10,000,000-record dBASE table repaints against
// the same grid over 100 records of the same structure: the grid reads only the rows it shows, so
// the ratio should stay near 1. A 1920 x 1080 grid over a wide table is repainted whole, to be
// timed against a frame. The tables are written through the engine into a scratch directory
// beside this program, named for the process, and removed when the run ends.
#include "bench/ratio_report.h"
#include "bench/scratch_tables.h"
#include "engine/engine.h"
#include "framework/data/table.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using bench::Column;
using bench::TRecordFiller;

bench::TScratch& Scratch() {
    static bench::TScratch scratch("dbgrid_paint");
    return scratch;
}

std::string MakeTable(const char* Name, const std::vector<engine::FLDDesc>& Columns, int Count,
                      const TRecordFiller& Fill) {
    return bench::MakeTable(Scratch(), Name, Columns, Count, Fill);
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
