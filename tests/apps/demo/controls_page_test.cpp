// The demo's page of data-aware controls, built headless over a scratch directory: every control
// of the library on it is bound to a field of the riders table, and the riders written the first
// time are found again the next.
#include "apps/demo/controls_page.h"
#include "framework/dbctrls/field_control.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "tests/engine/core/scratch.h"
#include "vantic/controls/db_check_box.h"
#include "vantic/controls/db_lookup.h"
#include "vantic/controls/db_spin_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ControlsPage, EveryControlShowsAFieldOfTheFirstRider) {
    fw::THeadlessDriver driver;
    const std::string directory = enginetest::ScratchDirectory();
    for (int run = 0; run < 2; ++run) {
        fw::TForm* page = demo::CreateControlsPage(fw::Application(), directory);
        page->Show();
        driver.ProcessMessages();
        for (const char* name : {"MemberBox", "MemberLed", "DisciplineGroup", "TownCombo", "TownList",
                                 "RemarksMemo", "NotesRich", "Photo", "CardSpin"}) {
            auto* control = dynamic_cast<fw::TFieldControl*>(page->FindComponent(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_NE(control->Field(), nullptr) << name;
        }
        EXPECT_TRUE(fw::THeadlessDriver::Find<vantic::TxkDBCheckBox>(page, "MemberBox")->Checked());
        EXPECT_EQ(fw::THeadlessDriver::Find<vantic::TxkDBLookupComboBox>(page, "PartCombo")->Text(),
                  "Chain, 11-speed, 118 links");
        EXPECT_EQ(fw::THeadlessDriver::Find<vantic::TxkDBSpinImage>(page, "CardSpin")->CellIndex(), 1);
        page->Free();
    }
}

} // namespace
