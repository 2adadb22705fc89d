/*
 * Shows the picture of a blob field and writes the user's changes back to it. LoadContent fills
 * FPicture from the field, and UpdateData saves FPicture into it. Each change of FPicture arrives
 * at PictureChanged, which marks the record modified unless the control itself caused the change.
 * Cut, paste and delete therefore ask the data link for edit mode first and then just change
 * FPicture. Paint draws the picture once the content is loaded and a placeholder until then.
 */
#include "framework/dbctrls/db_image.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/streams.h"
#include "framework/data/field_kinds.h"
#include "framework/dbctrls/field_control.h"
#include "framework/forms/clipboard.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBImage)

namespace {
// Registers the class during static initialisation; the comma expression only gives the constant a
// value.
const bool Registered = (RegisterClasses({TDBImage::StaticClass()}), true);
}

void TDBImage::Published(TPublisher<TDBImage>& P) {
    PublishWinControl(P, clWindow, true);
    // The defaults given here repeat the initial values of the members, such as Center true and
    // Stretch false, so change both together.
    P.Bool("AutoDisplay", &TDBImage::AutoDisplay, &TDBImage::SetAutoDisplay, true);
    P.Enum("BorderStyle", &TDBImage::BorderStyle, &TDBImage::SetBorderStyle, bsSingle);
    P.Bool("Center", &TDBImage::Center, &TDBImage::SetCenter, true);
    P.String("DataField", &TDBImage::DataField, &TDBImage::SetDataField, "");
    P.Component("DataSource", &TDBImage::DataSource, &TDBImage::SetDataSource);
    P.Bool("QuickDraw", &TDBImage::QuickDraw, &TDBImage::SetQuickDraw, true);
    P.Bool("ReadOnly", &TDBImage::ReadOnly, &TDBImage::SetReadOnly, false);
    P.Bool("Stretch", &TDBImage::Stretch, &TDBImage::SetStretch, false);
}

TDBImage::TDBImage(TComponent* AOwner)
    : TCustomControl(AOwner), TBlobFieldControl(this), FPicture(new TPicture) {
    FControlStyle.Include(csFramed).Include(csOpaque).Include(csReplicatable);
    SetBounds(Left(), Top(), 105, 105);
    SetTabStop(true);
    // Because the hook is on the picture itself, changes made by outside code through Picture()
    // are noticed as well.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TDBImage::~TDBImage() {
    delete FPicture;
}

void TDBImage::Destroy() {
    // The link is released while FPicture still exists; the destructor frees the picture later.
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

void TDBImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Invalidate();
}

void TDBImage::SetQuickDraw(bool Value) {
    if (FQuickDraw == Value) return;
    FQuickDraw = Value;
    // No Invalidate is needed: changing the bitmap's flag raises OnChange, and PictureChanged
    // repaints.
    ApplyQuickDraw();
}

void TDBImage::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Invalidate();
}

// A change the control does not make itself to show the field is the user's.
void TDBImage::PictureChanged() {
    if (!ShowingField() && !FApplyingQuickDraw) {
        FDataLink->SetModified();
        // A picture set by the user counts as loaded content, so Paint shows it even if the
        // field's own picture was never loaded.
        SetContentLoaded();
    }
    ApplyQuickDraw();
    Invalidate();
}

void TDBImage::ApplyQuickDraw() {
    auto* Shown = dynamic_cast<TBitmap*>(FPicture->Graphic());
    // Only bitmaps carry the flag, and one that already agrees is left alone, so no needless
    // change is announced.
    if (!Shown || Shown->IgnorePalette() == FQuickDraw) return;
    FApplyingQuickDraw = true;
    Shown->SetIgnorePalette(FQuickDraw);
    FApplyingQuickDraw = false;
}

void TDBImage::LoadContent() {
    TMemoryStream Stream;
    // The cast is unchecked, so this may be called only while the link's field is a blob field.
    static_cast<TBlobField*>(FDataLink->Field())->SaveToStream(&Stream);
    // Saving leaves the position at the end of the stream; without the rewind the picture would
    // find nothing to read.
    Stream.SetPosition(0);
    FPicture->LoadFromStream(&Stream);
}

void TDBImage::ShowPlaceholder() {
    FPicture->SetGraphic(nullptr);
}

