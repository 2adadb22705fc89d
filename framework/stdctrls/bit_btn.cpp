/*
 * Adds a glyph and predefined kinds to a push button. SetKind writes a kind's caption, result,
 * roles and glyph into the ordinary properties, and Kind compares them again on each call, so no
 * setter has to report a change. Only the glyph needs a flag, FGlyphChanged, raised by the glyph's
 * change event unless LoadKindGlyph is at work.
 */
#include "framework/stdctrls/bit_btn.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/forms/form.h"

namespace fw {

FW_IMPLEMENT_CLASS(TBitBtn)

namespace {
const bool Registered = (RegisterClasses({TBitBtn::StaticClass()}), true);

struct TKindInfo {
    const char* Caption;
    TModalResult Result;
};
// Indexed directly by TBitBtnKind, so the entries must stay in the order of that enum. Help and
// Close carry mrNone, so they give no modal result.
constexpr TKindInfo Kinds[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

bool IsDefaultKind(TBitBtnKind Kind) {
    return Kind == bkOK || Kind == bkYes;
}
bool IsCancelKind(TBitBtnKind Kind) {
    return Kind == bkCancel || Kind == bkNo;
}
} // namespace

void TBitBtn::Published(TPublisher<TBitBtn>& P) {
    P.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
    P.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bkCustom);
    P.Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphLeft);
    P.Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1);
    P.Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1);
    P.Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    FGlyph.OnChange() = [this](TObject*) {
        if (!FLoadingGlyph) FGlyphChanged = true;
        Invalidate();
    };
}

// FKind survives a mismatch: an OK button recaptioned "Go" reads as bkCustom and becomes bkOK
// again once its caption is "OK". A changed glyph is different, because its flag stays up until
// SetKind applies a kind.
TBitBtnKind TBitBtn::Kind() const {
    if (FKind == bkCustom) return bkCustom;
    const TKindInfo& info = Kinds[FKind];
    const bool same = Default() == IsDefaultKind(FKind) && Cancel() == IsCancelKind(FKind) &&
                      ModalResult() == info.Result && Caption() == info.Caption && !FGlyphChanged;
    return same ? FKind : bkCustom;
}

void TBitBtn::SetKind(TBitBtnKind Value) {
    // Compared with the computed kind, not FKind, so setting bkOK on an altered OK button applies
    // everything afresh.
    if (Value == Kind()) return;
    FKind = Value;
    if (Value != bkCustom) {
        SetDefault(IsDefaultKind(Value));
        SetCancel(IsCancelKind(Value));
        SetModalResult(Kinds[Value].Result);
        SetCaption(Kinds[Value].Caption);
        FGlyphChanged = false;
        LoadKindGlyph();
    }
    Invalidate();
}

void TBitBtn::LoadKindGlyph() {
    // Loading fires the same change event as a user's glyph; without this flag the button would
    // read as bkCustom at once.
    FLoadingGlyph = true;
    LoadBitBtnGlyph(FKind, FGlyph.Glyph());
    FGlyph.SetNumGlyphs(2);
    FLoadingGlyph = false;
}

void TBitBtn::SetGlyph(TBitmap* Value) {
    FGlyph.SetGlyph(Value);
}

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) {
    if (Value == FGlyph.NumGlyphs()) return;
    FGlyph.SetNumGlyphs(Value);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TBitBtn::SetMargin(int Value) {
    // -1 is the lowest margin accepted; smaller values are ignored and the old margin stays.
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TBitBtn::Click() {
    // A close button closes its form instead of clicking.
    if (Kind() == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) return form->Close();
    }
    inherited::Click();
}

void TBitBtn::PaintContent(const TRect& Face) {
    // A pressed button shifts its content one pixel right and down. The content area is the face
    // less 2 pixels on each side: 75 by 25 leaves 71 by 21.
    const TPoint offset = Pressed() ? TPoint{1, 1} : TPoint{0, 0};
    FGlyph.Draw(Canvas(), InflateRect(Face, -2, -2), offset, Caption(), FLayout, FMargin, FSpacing,
                Pressed() ? bsDown : bsUp, Enabled());
}

} // namespace fw
