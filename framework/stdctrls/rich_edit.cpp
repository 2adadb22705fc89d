/*
 * Gives a memo per-character formatting by keeping, beside FText, one attribute index for each
 * character into a shared table, FRich.Attributes. Entry 0 is the default text's and must exist.
 * Edits reach TextReplaced, which keeps the indexes aligned with the text, while formatting goes
 * through SetAttributes. Measuring and painting walk runs of equal indexes. FHeight caches the
 * common line height, with 0 meaning that it must be measured again.
 */
#include "framework/stdctrls/rich_edit.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/streams.h"
#include "framework/graphics/device_context.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TTextAttributes)
FW_IMPLEMENT_CLASS(TRichEdit)

namespace {
const bool Registered = (RegisterClasses({TRichEdit::StaticClass()}), true);

int ScreenPixelsPerInch() {
    return Backend().PixelsPerInch();
}

// Value * Numerator / Denominator, rounded to the nearest (as points and pixels convert).
int MulDiv(int Value, int Numerator, int Denominator) {
    // Widened so the product cannot overflow. Adding half the denominator rounds non-negative
    // values: 10 points at 96 pixels per inch give (960 + 36) / 72 = 13.
    const long long product = static_cast<long long>(Value) * Numerator;
    return static_cast<int>((product + Denominator / 2) / Denominator);
}

TRichAttributes AttributesOf(const TFont* Font) {
    return {Font->Name(), Font->Color(), Font->Size(), Font->Pitch(), Font->Style()};
}

// Rich text through the streams unless the control is in plain-text mode.
class TRichEditStrings : public TMemoStrings {
public:
    explicit TRichEditStrings(TRichEdit* RichEdit) : TMemoStrings(RichEdit), FRichEdit(RichEdit) {}

    void LoadFromStream(TStream* Stream) override {
        // Takes what remains from the stream's current position; a position past the end gives an
        // empty buffer.
        std::string data(static_cast<std::size_t>(std::max<Int64>(0, Stream->Size() - Stream->Position())),
                         '\0');
        Stream->ReadBuffer(data.data(), static_cast<Int64>(data.size()));
        // In plain-text mode even RTF data is loaded as it stands, showing its markup as text.
        if (!FRichEdit->PlainText() && IsRtf(data))
            FRichEdit->SetRichText(ReadRtf(data, FRichEdit->Attributes(atDefaultText)));
        else
            SetTextStr(data);
    }
    void SaveToStream(TStream* Stream) override {
        if (FRichEdit->PlainText()) return TMemoStrings::SaveToStream(Stream);
        const std::string rtf = WriteRtf(FRichEdit->RichText());
        Stream->WriteBuffer(rtf.data(), static_cast<Int64>(rtf.size()));
    }

private:
    TRichEdit* FRichEdit;
};
} // namespace

// ---- TTextAttributes ---------------------------------------------------------------------------

TRichAttributes TTextAttributes::Get() const {
    return FRichEdit->Attributes(FType);
}

void TTextAttributes::Set(const TRichAttributes& Value) {
    FRichEdit->SetAttributes(FType, Value);
}

void TTextAttributes::SetName(const std::string& Value) {
    Update([&](TRichAttributes& a) { a.Name = Value; });
}

void TTextAttributes::SetColor(TColor Value) {
    Update([&](TRichAttributes& a) { a.Color = Value; });
}

void TTextAttributes::SetSize(int Value) {
    Update([&](TRichAttributes& a) { a.Size = std::max(1, Value); });
}

int TTextAttributes::Height() const {
    return MulDiv(Size(), ScreenPixelsPerInch(), 72);
}

void TTextAttributes::SetHeight(int Value) {
    // The sign is dropped first, so -13 and 13 at 96 pixels per inch both become size 10.
    SetSize(MulDiv(std::abs(Value), 72, ScreenPixelsPerInch()));
}

void TTextAttributes::SetPitch(TFontPitch Value) {
    Update([&](TRichAttributes& a) { a.Pitch = Value; });
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    Update([&](TRichAttributes& a) { a.Style = Value; });
}

void TTextAttributes::Assign(TPersistent* Source) {
    // Both sources end in Set, so assigning to the selection's attributes follows the merging
    // rules of SetAttributes.
    if (auto* font = As<TFont>(Source)) return Set(AttributesOf(font));
    if (auto* other = As<TTextAttributes>(Source)) return Set(other->Get());
    inherited::Assign(Source);
}

// ---- TRichEdit ---------------------------------------------------------------------------------

void TRichEdit::Published(TPublisher<TRichEdit>& P) {
    PublishMemoProperties(P);
    P.Bool("PlainText", &TRichEdit::PlainText, &TRichEdit::SetPlainText, false);
}

