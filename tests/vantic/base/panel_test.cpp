// Panels: defaults and streaming, the caption's positions and copies, and the panel family's
// run-time move, resize, avoidance and INI bounds through real input on the headless back end.
#include "vantic/base/panel.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/vantic/base/ink.h"
#include "tests/vantic/base/layout_fixture.h"

#include <algorithm>

namespace vantic::test {
namespace {

// Exercises one TxkPanel on a shown form through its properties, simulated mouse input, streamed
// text and INI files. A test starts with a fresh panel, 120 by 60 at (20, 20) of the client area.
// The painting tests call Plain first and then compare the pixel sets that Ink returns under
// different settings; those sets hold form coordinates, so the panel must not move between two
// calls being compared. The mouse tests let handlers append to Events and check the order as well
// as the content. The INI tests rely on the base fixture's per-test directory as the place where
// bare names resolve.
class Panel : public LayoutTest {
protected:
    Panel() { Pnl = Place<TxkPanel>("Panel1", fw::Rect(20, 20, 140, 80)); }

    // A caption in black on white, with pure colours for the copies, no bevels.
    void Plain(const char* Caption) {
        // InkOf counts a pixel only when each channel is within 4 of the wanted colour, so a
        // glyph's blended edges drop out. A large bold face leaves enough solid pixels to compare,
        // and a bevel would add colours of its own.
        Pnl->SetBevelOuter(fw::bvNone);
        Pnl->SetColor(fw::clWhite);
        Pnl->SetHighlightColor(fw::clLime);
        Pnl->SetShadowColor(fw::clRed);
        Pnl->Font()->SetName("Arial");
        Pnl->Font()->SetHeight(-28);
        Pnl->Font()->SetStyle({fw::fsBold});
        Pnl->Font()->SetColor(fw::clBlack);
        Pnl->SetCaption(Caption);
    }
    // Messages are processed first so that a repaint caused by the last property change is on the
    // surface before its pixels are read.
    TInk Ink(fw::TColor Color) {
        Driver.ProcessMessages();
        return InkOf(Driver.Shown(Form), Pnl->BoundsRect(), Color);
    }

