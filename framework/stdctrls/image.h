// TImage: shows a picture, at its natural size from the top-left, centred, or stretched to the
// control's bounds; AutoSize fits the control to the picture. Transparent leaves the picture's
// transparent colour out (the parent shows through). Without a picture, nothing is drawn at run
// time and a dashed frame at design time.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/graphics/picture.h"

namespace fw {

class TImage : public TGraphicControl {
    FW_CLASS(TImage, TGraphicControl)

public:
    explicit TImage(TComponent* AOwner);

    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect() const;

    static void Published(TPublisher<TImage>& P);

protected:
    ~TImage() override;
    void Paint() override;

private:
    void PictureChanged(TObject* Sender);

    TPicture* FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FAutoSize = false;
    bool FTransparent = false;
};

} // namespace fw