TRichEdit::TRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), FSelAttributes(new TTextAttributes(this, atSelected)),
      FDefAttributes(new TTextAttributes(this, atDefaultText)) {
    SetLinesObject(new TRichEditStrings(this));
    // Seeds the default entry from the control's font, which CMFontChanged later keeps up to date.
    FRich.Attributes[0] = AttributesOf(Font());
}

void TRichEdit::Destroy() {
    inherited::Destroy();
    delete FSelAttributes;
    delete FDefAttributes;
    // CMFontChanged tests FDefAttributes, so the pointers must not be left dangling.
    FSelAttributes = FDefAttributes = nullptr;
}

TRichText TRichEdit::RichText() const {
    TRichText result = FRich;
    // The live text is kept in FText, so the copy is given it here.
    result.Text = FText;
    return result;
}

void TRichEdit::SetRichText(const TRichText& Value) {
    SetText(Value.Text);
    // An empty table would leave no entry 0, so the present default is kept in that case.
    FRich.Attributes =
        Value.Attributes.empty() ? std::vector<TRichAttributes>{FRich.Attributes[0]} : Value.Attributes;
    FRich.CharAttributes = Value.CharAttributes;
    // Whatever the source gave, every character has an attribute that exists.
    FRich.CharAttributes.resize(FText.size(), 0);
    for (std::uint16_t& a : FRich.CharAttributes)
        if (a >= FRich.Attributes.size()) a = 0;
    SetModified(false);
    AttributesChanged();
}

TRichAttributes TRichEdit::Attributes(TAttributeType Type) const {
    if (Type == atDefaultText) return FRich.Attributes[0];
    const int at = SelStart();
    // A format chosen without a selection counts only while the caret stays where it was chosen.
    if (SelLength() == 0 && FPendingAt == at) return FRich.Attributes[FPending];
    const auto& chars = FRich.CharAttributes;
    if (SelLength() > 0) return FRich.Attributes[chars[static_cast<std::size_t>(at)]];
    // At a bare caret the character before it decides, as it does for typed text; at the start of
    // the text the first character does.
    if (at > 0) return FRich.Attributes[chars[static_cast<std::size_t>(at - 1)]];
    return FRich.Attributes[chars.empty() ? 0 : chars[0]];
}

void TRichEdit::SetAttributes(TAttributeType Type, const TRichAttributes& Value) {
    if (Type == atDefaultText) {
        // Replaced in place, so every character with index 0 follows without being touched.
        FRich.Attributes[0] = Value;
    } else if (SelLength() == 0) {
        // No text changes yet: the format waits for the next insertion at this position, and
        // neither Modified nor Change is involved.
        FPendingAt = SelStart();
        FPending = FRich.Intern(Value);
        return;
    } else {
        // Each selected character keeps what the change leaves alone: only changed fields apply.
        const TRichAttributes before = Attributes(atSelected);
        for (int i = SelStart(); i < SelStart() + SelLength(); ++i) {
            std::uint16_t& slot = FRich.CharAttributes[static_cast<std::size_t>(i)];
            // A copy, since the table entry is shared and changing it would restyle other
            // characters too. If the first character is bold and the second plain, a new size
            // leaves the second plain.
            TRichAttributes a = FRich.Attributes[slot];
            if (Value.Name != before.Name) a.Name = Value.Name;
            if (Value.Color != before.Color) a.Color = Value.Color;
            if (Value.Size != before.Size) a.Size = Value.Size;
            if (Value.Pitch != before.Pitch) a.Pitch = Value.Pitch;
            if (Value.Style != before.Style) a.Style = Value.Style;
            slot = FRich.Intern(a);
        }
        SetModified(true);
    }
    AttributesChanged();
    Change();
}

void TRichEdit::AttributesChanged() {
    FHeight = 0;
    InvalidateLines();
    Invalidate();
}

void TRichEdit::TextReplaced(int Start, int Count, int NewCount) {
    auto& chars = FRich.CharAttributes;
    // Must be worked out before the erase changes the size.
    const bool whole = Start == 0 && Count == static_cast<int>(chars.size());
    const auto first = chars.begin() + std::min<std::size_t>(static_cast<std::size_t>(Start), chars.size());
    chars.erase(first,
                chars.begin() + std::min<std::size_t>(static_cast<std::size_t>(Start + Count), chars.size()));
    std::uint16_t attribute = 0;
    // The order matters: a pending format wins, then the default for a full replacement, then the
    // character before, then the one after.
    if (FPendingAt == Start)
        attribute = FPending;
    else if (whole)
        attribute = 0;
    else if (Start > 0)
        attribute = chars[static_cast<std::size_t>(Start - 1)];
    else if (!chars.empty())
        attribute = chars[0];
    // The pending format serves one edit. Typing on continues it anyway, because the next
    // character copies the one before.
    FPendingAt = -1;
    chars.insert(chars.begin() + std::min<std::size_t>(static_cast<std::size_t>(Start), chars.size()),
                 static_cast<std::size_t>(NewCount), attribute);
    // Inserted text may use a taller font than any measured so far. Index 0 is always measured, so
    // it needs no reset.
    if (attribute != 0 || whole) FHeight = 0;
}