    TxkPanel* Pnl;
};

TEST_F(Panel, DefaultsAndWhatIsStreamed) {
    EXPECT_EQ(Pnl->Alignment(), ptaCenter);
    EXPECT_EQ(Pnl->TextStyle(), tsRaised);
    EXPECT_EQ(Pnl->HighlightColor(), fw::clBtnHighlight);
    EXPECT_EQ(Pnl->ShadowColor(), fw::clBtnShadow);
    EXPECT_EQ(Pnl->TextOffset(), 1);
    EXPECT_TRUE(Pnl->AlwaysOnTopDuringDrag());
    // One expectation covers three flags: it fails as soon as any of them defaults to true.
    EXPECT_FALSE(Pnl->AllowDrag() || Pnl->AllowResize() || Pnl->Avoidance());
    EXPECT_EQ(Pnl->Caption(), ""); // not preset to the name
    EXPECT_TRUE(Pnl->ControlStyle().Contains(fw::csReplicatable));
    EXPECT_FALSE(Pnl->ControlStyle().Contains(fw::csSetCaption));

    Pnl->SetTextStyle(tsShadow);
    // The name is completed when it is set, which is why the streamed text below holds
    // 'screen.INI' and not 'screen'.
    Pnl->SetIniFileName("screen");
    const std::string text = fw::WriteComponentToText(Pnl);
    EXPECT_NE(text.find("Alignment = ptaCenter"), std::string::npos) << text; // always stored
    EXPECT_NE(text.find("TextStyle = tsShadow"), std::string::npos);
    EXPECT_NE(text.find("IniFileName = 'screen.INI'"), std::string::npos);
    EXPECT_EQ(text.find("About"), std::string::npos);
    EXPECT_EQ(text.find("AlwaysOnTopDuringDrag"), std::string::npos);

    // With no root passed in, the reader creates the form itself. The test therefore has to free
    // it, and P2 goes with its owner.
    fw::TComponent* form = fw::ReadComponentFromText("object F2: TForm\n  object P2: TxkPanel\n"
                                                     "    Alignment = ptaLowerRight\n    TextOffset = 4\n"
                                                     "    AllowDrag = True\n  end\nend\n",
                                                     nullptr);
    auto* read = static_cast<TxkPanel*>(form->FindComponent("P2"));
    EXPECT_EQ(read->Alignment(), ptaLowerRight);
    EXPECT_EQ(read->TextOffset(), 4);
    EXPECT_TRUE(read->AllowDrag());
    form->Free();
}

TEST_F(Panel, CopiesOfTheCaptionByStyle) {
    Plain("W");
    Pnl->SetTextStyle(tsNormal);
    const TInk caption = Ink(fw::clBlack);
    // An empty caption set would let the std::includes checks below pass without proving anything,
    // so the test stops here if too little was drawn.
    ASSERT_GT(caption.size(), 30u);
    struct Case {
        TTextStyle Style;
        int Offset;
        int LimeAt, RedAt; // offsets of the copies; 0: none shows
    };
    // LimeAt and RedAt are signed shifts along both axes. Raised with offset 1 puts the highlight
    // at (-1, -1) and the shadow at (1, 1); recessed swaps the two sides, and tsShadow draws the
    // shadow alone. With offset 0 the copies lie exactly under the caption, so neither colour
    // shows.
    for (const Case& k : {Case{tsRaised, 1, -1, 1}, Case{tsRecessed, 2, 2, -2}, Case{tsShadow, 3, 0, 3},
                          Case{tsRaised, 0, 0, 0}, Case{tsNormal, 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "style " << int(k.Style) << " offset " << k.Offset);
        Pnl->SetTextStyle(k.Style);
        Pnl->SetTextOffset(k.Offset);
        const TInk lime = Ink(fw::clLime);
        const TInk red = Ink(fw::clRed);
        const TInk black = Ink(fw::clBlack);
        // The caption is painted over its copies, so each of its original points must still be
        // black whatever the style.
        EXPECT_TRUE(std::includes(black.begin(), black.end(), caption.begin(), caption.end()));
        EXPECT_EQ(lime.empty(), k.LimeAt == 0);
        EXPECT_EQ(red.empty(), k.RedAt == 0);
        // The caption hides part of a copy, so the visible points are tested as a subset of the
        // moved caption, not for equality. For a shift of -1, a lime point at (40, 50) needs a
        // caption point at (41, 51).
        if (k.LimeAt) {
            EXPECT_TRUE(IsMovedCopy(lime, caption, k.LimeAt));
        }
        if (k.RedAt) {
            EXPECT_TRUE(IsMovedCopy(red, caption, k.RedAt));
        }
    }
}

TEST_F(Panel, DisabledPanelGraysOnlyTheCaption) {
    Plain("W");
    Pnl->SetTextStyle(tsRaised);
    // An offset of 2 lets the copies show beside the caption, so the test can tell that disabling
    // recolours the text and leaves highlight and shadow in their own colours.
    Pnl->SetTextOffset(2);
    const TInk caption = Ink(fw::clBlack);
    Pnl->SetEnabled(false);
    EXPECT_TRUE(Ink(fw::clBlack).empty());
    const TInk gray = Ink(fw::clGrayText);
    EXPECT_TRUE(std::includes(gray.begin(), gray.end(), caption.begin(), caption.end()));
    EXPECT_FALSE(Ink(fw::clLime).empty());
    EXPECT_FALSE(Ink(fw::clRed).empty());
}

TEST_F(Panel, NineCaptionPositionsInsideBevelsAndBorder) {
    Plain("Wj");
    Pnl->SetTextStyle(tsNormal);
    Pnl->SetBevelOuter(fw::bvRaised);
    Pnl->SetBevelWidth(2);
    Pnl->SetBorderWidth(3);
    // Bevel width 2 plus border width 3 takes 5 pixels off each side: (20, 20, 140, 80) becomes
    // (25, 25, 135, 75).
    const fw::TRect inner = fw::InflateRect(Pnl->BoundsRect(), -5, -5);
    // The loop depends on the enumerators running row by row from upper left to lower right. The
    // value 5, for instance, gives column 5 % 3 = 2 and row 5 / 3 = 1: right edge, middle row.
    // Reordering them breaks the checks below.
    for (int a = ptaUpperLeft; a <= ptaLowerRight; ++a) {
        SCOPED_TRACE(a);
        Pnl->SetAlignment(static_cast<TxkPanelTextAlignment>(a));
        const fw::TRect ink = InkBounds(Ink(fw::clBlack));
        EXPECT_GE(ink.Left, inner.Left);
        EXPECT_LE(ink.Right, inner.Right);
        EXPECT_GE(ink.Top, inner.Top);
        EXPECT_LE(ink.Bottom, inner.Bottom);
        const int column = a % 3;
        const int row = a / 3;
        const int left = ink.Left - inner.Left;
        const int right = inner.Right - ink.Right;
        if (column == 0) {
            EXPECT_LT(left, right / 4);
        }
        if (column == 1) {
            EXPECT_LE(std::abs(left - right), 3);
        }
        if (column == 2) {
            EXPECT_LT(right, left / 4);
        }
        const int above = ink.Top - inner.Top;
        const int below = inner.Bottom - ink.Bottom;
        if (row == 0) {
            EXPECT_LT(above, below);
        }
        // The vertical tolerance is wider than the horizontal one because the ink of "Wj" need not
        // fill its text line evenly above and below.
        if (row == 1) {
            EXPECT_LE(std::abs(above - below), 8);
        }
        if (row == 2) {
            EXPECT_LT(below, above);
        }
    }
    EXPECT_EQ(TxkCustomPanel::TextFlags(ptaLowerRight), 10);
}

TEST_F(Panel, DragFollowsTheMouseAndStaysInTheParent) {
    Pnl->SetAllowDrag(true);
    auto* other = Place<TxkPanel>("Panel2", fw::Rect(30, 30, 60, 60)); // above Panel1
    other->SetEnabled(false); // lets the presses through to Panel1's visible part
    Pnl->OnComponentDragging = [this](fw::TObject*) { Events.push_back("dragging"); };
    Pnl->OnComponentPositionChanged = [this](fw::TObject*) { Events.push_back("moved"); };
    Drag({100, 50}, {{110, 55}, {130, 45}});
    // The panel moves by the pointer's total offset from the press: (130, 45) less (100, 50) is
    // (30, -5), which takes (20, 20) to (50, 15).
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(50, 15, 170, 75));
    EXPECT_EQ(Events, (std::vector<std::string>{"dragging", "dragging", "moved"}));
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), Pnl); // brought to the front
    Events.clear();
    Drag({100, 50}, {{400, -100}}); // past the right and the top
    // The raw offset of (300, -150) would leave the parent, so the left stops at the client width
    // less the panel's own 120 and the top stops at 0.
    EXPECT_EQ(Pnl->Left(), Form->ClientWidth() - 120);
    EXPECT_EQ(Pnl->Top(), 0);
    Events.clear();
    Drag({200, 30}, {});
    EXPECT_TRUE(Events.empty());
    // A move to the press point still counts as a drag step, so both events fire although the
    // bounds stay the same. The press and release before it, with no move between, fire neither.
    Drag({200, 30}, {{200, 30}});
    EXPECT_EQ(Events, (std::vector<std::string>{"dragging", "moved"}));
}

