/*
 * Shows one cell of a picture strip and lets a spin button step through the cells, with the cell's
 * index as the field's value. A step first prepares the dataset for editing, then changes the
 * index and fires the event. DataChange brings the field's value into the index, and UpdateData
 * writes the index back when the link updates the record. Paint cuts the current cell out of the
 * strip.
 */
#include "vantic/controls/db_spin_image.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/exceptions.h"
#include "framework/core/streams.h"
#include "vantic/controls/design_binding.h"
#include "vantic/controls/layout_carrier.h"

#include <algorithm>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBSpinImage)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBSpinImage::StaticClass()}), true);

const char* const DefaultStrip = "XK_CREDITCARDS";

// Whether Bitmap holds the pixels of the named resource: a form stores a picture only when it
// is not the built-in one.
bool IsResource(fw::TBitmap* Bitmap, const char* Name) {
    // The resource is loaded afresh and both bitmaps are written to memory streams, so the
    // comparison covers their whole stored form. The sizes are compared first because std::equal
    // would otherwise read past the end of a shorter second stream.
    fw::TBitmap resource;
    resource.LoadFromResourceName(fw::HInstance, Name);
    fw::TMemoryStream a;
    fw::TMemoryStream b;
    Bitmap->SaveToStream(&a);
    resource.SaveToStream(&b);
    return a.Size() == b.Size() && std::equal(a.Memory(), a.Memory() + a.Size(), b.Memory());
}

} // namespace

void TxkDBSpinImage::Published(fw::TPublisher<TxkDBSpinImage>& P) {
    P.Component("DataSource", &TxkDBSpinImage::DataSource, &TxkDBSpinImage::SetDataSource);
    P.String("DataField", &TxkDBSpinImage::DataField, &TxkDBSpinImage::SetDataField, "");
    P.Int("CellIndex", &TxkDBSpinImage::CellIndex, &TxkDBSpinImage::SetCellIndex, 0).AlwaysStored();
    P.Int("ImageCount", &TxkDBSpinImage::ImageCount, &TxkDBSpinImage::SetImageCount, 5).AlwaysStored();
    P.Object("ImageStrip", &TxkDBSpinImage::ImageStrip, &TxkDBSpinImage::SetImageStrip)
        .StoredIf([](const TxkDBSpinImage& c) { return !IsResource(c.ImageStrip(), DefaultStrip); });
    P.Int("SpinButtonWidth", &TxkDBSpinImage::SpinButtonWidth, &TxkDBSpinImage::SetSpinButtonWidth, 18);
    P.Object("UpGlyph", &TxkDBSpinImage::UpGlyph, &TxkDBSpinImage::SetUpGlyph)
        .StoredIf([](const TxkDBSpinImage& c) { return !IsResource(c.UpGlyph(), "XK_UPARROW"); });
    P.Object("DownGlyph", &TxkDBSpinImage::DownGlyph, &TxkDBSpinImage::SetDownGlyph)
        .StoredIf([](const TxkDBSpinImage& c) { return !IsResource(c.DownGlyph(), "XK_DOWNARROW"); });
    P.Bool("ShowHint", &TxkDBSpinImage::SpinShowHint, &TxkDBSpinImage::SetSpinShowHint, false).AlwaysStored();
    P.Event("OnUpClick", &TxkDBSpinImage::OnUpClick);
    P.Event("OnDownClick", &TxkDBSpinImage::OnDownClick);
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    PublishLayout(P);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &TxkDBSpinImage::OnSizeChanged);
}

TxkDBSpinImage::TxkDBSpinImage(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), TxkFieldBinding(this), FSpinButton(new TxkSpinButton(this)),
      FImageStrip(new fw::TBitmap) {
    SetBounds(Left(), Top(), 115, 65);
    SetBevelInner(fw::bvLowered);
    FSpinButton->SetName("SpinButton1");
    FSpinButton->SetWidth(FSpinButtonWidth);
    FSpinButton->SetParent(this);
    FSpinButton->SetAlign(fw::alRight);
    // The button's own events lead to the steps, which fire this control's events of the same
    // names afterwards.
    FSpinButton->OnUpClick = [this](fw::TObject*) { UpStep(); };
    FSpinButton->OnDownClick = [this](fw::TObject*) { DownStep(); };
    FImageStrip->LoadFromResourceName(fw::HInstance, DefaultStrip);
    // The data source is bound first, because the search for a numeric field goes through it.
    if (ComponentState().Contains(fw::csDesigning)) {
        BindAtDesignTime(AOwner);
        if (fw::TField* field =
                xkFirstFieldOfType(DataSource(), {fw::ftSmallint, fw::ftInteger, fw::ftFloat}))
            SetDataField(field->FieldName());
    }
    fw::TControlStyle style = ControlStyle();
    // Without this style the form designer does not let other controls be dropped into the panel.
    // Leaving out csSetCaption keeps the control's name from becoming its caption.
    style.Exclude(fw::csAcceptsControls);
    style.Exclude(fw::csSetCaption);
    SetControlStyle(style);
}

