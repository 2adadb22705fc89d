/*
 * Measures, shows and paints a hint as a borderless tool window. A caller gets the size from
 * CalcHintRect, places that rectangle on the screen and passes it to ActivateHint; Paint then uses
 * the same font and wrapping as the measuring did.
 */
#include "framework/forms/hint_window.h"

#include "framework/core/class_impl.h"
#include "framework/forms/screen.h"

namespace fw {

FW_IMPLEMENT_CLASS(THintWindow)

THintWindow::THintWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    Screen()->RemoveForm(this);
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
    Font()->Assign(Screen()->HintFont());
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint) {
    Canvas()->Font()->Assign(Font());
    TRect r = Rect(0, 0, MaxWidth, 0);
    Canvas()->DrawText(Hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Adds the margins Paint takes off again, 3 pixels left and right and 1 above and below: text
    // of 100 by 13 gives 106 by 15.
    return Rect(0, 0, r.Right + 6, r.Bottom + 2);
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& Hint) {
    SetCaption(Hint);
    SetBoundsRect(Rect);
    SetVisible(true);
    Invalidate();
    PaintInvalidated();
}

// The window goes with the hint; the next hint makes a new one.
void THintWindow::ReleaseHint() {
    SetVisible(false);
    DestroyHandle();
}

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(r);
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    r = InflateRect(r, -3, -1);
    c->DrawText(Caption(), r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

} // namespace fw
