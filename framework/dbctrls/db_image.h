// TDBImage: a picture on one graphic (blob) field, loaded by the rule of TBlobFieldControl
// (LoadPicture, Enter or a double click when AutoDisplay is off). Pasting (Shift+Insert, Ctrl+V)
// or deleting (Delete) the picture starts editing the record; Esc puts back the field's picture,
// and leaving writes the picture (as a bitmap; no picture clears the field). QuickDraw draws a
// bitmap without realising its palette: fast, but a palette device then shows only its static
// colours; turned off, the bitmap's own colours show.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/dbctrls/blob_field_control.h"
#include "framework/graphics/picture.h"

namespace fw {

class TDBImage : public TCustomControl, public TBlobFieldControl {
    FW_CLASS(TDBImage, TCustomControl)

public:
    explicit TDBImage(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBImage>& P);

    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool QuickDraw() const { return FQuickDraw; }
    void SetQuickDraw(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Loads the field's picture when it is not shown yet.
    void LoadPicture() { Load(); }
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
    void UpdateData() override;
    void LoadContent() override;
    void ShowPlaceholder() override;

private:
    TRect PictureRect(const TRect& Area) const;
    void PictureChanged();
    // The bitmap shown takes its palette-ignoring flag from QuickDraw.
    void ApplyQuickDraw();

    TPicture* FPicture;
    bool FCenter = true;
    bool FStretch = false;
    bool FQuickDraw = true;
    bool FApplyingQuickDraw = false;
    TBorderStyle FBorderStyle = bsSingle;
};

} // namespace fw
