/*
 * Shows a Boolean field as a bitmap beside a caption and lets a left click invert it. Paint draws
 * from FState: ImageIndex picks the bitmap by style and state, and SetState repaints only on a
 * change. With a field bound, Toggle writes to the field and DataChange brings the value back into
 * FState; with no field, Toggle sets FState itself. In the designer, the constructor sets a data
 * source before it looks there for a Boolean field.
 */
#include "vantic/controls/db_check_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "framework/data/field.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/controls/design_binding.h"
#include "vantic/controls/layout_carrier.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBCheckBox)

namespace {
// The comma expression registers the class during static initialisation, then yields true for the
// constant.
const bool Registered = (fw::RegisterClasses({TxkDBCheckBox::StaticClass()}), true);

// In the order of TxkDBCheckBox::TImageIndex.
const char* const ImageNames[] = {"XK_LEDGREENON", "XK_LEDREDON", "XK_LEDGREENOFF",
                                  "XK_LEDREDOFF",  "XK_CHECKON",  "XK_CHECKOFF"};
constexpr int ImageGap = 2;
} // namespace

void TxkDBCheckBox::Published(fw::TPublisher<TxkDBCheckBox>& P) {
    fw::PublishWinControl(P, fw::clBtnFace, false);
    fw::PublishDragEvents(P);
    P.String("Caption", &fw::TControl::Caption, &fw::TControl::SetCaption, "");
    P.Bool("Locked", &fw::TCustomPanel::Locked, &fw::TCustomPanel::SetLocked, false);
    P.Enum("CheckStyle", &TxkDBCheckBox::CheckStyle, &TxkDBCheckBox::SetCheckStyle, csCheckMark);
    P.Enum("CheckBoxAlign", &TxkDBCheckBox::CheckBoxAlign, &TxkDBCheckBox::SetCheckBoxAlign, cbaRightJustify);
    P.Bool("Checked", &TxkDBCheckBox::Checked, &TxkDBCheckBox::SetChecked, false).AlwaysStored();
    // SetDataField reads KeepCaption, so a loader that applies the properties in this order has it
    // in place before DataField can replace the caption.
    P.Bool("KeepCaption", &TxkDBCheckBox::KeepCaption, &TxkDBCheckBox::SetKeepCaption, false);
    P.String("DataField", &TxkDBCheckBox::GetDataField, &TxkDBCheckBox::SetDataField, "");
    P.Component("DataSource", &TxkDBCheckBox::GetDataSource, &TxkDBCheckBox::SetDataSource);
    P.Enum("TextStyle", &TxkDBCheckBox::TextStyle, &TxkDBCheckBox::SetTextStyle, tsRaised);
    P.Int("TextOffset", &TxkDBCheckBox::TextOffset, &TxkDBCheckBox::SetTextOffset, 1);
    P.Color("HighlightColor", &TxkDBCheckBox::HighlightColor, &TxkDBCheckBox::SetHighlightColor,
            fw::clBtnHighlight);
    P.Color("ShadowColor", &TxkDBCheckBox::ShadowColor, &TxkDBCheckBox::SetShadowColor, fw::clBtnShadow);
    PublishLayout(P);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &TxkDBCheckBox::OnSizeChanged);
}

TxkDBCheckBox::TxkDBCheckBox(fw::TComponent* AOwner)
    : TxkCustomDBPanel(AOwner), FImages(new fw::TImageList(this)) {
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    style.Include(fw::csSetCaption);
    SetControlStyle(style);
    SetAlignment(ptaLeftJustify);
    SetBevelInner(fw::bvNone);
    SetBevelOuter(fw::bvNone);
    SetBorderStyle(fw::bsNone);
    // 20 high like the bitmaps, so at this size Paint places the image at y = 0.
    SetBounds(Left(), Top(), 130, 20);
    for (const char* name : ImageNames) {
        fw::TBitmap bitmap;
        // The loading order gives each image its index in the list, and ImageIndex() relies on it:
        // a new name needs its TImageIndex value at the same position.
        bitmap.LoadFromResourceName(fw::HInstance, name);
        FImages->AddMasked(&bitmap, fw::clDefault);
    }
    SetBevelWidth(1);
    if (ComponentState().Contains(fw::csDesigning)) {
        SetDataSource(xkUnusedDataSource(AOwner, this));
        BindFirstBooleanField();
    }
}

