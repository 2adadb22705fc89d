/*
 * Draws a label's caption at any whole-degree angle with raised, recessed or shadowed layers, and
 * connects the label to the run-time layout mechanism. Painting fills the background if needed,
 * works out where the turned text starts, sizes the label to fit it, and then draws the layers
 * with the face on top. Unrotated text goes through DrawText with its flags, while rotated text is
 * placed by the computed origin. The angle also governs auto-sizing and the choice of font, so the
 * rotation, auto-size and font-change code must stay in step.
 */
#include "vantic/base/text.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"
#include "framework/graphics/device_context.h"

#include <cmath>
#include <numbers>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomText)
FW_IMPLEMENT_CLASS(TxkText)

namespace {
const bool Registered = (fw::RegisterClasses({TxkText::StaticClass()}), true);
}

namespace {

// A press on the grip only resizes here, which lets a resize release end early without leaving a
// drag open. Clearing AllowDrag in mid-drag stops the label at the next move.
TxkLayoutOptions TextFamilyOptions() {
    TxkLayoutOptions options;
    options.HasAvoidance = false;
    options.GripStartsDrag = false;
    options.DragStepNeedsAllowDrag = true;
    options.ResizeReleaseStops = true;
    return options;
}

int RoundToInt(double Value) {
    return static_cast<int>(fw::Round(Value));
}

} // namespace

const TxkLayoutOptions TxkCustomText::LayoutOptions = TextFamilyOptions();

TxkCustomText::TxkCustomText(fw::TComponent* AOwner)
    : fw::TCustomLabel(AOwner),
      TxkRunTimeLayout(*this, LayoutOptions, &OnComponentResizing, &OnComponentSizeChanged) {
    setAutoSize(true);
}

void TxkCustomText::Destroy() {
    LayoutDestroying();
    inherited::Destroy();
}

void TxkCustomText::Loaded() {
    inherited::Loaded();
    LayoutLoaded();
}

// The requested value is kept apart from the one given to the framework. A rotated label is sized
// by CalculateOrigin, so framework auto-sizing is held off until the angle returns to 0.
void TxkCustomText::setAutoSize(bool Value) {
    FAutoSizeWish = Value;
    fw::TCustomLabel::SetAutoSize(FRotation == 0 ? Value : false);
}

bool TxkCustomText::GetAutoSize() {
    if (FRotation != 0) return fw::TCustomLabel::AutoSize();
    // Reading the property also applies the wish again, because CMFontChanged can set the angle to
    // 0 without going through setAutoSize.
    setAutoSize(FAutoSizeWish);
    return FAutoSizeWish;
}

// Rotation depends on this test because GDI can turn TrueType outlines but not bitmap fonts.
bool TxkCustomText::IsTrueType() {
    return (fw::GetTextMetrics(*Font()).tmPitchAndFamily & fw::TMPF_TRUETYPE) != 0;
}

fw::HFONT TxkCustomText::rotateFont() {
    const fw::TFont* font = Font();
    const fw::TFontStyles style = font->Style();
    fw::Byte pitch = fw::DEFAULT_PITCH;
    if (font->Pitch() == fw::fpVariable) pitch = fw::VARIABLE_PITCH;
    if (font->Pitch() == fw::fpFixed) pitch = fw::FIXED_PITCH;
    // The escapement is in tenths of a degree, counterclockwise, so 90 becomes 900. A width of 0
    // lets GDI choose the one that suits the height. Colour is not part of the font handle, so
    // DrawPass sets it separately.
    return fw::CreateFont(font->Height(), 0, FRotation * 10, 0,
                          style.Contains(fw::fsBold) ? fw::FW_BOLD : fw::FW_NORMAL,
                          style.Contains(fw::fsItalic), style.Contains(fw::fsUnderline),
                          style.Contains(fw::fsStrikeOut), fw::DEFAULT_CHARSET, fw::OUT_DEFAULT_PRECIS,
                          fw::CLIP_DEFAULT_PRECIS, fw::DEFAULT_QUALITY, pitch, font->Name());
}

