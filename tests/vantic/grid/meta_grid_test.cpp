// The meta grid: its parts' places and sizes, the navigator's page following the grid's rows
// (and no division by a row height of 0), the forwarded data source, settings and events, and a
// form file written back as it was read.
#include "vantic/grid/meta_grid.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// Holds a form with a meta grid and a data source on the people table. The two aren't connected
// here, so a test that needs data calls SetDataSource itself.
class MetaGrid : public LayoutTest {
protected:
    MetaGrid() {
        Form->SetClientSize(500, 400);
        const std::string dir = datatest::ScratchDirectory();
        People = datatest::TableOn(dir, datatest::MakePeople(dir, ".db"));
        People->Open();
        Source = new fw::TDataSource(Form);
        Source->SetName("Source");
        Source->SetDataSet(People);
        Meta = new TxkDBMetaGrid(Form);
        Meta->SetName("Meta");
        Meta->SetParent(Form);
        Driver.ProcessMessages();
    }
    ~MetaGrid() override {
        // The meta grid goes before the table it may be showing. Source is owned by Form and isn't
        // freed here.
        Meta->Free();
        People->Free();
    }

    fw::TTable* People;
    fw::TDataSource* Source;
    TxkDBMetaGrid* Meta;
};

TEST_F(MetaGrid, ANewOneHoldsTheNavigatorAboveTheGridAndTheStatusBarBelow) {
    EXPECT_EQ(Meta->BoundsRect(), fw::Rect(100, 100, 420, 278));
    const fw::TRect inside = Meta->ClientRect();
    EXPECT_EQ(Meta->Navigator()->Align(), fw::alTop);
    EXPECT_EQ(Meta->Navigator()->Height(), 25);
    EXPECT_EQ(Meta->StatusPanel()->Align(), fw::alBottom);
    EXPECT_EQ(Meta->StatusPanel()->Height(), 29);
    EXPECT_EQ(Meta->Grid()->Align(), fw::alClient);
    // The three parts stack without gaps: the grid starts 25 below the navigator's top and ends
    // where the status panel begins.
    EXPECT_EQ(Meta->Grid()->Top(), Meta->Navigator()->Top() + 25);
    EXPECT_EQ(Meta->Grid()->Top() + Meta->Grid()->Height(), Meta->StatusPanel()->Top());
    // Not an equality, because the panel's bevel may take some room below the status panel.
    EXPECT_LE(Meta->StatusPanel()->Top() + 29, inside.Bottom);
    EXPECT_EQ(Meta->Navigator()->GetVisibleCount(), 14);
    EXPECT_FALSE(Meta->Navigator()->Buttons(bPack)->Visible());
    EXPECT_FALSE(Meta->ShowNavHints());
    EXPECT_FALSE(Meta->HeaderClick());
}

TEST_F(MetaGrid, NavAlignAndNavSizePlaceTheNavigator) {
    Meta->SetNavAlign(naLeft);
    Meta->SetNavSize(40);
    EXPECT_EQ(Meta->Navigator()->Align(), fw::alLeft);
    EXPECT_EQ(Meta->Navigator()->Width(), 40);
    EXPECT_EQ(Meta->NavAlign(), naLeft);
    // NavSize is the navigator's thickness: a width at the left or right, a height at the top or
    // bottom. The 40 set for the left side therefore becomes the height here.
    Meta->SetNavAlign(naBottom);
    EXPECT_EQ(Meta->Navigator()->Height(), 40);
}

TEST_F(MetaGrid, MakingTheWindowKeepsTheNavAlignAndHeaderClickAFormFileGave) {
    auto* meta = new TxkDBMetaGrid(Form);
    // Both are set while there is no parent, as when properties are read before the window exists,
    // so they must survive its making.
    meta->SetNavAlign(naRight);
    meta->SetHeaderClick(true);
    meta->SetParent(Form); // the window is made now
    EXPECT_EQ(meta->Navigator()->Align(), fw::alRight);
    EXPECT_EQ(meta->Navigator()->Width(), 25);
    EXPECT_TRUE(meta->Grid()->HeaderClick());
    meta->Free();
}

