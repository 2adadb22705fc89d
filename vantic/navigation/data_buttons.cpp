/*
 * Builds push buttons from a panel with a data-bound caption label laid on it and, in one of them,
 * a stretched image as the face. The label and the image receive the mouse themselves, so their
 * events are handed to the button's own mouse and click methods, which press the bevel, shift the
 * caption and take the focus. The caption's properties are kept in the label, and a new caption or
 * font ends in Resize, which places the label again. The label exists from initButtonText until
 * Destroy; outside that span the accessors for it return a fallback or do nothing.
 */
#include "vantic/navigation/data_buttons.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "framework/graphics/resources.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/foundation/data_sources.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkButtonCaption)
FW_IMPLEMENT_CLASS(TxkBaseButton)
FW_IMPLEMENT_CLASS(TxkDBButton)
FW_IMPLEMENT_CLASS(TxkDBImageButton)

namespace {
const bool Registered =
    (fw::RegisterClasses({TxkDBButton::StaticClass(), TxkDBImageButton::StaticClass()}), true);

constexpr const char* DefaultFaceName = "XK_FANCYBUTTON";
// The focus mark's distance from the button's edges.
constexpr int FocusInset = 4;

// Gives the offset that leaves equal margins: 75 and 41 give 17. It is negative when the inner
// part is larger, so 20 and 30 give -5 and the part overhangs both sides alike.
int Centered(int Outer, int Inner) {
    return static_cast<int>(fw::Round((Outer - Inner) * 0.5));
}
} // namespace

TxkButtonCaption::TxkButtonCaption(TxkBaseButton* Button) : TxkDBText(Button), FButton(Button) {}

// Does not go on to the inherited handler; the button reads the field's text and sets it as the
// caption itself.
void TxkButtonCaption::DataChange(fw::TObject* Sender) {
    FButton->DataChange(Sender);
}

// ---- TxkBaseButton ----------------------------------------------------------------------------

TxkBaseButton::TxkBaseButton(fw::TComponent* AOwner) : TxkCustomPanel(AOwner) {
    fw::TControlStyle style = ControlStyle();
    style.Include(fw::csReplicatable);
    style.Exclude(fw::csAcceptsControls);
    style.Exclude(fw::csDoubleClicks);
    SetControlStyle(style);
}

// Must run before a constructor touches FLabel. It connects the label to the button's handlers,
// since a press on the label does not reach the panel underneath by itself.
void TxkBaseButton::initButtonText() {
    FLabel = new TxkButtonCaption(this);
    FLabel->SetParent(this);
    FLabel->SetFocusControl(this);
    // A double click on the caption is two clicks of the button too.
    fw::TControlStyle style = FLabel->ControlStyle();
    style.Exclude(fw::csDoubleClicks);
    FLabel->SetControlStyle(style);
    FLabel->OnMouseDown = [this](fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                                 int Y) { ButtonMousedown(Sender, Button, Shift, X, Y); };
    FLabel->OnMouseMove = [this](fw::TObject* Sender, fw::TShiftState Shift, int X, int Y) {
        ButtonMouseMove(Sender, Shift, X, Y);
    };
    FLabel->OnMouseUp = [this](fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                               int Y) { ButtonMouseUp(Sender, Button, Shift, X, Y); };
    FLabel->OnClick = [this](fw::TObject* Sender) { ButtonOnClick(Sender); };
    FLabel->SetTransparent(true);
    FLabel->setAutoSize(true);
    FLabel->SetAlignment(fw::taCenter);
    FLabel->SetAlign(fw::alNone);
    FLabel->SetTextOffset(1);
    FLabel->SetTextStyle(tsRaised);
}

void TxkBaseButton::ButtonMousedown(fw::TObject*, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                                    int Y) {
    MouseDown(Button, Shift, X, Y);
}

void TxkBaseButton::ButtonMouseMove(fw::TObject*, fw::TShiftState Shift, int X, int Y) {
    MouseMove(Shift, X, Y);
}

void TxkBaseButton::ButtonMouseUp(fw::TObject*, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                                  int Y) {
    MouseUp(Button, Shift, X, Y);
}

void TxkBaseButton::ButtonOnClick(fw::TObject*) {
    Click();
}

void TxkBaseButton::DataChange(fw::TObject*) {
    // FLabel is still null while the label's own constructor runs, and a change reported then is
    // dropped.
    if (!FLabel) return;
    FLabel->SetCaption(FLabel->GetFieldText());
    Resize();
}

void TxkBaseButton::BevelDown() {
    if (BevelInner() == fw::bvRaised) SetBevelInner(fw::bvLowered);
}

