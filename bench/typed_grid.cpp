// The library's typed grid. A 1920 x 1080 grid with a column of every kind (text, a check box on
// a logical field, LEDs on a text field, a pick list, a lookup, a picture and a memo) repainted
// whole, over 10,000,000 records against the same grid over 100 (the grid reads only the rows it
// shows, so the ratio should stay near 1); and letting the thumb go at a position of 10,000,000
// records, in natural order and under an index, up to the repainted grid. The tables are written
// through the engine into a scratch directory beside this program and removed when the run ends.
#include "bench/ratio_report.h"
#include "bench/scratch_tables.h"
#include "engine/engine.h"
#include "framework/data/table.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "vantic/grid/grid.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

bench::TScratch& Scratch() {
    static bench::TScratch scratch("typed_grid");
    return scratch;
}

engine::FLDDesc Blob(const char* Name, std::uint16_t SubType) {
    engine::FLDDesc field = bench::Column(Name, engine::fldBLOB);
    field.iSubType = SubType;
    return field;
}

// One field for each column kind; the blobs are empty, so their cells are filled and the memo
// is still read from the engine for each row.
std::string MakeKindsTable(const char* Name, int Count) {
    const std::vector<engine::FLDDesc> columns = {bench::Column("NAME", engine::fldZSTRING, 16),
                                                  bench::Column("INSTOCK", engine::fldBOOL),
                                                  bench::Column("STATUS", engine::fldZSTRING, 1),
                                                  bench::Column("CATEGORY", engine::fldZSTRING, 10),
                                                  bench::Column("VENDOR", engine::fldINT32),
                                                  Blob("PHOTO", engine::fldstGRAPHIC),
                                                  Blob("NOTES", engine::fldstMEMO)};
    const char* statuses[] = {"Y", "N", ""};
    return bench::MakeTable(
        Scratch(), Name, columns, Count, [&](std::uint8_t* Record, const auto& Fields, int I) {
            engine::SetField(Fields[0], Record, engine::TValue("Item " + std::to_string(I % 1000)));
            engine::SetField(Fields[1], Record, engine::TValue(I % 3 != 0));
            engine::SetField(Fields[2], Record, engine::TValue(statuses[I % 3]));
            engine::SetField(Fields[3], Record, engine::TValue("Tools"));
            engine::SetField(Fields[4], Record, engine::TValue(1 + I % 4));
        });
}

const std::string& HugeTable() {
    static const std::string name = MakeKindsTable("huge.dbf", 10'000'000);
    return name;
}

// The huge table with an index on NAME, built once.
const char* IndexedHugeTable() {
    static const bool built = [] {
        auto* table = new fw::TTable(nullptr);
        table->SetDatabaseName(Scratch().Path());
        table->SetTableName(HugeTable());
        table->AddIndex("BYNAME", "NAME", {});
        table->Free();
        return true;
    }();
    return built ? "BYNAME" : "";
}

const std::string& SmallTable() {
    static const std::string name = MakeKindsTable("small.dbf", 100);
    return name;
}