void TxkDBCheckBox::BindFirstBooleanField() {
    fw::TField* field = xkFirstFieldOfType(DataSource(), {fw::ftBoolean});
    if (!field) return;
    // SetDataField puts the field name in the caption, so the display label has to be set after
    // it.
    SetDataField(field->FieldName());
    SetCaption(field->DisplayLabel());
}

void TxkDBCheckBox::SetCheckStyle(TCheckStyle Value) {
    if (Value == FCheckStyle) return;
    FCheckStyle = Value;
    Resize();
    Invalidate();
}

void TxkDBCheckBox::SetCheckBoxAlign(TCheckBoxAlign Value) {
    if (Value == FCheckBoxAlign) return;
    FCheckBoxAlign = Value;
    Resize();
    Invalidate();
}

void TxkDBCheckBox::SetDataField(const std::string& Value) {
    TxkCustomDBPanel::SetDataField(Value);
    if (!FKeepCaption) SetCaption(Value);
}

void TxkDBCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    Invalidate();
}

void TxkDBCheckBox::DataChange(fw::TObject*) {
    const fw::TField* field = Field();
    // Without a field the last state stays on show.
    if (!field) return;
    if (field->IsNull()) {
        SetState(cbUnChecked);
        return;
    }
    try {
        SetState(field->AsBoolean() ? cbChecked : cbUnChecked);
    } catch (const fw::EConvertError&) {
        SetState(cbGrayed);
    }
}

void TxkDBCheckBox::SetChecked(bool Value) {
    // Grayed counts as not checked, so SetChecked(false) leaves a grayed box grayed. Past this
    // test Value is the opposite of Checked(), so the inversion in Toggle() arrives at exactly
    // Value.
    if (Value == Checked()) return;
    if (DataLink()->Active() && !DataField().empty()) {
        Toggle();
        return;
    }
    SetState(Value ? cbChecked : cbUnChecked);
}

// The state follows the field, so writing the inverse of the state inverts the field's value;
// a grayed value (text that is no Boolean) becomes True.
void TxkDBCheckBox::Toggle() {
    fw::TField* field = Field();
    if (!field) {
        SetState(Checked() ? cbUnChecked : cbChecked);
        return;
    }
    if (!DataLink()->Editing()) DataLink()->Edit();
    field->SetAsBoolean(!Checked());
}

void TxkDBCheckBox::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // An unfocused box takes the focus instead of passing the press to the base class. Both
    // branches lead to the test below, so the click that brings the focus can also invert the
    // value.
    if (Focused())
        TxkCustomDBPanel::MouseDown(Button, Shift, X, Y);
    else if (CanFocus())
        SetFocus();
    // A press that starts moving or resizing the box, or one for the popup menu, is no click.
    if (Button == fw::mbLeft && !Tracking()) Toggle();
}

TxkDBCheckBox::TImageIndex TxkDBCheckBox::ImageIndex() const {
    const bool on = FState == cbChecked;
    switch (FCheckStyle) {
    case csGreenLED:
        return on ? iiLedGreenOn : iiLedGreenOff;
    // Off is the lit red LED here, not a dark one; a grayed state takes the off image in each
    // style.
    case csGreenRedLED:
        return on ? iiLedGreenOn : iiLedRedOn;
    case csCheckMark:
        break;
    }
    return on ? iiCheckOn : iiCheckOff;
}

void TxkDBCheckBox::Paint() {
    fw::TCanvas* canvas = Canvas();
    fw::TRect R = ClientRect();
    fw::Frame3D(canvas, R, Color(), Color(), BorderWidth());
    // Under the image too: its transparent pixels show the control's colour.
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(fw::bsSolid);
    canvas->FillRect(R);
    if (FCheckBoxAlign == cbaRightJustify) R.Left += FImages->Width() + ImageGap;
    DrawCaptionLayers(R);
    // Centres the image: a height of 30 gives y = 5, and a height of 16 gives -2, which cuts the
    // image at top and bottom. It is drawn after the caption, so it covers any text that reaches
    // under it.
    const int y = (Height() - FImages->Height()) / 2;
    const int x = FCheckBoxAlign == cbaRightJustify ? 0 : Width() - FImages->Width() - BorderWidth();
    // Grayed: the unchecked look, embossed.
    FImages->Draw(canvas, x, y, ImageIndex(), FState != cbGrayed);
}

} // namespace vantic
