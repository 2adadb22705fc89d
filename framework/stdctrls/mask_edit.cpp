/*
 * Keeps an edit's text in the shape of a mask. SetEditMask compiles the mask string into FPlaces,
 * one entry per shown character, and from then on FText and FPlaces are indexed by the same
 * position. SetText and SetEditText build the shown text from outside values, GetText turns it
 * back into the caller's form, and typing and deleting overwrite places through TypeChar and
 * BlankRange without changing the length. FOldValue is the shown text that Reset restores, and
 * CMExit runs ValidateEdit before the focus may leave.
 */
#include "framework/stdctrls/mask_edit.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"

#include <cctype>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomMaskEdit)
FW_IMPLEMENT_CLASS(TMaskEdit)

namespace {
// Runs during static initialization; the comma expression only gives the constant its value.
const bool Registered = (RegisterClasses({TMaskEdit::StaticClass()}), true);

bool IsRequired(char Kind) {
    return Kind == 'L' || Kind == 'A' || Kind == 'C' || Kind == '0';
}
} // namespace

void TCustomMaskEdit::Published(TPublisher<TCustomMaskEdit>&) {}

void TMaskEdit::Published(TPublisher<TMaskEdit>& P) {
    // The mask first: a stream sets the text it formats after it.
    P.String("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask, "");
    PublishEditProperties(P);
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
    if (FEditMask == Value) return;
    // Read before the mask changes, because GetText decodes FText through the current FPlaces;
    // SetText below formats it anew.
    const std::string text = GetText();
    FEditMask = Value;
    // "mask;save;blank": the fields split at the semicolons the mask does not escape.
    std::vector<std::string> fields(1);
    // An escaped pair keeps its backslash, because the loop over the mask below still needs it:
    // 00\;0;0;* splits into 00\;0, 0 and *.
    for (std::size_t i = 0; i < Value.size(); ++i) {
        if (Value[i] == '\\' && i + 1 < Value.size()) {
            fields.back() += Value.substr(i++, 2);
        } else if (Value[i] == ';') {
            fields.emplace_back();
        } else {
            fields.back() += Value[i];
        }
    }
    const std::string& mask = fields[0];
    FSaveLiterals = fields.size() < 2 || fields[1] != "0";
    FBlank = fields.size() >= 3 && fields[2].size() == 1 ? fields[2][0] : '_';
    FPlaces.clear();
    TEditCharCase charCase = ecNormal;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
        case '>':
            charCase = ecUpperCase;
            break;
        case '<':
            // The extra ++i consumes the > of <>, which would otherwise be read as the upper-case
            // switch.
            if (i + 1 < mask.size() && mask[i + 1] == '>') {
                charCase = ecNormal;
                ++i;
            } else {
                charCase = ecLowerCase;
            }
            break;
        case '!':
            break;
        case '\\':
            if (i + 1 < mask.size()) FPlaces.push_back({0, mask[++i], charCase});
            break;
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case '0':
        case '9':
        case '#':
            FPlaces.push_back({c, 0, charCase});
            break;
        default:
            FPlaces.push_back({0, c, charCase});
        }
    }
    if (IsMasked()) SetMaxLength(static_cast<int>(FPlaces.size()));
    SetText(text);
}

bool TCustomMaskEdit::Accepts(const TPlace& Place, char C) const {
    // The cctype functions need a non-negative value, and a plain char may be negative above 127.
    const auto u = static_cast<unsigned char>(C);
    switch (Place.Kind) {
    case 'L':
    case 'l':
        return std::isalpha(u) || u >= 0xC0;
    case 'A':
    case 'a':
        return std::isalnum(u) || u >= 0xC0;
    case '0':
    case '9':
        return std::isdigit(u);
    case '#':
        return std::isdigit(u) || C == '+' || C == '-';
    default:
        return u >= 32;
    }
}

char TCustomMaskEdit::Cased(const TPlace& Place, char C) const {
    const auto u = static_cast<unsigned char>(C);
    if (Place.Case == ecUpperCase) return static_cast<char>(std::toupper(u));
    if (Place.Case == ecLowerCase) return static_cast<char>(std::tolower(u));
    return CasedChar(C);
}