// A shown form holding only a typed grid of Width x Height over a table of the scratch directory,
// its columns set to the kinds.
class TTypedGrid {
public:
    TTypedGrid(const std::string& TableName, int Width, int Height, const char* IndexName = "") {
        FTable = new fw::TTable(nullptr);
        FTable->SetDatabaseName(Scratch().Path());
        FTable->SetTableName(TableName);
        FTable->SetIndexName(IndexName);
        FSource = new fw::TDataSource(nullptr);
        FSource->SetDataSet(FTable);
        FForm = new fw::TForm(fw::Application());
        FForm->SetBorderStyle(fw::bsNone);
        FForm->SetClientSize(Width, Height);
        FGrid = new vantic::TxkDBGrid(FForm);
        FGrid->SetParent(FForm);
        FGrid->SetAlign(fw::alClient);
        FGrid->SetDataSource(FSource);
        FTable->Open();
        vantic::TVanticColumnsList* typed = FGrid->VanticColumnsList();
        const std::pair<const char*, vantic::TxkGridColType> kinds[] = {
            {"INSTOCK", vantic::ctCheckBox}, {"STATUS", vantic::ctCheckBox}, {"CATEGORY", vantic::ctPickList},
            {"VENDOR", vantic::ctLookup},    {"PHOTO", vantic::ctGraphic},   {"NOTES", vantic::ctMemo}};
        for (const auto& [field, kind] : kinds) typed->Find(field)->SetColType(kind);
        typed->Find("STATUS")->setCheckBoxType(vantic::cbiLED);
        typed->Find("STATUS")->SetCheckOnValue("Y");
        typed->Find("STATUS")->SetCheckOffValue("N");
        for (int i = 0; i < FGrid->Columns()->Count(); ++i) FGrid->Columns()->Items(i)->SetWidth(Width / 8);
        FForm->Show();
        FDriver.ProcessMessages();
    }
    ~TTypedGrid() {
        FForm->Free();
        FSource->Free();
        FTable->Free();
    }
    vantic::TxkDBGrid* Grid() const { return FGrid; }
    fw::TTable* Table() const { return FTable; }
    // Lets the vertical thumb go at Pos, as the scroll bar does.
    void Release(int Pos) {
        FGrid->Perform(fw::WM_VSCROLL, static_cast<fw::WPARAM>(fw::SB_THUMBPOSITION | (Pos << 16)), 0);
    }

private:
    fw::THeadlessDriver FDriver;
    fw::TTable* FTable;
    fw::TDataSource* FSource;
    fw::TForm* FForm;
    vantic::TxkDBGrid* FGrid;
};

void RepaintGrid(benchmark::State& State, const std::string& TableName) {
    TTypedGrid setup(TableName, 1920, 1080);
    setup.Table()->MoveBy(50);
    setup.Grid()->Repaint(); // warms the glyph cache
    for (auto _ : State) setup.Grid()->Repaint();
    State.counters["rows"] = setup.Grid()->VisibleRowCount();
}

// Goal: under 4 ms, and the 10,000,000 records at most 1.1 times the 100.
void BM_PaintKinds1920x1080Over10MRecords(benchmark::State& State) {
    RepaintGrid(State, HugeTable());
}
BENCHMARK(BM_PaintKinds1920x1080Over10MRecords)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PaintKinds1920x1080Over100Records(benchmark::State& State) {
    RepaintGrid(State, SmallTable());
}
BENCHMARK(BM_PaintKinds1920x1080Over100Records)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Letting the thumb go at positions across the table, then (with Repaint) the repaint that shows
// it. Goal: under 1 ms.
void ReleaseThumb(benchmark::State& State, const char* IndexName, bool Repaint = true) {
    TTypedGrid setup(HugeTable(), 1920, 1080, IndexName);
    setup.Table()->MoveBy(20);
    setup.Grid()->Repaint();
    const int positions[] = {37, 3, 62, 1, 3, 88, 4, 50, 0, 3};
    std::size_t next = 0;
    for (auto _ : State) {
        setup.Release(positions[next++ % std::size(positions)]);
        if (Repaint) setup.Grid()->Repaint();
    }
}

void BM_ThumbReleaseNaturalOrder10M(benchmark::State& State) {
    ReleaseThumb(State, "");
}
BENCHMARK(BM_ThumbReleaseNaturalOrder10M)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_ThumbReleaseUnderAnIndex10M(benchmark::State& State) {
    ReleaseThumb(State, IndexedHugeTable());
}
BENCHMARK(BM_ThumbReleaseUnderAnIndex10M)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// The release alone: moving the dataset and the thumb, without the repaint.
void BM_ThumbReleaseWithoutRepaintUnderAnIndex10M(benchmark::State& State) {
    ReleaseThumb(State, IndexedHugeTable(), false);
}
BENCHMARK(BM_ThumbReleaseWithoutRepaintUnderAnIndex10M)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_ThumbReleaseWithoutRepaintNaturalOrder10M(benchmark::State& State) {
    ReleaseThumb(State, "", false);
}
BENCHMARK(BM_ThumbReleaseWithoutRepaintNaturalOrder10M)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    Scratch();
    return bench::RunWithRatios(
        argc, argv, {{"BM_PaintKinds1920x1080Over10MRecords", "BM_PaintKinds1920x1080Over100Records", 1.1}});
}