TEST_F(Panel, MoveRelativeClampsOnlyTheMovedCoordinate) {
    Pnl->SetBounds(-5, 20, 120, 60);
    Pnl->MoveRelative(0, 5);
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(-5, 25, 115, 85));
    Pnl->MoveRelative(0, 0);
    EXPECT_EQ(Pnl->Left(), -5);
    // Moving by 1 would give -4, and the clamp turns that into 0. The zero deltas before it left
    // -5 alone, since an axis that is not moved is not clamped.
    Pnl->MoveRelative(1, 0);
    EXPECT_EQ(Pnl->Left(), 0);
    Pnl->SetBounds(0, 0, 900, 60); // wider than the form
    Pnl->MoveRelative(3, 0);
    // A panel too wide to fit cannot satisfy both limits; the right edge wins, so the left becomes
    // negative instead of 0.
    EXPECT_EQ(Pnl->Left(), Form->ClientWidth() - 900);
    auto* orphan = new TxkPanel(nullptr);
    orphan->SetBounds(5, 5, 10, 10);
    // With no parent there is no client area to clamp against, and the call leaves the position
    // unchanged.
    orphan->MoveRelative(3, 3);
    EXPECT_EQ(orphan->Left(), 5);
    orphan->Free();
}

TEST_F(Panel, GripZoneResizeAndItsEvents) {
    Pnl->SetAllowResize(true);
    Pnl->SetAllowDrag(true);
    int resizes = 0;
    Pnl->OnResize = [&](fw::TObject*) { ++resizes; };
    Pnl->OnSizeChanged = [this](fw::TObject*) { Events.push_back("sized"); };
    Pnl->OnComponentPositionChanged = [this](fw::TObject*) { Events.push_back("moved"); };
    // The panel spans 20..140 by 20..80: the grip is x 131..139, y 71..79.
    Driver.MouseMove(Form, 130, 75);
    EXPECT_EQ(Pnl->Cursor(), fw::crDefault);
    Driver.MouseMove(Form, 131, 75);
    EXPECT_EQ(Pnl->Cursor(), fw::crSizeNWSE);
    Driver.MouseMove(Form, 131, 70);
    EXPECT_EQ(Pnl->Cursor(), fw::crDefault);
    Driver.MouseMove(Form, 139, 79);
    EXPECT_EQ(Pnl->Cursor(), fw::crSizeNWSE);
    Drag({139, 79}, {{149, 89}, {159, 94}});
    // The pointer went from (139, 79) to (159, 94), so the size grows by 20 and 15 while the
    // upper-left corner stays. AllowDrag is on too, but the grip press goes to resizing, hence no
    // "moved" below.
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(20, 20, 160, 95)); // resized, not moved
    EXPECT_GE(resizes, 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"sized"}));
    EXPECT_EQ(Pnl->Cursor(), fw::crDefault); // restored at the release, even over the grip
}

