// The demo's records page, built headless over a scratch directory: the navigator's button opens
// the record dialog beside the page and closing it raises the button, the modal button opens and
// closes it, and the calendar and the data buttons follow the record.
#include "apps/demo/records_page.h"

#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "framework/forms/modal_responder.h"
#include "tests/engine/core/scratch.h"
#include "vantic/controls/db_calendar.h"
#include "vantic/navigation/data_buttons.h"
#include "vantic/navigation/navigation.h"
#include "vantic/records/records.h"

#include <gtest/gtest.h>

namespace {

using fw::THeadlessDriver;
using namespace vantic;

// Builds and shows the page anew for every test and frees it afterwards. Tests reach its
// components by name through Find and press controls through Click, which spaces the clicks so
// that none pairs with an earlier one as a double click.
class RecordsPage : public testing::Test {
protected:
    RecordsPage() {
        Page = demo::CreateRecordsPage(fw::Application(), Directory);
        Page->Show();
        Driver.ProcessMessages();
    }
    ~RecordsPage() override { Page->Free(); }
    template <class T> T* Find(const std::string& Name) { return THeadlessDriver::Find<T>(Page, Name); }
    void Click(fw::TControl* Control) {
        Driver.Advance(fw::GetDoubleClickTime() + 1);
        Driver.Click(Control);
    }
    // The dialog's window is looked up among the screen's forms, since the tests hold no pointer
    // to it. The first match is returned, or null when no such window exists.
    TfrmRecordEdit* Window() {
        for (int i = 0; i < fw::Screen()->FormCount(); ++i)
            if (auto* window = dynamic_cast<TfrmRecordEdit*>(fw::Screen()->Forms(i))) return window;
        return nullptr;
    }

    THeadlessDriver Driver;
    std::string Directory = enginetest::ScratchDirectory();
    fw::TForm* Page;
};

TEST_F(RecordsPage, TheNavigatorsButtonOpensTheDialogBesideThePage) {
    auto* navigator = Find<TxkDBNavigator>("RecordsNavigator");
    fw::TSpeedButton* button = navigator->Buttons(bEditDialog);
    Click(button);
    TfrmRecordEdit* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "A part, beside the page");
    EXPECT_EQ(window->EditWindow->Edits().size(), 7u);
    window->Close();
    // Pending messages are handled before the button is checked, so whatever the closing has
    // queued is done by then.
    Driver.ProcessMessages();
    EXPECT_FALSE(button->Down());
}

TEST_F(RecordsPage, TheModalButtonOpensAndClosesTheDialog) {
    std::string shown;
    // The responder plays the user: it notes the caption of the modal form and sets a result to
    // end it. It holds a reference to the local string, so it is removed before the test returns.
    fw::SetModalResponder([&](fw::TCustomForm* Form) {
        shown = Form->Caption();
        Form->SetModalResult(fw::mrCancel);
    });
    Click(Find<TxkDBButton>("ModalButton"));
    fw::SetModalResponder(nullptr);
    // The string stays empty if no modal form ran, so this also shows that the dialog opened.
    EXPECT_EQ(shown, "A part");
    EXPECT_EQ(fw::As<TxkDBEditDialog>(Page->FindComponent("PartDialog"))->Form(), nullptr);
}

TEST_F(RecordsPage, TheCalendarAndTheButtonsFollowTheRecord) {
    fw::TDataSet* parts = Find<TxkDBRecordEdit>("PartEditor")->DataSource()->DataSet();
    auto* calendar = Find<TxkDBCalendar>("OrderedCalendar");
    auto* part = Find<TxkDBButton>("PartButton");
    Click(Find<TxkDBImageButton>("NextButton"));
    // Expected values are read from the dataset after the move, so the test depends on no
    // particular sample row.
    EXPECT_EQ(part->GetCaption(), parts->FieldByName("DESCRIPT")->AsString());
    EXPECT_EQ(calendar->GetDate(), parts->FieldByName("ORDERED")->AsDateTime());
}

} // namespace