void TxkBaseButton::BevelUp() {
    if (BevelInner() == fw::bvLowered) SetBevelInner(fw::bvRaised);
}

// The caption moves by one pixel relative to where it stands, so a press needs its MouseUp to
// bring it back.
void TxkBaseButton::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    BevelDown();
    if (FLabel) {
        // A wrapped caption is aligned to fill the button, and the alignment would undo the shift,
        // so it is dropped until the release.
        if (GetWordWrap()) FLabel->SetAlign(fw::alNone);
        FLabel->SetBounds(FLabel->Left() + 1, FLabel->Top() + 1, FLabel->Width(), FLabel->Height());
    }
    if (CanFocus()) SetFocus();
}

void TxkBaseButton::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    BevelUp();
    if (FLabel) {
        FLabel->SetBounds(FLabel->Left() - 1, FLabel->Top() - 1, FLabel->Width(), FLabel->Height());
        if (GetWordWrap()) FLabel->SetAlign(fw::alClient);
    }
    if (Focused()) DrawFocusRect(true);
}

void TxkBaseButton::DoEnter() {
    inherited::DoEnter();
    DrawFocusRect(true);
}

void TxkBaseButton::DoExit() {
    inherited::DoExit();
    DrawFocusRect(false);
}

// Draws nothing itself: it records whether the mark is wanted and asks for a repaint, and Paint
// does the drawing. An unchanged state costs no repaint.
void TxkBaseButton::DrawFocusRect(bool Show) {
    if (FDestroying || Show == FFocusDrawn) return;
    FFocusDrawn = Show;
    Invalidate();
}

void TxkBaseButton::Paint() {
    inherited::Paint();
    if (!FFocusDrawn) return;
    fw::TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(fw::clWindowFrame);
    canvas->Brush()->SetColor(fw::clBtnFace);
    canvas->DrawFocusRect(fw::InflateRect(ClientRect(), -FocusInset, -FocusInset));
}

void TxkBaseButton::CenterCaption() {
    if (!FLabel) return;
    FLabel->SetBounds(Centered(Width(), FLabel->ClientWidth()), Centered(Height(), FLabel->ClientHeight()),
                      FLabel->Width(), FLabel->Height());
}

void TxkBaseButton::Loaded() {
    // The inherited call ends the loading state; before it SetRotation would just store the value
    // again.
    inherited::Loaded();
    if (!FLabel) return;
    if (FLoadedRotation != 0) SetRotation(FLoadedRotation);
    if (FLabel->Rotation() != 0) FLabel->SetCenterOnParent(true);
}

fw::TField* TxkBaseButton::GetField() const {
    return FLabel ? FLabel->GetField() : nullptr;
}

fw::TCaption TxkBaseButton::GetCaption() {
    return FLabel ? FLabel->Caption() : fw::TCaption();
}

void TxkBaseButton::SetCaption(const fw::TCaption& Value) {
    if (!FLabel) return;
    FLabel->SetCaption(Value);
    Resize();
}

fw::TColor TxkBaseButton::GetColor() {
    return Color();
}

void TxkBaseButton::SetColor(fw::TColor Value) {
    TxkCustomPanel::SetColor(Value);
    // The label gets the button's colour too, so that it matches when it is not transparent.
    if (FLabel) FLabel->SetColor(Value);
}

std::string TxkBaseButton::GetDataField() {
    return FLabel ? FLabel->DataField() : std::string();
}

void TxkBaseButton::SetDataField(const std::string& Value) {
    if (FLabel) FLabel->SetDataField(Value);
}

fw::TDataSource* TxkBaseButton::GetDataSource() {
    return FLabel ? FLabel->DataSource() : nullptr;
}

void TxkBaseButton::SetDataSource(fw::TDataSource* Value) {
    if (FLabel) FLabel->SetDataSource(Value);
}

fw::TFont* TxkBaseButton::GetFont() {
    return FLabel ? FLabel->Font() : Font();
}

void TxkBaseButton::SetFont(fw::TFont* Value) {
    if (!FLabel) return;
    FLabel->SetFont(Value);
    Resize();
}

void TxkBaseButton::SetParentFont(bool Value) {
    TxkCustomPanel::SetParentFont(Value);
    if (FLabel) FLabel->SetParentFont(Value);
}

fw::TColor TxkBaseButton::GetHighlightColor() {
    return FLabel ? FLabel->HighlightColor() : HighlightColor();
}

void TxkBaseButton::SetHighlightColor(fw::TColor Value) {
    if (FLabel) FLabel->SetHighlightColor(Value);
}

fw::TColor TxkBaseButton::GetShadowColor() {
    return FLabel ? FLabel->ShadowColor() : ShadowColor();
}

