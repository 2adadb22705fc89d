// The progress bar: its layout arithmetic and captions, the reset at 100, the reports of both
// engines (callback and key-down), cancelling a running pack or index build, and the stack of
// hooked bars sharing the one process-wide callback.
#include "vantic/navigation/progress_bar.h"

#include "engine/dbi.h"
#include "framework/forms/post_message.h"
#include "framework/stdctrls/button.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

#include <cstring>

namespace vantic::test {
namespace {

// Drives the bar by each route a percentage can take: set directly, reported through the engine's
// registered callback, or posted as a key-down message. Direct settings take effect on the bar's
// size and caption at the next paint, so those tests pump messages before reading them. Since the
// callback is one for the process, the hook tests ask the engine which bar is registered instead
// of asking the bars. The operation tests at the end run a real pack or index build with the bar
// hooked and a button that cancels it.
class ProgressBar : public LayoutTest {
protected:
    ProgressBar() { Bar = Place<TxkDBProgressBar>("Bar", fw::Rect(10, 10, 160, 35)); }

    // The client data of the registered general-progress callback (0 when none).
    static std::uintptr_t RegisteredBar() {
        // The client data counts only while a callback is registered, so it is ignored when the
        // callback is null.
        std::uintptr_t data = 0;
        std::uint16_t length = 0;
        void* buffer = nullptr;
        engine::pfDBICallBack callback = nullptr;
        engine::DbiGetCallBack(0, engine::cbGENPROGRESS, data, length, buffer, callback);
        return callback ? data : 0;
    }
    static std::uintptr_t Id(TxkDBProgressBar* B) { return reinterpret_cast<std::uintptr_t>(B); }

