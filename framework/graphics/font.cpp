/*
 * Gives out number handles for font attribute records from one process-wide table, and implements
 * the font object that edits such a record. The attribute and colour setters build a changed copy
 * and pass it to SetData, which drops the cached handle, stores the new state and then notifies.
 * Handle works the other way round: it registers the current record only when somebody asks for a
 * handle. SetHandle bypasses SetData because it has to keep the handle it is given.
 */
#include "framework/graphics/font.h"

#include "framework/core/class_impl.h"

#include <unordered_map>

namespace fw {

namespace {

// Live font handles and the attributes each names. Handles are never reused, so a stale value
// cannot name a later font.
struct THandleTable {
    std::unordered_map<HFONT, TLogFont> Fonts;
    // Starting above zero keeps 0 free to mean no font, so looking up 0 fails.
    HFONT Next = 0x1000;
};

// Never destroyed: fonts that outlive static destruction still release their handles.
THandleTable& Handles() {
    static auto* table = new THandleTable;
    return *table;
}

// Numerator / Denominator (Denominator > 0) rounded to the nearest integer, halves to even.
int DivRoundHalfEven(long long Numerator, long long Denominator) {
    // Division truncates towards zero, so a negative remainder is moved to the floor first and one
    // rounding test serves both signs. For 720 / 96, q is 7 and r is 48: a tie with an odd
    // quotient, giving 8. For 432 / 96 the tie falls on 4, which stays.
    long long q = Numerator / Denominator;
    long long r = Numerator % Denominator;
    if (r < 0) {
        q -= 1;
        r += Denominator;
    }
    if (2 * r > Denominator || (2 * r == Denominator && (q & 1) != 0)) ++q;
    return static_cast<int>(q);
}

} // namespace

HFONT CreateFontIndirect(const TLogFont& LogFont) {
    THandleTable& table = Handles();
    const HFONT handle = table.Next++;
    table.Fonts.emplace(handle, LogFont);
    return handle;
}

// The precision and quality arguments steer device font mapping, which this renderer does not
// have: every face is rasterised the same way.
HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, bool Italic,
                 bool Underline, bool StrikeOut, TFontCharset CharSet, Byte OutPrecision, Byte ClipPrecision,
                 Byte Quality, Byte PitchAndFamily, const std::string& FaceName) {
    TLogFont lf;
    lf.Height = Height;
    lf.Width = Width;
    lf.Escapement = Escapement;
    lf.Orientation = Orientation;
    // The "don't care" weight is stored as the normal one, so such a record compares equal to one
    // that asked for FW_NORMAL.
    lf.Weight = Weight == FW_DONTCARE ? FW_NORMAL : Weight;
    lf.Italic = Italic;
    lf.Underline = Underline;
    lf.StrikeOut = StrikeOut;
    lf.CharSet = CharSet;
    lf.PitchAndFamily = PitchAndFamily;
    lf.FaceName = FaceName;
    return CreateFontIndirect(lf);
}

bool DeleteObject(HFONT Handle) {
    return Handles().Fonts.erase(Handle) != 0;
}

bool GetLogFont(HFONT Handle, TLogFont& LogFont) {
    const auto& fonts = Handles().Fonts;
    const auto it = fonts.find(Handle);
    if (it == fonts.end()) return false;
    LogFont = it->second;
    return true;
}

void TFont::Published(TPublisher<TFont>& P) {
    P.Int("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET).AlwaysStored();
    P.Color("Color", &TFont::Color, &TFont::SetColor, clWindowText).AlwaysStored();
    P.Int("Height", &TFont::Height, &TFont::SetHeight, -11).AlwaysStored();
    P.String("Name", &TFont::Name, &TFont::SetName, "MS Sans Serif").AlwaysStored();
    P.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault);
    // The default agrees with the default Height of -11: 11 * 72 / 96 is 8.25, which rounds to 8.
    P.Int("Size", &TFont::Size, &TFont::SetSize, 8).NeverStored();
    P.Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{}).AlwaysStored();
}
FW_IMPLEMENT_CLASS(TFont)

TFont::~TFont() {
    ReleaseHandle();
}

void TFont::Assign(TPersistent* Source) {
    // A null Source also fails the cast and goes to the inherited method.
    if (auto* font = dynamic_cast<TFont*>(Source)) {
        SetData(font->FData, font->FColor);
        return;
    }
    inherited::Assign(Source);
}