// Finds the point at which rotated text starts and fits the label around it. Note that Y comes
// before X in the parameters. The text runs away from that point at the given angle, so the
// starting corner changes with each quarter turn.
void TxkCustomText::CalculateOrigin(fw::TRect R, fw::Word Flags, int& Y, int& X, int TextHeight,
                                    int TextWidth) {
    const int H = TextHeight;
    const int W = TextWidth;
    const fw::TSize extent = Canvas()->TextExtent(Caption());
    const double cx = extent.cx;
    const double cy = extent.cy;
    const double a = FRotation * std::numbers::pi / 180;
    // The box that encloses the turned text, plus the offset. Text of 100 x 20 at 30 degrees with
    // an offset of 1 needs 10 + 86.6, rounded to 97, so 98 wide, and 50 + 17.3, rounded to 67, so
    // 68 high.
    const int boxWidth = RoundToInt(std::abs(std::sin(a) * cy) + std::abs(std::cos(a) * cx)) + FTextOffset;
    const int boxHeight = RoundToInt(std::abs(std::sin(a) * cx) + std::abs(std::cos(a) * cy)) + FTextOffset;
    const int S = FTextStyle == tsShadow ? FTextOffset : 0;
    if (FRotation != 0 && FRotation != 360) {
        // Only the dimensions that the alignment leaves free are set: the height for top or
        // bottom, the width for left or right, both for alNone and neither for other alignments.
        if (Align() == fw::alNone || Align() == fw::alTop || Align() == fw::alBottom) SetHeight(boxHeight);
        if (Align() == fw::alNone || Align() == fw::alLeft || Align() == fw::alRight) SetWidth(boxWidth);
    }
    const bool centre = (Flags & fw::DT_CENTER) != 0;
    const bool right = (Flags & fw::DT_RIGHT) != 0;
    // Falls from the full text height to nothing across a quarter turn: with H = 20 it is 20 at
    // 180 degrees and 10 at 225.
    const int quarterStep = H - RoundToInt((FRotation % 90) * static_cast<double>(H) / 90);
    if (FRotation < 90) {
        X = 0;
        // In the shadow style S cancels the offset. With Bottom = 68, H = 20 and an offset of 1, Y
        // is 48 for a shadow and 49 otherwise.
        Y = R.Bottom - H + FTextOffset - S;
    } else if (FRotation == 90) {
        X = 0;
        // The text runs upwards, so horizontal alignment becomes a vertical position. With Bottom
        // = 200 and W = 100, centred text starts at 150 and ends at 50.
        Y = centre ? R.Bottom - (R.Bottom - W) / 2 : right ? R.Top + W : R.Bottom - S;
    } else if (FRotation < 180) {
        X = std::abs(RoundToInt(std::cos(a) * cx));
        Y = R.Bottom - S;
    } else if (FRotation == 180) {
        // Upside-down text runs to the left, so X is its right-hand end; right alignment therefore
        // starts at W and finishes at the left edge.
        X = centre ? R.Right - (R.Right - W) / 2 : right ? W : boxWidth;
        Y = quarterStep;
    } else if (FRotation < 270) {
        X = boxWidth;
        Y = quarterStep;
    } else if (FRotation == 270) {
        X = std::abs(RoundToInt(std::sin(a) * cy));
        // The text now runs downwards, so centring leaves half of the spare height above its
        // start.
        Y = centre ? (R.Bottom - W) / 2 : right ? R.Bottom - W - S : 0;
    } else {
        X = std::abs(RoundToInt(std::sin(a) * cy));
        Y = 0;
    }
}

// The unrotated path ignores X and Y, and the rotated one ignores Flags. Word wrap, prefix
// handling and tab expansion thus apply only at angle 0.
void TxkCustomText::DrawPass(const std::string& Text, fw::TRect R, int X, int Y, fw::Word Flags,
                             fw::TColor Color) {
    fw::TCanvas* canvas = Canvas();
    canvas->Font()->SetColor(Color);
    if (FRotation == 0)
        fw::DrawText(canvas->Handle(), Text, -1, R, Flags);
    else
        canvas->TextRect(R, X, Y, Text);
}

void TxkCustomText::Draw3DText(fw::TRect& R, fw::Word Flags) {
    const std::string text = Caption();
    if (WordWrap()) Flags |= fw::DT_WORDBREAK;
    if (!ShowAccelChar()) Flags |= fw::DT_NOPREFIX;
    fw::TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    const int W = canvas->TextWidth(text);
    // Measured on a fixed sample, so the line height does not depend on the caption.
    const int H = canvas->TextHeight("Pp");
    int X = 0;
    int Y = 0;
    // Must come before the rotated font is selected: CalculateOrigin measures the caption on this
    // canvas and turns the upright extents itself.
    CalculateOrigin(R, Flags, Y, X, H, W);
    if (FRotation != 0) canvas->Font()->SetHandle(rotateFont());
    const auto moved = [&](int D) { return fw::OffsetRect(R, D, D); };
    switch (FTextStyle) {
    // Raised and recessed layers are always one pixel away from the face; FTextOffset sets the
    // distance only for the shadow style.
    case tsRaised:
        DrawPass(text, moved(1), X + 1, Y + 1, Flags, FShadowColor);
        DrawPass(text, moved(-1), X - 1, Y - 1, Flags, FHighlightColor);
        break;
    case tsRecessed:
        DrawPass(text, moved(1), X + 1, Y + 1, Flags, FHighlightColor);
        DrawPass(text, moved(-1), X - 1, Y - 1, Flags, FShadowColor);
        break;
    case tsShadow:
        DrawPass(text, moved(FTextOffset), X + FTextOffset, Y + FTextOffset, Flags, FShadowColor);
        break;
    case tsNormal:
        break;
    }
    canvas->Refresh();
    DrawPass(text, R, X, Y, Flags, Enabled() ? Font()->Color() : fw::clInactiveCaptionText);
}