    TxkDBProgressBar* Bar;
};

TEST_F(ProgressBar, DrawbarSizesTheBarAndCaptionsThePercentage) {
    EXPECT_EQ(Bar->Progress(), 25);
    Bar->SetProgress(50);
    Driver.ProcessMessages();
    // Border 2 x 1 + 2 x 1 + 2 = 6: (150 - 6) x 50 div 100.
    EXPECT_EQ(Bar->Bar()->Width(), 72);
    EXPECT_EQ(Bar->Caption(), "50% ");
    EXPECT_EQ(Bar->Alignment(), ptaRightJustify);
    EXPECT_EQ(Bar->Bar()->Align(), fw::alLeft);

    Bar->SetOrientation(pboVertical);
    Driver.ProcessMessages();
    // The 150 x 25 bar turns to 25 x 150, and the same arithmetic now applies to the height: (150
    // - 6) x 50 / 100 is 72. The caption loses the trailing space it has when justified to the
    // right.
    EXPECT_EQ(Bar->Width(), 25);
    EXPECT_EQ(Bar->Height(), 150);
    EXPECT_EQ(Bar->Bar()->Align(), fw::alBottom);
    EXPECT_EQ(Bar->Bar()->Height(), 72);
    EXPECT_EQ(Bar->Caption(), "50%");
    EXPECT_EQ(Bar->Alignment(), ptaUpperCenter);

    Bar->SetProgress(-7);
    // A negative percentage is held at 0.
    EXPECT_EQ(Bar->Progress(), 0);
}

TEST_F(ProgressBar, AHundredResetsAfterThePaintOnlyWithAutoReset) {
    std::vector<int> percents;
    Bar->OnPercentChange = [&](fw::TObject*, int Percent) { percents.push_back(Percent); };
    Bar->SetMessage("Packing");
    Bar->SetProgress(100);
    Driver.ProcessMessages();
    EXPECT_EQ(Bar->Progress(), 0);
    EXPECT_EQ(Bar->Message(), "");
    // The reset goes through the same event, so a listener hears 0 after 100.
    EXPECT_EQ(percents, (std::vector<int>{100, 0}));

    Bar->SetAutoReset(false);
    Bar->SetProgress(100);
    Driver.ProcessMessages();
    EXPECT_EQ(Bar->Progress(), 100);
    EXPECT_EQ(Bar->Caption(), "100% ");
}

TEST_F(ProgressBar, ALabelDroppedBesideItBecomesTheProgressLabel) {
    Bar->SetProgress(40);
    Driver.ProcessMessages();
    auto* label = Place<TxkDBText>("Label", fw::Rect(10, 50, 160, 70));
    // Placing the label is enough: nothing here assigns it, and it takes over the bar's present
    // caption.
    ASSERT_EQ(Bar->ProgressLabel(), label);
    EXPECT_EQ(label->Caption(), "40% ");
    Bar->SetMessage("Building index");
    EXPECT_EQ(label->Caption(), "Building index");
    label->Free();
    // The bar must let go of a freed label, or its next report would write to it.
    EXPECT_EQ(Bar->ProgressLabel(), nullptr);
}

TEST_F(ProgressBar, EngineReportsMoveTheBarAndPassTheMessage) {
    auto* label = Place<TxkDBText>("Label", fw::Rect(10, 50, 160, 70));
    Bar->SetHookEnabled(true);
    ASSERT_EQ(RegisteredBar(), Id(Bar));
    std::uintptr_t data = 0;
    std::uint16_t length = 0;
    void* buffer = nullptr;
    engine::pfDBICallBack callback = nullptr;
    // Fetches the registered callback with its data and buffer, so that the test can play the
    // engine and call it by hand.
    engine::DbiGetCallBack(0, engine::cbGENPROGRESS, data, length, buffer, callback);
    // The 128 bytes of message and the two of the percentage before it.
    EXPECT_EQ(length, 130);

    // A message-only report fills all 128 bytes, with no terminator.
    auto* report = static_cast<engine::CBPROGRESSDesc*>(buffer);
    // A percentage of -1 marks a report that carries only a message. The bar falls from 25 to 0
    // and the label takes the text, whose length must be bounded by the array.
    report->iPercentDone = -1;
    std::memset(report->szMsg, 'x', sizeof report->szMsg);
    EXPECT_EQ(callback(engine::cbGENPROGRESS, data, buffer), engine::cbrCONTINUE);
    EXPECT_EQ(Bar->Progress(), 0);
    EXPECT_EQ(label->Caption(), std::string(128, 'x'));

    // With a percentage of zero or more the message is not used, and the label shows the number.
    report->iPercentDone = 30;
    std::strcpy(report->szMsg, "ignored");
    EXPECT_EQ(callback(engine::cbGENPROGRESS, data, buffer), engine::cbrCONTINUE);
    EXPECT_EQ(Bar->Progress(), 30);
    EXPECT_EQ(label->Caption(), "30%");
}

TEST_F(ProgressBar, TheExtendedEnginesKeyDownReportsAreDecodedAndSwallowed) {
    // The percentage travels as a negative 16-bit key code: 0xFFE7 is -25 when read as signed, so
    // the bar goes to 25.
    fw_PostMessage(Bar->Handle(), fw::WM_KEYDOWN, 0xFFE7, 0);
    Driver.ProcessMessages();
    EXPECT_EQ(Bar->Progress(), 25 + 0);
    fw_PostMessage(Bar->Handle(), fw::WM_KEYDOWN, std::uint16_t(-60), 0);
    Driver.ProcessMessages();
    EXPECT_EQ(Bar->Progress(), 60);

    fw::Word key = 0xFFE7;
    Bar->HookKeyDown(Bar, key, {});
    // A decoded report is set to zero so that no other handler takes it for a key. An ordinary key
    // such as 'A' passes unchanged and leaves the bar alone.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Bar->Progress(), 25);
    key = 'A';
    Bar->HookKeyDown(Bar, key, {});
    EXPECT_EQ(key, 'A');
    EXPECT_EQ(Bar->Progress(), 25);
}

TEST_F(ProgressBar, HookedBarsStackAndOnlyTheCurrentOneUnregisters) {
    auto* second = Place<TxkDBProgressBar>("Second", fw::Rect(10, 50, 160, 75));
    EXPECT_EQ(RegisteredBar(), 0u);
    Bar->SetHookEnabled(true);
    second->SetHookEnabled(true);
    EXPECT_EQ(RegisteredBar(), Id(second));
    Bar->SetHookEnabled(false); // not the current one: the second keeps the reports
    EXPECT_EQ(RegisteredBar(), Id(second));
    // Hooking again puts this bar on top of the second one, which stays below it and takes over
    // when this one is freed.
    Bar->SetHookEnabled(true);
    EXPECT_EQ(RegisteredBar(), Id(Bar));
    Bar->Free(); // hands back to the bar below
    EXPECT_EQ(RegisteredBar(), Id(second));
    second->Free();
    EXPECT_EQ(RegisteredBar(), 0u);
}

// A long operation on a table of 100 people, run with the bar hooked.
class ProgressOperation : public ProgressBar, public ::testing::WithParamInterface<bool> {
protected:
    // The people are repeated 20 times to give 100 records. The table is opened exclusively, as a
    // pack needs.
    ProgressOperation() {
        const std::string dir = datatest::ScratchDirectory();
        Table = datatest::TableOn(dir, datatest::MakePeople(dir, ".dbf", 20));
        Table->SetExclusive(true);
        Table->Open();
        Cancel = Place<fw::TButton>("CancelButton", fw::Rect(200, 10, 280, 35));
        Cancel->OnClick = [this](fw::TObject*) { Bar->Cancel(); };
        Bar->SetHookEnabled(true);
    }
    ~ProgressOperation() override { Table->Free(); }