TEST_F(MetaGrid, TheNavigatorPagesByTheRowsTheGridShows) {
    // Adds up the navigator, the status panel, both bevels and the grid's own border so that
    // exactly 200 is left for rows. At a row height of 20 that makes a page of 10.
    Meta->SetBounds(0, 0, 300,
                    200 + 25 + 29 + 2 * Meta->BevelWidth() +
                        (Meta->Grid()->Height() - Meta->Grid()->ClientHeight()));
    ASSERT_EQ(Meta->Grid()->ClientHeight(), 200);
    Meta->SetRowHeight(20);
    EXPECT_EQ(Meta->Navigator()->RecsPerPage(), 10);
    Meta->SetRowHeight(0); // no page of that height: the page stays
    EXPECT_EQ(Meta->Navigator()->RecsPerPage(), 10);
    Meta->SetRowHeight(40);
    Meta->SetAllowResize(true);
    Meta->SetBounds(0, 0, 300, Meta->Height() + 80);
    Meta->OnSizeChanged(Meta); // what the end of a resize by the grip fires
    // The extra 80 raises the grid's client height to 280, and 280 / 40 gives 7.
    EXPECT_EQ(Meta->Navigator()->RecsPerPage(), 7);
}

TEST_F(MetaGrid, TheDataSourceReachesAllThreeParts) {
    Meta->SetDataSource(Source);
    EXPECT_EQ(Meta->DataSource(), Source);
    EXPECT_EQ(Meta->Navigator()->DataSource(), Source);
    EXPECT_EQ(Meta->StatusPanel()->DataSource(), Source);
    EXPECT_EQ(Meta->StatusPanel()->GetCaption(), "people");
    EXPECT_EQ(Meta->StatusPanel()->xkRecPos()->Caption(), "1 / 5");
    std::vector<TxkEventButton> heard;
    Meta->OnNavClick = [&](fw::TObject* Sender, TxkEventButton Button, bool&) {
        // The sender is the meta grid, not the navigator inside it, so handlers see one component.
        EXPECT_EQ(Sender, Meta);
        heard.push_back(Button);
    };
    Driver.Click(Meta->Navigator()->Buttons(bNext));
    EXPECT_EQ(heard, std::vector<TxkEventButton>{xnbNext});
    EXPECT_EQ(Meta->StatusPanel()->xkRecPos()->Caption(), "2 / 5");
    Meta->SetSeparator('|');
    Meta->SetTextStyle(tsShadow);
    // The separator shows at once, without a move to another record.
    EXPECT_EQ(Meta->StatusPanel()->xkRecPos()->Caption(), "2 | 5");
    EXPECT_EQ(Meta->StatusPanel()->TextStyle(), tsShadow);
    EXPECT_EQ(Meta->GetTextStyle(), tsShadow);
}

TEST_F(MetaGrid, AFormFileIsWrittenBackAsItWasRead) {
    Meta->SetDataSource(Source);
    Meta->SetNavFlat(true);
    Meta->SetShowTablePath(true);
    Meta->VisibleButtons()->setButton(bZap, true);
    Meta->SetStatusPanelCaption("Staff");
    const std::string text = fw::WriteComponentToText(Form);
    for (const char* line : {"NavFlat = True", "ShowTablePath = True", "VisibleButtons.xnbZap = True"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The inner grid isn't written as an object of its own; its settings travel as properties of
    // the meta grid, which makes its parts itself.
    EXPECT_EQ(text.find("object Grid"), std::string::npos) << text;
    EXPECT_NE(text.find("DataSource = Source"), std::string::npos) << text;
    // Both are freed so that their names are free again on the form when the text is read back
    // into it.
    Meta->Free();
    Source->Free();
    fw::ReadComponentFromText(text, Form);
    // Reading makes a new object, so the old pointer is replaced; the destructor then frees this
    // one.
    Meta = static_cast<TxkDBMetaGrid*>(Form->FindComponent("Meta"));
    ASSERT_NE(Meta, nullptr);
    EXPECT_TRUE(Meta->NavFlat());
    // Shows that the setting reached the navigator and wasn't merely stored.
    EXPECT_TRUE(Meta->Navigator()->Buttons(bZap)->Visible());
    // Writing again must give identical text, which catches a property that is lost or changed in
    // reading.
    EXPECT_EQ(fw::WriteComponentToText(Form), text);
}

} // namespace
} // namespace vantic::test