TEST_F(Panel, CursorIsLeftAloneWithoutAllowResize) {
    Pnl->SetCursor(fw::crHandPoint);
    Driver.MouseMove(Form, 135, 75);
    Driver.MouseMove(Form, 60, 40);
    Drag({135, 75}, {});
    EXPECT_EQ(Pnl->Cursor(), fw::crHandPoint);
    // The hand cursor is lost here because it was never remembered: that happens when a move
    // enters the grip with resizing allowed, and so far resizing was off.
    Pnl->SetAllowResize(true);
    Driver.MouseMove(Form, 60, 40); // the first move outside the grip: the remembered crDefault
    EXPECT_EQ(Pnl->Cursor(), fw::crDefault);
}

TEST_F(Panel, AvoidanceCreepsAwayBeforeOnMouseMove) {
    Pnl->SetAvoidance(true);
    fw::TPoint seenAt;
    Pnl->OnMouseMove = [&](fw::TObject*, fw::TShiftState, int, int) { seenAt = {Pnl->Left(), Pnl->Top()}; };
    // Panel-relative this is (0, 30): left third, middle third of the height. The panel steps one
    // pixel right, away from the pointer, and the handler already sees the new left.
    Driver.MouseMove(Form, 20, 50); // left edge, middle third
    EXPECT_EQ(Pnl->Left(), 21);
    EXPECT_EQ(Pnl->Top(), 20);
    EXPECT_EQ(seenAt.X, 21);
    // The panel now starts at (21, 20), so the pointer is at (109, 55) within it, in the right and
    // lower thirds. It steps one pixel left and one up.
    Driver.MouseMove(Form, 130, 75); // lower right
    EXPECT_EQ(Pnl->Left(), 20);
    EXPECT_EQ(Pnl->Top(), 19);
}