    // Packs the table (false) or builds an index on NAME under Tag (true).
    engine::DBIResult Run(bool Index, const char* Tag) {
        // The table is named by its open handle, so no name or driver type is passed.
        if (!Index) return engine::DbiPackTable(Table->DBHandle(), Table->Handle(), nullptr, nullptr, true);
        engine::IDXDesc desc;
        std::strcpy(desc.szTagName, Tag);
        std::strcpy(desc.szKeyExp, "NAME");
        // Makes the key an expression, taken from szKeyExp, instead of a list of field numbers.
        desc.bExpIdx = true;
        desc.bMaintained = true;
        return engine::DbiAddIndex(Table->DBHandle(), Table->Handle(), nullptr, nullptr, desc, nullptr);
    }

    fw::TTable* Table;
    fw::TButton* Cancel;
};

TEST_P(ProgressOperation, ReportsReachTheBarAndACancelClickAbortsIt) {
    std::vector<int> percents;
    Bar->OnPercentChange = [&](fw::TObject*, int Percent) { percents.push_back(Percent); };
    EXPECT_EQ(Run(GetParam(), "BYNAME"), engine::DBIERR_NONE);
    EXPECT_FALSE(percents.empty());

    // Clicked while the first report pumps messages: the next report aborts.
    int cancels = 0;
    Bar->OnCancel = [&](fw::TObject*) { ++cancels; };
    Bar->OnPercentChange = [&](fw::TObject*, int) {
        // Clicks are posted only until the first cancel is heard, so the count below stays at one.
        if (!cancels) Driver.PostClick(Cancel);
    };
    // A second tag, because the index run has already created BYNAME.
    EXPECT_EQ(Run(GetParam(), "CANCELLED"), engine::DBIERR_USERABORT);
    EXPECT_EQ(cancels, 1);
    Table->IndexDefs()->Update();
    EXPECT_EQ(Table->IndexDefs()->Count(), GetParam() ? 1 : 0)
        << "the first build stays, the second left nothing";
    // Reopened shared, to show that the aborted operation left a usable table with all its
    // records.
    Table->Close();
    Table->SetExclusive(false);
    Table->Open();
    EXPECT_EQ(Table->RecordCount(), 100);
}

// False runs the pack, true the index build.
INSTANTIATE_TEST_SUITE_P(PackAndIndex, ProgressOperation, ::testing::Bool());

} // namespace
} // namespace vantic::test