void TxkDBSpinImage::Destroy() {
    // The link is released before the strip is deleted, so that no field change reaches a control
    // without its picture.
    ReleaseDataLink();
    delete FImageStrip;
    FImageStrip = nullptr;
    inherited::Destroy();
}

void TxkDBSpinImage::Loaded() {
    inherited::Loaded();
    BindingLoaded();
}

void TxkDBSpinImage::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
}

void TxkDBSpinImage::Dispatch(fw::TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TxkDBSpinImage::SetCellIndex(int Value) {
    if (Value == FCellIndex) return;
    FCellIndex = Value;
    Invalidate();
}

void TxkDBSpinImage::SetImageCount(int Value) {
    // CellRect divides by the count, so zero must not get through.
    if (Value < 1) throw fw::EPropertyError("ImageCount must be at least 1, not " + std::to_string(Value));
    if (Value == FImageCount) return;
    FImageCount = Value;
    // The index is pulled back to the last cell: going from 5 images to 3 turns index 4 into 2.
    if (FCellIndex >= FImageCount) FCellIndex = FImageCount - 1;
    Invalidate();
}

void TxkDBSpinImage::SetImageStrip(fw::TBitmap* Value) {
    FImageStrip->Assign(Value);
    Invalidate();
}

void TxkDBSpinImage::SetSpinButtonWidth(int Value) {
    if (Value == FSpinButtonWidth) return;
    FSpinButtonWidth = Value;
    FSpinButton->SetWidth(Value);
    Invalidate();
}

void TxkDBSpinImage::SetUpGlyph(fw::TBitmap* Value) {
    FSpinButton->SetUpGlyph(Value);
    Invalidate();
}

void TxkDBSpinImage::SetDownGlyph(fw::TBitmap* Value) {
    FSpinButton->SetDownGlyph(Value);
    Invalidate();
}

// The cells have equal widths by integer division. A strip 203 pixels wide with 5 images gives
// cells of 40, so index 2 covers 80 to 120 and the last 3 pixels are never shown.
fw::TRect TxkDBSpinImage::CellRect(int Index) const {
    const int width = FImageStrip->Width() / FImageCount;
    return fw::Rect(width * Index, 0, width * (Index + 1), FImageStrip->Height());
}

// Readies the record before the index changes, because starting an edit can show the field's value
// again and would undo a step already made. It returns false when there is no field to write to.
bool TxkDBSpinImage::PrepareStep() {
    if (!Field()) return false;
    fw::TDataSet* dataset = DataLink()->DataSet();
    if (dataset->State() != fw::dsEdit) dataset->Edit();
    DataLink()->SetModified();
    return true;
}

// Without a field the picture still steps; there is nothing to write it to.
void TxkDBSpinImage::UpStep() {
    const bool bound = DataLink()->DataSet() != nullptr;
    // A dataset without a bound field stops the step here; only a link without a dataset steps
    // freely.
    if (bound && !PrepareStep()) return;
    // Up moves towards the lower index and wraps round: with 5 images, 3 becomes 2 and 0 becomes
    // 4. The event follows, so its handler sees the new index.
    SetCellIndex(FCellIndex == 0 ? FImageCount - 1 : FCellIndex - 1);
    if (OnUpClick) OnUpClick(this);
}

void TxkDBSpinImage::DownStep() {
    const bool bound = DataLink()->DataSet() != nullptr;
    if (bound && !PrepareStep()) return;
    // Down wraps from the last cell to the first, 4 to 0 with 5 images. The comparison also brings
    // an index beyond the last cell back to 0.
    SetCellIndex(FCellIndex >= FImageCount - 1 ? 0 : FCellIndex + 1);
    if (OnDownClick) OnDownClick(this);
}

void TxkDBSpinImage::DataChange(fw::TObject*) {
    const fw::TField* field = Field();
    if (!field) return;
    // Null and values outside the strip show the first cell: with 5 images, a 7 gives cell 0. The
    // field itself is not changed here.
    const int value = field->IsNull() ? 0 : field->AsInteger();
    SetCellIndex(value >= 0 && value < FImageCount ? value : 0);
}

void TxkDBSpinImage::UpdateData(fw::TObject*) {
    Field()->SetAsInteger(FCellIndex);
}

void TxkDBSpinImage::CMExit(fw::TMessage& Message) {
    // Leaving the control writes a pending step to the field before the inherited exit handling
    // runs.
    fw::UpdateRecordOnExit(DataLink(), this);
    inherited::CMExit(Message);
}

void TxkDBSpinImage::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    DataLink()->Edit();
    inherited::KeyDown(Key, Shift);
}

void TxkDBSpinImage::Paint() {
    // The frame comes first because the picture is drawn over it; an empty strip leaves just the
    // frame.
    PaintFrame();
    fw::TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(fw::bsClear);
    if (FImageStrip->Empty()) return;
    // The cell is stretched to fill the area left of the spin button. At the initial 115 by 65
    // with a button of 18, that runs from (1, 1) to (97, 65).
    canvas->CopyRect(fw::Rect(1, 1, Width() - FSpinButtonWidth, Height()), FImageStrip->Canvas(),
                     CellRect(FCellIndex));
}

} // namespace vantic
