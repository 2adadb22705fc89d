/*
 * Shows an owned picture and keeps the control's size and the graphic's transparency in step with
 * it. Changes to the picture arrive through its OnChange, and the AutoSize and Transparent setters
 * run the same PictureChanged. Stretch and Center affect only DestRect, so their setters just
 * repaint.
 */
#include "framework/stdctrls/image.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_IMPLEMENT_CLASS(TImage)

namespace {
const bool Registered = (RegisterClasses({TImage::StaticClass()}), true);
} // namespace

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable};
    // SetPicture assigns into this same TPicture instead of replacing it, so the handler stays
    // attached for the control's whole life.
    FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() {
    delete FPicture;
}

void TImage::PictureChanged(TObject*) {
    if (TGraphic* g = FPicture->Graphic(); g && FTransparent != g->Transparent())
        g->SetTransparent(FTransparent);
    // A picture without width or height leaves the bounds alone, so clearing it does not collapse
    // the control to nothing.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged(this);
}

TRect TImage::DestRect() const {
    if (FStretch) return Rect(0, 0, Width(), Height());
    const int w = FPicture->Width();
    const int h = FPicture->Height();
    // In a control 105 wide, a picture 45 wide starts at 30; one 125 wide starts at -10 and
    // overhangs both sides equally.
    if (FCenter) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return Rect(0, 0, w, h);
}

void TImage::Paint() {
    TCanvas* c = Canvas();
    // The dashed frame goes first so that the picture covers it; the clear brush leaves its inside
    // unfilled.
    if (ComponentState().Contains(csDesigning)) {
        c->Pen()->SetStyle(psDash);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(ClientRect());
    }
    if (TGraphic* g = FPicture->Graphic(); g && !g->Empty()) c->StretchDraw(DestRect(), g);
}

void TImage::Published(TPublisher<TImage>& P) {
    PublishControl(P, clWindow);
    P.Bool("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
    P.Bool("Center", &TImage::Center, &TImage::SetCenter, false);
    P.Object("Picture", &TImage::Picture, &TImage::SetPicture);
    P.Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
    P.Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
}

} // namespace fw