TEST_F(Panel, IniLayoutOneSectionPerBound) {
    Pnl->SetBounds(10, 20, 100, 50);
    ASSERT_TRUE(Pnl->SaveToIni("layout.ini"));
    EXPECT_EQ(Read("layout.ini"), "[Panel1Left]\nLeft=10\n\n[Panel1Top]\nTop=20\n\n[Panel1Width]\nWidth="
                                  "100\n\n[Panel1Height]\nHeight=50\n");
    Pnl->SetBounds(0, 0, 10, 10);
    EXPECT_TRUE(Pnl->LoadFromIni("layout.ini"));
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(10, 20, 110, 70));

    Write("partial.ini", "[Panel1Left]\nLeft=7\n[Panel1Top]\nTop=8\n[Panel1Height]\nHeight=9\n");
    EXPECT_TRUE(Pnl->LoadFromIni("partial.ini"));
    // The file has no width section, so the current width of 100 stays: 7 + 100 = 107, while 8 + 9
    // = 17 comes from the file.
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(7, 8, 107, 17));

    EXPECT_FALSE(Pnl->LoadFromIni("missing.ini"));
    EXPECT_EQ(Pnl->BoundsRect(), fw::Rect(7, 8, 107, 17));
    EXPECT_FALSE(Pnl->SaveToIni(Path("no/such/dir/x.ini")));

    auto* unnamed = Place<TxkPanel>("", fw::Bounds(1, 2, 3, 4));
    ASSERT_TRUE(unnamed->SaveToIni("bare.ini"));
    EXPECT_EQ(Read("bare.ini"), "[Left]\nLeft=1\n\n[Top]\nTop=2\n\n[Width]\nWidth=3\n\n[Height]\nHeight=4\n");
}

// A bare name is looked for where it is read and written: the per-user directory, not the
// current one, so that "found" always means "applied".
TEST_F(Panel, ABareIniNameIsFoundOnlyInThePerUserDirectory) {
    const std::string name = "vantic_cwd_only.ini";
    std::ofstream(name) << "[Panel1Left]\nLeft=77\n";
    Pnl->SetBounds(10, 20, 100, 50);
    EXPECT_FALSE(Pnl->LoadFromIni(name));
    EXPECT_EQ(Pnl->Left(), 10);
    // A full path is used as given, so the same file that the bare name missed is now found and
    // applied.
    EXPECT_TRUE(Pnl->LoadFromIni(std::filesystem::absolute(name).string()));
    EXPECT_EQ(Pnl->Left(), 77);
    // The file lies in the current directory, which the fixture's teardown does not clear, so the
    // test removes it.
    std::filesystem::remove(name);
}

TEST_F(Panel, AutoLoadAfterStreamingAndAutoSaveOnFree) {
    Write("screen.INI", "[SavedLeft]\nLeft=33\n[SavedWidth]\nWidth=44\n");
    fw::TComponent* form = fw::ReadComponentFromText(
        "object F3: TForm\n  object Saved: TxkPanel\n    Left = 1\n    Top = 2\n    Width = 3\n    Height = "
        "4\n"
        "    IniAutoLoad = True\n    IniAutoSave = True\n    IniFileName = 'screen'\n  end\nend\n",
        nullptr);
    auto* saved = static_cast<TxkPanel*>(form->FindComponent("Saved"));
    // The INI file is applied after the streamed properties and overrides them where it has a
    // value: left 33 and width 44 come from the file, top 2 and height 4 from the stream, giving
    // 33 + 44 = 77 and 2 + 4 = 6.
    EXPECT_EQ(saved->BoundsRect(), fw::Rect(33, 2, 77, 6));
    saved->SetTop(55);
    // Freeing the form frees the panel, and that triggers the automatic save; the file can be
    // checked only afterwards.
    form->Free();
    EXPECT_NE(Read("screen.INI").find("[SavedTop]\nTop=55"), std::string::npos) << Read("screen.INI");
}

} // namespace
} // namespace vantic::test
