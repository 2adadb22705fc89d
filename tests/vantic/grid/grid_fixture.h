// The typed grid's fixture: a shown form with a TxkDBGrid over an "items" table of one kind (the
// test's parameter) that has a field for every column kind, a "teams" table the lookup column
// reads, and a directory that bare INI names resolve in.
#pragma once

#include "framework/core/settings.h"
#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"
#include "tests/framework/grids/grid_pointer.h"
#include "vantic/grid/grid.h"

#include <filesystem>
#include <map>

namespace vantic::test {

using fw::test::Strings;

// A 60 x 60 picture of four quadrants: red, blue above green, yellow.
inline fw::TBitmap* QuadrantPicture() {
    auto* bitmap = new fw::TBitmap;
    bitmap->SetSize(60, 60);
    const fw::TColor colours[] = {fw::clRed, fw::clBlue, fw::clLime, fw::clYellow};
    for (int q = 0; q < 4; ++q) {
        bitmap->Canvas()->Brush()->SetColor(colours[q]);
        const int x = (q % 2) * 30;
        const int y = (q / 2) * 30;
        bitmap->Canvas()->FillRect(fw::Rect(x, y, x + 30, y + 30));
    }
    return bitmap;
}

// Items of a kind: ID, NAME (indexed), FLAG ("Y", "n", "" by turns), ACTIVE, KIND, TEAM, PHOTO
// (the quadrant picture in the first record, bytes that are no picture in the second) and
// NOTES (400 characters of words in the first record). Count records in all.
inline std::string MakeItems(const std::string& Directory, const std::string& Extension, int Count = 6) {
    const std::string name = "items" + Extension;
    fw::TTable* table = datatest::TableOn(Directory, name);
    fw::TFieldDefs* defs = table->FieldDefs();
    defs->Add("ID", fw::ftInteger, 0, true);
    defs->Add("NAME", fw::ftString, 20);
    defs->Add("FLAG", fw::ftString, 1);
    defs->Add("ACTIVE", fw::ftBoolean);
    defs->Add("KIND", fw::ftString, 10);
    defs->Add("TEAM", fw::ftInteger);
    defs->Add("PHOTO", fw::ftGraphic);
    defs->Add("NOTES", fw::ftMemo);
    if (Extension == ".db") table->IndexDefs()->Add("", "ID", {fw::ixPrimary});
    table->CreateTable();
    table->AddIndex("BYNAME", "NAME", {});
    table->Open();
    const char* flags[] = {"Y", "n", ""};
    const char* names[] = {"Pear", "Apple", "Fig", "Date", "Cherry", "Banana"};
    fw::TBitmap* picture = QuadrantPicture();
    for (int i = 0; i < Count; ++i) {
        table->Append();
        table->FieldByName("ID")->SetAsInteger(i + 1);
        table->FieldByName("NAME")->SetAsString(names[i % 6]);
        table->FieldByName("FLAG")->SetAsString(flags[i % 3]);
        table->FieldByName("ACTIVE")->SetAsBoolean(i % 2 == 0);
        table->FieldByName("KIND")->SetAsString("fruit");
        table->FieldByName("TEAM")->SetAsInteger(1 + i % 2);
        if (i == 0) {
            fw::TMemoryStream bytes;
            picture->SaveToStream(&bytes);
            bytes.SetPosition(0);
            static_cast<fw::TBlobField*>(table->FieldByName("PHOTO"))->LoadFromStream(&bytes);
            std::string words;
            while (words.size() < 400) words += "word ";
            table->FieldByName("NOTES")->SetAsString(words);
        } else if (i == 1) {
            table->FieldByName("PHOTO")->SetAsString("not a picture");
            table->FieldByName("NOTES")->SetAsString("short");
        }
        table->Post();
    }
    picture->Free();
    table->Free();
    return name;
}

// The items table of a kind and size, made once and copied into Directory (making a large one
// record by record is slow); answers the table's name.
inline std::string CopyOfItems(const std::string& Directory, const std::string& Extension, int Count) {
    namespace fs = std::filesystem;
    static std::map<std::pair<std::string, int>, fs::path> made;
    fs::path& source = made[{Extension, Count}];
    if (source.empty()) {
        source = fs::path(Directory).parent_path() /
                 ("items_" + std::to_string(Count) + "_" + Extension.substr(1));
        fs::remove_all(source);
        fs::create_directories(source);
        MakeItems(source.string(), Extension, Count);
    }
    for (const fs::directory_entry& file : fs::directory_iterator(source))
        fs::copy_file(file.path(), fs::path(Directory) / file.path().filename(),
                      fs::copy_options::overwrite_existing);
    return "items" + Extension;
}

// A grid whose protected parts the tests reach.
class TExposedGrid : public TxkDBGrid {
public:
    using fw::TCustomGrid::CellRect;
    using fw::TCustomGrid::ColCount;
    using fw::TCustomGrid::InplaceEditor;
    using fw::TCustomGrid::RowCount;
    using TxkCustomDBGrid::WMVScroll;
    using TxkDBGrid::TxkDBGrid;
    int FrameworkFixedCols() const { return fw::TCustomGrid::FixedCols(); }
    // Sends the vertical scroll bar's message.
    void ScrollMessage(fw::Word Code, int Pos = 0) {
        fw::TMessage message{fw::WM_VSCROLL, static_cast<fw::WPARAM>(Code | (Pos << 16)), 0, 0};
        WMVScroll(message);
    }
};

class GridTest : public fw::test::UiTest, public ::testing::WithParamInterface<std::string> {
protected:
    explicit GridTest(int Records = 6) {
        FSavedWinDir = fw::WindowsDirectory();
        Directory = datatest::ScratchDirectory();
        WinDir = Directory + "/ini";
        std::filesystem::create_directories(WinDir);
        fw::SetWindowsDirectory(WinDir);
        Table = datatest::TableOn(Directory, CopyOfItems(Directory, GetParam(), Records));
        Table->Open();
        Source = new fw::TDataSource(Form);
        Source->SetName("ItemSource");
        Source->SetDataSet(Table);
        Teams = datatest::TableOn(Directory, datatest::MakeTeams(Directory));
        Teams->Open();
        TeamSource = new fw::TDataSource(Form);
        TeamSource->SetName("TeamSource");
        TeamSource->SetDataSet(Teams);
        Form->SetBounds(100, 100, 640, 320);
        Grid = Add<TExposedGrid>("Grid", Form, fw::Bounds(10, 10, 600, 260));
        Grid->SetDataSource(Source);
        Form->Show();
        Grid->SetFocus();
        Driver.ProcessMessages();
    }
    ~GridTest() override {
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        Driver.ProcessMessages();
        Table->Free();
        Teams->Free();
        fw::SetWindowsDirectory(FSavedWinDir);
    }

