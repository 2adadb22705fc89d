// TDBImage: a picture on one graphic (blob) field. With AutoDisplay (the default) the picture is
// loaded as each record comes; without it the control shows the field's name in parentheses until
// LoadPicture (or Enter) loads it. Pasting (Shift+Insert, Ctrl+V) or deleting (Delete) the picture
// starts editing the record; Esc puts back the field's picture, and leaving writes the picture
// (as a bitmap; no picture clears the field).
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/dbctrls/field_control.h"
#include "framework/graphics/picture.h"

namespace fw {

class TDBImage : public TCustomControl, public TFieldControl {
    FW_CLASS(TDBImage, TCustomControl)

public:
    explicit TDBImage(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBImage>& P);

    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Loads the field's picture when it is not shown yet.
    void LoadPicture();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

protected:
    ~TDBImage() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    TRect PictureRect(const TRect& Area) const;
    void PictureChanged();
    void DataChange();
    void UpdateData();

    TPicture* FPicture;
    bool FAutoDisplay = true;
    bool FCenter = true;
    bool FStretch = false;
    bool FPictureLoaded = false;
    TBorderStyle FBorderStyle = bsSingle;
};

} // namespace fw