// Searching backward starts one before Position, so a caret right after a place finds that place.
// In the mask 00/00, forward from 2 gives 3 and backward from 3 gives 1.
int TCustomMaskEdit::EditablePlace(int Position, bool Forward) const {
    const int count = static_cast<int>(FPlaces.size());
    if (Forward) {
        for (int i = std::max(Position, 0); i < count; ++i)
            if (FPlaces[static_cast<std::size_t>(i)].Kind) return i;
    } else {
        for (int i = std::min(Position, count) - 1; i >= 0; --i)
            if (FPlaces[static_cast<std::size_t>(i)].Kind) return i;
    }
    return -1;
}

// Lays Value over the places from left to right, with next as the read position. In the mask
// 000-0000, 5551234 becomes 555-1234; so does 555-1234 when literals are saved, because a literal
// in Value is skipped if it matches. A short 55 becomes 55_-____.
std::string TCustomMaskEdit::Formatted(const std::string& Value) const {
    std::string result;
    std::size_t next = 0;
    for (const TPlace& place : FPlaces) {
        if (!place.Kind) {
            result += place.Literal;
            // The edit's character case applies to the literals it shows as well.
            if (FSaveLiterals && next < Value.size() && CasedChar(Value[next]) == CasedChar(place.Literal))
                ++next;
            continue;
        }
        // A refused character is still consumed, so the ones after it keep their places: 1x3 in
        // 000 gives 1_3.
        const char c = next < Value.size() ? Value[next++] : ' ';
        result += c != ' ' && Accepts(place, c) ? Cased(place, c) : FBlank;
    }
    return result;
}

// With a mask, the result refers to a buffer that the next call overwrites; copy it if it must
// last.
const TCaption& TCustomMaskEdit::GetText() const {
    if (!IsMasked()) return FText;
    FTextValue.clear();
    for (std::size_t i = 0; i < FPlaces.size() && i < FText.size(); ++i) {
        if (!FPlaces[i].Kind && !FSaveLiterals) continue;
        FTextValue += FPlaces[i].Kind && FText[i] == FBlank ? ' ' : FText[i];
    }
    // Only trailing spaces go, since inner ones hold the positions of later characters for
    // Formatted. If all is blank, npos + 1 wraps to 0 and the whole string is erased.
    if (!FSaveLiterals) FTextValue.erase(FTextValue.find_last_not_of(' ') + 1);
    return FTextValue;
}

void TCustomMaskEdit::SetText(const TCaption& Value) {
    inherited::SetText(IsMasked() ? Formatted(Value) : Value);
    // A value set from code becomes the state Reset goes back to, so Esc does not undo it.
    FOldValue = FText;
}

void TCustomMaskEdit::SetEditText(const std::string& Value) {
    if (!IsMasked()) return inherited::SetText(Value);
    // The shown form: every place keeps what stands there when the place accepts it.
    std::string text;
    // Unlike Formatted, this goes by position: character i belongs to place i, literals included,
    // and a missing or refused one becomes a blank.
    for (std::size_t i = 0; i < FPlaces.size(); ++i) {
        const TPlace& place = FPlaces[i];
        const char c = i < Value.size() ? Value[i] : FBlank;
        text += !place.Kind                                    ? place.Literal
                : c != FBlank && c != ' ' && Accepts(place, c) ? Cased(place, c)
                                                               : FBlank;
    }
    inherited::SetText(text);
    FOldValue = FText;
}

int TCustomMaskEdit::FirstMissingPlace() const {
    for (std::size_t i = 0; i < FPlaces.size(); ++i)
        if (IsRequired(FPlaces[i].Kind) && (i >= FText.size() || FText[i] == FBlank))
            return static_cast<int>(i);
    return -1;
}

void TCustomMaskEdit::ValidateEdit() {
    // An untouched text passes even when required places are empty, so the user can leave without
    // filling it.
    if (!IsMasked() || !Modified()) return;
    if (FirstMissingPlace() >= 0)
        throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::Reset() {
    if (!Modified()) return;
    // FOldValue is already in shown form, so it bypasses this class's SetText, which would format
    // it a second time.
    inherited::SetText(FOldValue);
    SetModified(false);
}

// Start and End must lie within FText, Start not above End. The replacement is as long as the
// range, which keeps FText aligned with FPlaces: blanking 1 to 4 of 12/34 gives 1_/_4.
void TCustomMaskEdit::BlankRange(int Start, int End) {
    std::string text = FText.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start));
    for (int i = Start; i < End; ++i)
        if (FPlaces[static_cast<std::size_t>(i)].Kind) text[static_cast<std::size_t>(i - Start)] = FBlank;
    SetModified(true);
    ReplaceRange(Start, End - Start, text);
}