    // The typed column of a field.
    TVanticColumn* Typed(const std::string& FieldName) {
        return Grid->VanticColumnsList()->Items(Grid->VanticColumnsList()->ColumnOf(FieldName));
    }
    // The grid column of a field (the indicator is column 0).
    int ColumnOfField(const std::string& FieldName) {
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName() == FieldName) return i + 1;
        return -1;
    }
    fw::TRect CellOf(const std::string& FieldName, int DataRow) {
        return Grid->CellRect(ColumnOfField(FieldName), DataRow + 1);
    }
    void ClickCell(int ACol, int ARow) {
        fw::test::ClickAt(Driver, Grid, fw::test::CellCentre(Grid, ACol, ARow));
    }
    fw::TColor Shown(fw::TPoint P) { return fw::test::ShownAt(Driver, Form, Grid, P); }
    void Press(fw::Word Key, fw::TShiftState Shift = {}) { Driver.PressKey(Form, Key, Shift); }

    std::string Directory;
    std::string WinDir;
    fw::TTable* Table;
    fw::TTable* Teams;
    fw::TDataSource* Source;
    fw::TDataSource* TeamSource;
    TExposedGrid* Grid;

private:
    std::string FSavedWinDir;
};

inline std::string KindName(const ::testing::TestParamInfo<std::string>& Info) {
    return Info.param == ".dbf" ? "dBASE" : "Paradox";
}

} // namespace vantic::test