void TxkCustomText::Paint() {
    fw::TWinControl* parent = Parent();
    // Centring is repeated at each paint, so a label that was moved goes back to the middle. A
    // parent 300 wide and a client width of 100 give a left of 100.
    if (FCenterOnParent && parent)
        SetBounds(RoundToInt((parent->Width() - ClientWidth()) * 0.5),
                  RoundToInt((parent->Height() - ClientHeight()) * 0.5), Width(), Height());
    fw::TCanvas* canvas = Canvas();
    fw::TRect R = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(fw::bsSolid);
        canvas->FillRect(R);
    }
    // A clear brush keeps each text pass from painting a background over the layers beneath it.
    canvas->Brush()->SetStyle(fw::bsClear);
    R = ClientRect();
    Draw3DText(R, DrawTextAlignments[Alignment()] | fw::DT_EXPANDTABS);
}

// Transparency is switched off for one immediate repaint so that Paint fills the background and
// wipes the old layers, then the previous setting is restored.
void TxkCustomText::RedrawLabel() {
    const bool transparent = Transparent();
    SetTransparent(false);
    Repaint();
    SetTransparent(transparent);
}

void TxkCustomText::SetCenterOnParent(bool Value) {
    if (Value == FCenterOnParent) return;
    FCenterOnParent = Value;
    // The move itself happens in Paint. Switching the option off leaves the label where it was
    // last centred.
    Repaint();
}

void TxkCustomText::SetHighlightColor(fw::TColor Value) {
    if (Value == FHighlightColor) return;
    FHighlightColor = Value;
    Invalidate();
}

void TxkCustomText::SetShadowColor(fw::TColor Value) {
    if (Value == FShadowColor) return;
    FShadowColor = Value;
    Invalidate();
}

void TxkCustomText::SetTextStyle(TTextStyle Value) {
    if (Value == FTextStyle) return;
    FTextStyle = Value;
    Invalidate();
}

void TxkCustomText::SetTextOffset(int Value) {
    if (Value == FTextOffset) return;
    FTextOffset = Value;
    RedrawLabel();
}

void TxkCustomText::SetRotation(int Value) {
    // Brings any angle into 0 to 359, the range the branches of CalculateOrigin expect: -90
    // becomes 270, 450 becomes 90 and 360 becomes 0.
    const int angle = (Value % 360 + 360) % 360;
    if (angle == FRotation) return;
    FRotation = angle;
    // While loading, the stream has set the font already or the parent's comes after.
    if (angle != 0 && !ComponentState().Contains(fw::csLoading) && !IsTrueType()) Font()->SetName("Arial");
    // Applied after the angle is final, which turns framework auto-sizing off for a rotated label
    // and brings back the wish at 0.
    setAutoSize(FAutoSizeWish);
    Invalidate();
}

void TxkCustomText::CMFontChanged(fw::TMessage& Message) {
    inherited::CMFontChanged(Message);
    // A rotated label given a font that is not TrueType falls back to upright. The test waits
    // while loading, when the font may not be the final one.
    if (!ComponentState().Contains(fw::csLoading) && FRotation != 0 && !IsTrueType()) FRotation = 0;
}

void TxkCustomText::CMTextChanged(fw::TMessage& Message) {
    inherited::CMTextChanged(Message);
    // Framework auto-sizing is off for rotated text, so the new caption gets its fitting box from
    // the next paint.
    Invalidate();
}

void TxkCustomText::CMMouseEnter(fw::TMessage& Message) {
    inherited::CMMouseEnter(Message);
    MouseEnter();
}

void TxkCustomText::CMMouseLeave(fw::TMessage& Message) {
    inherited::CMMouseLeave(Message);
    MouseLeave();
}

void TxkCustomText::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TxkCustomText::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TxkCustomText::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The text family keeps the default handler order, so inherited press and move handling runs
    // before the drag and resize steps.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkCustomText::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkCustomText::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

void TxkText::Published(fw::TPublisher<TxkText>& P) {
    PublishStandardText(P, true);
}

} // namespace vantic
