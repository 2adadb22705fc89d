// The demo's navigation page, built headless over a scratch directory: both halves carry all
// seventeen buttons over their own table kind, the Paradox copy holds the dBASE table's records,
// and the buttons act on the half they belong to.
#include "apps/demo/navigation_page.h"

#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "tests/engine/core/scratch.h"
#include "vantic/controls/db_spin_edit.h"
#include "vantic/grid/meta_grid.h"
#include "vantic/navigation/navigation.h"

#include <gtest/gtest.h>

namespace {

using fw::THeadlessDriver;
using namespace vantic;

// Each test gets a page of its own over its own directory. The helpers take the name of a half,
// "Dbase" or "Paradox", and put it before a component's name, so one helper serves both: "Dbase"
// with "Position" finds "DbasePosition".
class NavigationPage : public testing::Test {
protected:
    NavigationPage() {
        Page = demo::CreateNavigationPage(fw::Application(), Directory);
        Page->Show();
        Driver.ProcessMessages();
    }
    ~NavigationPage() override { Page->Free(); }
    TxkDBNavigator* Navigator(const std::string& Half) {
        return THeadlessDriver::Find<TxkDBNavigator>(Page, Half + "Navigator");
    }
    fw::TDataSet* Data(const std::string& Half) { return Navigator(Half)->DataSource()->DataSet(); }
    void Press(const std::string& Half, TxkButton Button) {
        // Time moves past the double-click limit first, so that two presses in a row count as two
        // single clicks.
        Driver.Advance(fw::GetDoubleClickTime() + 1);
        Driver.Click(Navigator(Half)->Buttons(Button));
    }
    std::string Shown(const std::string& Half, const char* Display) {
        return THeadlessDriver::Find(Page, Half + Display)->Caption();
    }

    // Driver and Directory are declared before Page because the constructor's body needs both to
    // build it; the driver also outlives the page, which the destructor's body frees.
    THeadlessDriver Driver;
    std::string Directory = enginetest::ScratchDirectory();
    fw::TForm* Page;
};

TEST_F(NavigationPage, BothHalvesShowAllSeventeenButtonsOverTheirOwnKind) {
    for (const char* half : {"Dbase", "Paradox"}) {
        SCOPED_TRACE(half);
        EXPECT_EQ(Navigator(half)->GetVisibleCount(), xkButtonCount);
        EXPECT_EQ(Data(half)->RecordCount(), 51);
        EXPECT_EQ(Shown(half, "Position"), "1 / 51");
        EXPECT_EQ(Shown(half, "State"), "Browse");
    }
    EXPECT_EQ(THeadlessDriver::Find<TxkDBMetaGrid>(Page, "DbaseMetaGrid")->StatusPanel()->GetCaption(),
              "parts.dbf");
    EXPECT_EQ(THeadlessDriver::Find<TxkDBMetaGrid>(Page, "ParadoxMetaGrid")->StatusPanel()->GetCaption(),
              "parts.db");
    // The meta grid's navigator pages by the rows its grid shows.
    auto* meta = THeadlessDriver::Find<TxkDBMetaGrid>(Page, "DbaseMetaGrid");
    EXPECT_EQ(meta->Navigator()->RecsPerPage(), meta->Grid()->ClientHeight() / 18);
    EXPECT_EQ(Data("Paradox")->FieldByName("DESCRIPT")->AsString(),
              Data("Dbase")->FieldByName("DESCRIPT")->AsString());
}

TEST_F(NavigationPage, ButtonsActOnTheirOwnHalf) {
    Press("Paradox", bNext);
    Press("Paradox", bPageDn);
    // From record 1, next goes to 2 and a page of 5 records leads to 7.
    EXPECT_EQ(Shown("Paradox", "Position"), "7 / 51");
    EXPECT_EQ(Shown("Dbase", "Position"), "1 / 51");
    Press("Dbase", bInsert);
    EXPECT_EQ(Data("Dbase")->State(), fw::dsInsert);
    EXPECT_EQ(Shown("Dbase", "State"), "Insert");
    // The pending insert is dropped first, so the duplication starts from a browsed record instead
    // of a blank one.
    Press("Dbase", bCancel);
    Press("Dbase", bDupeRec);
    EXPECT_EQ(Data("Dbase")->State(), fw::dsInsert);
    // The new record already carries the on-hand value of the record it was copied from, which
    // tells duplication from a plain insert.
    EXPECT_EQ(THeadlessDriver::Find<TxkDBSpinEdit>(Page, "DbaseOnHand")->Value(), 42);
    Press("Dbase", bCancel);
    EXPECT_EQ(Shown("Dbase", "State"), "Browse");
}

} // namespace