void TDBImage::UpdateData() {
    auto* Blob = dynamic_cast<TBlobField*>(FDataLink->Field());
    if (!Blob) return;
    // Written whole, not through a blob stream, so that an error of the write reaches the caller.
    TStringStream Stream;
    FPicture->SaveToStream(&Stream);
    Blob->SetAsString(Stream.DataString());
}

void TDBImage::CutToClipboard() {
    // Edit mode is obtained before anything else, so a refused edit leaves both the clipboard and
    // the picture as they were.
    if (!FPicture->Graphic() || !FDataLink->Edit()) return;
    CopyToClipboard();
    FPicture->SetGraphic(nullptr);
}

void TDBImage::CopyToClipboard() {
    if (FPicture->Graphic()) Clipboard()->Assign(FPicture);
}

void TDBImage::PasteFromClipboard() {
    // The format is tested first, so a clipboard without a bitmap does not put the record into
    // edit mode.
    if (Clipboard()->HasFormat(CF_BITMAP) && FDataLink->Edit()) FPicture->Bitmap()->Assign(Clipboard());
}

TRect TDBImage::PictureRect(const TRect& Area) const {
    if (FStretch) return Area;
    const int W = FPicture->Width();
    const int H = FPicture->Height();
    if (!FCenter) return Bounds(Area.Left, Area.Top, W, H);
    // In an area 100 wide, a picture 60 wide starts 20 pixels in, and one 140 wide starts at -20,
    // which keeps its middle in view.
    return Bounds(Area.Left + (Area.Width() - W) / 2, Area.Top + (Area.Height() - H) / 2, W, H);
}

void TDBImage::Paint() {
    TCanvas* C = Canvas();
    TRect Area = ClientRect();
    // BF_ADJUST shrinks Area by the border just drawn, so the fill, the picture and the focus
    // rectangle stay inside it.
    if (FBorderStyle == bsSingle)
        DrawEdge(C, Area, Ctl3D() ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    C->Brush()->SetColor(Color());
    C->FillRect(Area);
    if (ContentLoaded()) {
        if (TGraphic* G = FPicture->Graphic(); G && !G->Empty()) C->StretchDraw(PictureRect(Area), G);
    } else {
        C->Font()->Assign(Font());
        C->TextRect(Area, Area.Left + 2, Area.Top + 2, Placeholder());
    }
    if (Focused()) C->DrawFocusRect(Area);
}

void TDBImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus()) SetFocus();
    inherited::MouseDown(Button, Shift, X, Y);
}

void TDBImage::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const bool Ctrl = Shift.Contains(ssCtrl);
    const bool ShiftKey = Shift.Contains(ssShift);
    // The Shift and Ctrl combinations are tested before plain Delete; otherwise Shift+Delete would
    // remove the picture without copying it. A Delete that finds no picture or is refused the edit
    // leaves Key for others.
    if ((Key == VK_INSERT && ShiftKey) || (Key == 'V' && Ctrl))
        PasteFromClipboard();
    else if ((Key == VK_DELETE && ShiftKey) || (Key == 'X' && Ctrl))
        CutToClipboard();
    else if ((Key == VK_INSERT && Ctrl) || (Key == 'C' && Ctrl))
        CopyToClipboard();
    else if (Key == VK_DELETE && FPicture->Graphic() && FDataLink->Edit())
        FPicture->SetGraphic(nullptr);
    else
        return;
    Key = 0;
}

void TDBImage::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if (Key == static_cast<Char>(VK_RETURN)) {
        LoadPicture();
        Key = 0;
    }
}

void TDBImage::Dispatch(TMessage& Message) {
    if (AnswerDataLink(Message)) return;
    if (Message.Msg == WM_LBUTTONDBLCLK) LoadPicture();
    inherited::Dispatch(Message);
}

void TDBImage::CMEnter(TMessage& Message) {
    // The focus rectangle is part of Paint, so entering and leaving both need a repaint.
    Invalidate();
    inherited::CMEnter(Message);
}

void TDBImage::CMExit(TMessage& Message) {
    // Comes before the inherited exit, so an exception thrown while writing skips the rest of the
    // exit.
    UpdateRecordOnExit(FDataLink, this);
    Invalidate();
    inherited::CMExit(Message);
}

} // namespace fw