void TxkBaseButton::SetShadowColor(fw::TColor Value) {
    if (FLabel) FLabel->SetShadowColor(Value);
}

int TxkBaseButton::GetTextOffset() {
    return FLabel ? FLabel->TextOffset() : TextOffset();
}

void TxkBaseButton::SetTextOffset(int Value) {
    if (FLabel) FLabel->SetTextOffset(Value);
}

TTextStyle TxkBaseButton::GetTextStyle() {
    return FLabel ? FLabel->TextStyle() : TextStyle();
}

void TxkBaseButton::SetTextStyle(TTextStyle Value) {
    if (FLabel) FLabel->SetTextStyle(Value);
}

int TxkBaseButton::GetRotation() {
    // While loading, the label has not been turned yet, so the value waiting for Loaded is
    // reported.
    if (ComponentState().Contains(fw::csLoading)) return FLoadedRotation;
    return FLabel ? FLabel->Rotation() : 0;
}

void TxkBaseButton::SetRotation(int Value) {
    if (ComponentState().Contains(fw::csLoading)) {
        FLoadedRotation = Value;
        return;
    }
    if (!FLabel) return;
    FLabel->SetRotation(Value);
    Resize();
}

bool TxkBaseButton::GetTransParent() {
    return FLabel && FLabel->Transparent();
}

void TxkBaseButton::setTransParent(bool Value) {
    if (FLabel) FLabel->SetTransparent(Value);
}

bool TxkBaseButton::GetWordWrap() {
    return FLabel && FLabel->WordWrap();
}

void TxkBaseButton::SetWordWrap(bool Value) {
    if (!FLabel) return;
    FLabel->SetWordWrap(Value);
    // Wrapping needs a fixed width: the label fills the button and stops sizing itself to its
    // text. Without wrapping it sizes itself again and has to be centred.
    FLabel->SetAlign(Value ? fw::alClient : fw::alNone);
    FLabel->setAutoSize(!Value);
    if (!Value) Resize();
}

// ---- TxkDBButton ------------------------------------------------------------------------------

TxkDBButton::TxkDBButton(fw::TComponent* AOwner) : TxkBaseButton(AOwner) {
    SetWidth(75);
    SetHeight(25);
    SetTabStop(true);
    SetCtl3D(false);
    SetBevelOuter(fw::bvNone);
    SetBevelInner(fw::bvRaised);
    // The label must exist before the data source test below uses it and before SetColor, which
    // passes the colour on to it. The size was set earlier without one, which CenterCaption
    // allows.
    initButtonText();
    if (ComponentState().Contains(fw::csDesigning) && !FLabel->DataSource())
        FLabel->SetDataSource(xkFirstDataSource(AOwner));
    SetColor(fw::clBtnFace);
}

void TxkDBButton::Destroy() {
    // Set first, so that resizing and focus changes during the teardown find nothing to do.
    FDestroying = true;
    FLabel->Free();
    FLabel = nullptr;
    inherited::Destroy();
}

void TxkDBButton::Resize() {
    if (FDestroying) return;
    inherited::Resize();
    CenterCaption();
}

void TxkDBButton::Published(fw::TPublisher<TxkDBButton>& P) {
    PublishButton(P);
}

// ---- TxkDBImageButton -------------------------------------------------------------------------

TxkDBImageButton::TxkDBImageButton(fw::TComponent* AOwner) : TxkBaseButton(AOwner) {
    // FCreatingOrDestroying starts as true, so Resize returns at once here; FImage is still null
    // and Resize would use it.
    SetWidth(100);
    SetHeight(25);
    SetTabStop(true);
    FImage = new fw::TImage(this);
    FImage->SetParent(this);
    FImage->SetAlign(fw::alNone);
    FImage->SetStretch(true);
    LoadDefaultFace();
    // The image covers nearly the whole button, so it needs the same forwarding as the label.
    FImage->OnMouseDown = [this](fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                                 int Y) { ButtonMousedown(Sender, Button, Shift, X, Y); };
    FImage->OnMouseMove = [this](fw::TObject* Sender, fw::TShiftState Shift, int X, int Y) {
        ButtonMouseMove(Sender, Shift, X, Y);
    };
    FImage->OnMouseUp = [this](fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                               int Y) { ButtonMouseUp(Sender, Button, Shift, X, Y); };
    FImage->OnClick = [this](fw::TObject* Sender) { ButtonOnClick(Sender); };
    initButtonText();
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
    // Both children exist now, so layout is allowed, and the first Resize places them.
    FCreatingOrDestroying = false;
    Resize();
}