void TFont::SetData(const TLogFont& Value, TColor Color) {
    // This test is what keeps OnChange silent when a setter writes the value already held.
    if (Value == FData && Color == FColor) return;
    ReleaseHandle();
    FData = Value;
    FColor = Color;
    // Notification comes last, so a handler that reads the font sees the new attributes and gets a
    // fresh handle.
    Changed();
}

void TFont::SetName(const TFontName& Value) {
    SetField(&TLogFont::FaceName, Value);
}

void TFont::SetHeight(int Value) {
    SetField(&TLogFont::Height, Value);
}

int TFont::Size() const {
    // Widening before the negation keeps the extreme negative height and the product from
    // overflowing an int.
    return DivRoundHalfEven(-static_cast<long long>(FData.Height) * 72, PixelsPerInch);
}

void TFont::SetSize(int Value) {
    // The result is negative, a character height, for any positive size. Size 8 gives 768 / 72 =
    // 10.67, so Height becomes -11, and Size reads that back as 8.
    SetHeight(-DivRoundHalfEven(static_cast<long long>(Value) * PixelsPerInch, 72));
}

TFontStyles TFont::Style() const {
    TFontStyles s;
    if (FData.Weight >= FW_BOLD) s.Include(fsBold);
    if (FData.Italic) s.Include(fsItalic);
    if (FData.Underline) s.Include(fsUnderline);
    if (FData.StrikeOut) s.Include(fsStrikeOut);
    return s;
}

void TFont::SetStyle(TFontStyles Value) {
    // All four styles are edited in one copy, so changing several at once fires OnChange once. A
    // weight of 900 survives while bold stays in the set and drops to 400 when it leaves.
    TLogFont lf = FData;
    // A heavier weight from a handle stays as long as the font stays bold.
    if (Value.Contains(fsBold) != (lf.Weight >= FW_BOLD))
        lf.Weight = Value.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.Italic = Value.Contains(fsItalic);
    lf.Underline = Value.Contains(fsUnderline);
    lf.StrikeOut = Value.Contains(fsStrikeOut);
    SetData(lf, FColor);
}

void TFont::SetColor(TColor Value) {
    SetData(FData, Value);
}

TFontPitch TFont::Pitch() const {
    switch (FData.PitchAndFamily & 3) {
    case FIXED_PITCH:
        return fpFixed;
    case VARIABLE_PITCH:
        return fpVariable;
    default:
        return fpDefault;
    }
}

void TFont::SetPitch(TFontPitch Value) {
    // Indexed by the TFontPitch value, whose order differs from that of the pitch bits: fpVariable
    // is 1 but its bits are 2. The family bits are kept, so 0x31 set to fpVariable becomes 0x32.
    static constexpr Byte bits[] = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH};
    TLogFont lf = FData;
    lf.PitchAndFamily = static_cast<Byte>((lf.PitchAndFamily & ~3) | bits[Value]);
    SetData(lf, FColor);
}

void TFont::SetCharset(TFontCharset Value) {
    SetField(&TLogFont::CharSet, Value);
}

void TFont::SetOrientation(int Value) {
    TLogFont lf = FData;
    // Both angles are written together, while the getter reads only Escapement; a record taken
    // from a handle may hold two different angles.
    lf.Escapement = Value;
    lf.Orientation = Value;
    SetData(lf, FColor);
}

HFONT TFont::Handle() const {
    TLogFont live;
    // The cached handle may have been released through DeleteObject, so it is looked up before
    // being returned and replaced when it is gone.
    if (!FHandle || !GetLogFont(FHandle, live)) FHandle = CreateFontIndirect(FData);
    return FHandle;
}

void TFont::SetHandle(HFONT Value) {
    TLogFont lf;
    if (!GetLogFont(Value, lf)) throw EInvalidOperation("Invalid font handle");
    // Without this return, ReleaseHandle would delete the very handle the font is meant to keep.
    if (Value == FHandle) return;
    const bool differs = !(lf == FData);
    ReleaseHandle();
    FData = lf;
    FHandle = Value;
    // A different handle with equal attributes is adopted without notification.
    if (differs) Changed();
}

void TFont::ReleaseHandle() const {
    if (FHandle) DeleteObject(FHandle);
    FHandle = 0;
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

} // namespace fw
