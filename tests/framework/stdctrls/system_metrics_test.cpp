/*
 * Checks that the system metrics agree with what the controls do: where an edit's client area
 * starts inside its border, how much room a scroll bar takes, and how large the screen is. The
 * move tests read the positions logged by an edit subclass. The last test covers device contexts,
 * from the font they start with to their release.
 */
#include "framework/controls/system_metrics.h"

#include "framework/backends/backend.h"
#include "framework/graphics/device_context.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/paint_box.h"
#include "framework/stdctrls/scroll_box.h"

#include "../controls/ui_fixture.h"

namespace fw::test {
namespace {

// An edit that records the positions its WM_MOVE notices carry.
class TMoveLoggingEdit : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<TPoint> Moves;

protected:
    void WMMove(TMessage& Message) override {
        Moves.push_back({LoWord(Message.LParam), HiWord(Message.LParam)});
        TEdit::WMMove(Message);
    }
};

using SystemMetricsTest = UiTest;

TEST_F(SystemMetricsTest, MovesCarryTheClientAreaOriginInsideTheBorder) {
    struct TCase {
        TBorderStyle Border;
        bool Ctl3D;
        int Frame;
    };
    // Pairs each border setting with the frame width it should give: a 3-D edge, a plain line, or
    // nothing. With no border, Ctl3D being on must add nothing.
    for (const TCase c : {TCase{bsSingle, true, GetSystemMetrics(SM_CXEDGE)},
                          {bsSingle, false, GetSystemMetrics(SM_CXBORDER)},
                          {bsNone, true, 0}}) {
        auto* edit = new TMoveLoggingEdit(Form);
        // Border and bounds are set while the edit has no parent. The log must then hold exactly
        // two moves, one for the first placing and one for the SetBounds after the form is shown.
        edit->SetBorderStyle(c.Border);
        edit->SetCtl3D(c.Ctl3D);
        edit->SetBounds(20, 30, 100, 21);
        edit->SetParent(Form);
        Form->Show();
        edit->SetBounds(25, 40, 100, 21);
        EXPECT_EQ(edit->Moves,
                  (std::vector<TPoint>{{20 + c.Frame, 30 + c.Frame}, {25 + c.Frame, 40 + c.Frame}}))
            << c.Border << " " << c.Ctl3D;
        edit->Free();
    }
}

TEST_F(SystemMetricsTest, ABorderChangeOfAShownEditMovesItsClientArea) {
    auto* edit = Add<TMoveLoggingEdit>("Edit", Form, Bounds(20, 30, 100, 21));
    Form->Show();
    // Changing the border alters the offset of the client area without changing Left or Top. The
    // SetLeft that follows brings a fresh move carrying the new offset, and comparing just the
    // last entry ignores moves logged before it.
    edit->SetCtl3D(false);
    edit->SetLeft(22);
    EXPECT_EQ(edit->Moves.back(),
              (TPoint{22 + GetSystemMetrics(SM_CXBORDER), 30 + GetSystemMetrics(SM_CYBORDER)}));
    edit->SetBorderStyle(bsNone);
    edit->SetLeft(21);
    EXPECT_EQ(edit->Moves.back(), (TPoint{21, 30}));
}

TEST_F(SystemMetricsTest, MetricsAreTheSizesTheControlsPaint) {
    auto* box = Add<TScrollBox>("Box", Form, Bounds(10, 10, 200, 120));
    // Reaches down to 270 in a box 120 high, which forces the vertical bar to appear; its width is
    // part of the difference measured below.
    Add<TPaintBox>("Tall", box, Bounds(10, 250, 60, 20));
    Form->Show();
    Driver.ProcessMessages();
    EXPECT_EQ(box->Width() - box->ClientWidth(),
              2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), ScrollBarSize);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Backend().ScreenSize().cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Backend().ScreenSize().cy);
    // An index that names no metric gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(SystemMetricsTest, AScreenContextCarriesTheSystemFont) {
    HDC screen = GetDC(0);
    ASSERT_NE(screen, nullptr);
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetrics(screen, tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    // A default font, as a control would start with, measured for comparison with the taller
    // system font.
    TFont controlFont;
    EXPECT_GT(tm.tmHeight, GetTextMetrics(controlFont).tmHeight); // the controls draw smaller
    EXPECT_EQ(ReleaseDC(0, screen), 1);

    auto* edit = Add<TEdit>("Edit", Form, Bounds(20, 30, 100, 21));
    Form->Show();
    HDC window = GetDC(edit->Handle());
    ASSERT_NE(window, nullptr);
    // A window's context also starts with the system font, not with the font of the edit it
    // belongs to.
    EXPECT_EQ(window->Font()->Name(), "System");
    EXPECT_EQ(ReleaseDC(edit->Handle(), window), 1);
    EXPECT_EQ(ReleaseDC(0, window), 0); // given back already
    // A handle that belongs to no window gives no context.
    EXPECT_EQ(GetDC(edit->Handle() + 1000), nullptr);
}

} // namespace
} // namespace fw::test
