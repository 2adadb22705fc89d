/*
 * Paints a panel's frame, background and layered caption, and hands its mouse, loading and
 * destruction calls to the run-time layout mechanism. A paint works from the outer edge inwards:
 * the frame steps shrink one rectangle, and the caption is laid over what remains. The appearance
 * setters store a value and request a repaint, so a change shows at the next paint. When the INI
 * settings ask for it, saved bounds are applied at the end of loading and written before
 * destruction proceeds.
 */
#include "vantic/base/panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomPanel)
FW_IMPLEMENT_CLASS(TxkPanel)

namespace {
const bool Registered = (fw::RegisterClasses({TxkPanel::StaticClass()}), true);
}

const TxkLayoutOptions TxkCustomPanel::LayoutOptions{};

namespace {

// By TxkPanelTextAlignment: vertical position (top 0, centre DT_VCENTER, bottom DT_BOTTOM) and
// horizontal (left 0, DT_CENTER, DT_RIGHT).
constexpr fw::Word PanelTextFlags[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};

// Frame3D moves the edges of R inwards by Width, so later drawing starts inside this bevel. With
// bvNone R stays as it is; a style other than bvNone and bvLowered is drawn as raised.
void Bevel(fw::TCanvas* Canvas, fw::TRect& R, fw::TPanelBevel Bevel, int Width) {
    if (Bevel == fw::bvNone) return;
    const bool lowered = Bevel == fw::bvLowered;
    fw::Frame3D(Canvas, R, lowered ? fw::clBtnShadow : fw::clBtnHighlight,
                lowered ? fw::clBtnHighlight : fw::clBtnShadow, Width);
}

} // namespace

// Value must be one of the nine positions in the table's order; index 4, for instance, gives 5,
// which is DT_CENTER with DT_VCENTER.
fw::Word TxkCustomPanel::TextFlags(TxkPanelTextAlignment Value) {
    return PanelTextFlags[Value];
}

// The layout base receives the addresses of the two events, not their handlers, so a handler
// assigned later is the one that fires.
TxkCustomPanel::TxkCustomPanel(fw::TComponent* AOwner)
    : fw::TCustomPanel(AOwner), TxkRunTimeLayout(*this, LayoutOptions, &OnResize, &OnSizeChanged) {
    fw::TControlStyle style = ControlStyle();
    style.Include(fw::csReplicatable);
    style.Exclude(fw::csSetCaption);
    SetControlStyle(style);
}

void TxkCustomPanel::Destroy() {
    // The auto-save reads the control's name and bounds, so it has to run before the inherited
    // teardown.
    LayoutDestroying();
    inherited::Destroy();
}

void TxkCustomPanel::Loaded() {
    HandleNeeded();
    inherited::Loaded();
    // Last, so that bounds from the INI file replace those set by the form's stream.
    LayoutLoaded();
}

void TxkCustomPanel::SetAlignment(TxkPanelTextAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TxkCustomPanel::SetHighlightColor(fw::TColor Value) {
    if (Value == FHighlightColor) return;
    FHighlightColor = Value;
    Invalidate();
}

void TxkCustomPanel::SetTextOffset(int Value) {
    if (Value == FTextOffset) return;
    FTextOffset = Value;
    Invalidate();
}

void TxkCustomPanel::SetShadowColor(fw::TColor Value) {
    if (Value == FShadowColor) return;
    FShadowColor = Value;
    Invalidate();
}

void TxkCustomPanel::SetTextStyle(TTextStyle Value) {
    if (Value == FTextStyle) return;
    FTextStyle = Value;
    Invalidate();
}

void TxkCustomPanel::Paint() {
    DrawCaptionLayers(PaintFrame());
}

fw::TRect TxkCustomPanel::PaintFrame() {
    fw::TCanvas* canvas = Canvas();
    fw::TRect R = ClientRect();
    Bevel(canvas, R, BevelOuter(), BevelWidth());
    // Both edge colours are the panel's own, so the border is a flat band that still shrinks R.
    // With bevels 1 wide and a border of 2, a 100 x 40 client area leaves (4, 4) to (96, 36).
    fw::Frame3D(canvas, R, Color(), Color(), BorderWidth());
    Bevel(canvas, R, BevelInner(), BevelWidth());
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(fw::bsSolid);
    canvas->FillRect(R);
    return R;
}

void TxkCustomPanel::DrawCaptionLayers(const fw::TRect& R) {
    fw::TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(fw::bsClear);
    canvas->SetFont(Font());
    const unsigned flags = TextFlags(FAlignment) | fw::DT_SINGLELINE;
    const int d = FTextOffset;
    // A negative offset swaps the directions: with d = -1, upLeft lies one pixel down and to the
    // right.
    const fw::TRect upLeft = fw::OffsetRect(R, -d, -d);
    const fw::TRect downRight = fw::OffsetRect(R, d, d);
    switch (FTextStyle) {
    case tsRaised:
        canvas->Font()->SetColor(FHighlightColor);
        DrawCaption(upLeft, flags);
        canvas->Font()->SetColor(FShadowColor);
        DrawCaption(downRight, flags);
        break;
    case tsRecessed:
        canvas->Font()->SetColor(FShadowColor);
        DrawCaption(upLeft, flags);
        canvas->Font()->SetColor(FHighlightColor);
        DrawCaption(downRight, flags);
        break;
    case tsShadow:
        canvas->Font()->SetColor(FShadowColor);
        DrawCaption(downRight, flags);
        break;
    case tsNormal:
        break;
    }
    // The face is drawn last so that it covers the layers where they overlap.
    canvas->Font()->SetColor(Enabled() ? Font()->Color() : fw::clGrayText);
    DrawCaption(R, flags);
}

void TxkCustomPanel::DrawCaption(fw::TRect R, unsigned Flags) {
    Canvas()->DrawText(Caption(), R, Flags);
}

void TxkCustomPanel::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The default options run the inherited handler first, so the layout step sees whatever an
    // OnMouseDown handler has changed.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkCustomPanel::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkCustomPanel::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

void TxkPanel::Published(fw::TPublisher<TxkPanel>& P) {
    PublishStandardPanel(P);
}

} // namespace vantic