void TxkDBImageButton::Destroy() {
    FCreatingOrDestroying = true;
    FDestroying = true;
    FLabel->Free();
    FLabel = nullptr;
    FImage->Free();
    FImage = nullptr;
    inherited::Destroy();
}

void TxkDBImageButton::LoadDefaultFace() {
    FImage->Picture()->Bitmap()->LoadFromResourceName(fw::HInstance, DefaultFaceName);
}

// There is no flag for a face of one's own: the resource is loaded again at each call and its
// surface compared with the one shown.
bool TxkDBImageButton::DefaultFace() const {
    fw::TBitmap face;
    face.LoadFromResourceName(fw::HInstance, DefaultFaceName);
    return FImage->Picture()->Bitmap()->Surface() == face.Surface();
}

void TxkDBImageButton::BevelDown() {
    // Unlike the inner bevel, an outer bevel of whatever kind is lowered, as long as there is one.
    if (BevelOuter() != fw::bvNone) SetBevelOuter(fw::bvLowered);
    if (BevelInner() == fw::bvRaised) SetBevelInner(fw::bvLowered);
    // At 100 by 25 the pressed image spans 3 to 98 across and 3 to 23 down, the released one 2 to
    // 98 and 2 to 23: the right and bottom edges stay and the top left corner moves by a pixel.
    FImage->SetBounds(3, 3, Width() - 5, Height() - 5);
}

void TxkDBImageButton::BevelUp() {
    if (BevelOuter() != fw::bvNone) SetBevelOuter(fw::bvRaised);
    if (BevelInner() == fw::bvLowered) SetBevelInner(fw::bvRaised);
    FImage->SetBounds(2, 2, Width() - 4, Height() - 4);
}

void TxkDBImageButton::Resize() {
    if (FCreatingOrDestroying) return;
    inherited::Resize();
    FImage->SetBounds(1, 1, Width() - 2, Height() - 2);
    if (!FLabel) return;
    // A turned caption is placed once by DoInit; later calls centre it the usual way unless
    // CaptionChanged has cleared FInitialized.
    if (FLabel->Rotation() != 0 && !FInitialized) {
        DoInit();
        return;
    }
    CenterCaption();
    FLabel->Invalidate();
}

void TxkDBImageButton::DoInit() {
    // Left comes from the label's height and top from its width. On a 100 by 25 button, a label 61
    // wide and 16 high goes to left 42 and top -18.
    FLabel->SetBounds(Centered(Width(), FLabel->Height()), Centered(Height(), FLabel->Width()),
                      FLabel->Width(), FLabel->Height());
    FLabelBounds = FLabel->BoundsRect();
    FInitialized = true;
}

void TxkDBImageButton::CaptionChanged() {
    // The first caption makes DoInit place a turned label again, now with its new text; later
    // captions leave FInitialized alone.
    if (FFirstCaption) {
        FFirstCaption = false;
        FInitialized = false;
    }
    Resize();
}

void TxkDBImageButton::SetCaption(const fw::TCaption& Value) {
    // Sets the label directly and not through the base setter, whose Resize would run before
    // CaptionChanged has cleared FInitialized.
    if (FLabel) FLabel->SetCaption(Value);
    CaptionChanged();
}

void TxkDBImageButton::CMTextChanged(fw::TMessage& Message) {
    inherited::CMTextChanged(Message);
    CaptionChanged();
}

void TxkDBImageButton::Loaded() {
    inherited::Loaded();
    // The base class has applied a streamed rotation by now, so this layout can take it into
    // account.
    Resize();
}

fw::TBitmap* TxkDBImageButton::GetImage() {
    return FImage->Picture()->Bitmap();
}

void TxkDBImageButton::SetImage(fw::TBitmap* Value) {
    if (Value == GetImage()) return;
    if (!Value || Value->Empty())
        LoadDefaultFace();
    else
        GetImage()->Assign(Value);
    FImage->Invalidate();
}

bool TxkDBImageButton::GetImgCenter() {
    return FImage->Center();
}

void TxkDBImageButton::SetImgCenter(bool Value) {
    FImage->SetCenter(Value);
}

bool TxkDBImageButton::GetImgStretch() {
    return FImage->Stretch();
}

void TxkDBImageButton::SetImgStretch(bool Value) {
    FImage->SetStretch(Value);
}

void TxkDBImageButton::Published(fw::TPublisher<TxkDBImageButton>& P) {
    PublishButton(P);
    P.Object("Image", &TxkDBImageButton::GetImage, &TxkDBImageButton::SetImage)
        .StoredIf([](const TxkDBImageButton& c) { return !c.DefaultFace(); });
}

} // namespace vantic