bool TCustomMaskEdit::TypeChar(char C) {
    // A selection is blanked first and the caret put at its start, so the character goes to the
    // first editable place from there.
    if (SelLength() > 0) {
        const int start = SelStart();
        BlankRange(start, start + SelLength());
        MoveCaret(start, false);
    }
    const int place = EditablePlace(CaretPosition(), true);
    if (place < 0 || !Accepts(FPlaces[static_cast<std::size_t>(place)], C)) return false;
    SetModified(true);
    ReplaceRange(place, 1, std::string(1, Cased(FPlaces[static_cast<std::size_t>(place)], C)));
    // The caret jumps over literals to the next editable place, or to the end after the last one:
    // in 00/00, typing at 1 moves it to 3.
    const int next = EditablePlace(place + 1, true);
    MoveCaret(next < 0 ? static_cast<int>(FText.size()) : next, false);
    return true;
}

void TCustomMaskEdit::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key == static_cast<Char>(VK_ESCAPE) && IsMasked() && Modified()) {
        Reset();
        Key = 0;
    }
}

void TCustomMaskEdit::EditChar(Char Key) {
    const auto u = static_cast<unsigned char>(Key);
    // Control characters other than backspace, among them Ctrl+C (3), Ctrl+V (22) and Ctrl+X (24),
    // go to the plain edit.
    if (!IsMasked() || u == 3 || u == 22 || u == 24 || (u < 32 && u != '\b')) return inherited::EditChar(Key);
    if (ReadOnly() || !EditCanModify()) return;
    if (Key == '\b') {
        if (SelLength() > 0) {
            const int start = SelStart();
            BlankRange(start, start + SelLength());
            MoveCaret(start, false);
        } else if (const int place = EditablePlace(CaretPosition(), false); place >= 0) {
            BlankRange(place, place + 1);
            MoveCaret(place, false);
        }
        return;
    }
    if (!TypeChar(Key)) MessageBeep(0);
}

void TCustomMaskEdit::EditKeyDown(Word Key, TShiftState Shift) {
    if (!IsMasked() || Key != VK_DELETE || Shift.Contains(ssShift)) return inherited::EditKeyDown(Key, Shift);
    if (ReadOnly() || !EditCanModify()) return;
    // Delete blanks places; the text keeps its length and the literals their places.
    const int start = SelStart();
    const int end =
        SelLength() > 0 ? start + SelLength() : std::min(start + 1, static_cast<int>(FText.size()));
    if (end > start) BlankRange(start, end);
    MoveCaret(start, false);
}

void TCustomMaskEdit::DoPaste() {
    if (!IsMasked()) return inherited::DoPaste();
    if (ReadOnly() || !EditCanModify()) return;
    // Stops at the first refused character; those already placed stay.
    for (char c : Backend().ClipboardText())
        if (!TypeChar(c)) break;
}

void TCustomMaskEdit::DoClear() {
    if (!IsMasked()) return inherited::DoClear();
    if (SelLength() > 0 && !ReadOnly() && EditCanModify()) {
        const int start = SelStart();
        BlankRange(start, start + SelLength());
        MoveCaret(start, false);
    }
}

void TCustomMaskEdit::CMEnter(TMessage& Message) {
    FOldValue = FText;
    inherited::CMEnter(Message);
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
    try {
        ValidateEdit();
    } catch (...) {
        // The focus is taken back and the exception goes on, so inherited::CMExit does not run.
        // ValidateEdit is virtual and an override may throw with no place missing, hence the test
        // before the caret is moved.
        SetFocus();
        if (const int missing = FirstMissingPlace(); missing >= 0) SetSelStart(missing);
        throw;
    }
    inherited::CMExit(Message);
}

} // namespace fw