void TRichEdit::ApplyFont(TFont* Font, std::uint16_t Attribute) const {
    const TRichAttributes& a = FRich.Attributes[Attribute];
    Font->SetName(a.Name);
    Font->SetSize(a.Size);
    Font->SetColor(a.Color);
    Font->SetPitch(a.Pitch);
    Font->SetStyle(a.Style);
}

// Needs Start to be a valid character. The result is at least Start + 1, so the loops that step by
// runs always advance.
int TRichEdit::RunEnd(int Start, int End) const {
    const auto& chars = FRich.CharAttributes;
    int i = Start + 1;
    while (i < End && chars[static_cast<std::size_t>(i)] == chars[static_cast<std::size_t>(Start)]) ++i;
    return i;
}

int TRichEdit::RangeWidth(int Start, int Count) const {
    int width = 0;
    const int end = Start + Count;
    for (int run = Start; run < end;) {
        const int next = RunEnd(run, end);
        // Each run is measured in its own font, which is left set on the measuring canvas.
        ApplyFont(MeasureCanvas()->Font(), FRich.CharAttributes[static_cast<std::size_t>(run)]);
        width += MeasureCanvas()->TextWidth(std::string_view(FText).substr(
            static_cast<std::size_t>(run), static_cast<std::size_t>(next - run)));
        run = next;
    }
    return width;
}

int TRichEdit::LineHeight() const {
    if (FHeight == 0) {
        // One line height for all: the tallest font the text uses.
        std::vector<bool> used(FRich.Attributes.size(), false);
        // The default font counts even when no character uses it, which gives empty text a height.
        used[0] = true;
        for (std::uint16_t a : FRich.CharAttributes) used[a] = true;
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i]) continue;
            ApplyFont(MeasureCanvas()->Font(), static_cast<std::uint16_t>(i));
            TTextMetric metric{};
            GetTextMetrics(MeasureCanvas(), metric);
            FHeight = std::max(FHeight, metric.tmHeight);
        }
        // A height of 0 would read as not measured.
        FHeight = std::max(FHeight, 1);
    }
    return FHeight;
}

void TRichEdit::PaintLine(HDC DC, int Line, int Y, const TRect& Area) {
    const TLine& l = LayoutLines()[static_cast<std::size_t>(Line)];
    const bool showSelection = SelLength() > 0 && (Focused() || !HideSelection());
    // With the selection hidden both ends are -1, which no run can match or be split by.
    const int selStart = showSelection ? SelStart() : -1;
    const int selEnd = showSelection ? SelStart() + SelLength() : -1;
    const TRect lineRect =
        Rect(Area.Left, std::max(Y, Area.Top), Area.Right, std::min(Y + LineHeight(), Area.Bottom));
    int x = Area.Left - ScrollX();
    const int end = l.Start + l.Length;
    for (int run = l.Start; run < end;) {
        // A piece: equal attributes, and wholly inside or outside the selection.
        int next = RunEnd(run, end);
        for (int edge : {selStart, selEnd})
            if (edge > run && edge < next) next = edge;
        const bool selected = run >= selStart && run < selEnd;
        const int width = RangeWidth(run, next - run);
        ApplyFont(DC->Font(), FRich.CharAttributes[static_cast<std::size_t>(run)]);
        if (selected) DC->Font()->SetColor(clHighlightText);
        // Comes after the highlight colour so that a disabled control stays grey even in the
        // selection.
        if (!Enabled()) DC->Font()->SetColor(clGrayText);
        DC->Brush()->SetColor(clHighlight);
        DC->Brush()->SetStyle(selected ? bsSolid : bsClear);
        // Only the painted area is clipped; x still advances by the full width, so pieces scrolled
        // out on the left keep the rest in place.
        const TRect piece = IntersectRect(lineRect, Rect(x, lineRect.Top, x + width, lineRect.Bottom));
        if (!piece.IsEmpty())
            DC->TextRect(piece, x, Y,
                         std::string_view(FText).substr(static_cast<std::size_t>(run),
                                                        static_cast<std::size_t>(next - run)));
        x += width;
        run = next;
    }
}

void TRichEdit::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    // Characters with an index other than 0 keep their own font.
    if (FDefAttributes) SetAttributes(atDefaultText, AttributesOf(Font()));
}

} // namespace fw
