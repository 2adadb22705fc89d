// TxkDBCheckBox: a check box on one field, drawn by the library with one of six 20 x 20 bitmaps
// (a check mark, or a green or green/red LED) beside its three-dimensional caption. The state
// follows the field's Boolean value; a string field is read by the framework's Boolean rule
// (T, Y, True, Yes checked; empty, F, N, False, No unchecked) and any other text shows grayed. A
// left click inverts the value, unless the press starts a run-time drag or resize.
#pragma once

#include "framework/graphics/image_list.h"
#include "vantic/base/db_panel.h"

namespace vantic {

FW_ENUM(TCheckStyle, fw::Byte,
        {
            csCheckMark,
            csGreenLED,
            csGreenRedLED,
        })

FW_ENUM(TCheckBoxAlign, fw::Byte,
        {
            cbaLeftJustify,  // the box at the right edge
            cbaRightJustify, // the box at the left edge, the caption to its right
        })

class TxkDBCheckBox : public TxkCustomDBPanel {
    FW_CLASS(TxkDBCheckBox, TxkCustomDBPanel)

public:
    // The images of the list, in order.
    enum TImageIndex {
        iiLedGreenOn,
        iiLedRedOn,
        iiLedGreenOff,
        iiLedRedOff,
        iiCheckOn,
        iiCheckOff
    };

    // Created in the form designer on a form, it binds to the first data source no other check
    // box there uses and to its dataset's first Boolean field.
    explicit TxkDBCheckBox(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBCheckBox>& P);

    TCheckStyle CheckStyle() const { return FCheckStyle; }
    virtual void SetCheckStyle(TCheckStyle Value);
    TCheckBoxAlign CheckBoxAlign() const { return FCheckBoxAlign; }
    void SetCheckBoxAlign(TCheckBoxAlign Value);
    TCheckBoxState State() const { return FState; }
    bool Checked() const { return FState == cbChecked; }
    // With a field, writes the inverse of the field's value (the state follows the field).
    void SetChecked(bool Value);
    bool KeepCaption() const { return FKeepCaption; }
    void SetKeepCaption(bool Value) { FKeepCaption = Value; }
    // Unless KeepCaption, the caption becomes the field name.
    void SetDataField(const std::string& Value) override;

    void DataChange(fw::TObject* Sender) override;
    // The image shown for the current style and state.
    TImageIndex ImageIndex() const;
    fw::TImageList* Images() const { return FImages; }

protected:
    ~TxkDBCheckBox() override = default;
    void Paint() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

private:
    void SetState(TCheckBoxState Value);
    void Toggle();
    void BindFirstBooleanField();

    TCheckStyle FCheckStyle = csCheckMark;
    TCheckBoxAlign FCheckBoxAlign = cbaRightJustify;
    TCheckBoxState FState = cbUnChecked;
    bool FKeepCaption = false;
    fw::TImageList* FImages;
};

} // namespace vantic
