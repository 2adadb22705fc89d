// The demo's data page, built headless over a scratch directory: the grid shows the embedded
// sample rows, and a change posted with the navigator is in the table file, where the next run
// finds it instead of writing the samples again.
#include "apps/demo/data_page.h"
#include "framework/data/table.h"
#include "framework/dbctrls/dbctrls.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "framework/graphics/resources.h"
#include "tests/engine/core/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fw;

namespace {

class DataPage : public testing::Test {
protected:
    ~DataPage() override {
        if (Page) Page->Free();
    }

    void Open() {
        if (Page) Page->Free();
        Page = demo::CreateDataPage(Application(), Directory);
        Page->Show();
        Driver.ProcessMessages();
    }
    TDBGrid* Grid() const { return THeadlessDriver::Find<TDBGrid>(Page, "PartsGrid"); }
    TDataSet* Parts() const { return Grid()->DataSource()->DataSet(); }
    // The texts the grid paints in a column, top row first.
    std::vector<std::string> Painted(const std::string& FieldName) {
        std::vector<std::string> texts;
        Grid()->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn* Column, TGridDrawState) {
            if (Column->FieldName() == FieldName) texts.push_back(Column->Field()->DisplayText());
        };
        Grid()->Invalidate();
        Driver.ProcessMessages();
        Grid()->OnDrawColumnCell = nullptr;
        return texts;
    }
    // The first record's description as a fresh table on the file reads it.
    std::string StoredFirstDescription() {
        auto* table = new TTable(nullptr);
        table->SetDatabaseName(Directory);
        table->SetTableName("parts.dbf");
        table->Open();
        const std::string text = table->FieldByName("DESCRIPT")->AsString();
        table->Free();
        return text;
    }

    THeadlessDriver Driver;
    std::string Directory = enginetest::ScratchDirectory();
    TForm* Page = nullptr;
};

TEST_F(DataPage, ShowsEverySampleRowInTheGrid) {
    Open();
    const std::vector<std::string> descriptions = Painted("DESCRIPT");
    ASSERT_EQ(static_cast<int>(descriptions.size()), Grid()->VisibleRowCount());
    EXPECT_EQ(descriptions.front(), "Chain, 9-speed, 116 links");
    EXPECT_EQ(Painted("PRICE").front(), "$24.95");

    const std::span<const Byte> rows = LoadResource(HInstance, "PARTS");
    const auto lines = std::count(rows.begin(), rows.end(), Byte('\n'));
    int records = 0;
    for (Parts()->First(); !Parts()->Eof(); Parts()->Next()) ++records;
    EXPECT_EQ(records, lines);
}

TEST_F(DataPage, NavigatorPostLandsInTheFileAndTheNextRunKeepsIt) {
    Open();
    auto* edit = THeadlessDriver::Find<TDBEdit>(Page, "DescriptionEdit");
    Driver.Click(edit);
    edit->SelectAll();
    Driver.TypeText(Page, "Chain, 9-speed, 120 links");
    EXPECT_EQ(Parts()->State(), dsEdit);
    Driver.Click(THeadlessDriver::Find<TDBNavigator>(Page, "PartsNavigator")->Buttons(nbPost));
    EXPECT_EQ(Parts()->State(), dsBrowse);
    EXPECT_EQ(StoredFirstDescription(), "Chain, 9-speed, 120 links");

    Open();
    EXPECT_EQ(Painted("DESCRIPT").front(), "Chain, 9-speed, 120 links");
}

} // namespace
