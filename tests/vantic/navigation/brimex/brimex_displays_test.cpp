// The displays over a table of the extended engine: the position comes from the work area, the
// state and the table name as for the other kinds. A program of its own: the engine's binding
// keeps what it resolved for the life of the process.
#include "vantic/navigation/db_status_panel.h"

#include "framework/core/settings.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "plugins/jnv/jnv_table.h"
#include "tests/framework/data/fixture.h"
#include "tests/plugins/jnv/fixture.h"

namespace vantic::test {
namespace {

class BrimexDisplays : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SetPluginDirectory(VANTIC_PLUGIN_DIR);
        const std::string Directory = datatest::ScratchDirectory();
        datatest::MakePeople(Directory, ".dbf");
        Form = new fw::TForm(fw::Application());
        Form->SetBounds(0, 0, 400, 200);
        Form->Show();
        Table = new jnv::TJnvTable(nullptr);
        Table->SetDatabaseName(Directory);
        Table->SetTableName("people.dbf");
        Table->Open();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(Table);
        Status = new TxkDBStatusPanel(Form);
        Status->SetParent(Form);
        Status->SetDataSource(Source);
    }
    void TearDown() override {
        Form->Free();
        Table->Free();
        jnvtest::CloseAllWorkAreas();
    }

    fw::THeadlessDriver Driver;
    fw::TForm* Form;
    jnv::TJnvTable* Table;
    fw::TDataSource* Source;
    TxkDBStatusPanel* Status;
};

TEST_F(BrimexDisplays, ShowTheWorkAreasRecordNumberTheStateAndTheTableName) {
    EXPECT_EQ(Status->xkRecPos()->Caption(), "1 / 5");
    Table->Next();
    Table->Next();
    EXPECT_EQ(Status->xkRecPos()->Caption(), "3 / 5");
    Table->Last();
    EXPECT_EQ(Status->xkRecPos()->Caption(), "5 / 5");
    EXPECT_EQ(Status->xkState()->Caption(), "Browse");
    Table->Edit();
    EXPECT_EQ(Status->xkState()->Caption(), "Edit");
    Table->Cancel();
    EXPECT_EQ(Status->GetCaption(), "people");
}

} // namespace
} // namespace vantic::test
