// TxkDBSpinImage: one picture out of a horizontal strip of equally wide cells, chosen by the
// integer value of a field; a spin button at its right edge steps through the cells, wrapping at
// both ends, and writes the cell's index into the field. Out of the box the strip is the
// library's "XK_CREDITCARDS": a cell with NONE, then four card faces, for a card kind stored as 0
// to 4. A value outside the cells shows cell 0. It is a panel of the library with the run-time
// move, resize, avoidance and INI mechanism.
#pragma once

#include "framework/graphics/bitmap.h"
#include "vantic/base/field_binding.h"
#include "vantic/base/panel.h"
#include "vantic/controls/spin_button.h"

namespace vantic {

class TxkDBSpinImage : public TxkCustomPanel, public TxkFieldBinding {
    FW_CLASS(TxkDBSpinImage, TxkCustomPanel)

public:
    // Created in the form designer on a form, it binds to the form's first data source and its
    // first small integer, integer or float field.
    explicit TxkDBSpinImage(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBSpinImage>& P);

    TxkSpinButton* SpinButton1() const { return FSpinButton; }
    int CellIndex() const { return FCellIndex; }
    void SetCellIndex(int Value);
    int ImageCount() const { return FImageCount; }
    // Below 1 is refused with EPropertyError; the cell shown stays within the new count.
    void SetImageCount(int Value);
    fw::TBitmap* ImageStrip() const { return FImageStrip; }
    void SetImageStrip(fw::TBitmap* Value);
    int SpinButtonWidth() const { return FSpinButtonWidth; }
    void SetSpinButtonWidth(int Value);
    fw::TBitmap* UpGlyph() const { return FSpinButton->UpGlyph(); }
    void SetUpGlyph(fw::TBitmap* Value);
    fw::TBitmap* DownGlyph() const { return FSpinButton->DownGlyph(); }
    void SetDownGlyph(fw::TBitmap* Value);
    bool SpinShowHint() const { return FSpinButton->ShowHint(); }
    void SetSpinShowHint(bool Value) { FSpinButton->SetShowHint(Value); }
    // The strip's columns that cell Index covers: the strip's width divided by ImageCount.
    fw::TRect CellRect(int Index) const;
    // The up step goes to the previous cell, the down step to the next.
    void UpStep();
    void DownStep();

    void DataChange(fw::TObject* Sender) override;
    void UpdateData(fw::TObject* Sender) override;

    fw::TNotifyEvent OnUpClick;
    fw::TNotifyEvent OnDownClick;

protected:
    ~TxkDBSpinImage() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void Paint() override;

private:
    // Puts the record into edit mode and marks the control modified; false without a field.
    bool PrepareStep();

    TxkSpinButton* FSpinButton;
    fw::TBitmap* FImageStrip;
    int FCellIndex = 0;
    int FImageCount = 5;
    int FSpinButtonWidth = 18;
};

} // namespace vantic
