/*
 * Draws the frame and caption of a field-bound radio group by hand. The four look properties go
 * through one setter helper that repaints on a change, and Paint reads them afresh each time. The
 * caption is built up from shifted copies of the same text, so the order of the drawing calls
 * decides what stays visible.
 */
#include "vantic/controls/db_radio_group.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/base/panel.h"
#include "vantic/controls/design_binding.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBRadioGroup)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBRadioGroup::StaticClass()}), true);
constexpr int CaptionIndent = 8;
} // namespace

void TxkDBRadioGroup::Published(fw::TPublisher<TxkDBRadioGroup>& P) {
    // The defaults given here repeat the member initialisers in the class. A value equal to its
    // default is left out of a form file, so the two must be changed together.
    P.Enum("TextStyle", &TxkDBRadioGroup::TextStyle, &TxkDBRadioGroup::SetTextStyle, tsRaised);
    P.Int("TextOffset", &TxkDBRadioGroup::TextOffset, &TxkDBRadioGroup::SetTextOffset, 1);
    P.Color("HighlightColor", &TxkDBRadioGroup::HighlightColor, &TxkDBRadioGroup::SetHighlightColor,
            fw::clBtnHighlight);
    P.Color("ShadowColor", &TxkDBRadioGroup::ShadowColor, &TxkDBRadioGroup::SetShadowColor, fw::clBtnShadow);
    PublishLayout(P, {.FlagsAlwaysStored = true, .DragAlwaysStored = true});
    fw::PublishDragEvents(P);
    P.Event("OnSizeChanged", &TxkDBRadioGroup::OnSizeChanged);
}

// No event while resizing, only the one after.
TxkDBRadioGroup::TxkDBRadioGroup(fw::TComponent* AOwner)
    : TxkFieldCarrier(AOwner, TxkCustomPanel::LayoutOptions, nullptr, &OnSizeChanged) {
    xkBindToFirstDataSource(this, AOwner);
}

// An equal value returns early, which spares a repaint when a property is set to what it already
// holds.
template <class T> void TxkDBRadioGroup::Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TxkDBRadioGroup::SetHighlightColor(fw::TColor Value) {
    Store(FHighlightColor, Value);
}

void TxkDBRadioGroup::SetShadowColor(fw::TColor Value) {
    Store(FShadowColor, Value);
}

void TxkDBRadioGroup::SetTextOffset(int Value) {
    Store(FTextOffset, Value);
}

void TxkDBRadioGroup::SetTextStyle(TTextStyle Value) {
    Store(FTextStyle, Value);
}

void TxkDBRadioGroup::Paint() {
    fw::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(fw::bsSolid);
    canvas->FillRect(ClientRect());
    canvas->Font()->Assign(Font());
    const int h = canvas->TextHeight("0");
    // The top edge sits at about half the text height, so the caption straddles it: a height of 16
    // puts the line at 7.
    const fw::TRect frame = fw::Rect(0, h / 2 - 1, Width(), Height());
    if (Ctl3D()) {
        fw::TRect light = fw::OffsetRect(frame, 1, 1);
        fw::Frame3D(canvas, light, fw::clBtnHighlight, fw::clBtnHighlight, 1);
        // The dark frame is drawn after the light one and a pixel up and left of it, which gives
        // the etched look. Each call gets its own copy of the rectangle.
        fw::TRect dark = frame;
        dark.Right -= 1;
        dark.Bottom -= 1;
        fw::Frame3D(canvas, dark, fw::clBtnShadow, fw::clBtnShadow, 1);
    } else {
        fw::TRect plain = frame;
        fw::Frame3D(canvas, plain, fw::clWindowFrame, fw::clWindowFrame, 1);
    }
    if (Caption().empty()) return;
    // The rectangle starts with no width; DT_CALCRECT only measures and widens it, and draws
    // nothing.
    fw::TRect text = fw::Rect(CaptionIndent, 0, CaptionIndent, h);
    canvas->DrawText(Caption(), text, fw::DT_SINGLELINE | fw::DT_CALCRECT);
    text.Bottom = h;
    // With a clear brush, a later layer leaves the earlier ones visible around its letters.
    canvas->Brush()->SetStyle(fw::bsClear);
    const unsigned flags = fw::DT_SINGLELINE | fw::DT_LEFT;
    auto layer = [&](fw::TColor Colour, int Offset) {
        canvas->Font()->SetColor(Colour);
        fw::TRect r = fw::OffsetRect(text, Offset, Offset);
        canvas->DrawText(Caption(), r, flags);
    };
    layer(Font()->Color(), 0);
    if (FTextStyle == tsNormal) return;
    switch (FTextStyle) {
    // With an offset of 1, the highlight starts at (7, -1) and the shadow at (9, 1), around the
    // text at (8, 0).
    case tsRaised:
        layer(FHighlightColor, -FTextOffset);
        layer(FShadowColor, FTextOffset);
        break;
    case tsRecessed:
        layer(FShadowColor, -FTextOffset);
        layer(FHighlightColor, FTextOffset);
        break;
    case tsShadow:
    case tsNormal:
        layer(FShadowColor, FTextOffset);
        break;
    }
    // The text itself goes on last, at its unshifted place, so that it covers the shifted copies.
    layer(Enabled() ? Font()->Color() : fw::clGrayText, 0);
}

} // namespace vantic
