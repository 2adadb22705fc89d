// Sections: construction and properties; text and selection; lines and layout; keys, mouse and
// the clipboard; the EM_ messages; painting.
#include "framework/stdctrls/edit.h"

#include "framework/backends/backend.h"
#include "framework/controls/system_metrics.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/graphics/device_context.h"
#include "framework/graphics/edges.h"

#include <algorithm>
#include <cctype>

namespace fw {

// Implements a text field that keeps its whole text in one string and lays out, edits and paints
// it itself. FAnchor and FCaret are byte offsets into that string, and the selection is the
// stretch between them. Keys, characters and clipboard messages arrive in DefaultHandler and end
// in MoveCaret or in ReplaceSelection, which checks the edit and hands it to ReplaceRange. Lines
// come from a table that LayoutLines builds on demand, so whatever alters the text, font or wrap
// width has to invalidate or patch that table before lines are asked for again. Multi-line and
// wrapping behaviour hangs on MultiLine() and WordWrapped().
FW_IMPLEMENT_CLASS(TCustomEdit)
FW_IMPLEMENT_CLASS(TEdit)

namespace {
// The initializer runs during static initialization, so the class is registered without an
// explicit call; the comma expression only supplies a value for the constant.
const bool Registered = (RegisterClasses({TEdit::StaticClass()}), true);

// The casts matter because isalnum is undefined for negative char values. Bytes from 0xC0 up count
// as word characters whatever the locale says.
bool IsWordChar(char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || static_cast<unsigned char>(C) >= 0xC0;
}
} // namespace

// ---- construction and properties ---------------------------------------------------------------

void TCustomEdit::Published(TPublisher<TCustomEdit>&) {}

void TEdit::Published(TPublisher<TEdit>& P) {
    PublishEditProperties(P);
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas(this)) {
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 25);
    SetTabStop(true);
    // The field keeps its own window colour instead of following its parent's.
    SetParentColor(false);
    SetColor(clWindow);
}

// The canvas is deleted after the inherited teardown because the measuring methods use FCanvas
// without a null check and may still be reached while that runs.
void TCustomEdit::Destroy() {
    inherited::Destroy();
    delete FCanvas;
    FCanvas = nullptr;
}

// The border style and the 3D look are fixed in the window's creation parameters, which is why a
// change of either one goes through RecreateWnd.
void TCustomEdit::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    if (FBorderStyle == bsSingle) AddSingleBorder(Params, Ctl3D());
    Params.WindowClass.Cursor = crIBeam;
}

// While FCreating is set, SetText stores a text without raising Change, so creating the window
// does not look like an edit. The height is adjusted afterwards, with the window in place.
void TCustomEdit::CreateWnd() {
    FCreating = true;
    inherited::CreateWnd();
    FCreating = false;
    AdjustHeight();
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    Invalidate();
}

// Zero, which negative values become, means no limit. A text already longer than the new limit is
// not cut; the limit is applied when ReplaceSelection inserts.
void TCustomEdit::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
}

// Casing replaces bytes one for one, so the length stays the same and the caret and selection need
// no adjustment. The line table is dropped all the same, since other letters have other widths and
// may wrap elsewhere. Change is raised only if a character really differed.
void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    const std::string cased = CasedText(FText);
    if (cased != FText) {
        FText = cased;
        InvalidateLines();
        Invalidate();
        Change();
    }
}

void TCustomEdit::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
    AdjustHeight();
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (FHideSelection == Value) return;
    FHideSelection = Value;
    Invalidate();
}

// Fits the height to one text line plus the border: a 16-pixel line gives 24 with a 3D border, 22
// with a flat one and 16 with none. Nothing happens for a multi-line field or while properties are
// being loaded, where the stored height has to stand.
void TCustomEdit::AdjustHeight() {
    if (!FAutoSize || MultiLine() || ComponentState().Contains(csLoading)) return;
    const int border = FBorderStyle == bsNone ? 0 : Ctl3D() ? 8 : 6;
    // Zero marks the cached height as unknown, so LineHeight measures the current font again.
    FLineHeight = 0;
    SetHeight(LineHeight() + border);
}

// The conversion through unsigned char keeps toupper and tolower defined for bytes above 127.
Char TCustomEdit::CasedChar(Char Key) const {
    const auto c = static_cast<unsigned char>(Key);
    if (FCharCase == ecUpperCase) return static_cast<Char>(std::toupper(c));
    if (FCharCase == ecLowerCase) return static_cast<Char>(std::tolower(c));
    return Key;
}

std::string TCustomEdit::CasedText(const std::string& Value) const {
    if (FCharCase == ecNormal) return Value;
    std::string result = Value;
    for (char& c : result) c = CasedChar(c);
    return result;
}

void TCustomEdit::Change() {
    inherited::Changed();
    if (OnChange) OnChange(this);
}

// ---- text and selection ------------------------------------------------------------------------

void TCustomEdit::SetText(const TCaption& Value) {
    // The comparison uses the cased text, so with ecUpperCase, writing "abc" over "ABC" changes
    // nothing and keeps the caret, the scroll position and the modified flag.
    const std::string text = CasedText(Value);
    if (text == FText) return;
    const int oldSize = static_cast<int>(FText.size());
    FText = text;
    // TextReplaced gets the start, the number of characters removed and the number added; here the
    // whole text counts as replaced.
    TextReplaced(0, oldSize, static_cast<int>(FText.size()));
    FAnchor = FCaret = 0;
    FScrollX = 0;
    FTopLine = 0;
    // A text set by code counts as unmodified, whereas ReplaceSelection sets the flag for edits.
    FModified = false;
    InvalidateLines();
    Invalidate();
    // Text, caret and scroll position are already consistent here, so an OnChange handler can read
    // or set them.
    if (!FCreating) Change();
    Perform(CM_TEXTCHANGED);
}

int TCustomEdit::SelStart() const {
    return std::min(FAnchor, FCaret);
}

int TCustomEdit::SelLength() const {
    return std::abs(FCaret - FAnchor);
}

// Collapses the selection to the new position, so SelStart has to be written before SelLength. In
// "hello", SelStart 1 and then SelLength 3 put the anchor at 1 and the caret at 4, which selects
// "ell".
void TCustomEdit::SetSelStart(int Value) {
    const int p = std::clamp(Value, 0, static_cast<int>(FText.size()));
    FAnchor = FCaret = p;
    ScrollCaretIntoView();
    Invalidate();
}

// The anchor moves to the start of the old selection and the caret to the other end. A negative
// Value selects backwards: from 4, a Value of -3 leaves the anchor at 4 and the caret at 1.
void TCustomEdit::SetSelLength(int Value) {
    const int start = SelStart();
    FAnchor = start;
    FCaret = std::clamp(start + Value, 0, static_cast<int>(FText.size()));
    ScrollCaretIntoView();
    Invalidate();
}

std::string TCustomEdit::SelText() const {
    return FText.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

// Goes straight to ReplaceRange, so read-only and the length limit do not apply and FModified
// stays as it was; only the letter case is enforced.
void TCustomEdit::SetSelText(const std::string& Value) {
    ReplaceRange(SelStart(), SelLength(), CasedText(Value));
}

// Does not scroll, so the part of the text in view stays where it is although the caret moves to
// the end.
void TCustomEdit::SelectAll() {
    FAnchor = 0;
    FCaret = static_cast<int>(FText.size());
    Invalidate();
}

// This and the three clipboard methods below send messages instead of calling DoClear and the
// others directly, so a handler for the message also sees calls made from code.
void TCustomEdit::ClearSelection() {
    Perform(WM_CLEAR);
}

void TCustomEdit::CutToClipboard() {
    Perform(WM_CUT);
}

void TCustomEdit::CopyToClipboard() {
    Perform(WM_COPY);
}

void TCustomEdit::PasteFromClipboard() {
    Perform(WM_PASTE);
}

void TCustomEdit::Clear() {
    SetText("");
}

// The route for typed, pasted and deleted text. It returns false when the field is read-only or
// when there is nothing to insert and nothing selected; otherwise the selection is replaced and
// Change is raised.
bool TCustomEdit::ReplaceSelection(const std::string& Value) {
    if (FReadOnly) {
        MessageBeep(0);
        return false;
    }
    std::string text = CasedText(Value);
    if (FMaxLength > 0) {
        // The selected characters are about to go, so they count as free room. With a limit of 10,
        // a text of 8 and 2 selected, room is 10 - (8 - 2) = 4, and a paste of 6 characters is cut
        // to its first 4 with a beep.
        const int room = FMaxLength - (static_cast<int>(FText.size()) - SelLength());
        if (room < static_cast<int>(text.size())) {
            // Room is negative when the text already exceeds the limit, hence the floor of 0.
            text.resize(static_cast<std::size_t>(std::max(room, 0)));
            MessageBeep(0);
        }
    }
    if (text.empty() && SelLength() == 0) return false;
    // Set before ReplaceRange, which raises Change, so that an OnChange handler already sees the
    // text as modified.
    FModified = true;
    ReplaceRange(SelStart(), SelLength(), text);
    return true;
}

// Replaces Count characters at Start, which must lie within the text, and leaves the caret behind
// the inserted part. With a valid multi-line table only the affected entries are rebuilt. In
// "ab\r\ncd\r\nef", inserting "X" at 5 lays out the text from 4 to 7 again as one line {4, 3}, and
// the last line's start moves from 8 to 9.
void TCustomEdit::ReplaceRange(int Start, int Count, const std::string& Value) {
    const int added = static_cast<int>(Value.size());
    if (!FLinesValid || !MultiLine()) {
        FText.replace(static_cast<std::size_t>(Start), static_cast<std::size_t>(Count), Value);
        TextReplaced(Start, Count, added);
        InvalidateLines();
    } else {
        // Only the paragraphs the change touches are laid out again; the lines after them move.
        const int first = ParagraphStartLine(LineFromChar(Start));
        // The first and last lines are looked up before the text changes, because the table still
        // describes the old text. Including the line that holds Start + Count covers a deleted
        // line break, which joins two paragraphs.
        const int last = ParagraphEndLine(LineFromChar(Start + Count));
        const TLine& end = FLines[static_cast<std::size_t>(last)];
        const int delta = static_cast<int>(Value.size()) - Count;
        // The end of the affected paragraphs as an offset in the new text, where LayoutParagraphs
        // is to stop.
        const int contentEnd = end.Start + end.Length + delta;
        const int from = FLines[static_cast<std::size_t>(first)].Start;
        FText.replace(static_cast<std::size_t>(Start), static_cast<std::size_t>(Count), Value);
        TextReplaced(Start, Count, added);
        std::vector<TLine> laid;
        LayoutParagraphs(from, contentEnd, laid);
        // The following lines keep their lengths and breaks, so shifting their starts is enough.
        // This has to come before the erase, while last is still a valid index into the table.
        for (auto it = FLines.begin() + last + 1; it != FLines.end(); ++it) it->Start += delta;
        FLines.erase(FLines.begin() + first, FLines.begin() + last + 1);
        FLines.insert(FLines.begin() + first, laid.begin(), laid.end());
    }
    FAnchor = FCaret = Start + static_cast<int>(Value.size());
    ScrollCaretIntoView();
    Invalidate();
    Change();
}

// With Extend the anchor stays put and the selection grows or shrinks; without it the anchor
// follows and the selection is dropped. Callers may pass positions outside the text, as they are
// clamped here.
void TCustomEdit::MoveCaret(int Position, bool Extend) {
    FCaret = std::clamp(Position, 0, static_cast<int>(FText.size()));
    if (!Extend) FAnchor = FCaret;
    ScrollCaretIntoView();
    Invalidate();
}

// ---- lines and layout --------------------------------------------------------------------------

void TCustomEdit::LayoutParagraphs(int From, int To, std::vector<TLine>& Out) const {
    const int size = static_cast<int>(FText.size());
    const std::string_view text(FText);
    const int wrapWidth = WordWrapped() ? std::max(1, FormatRect().Width()) : 0;
    const auto width = [&](int Start, int Count) { return RangeWidth(Start, Count); };
    // RangeWidth measures with whatever font the canvas holds, so the control's font has to be set
    // first; without wrapping nothing is measured.
    if (wrapWidth > 0) FCanvas->Font()->Assign(Font());
    int start = From;
    while (true) {
        const auto nl = text.find('\n', static_cast<std::size_t>(start));
        const int end = nl == std::string::npos ? size : static_cast<int>(nl);
        const bool crlf =
            nl != std::string::npos && end > start && text[static_cast<std::size_t>(end - 1)] == '\r';
        const int contentEnd = crlf ? end - 1 : end;
        int lineStart = start;
        int remaining = contentEnd - start;
        while (wrapWidth > 0 && remaining > 1 && width(lineStart, remaining) > wrapWidth) {
            // The longest prefix that fits (at least one character), broken after a blank when
            // there is one.
            int low = 1;
            // The whole remainder is known not to fit, so the search stops one character short of
            // it. Starting low at 1 makes each pass consume something, even if a single character
            // is wider than the field.
            int high = remaining - 1;
            while (low < high) {
                const int mid = (low + high + 1) / 2;
                if (width(lineStart, mid) <= wrapWidth)
                    low = mid;
                else
                    high = mid - 1;
            }
            // Steps back to a word boundary. In "hello world foo" with room for 8 characters, cut
            // goes from 8 to 6, just behind the blank, and the lines become {0, 6}, {6, 6} and
            // {12, 3}.
            int cut = low;
            while (cut > 0 && text[static_cast<std::size_t>(lineStart + cut)] != ' ' &&
                   text[static_cast<std::size_t>(lineStart + cut - 1)] != ' ')
                --cut;
            // A word longer than the line has no blank to break at and is split where the room
            // ends.
            if (cut == 0) cut = low;
            while (cut < remaining && text[static_cast<std::size_t>(lineStart + cut)] == ' ') ++cut;
            // Blanks at the break stay on this line even beyond the wrap width, so the next line
            // starts with a word.
            Out.push_back({lineStart, cut});
            lineStart += cut;
            remaining -= cut;
        }
        Out.push_back({lineStart, remaining});
        if (nl == std::string::npos || contentEnd >= To) break;
        start = static_cast<int>(nl) + 1;
    }
}

// The table is cached until it is invalidated, and the reference returned points into that cache,
// so it must not be held across a change of the text. A single-line field has one entry spanning
// the whole text, whatever breaks it contains.
const std::vector<TCustomEdit::TLine>& TCustomEdit::LayoutLines() const {
    if (FLinesValid) return FLines;
    FLines.clear();
    if (MultiLine())
        LayoutParagraphs(0, static_cast<int>(FText.size()), FLines);
    else
        FLines.push_back({0, static_cast<int>(FText.size())});
    FLinesValid = true;
    return FLines;
}

int TCustomEdit::LineFromChar(int Position) const {
    const auto& lines = LayoutLines();
    auto it = std::upper_bound(lines.begin(), lines.end(), Position,
                               [](int p, const TLine& l) { return p < l.Start; });
    return std::max(0, static_cast<int>(it - lines.begin()) - 1);
}

// An Index outside the table throws, because at() checks the range.
std::string TCustomEdit::LineText(int Index) const {
    const TLine& l = LayoutLines().at(static_cast<std::size_t>(Index));
    return FText.substr(static_cast<std::size_t>(l.Start), static_cast<std::size_t>(l.Length));
}

// Reads FLines directly; the LineEndBreak and LineFromChar calls around it go through LayoutLines,
// but a caller must not rely on this with an invalid table.
int TCustomEdit::ParagraphStartLine(int Line) const {
    // A line continues the one before when that one has no line break (a wrapped line).
    while (Line > 0 && LineEndBreak(Line - 1) == FLines[static_cast<std::size_t>(Line - 1)].Start +
                                                     FLines[static_cast<std::size_t>(Line - 1)].Length)
        --Line;
    return Line;
}

int TCustomEdit::ParagraphEndLine(int Line) const {
    const int last = static_cast<int>(FLines.size()) - 1;
    while (Line < last && LineEndBreak(Line) == FLines[static_cast<std::size_t>(Line)].Start +
                                                    FLines[static_cast<std::size_t>(Line)].Length)
        ++Line;
    return Line;
}

int TCustomEdit::LineEndBreak(int Line) const {
    const auto& lines = LayoutLines();
    const TLine& l = lines[static_cast<std::size_t>(Line)];
    return static_cast<std::size_t>(Line + 1) < lines.size() ? lines[static_cast<std::size_t>(Line + 1)].Start
                                                             : l.Start + l.Length;
}

int TCustomEdit::LineHeight() const {
    if (FLineHeight == 0) {
        FCanvas->Font()->Assign(Font());
        TTextMetric metric{};
        GetTextMetrics(FCanvas, metric);
        // At least 1, since VisibleLineCount and CharFromPos divide by the height and 0 stands for
        // not measured.
        FLineHeight = std::max(1, metric.tmHeight);
    }
    return FLineHeight;
}

TRect TCustomEdit::InsideBorder() const {
    const int border = FBorderStyle == bsNone ? 0 : Ctl3D() ? SystemEdgeSize : SystemBorderSize;
    return InflateRect(ClientRect(), -border, -border);
}

// The rectangle the text is laid out and painted in. One set by EM_SETRECT wins over the computed
// one, and its width also decides where lines wrap.
TRect TCustomEdit::FormatRect() const {
    if (FHasRect) return FRect;
    TRect r = TextArea();
    r.Left += 1;
    r.Right -= 1;
    if (FBorderStyle != bsNone && !MultiLine()) r.Top += 1;
    return r;
}

// Counts whole lines only: a height of 50 with 16-pixel lines gives 3. It is at least 1, so paging
// and scrolling still move in a very low field.
int TCustomEdit::VisibleLineCount() const {
    return std::max(1, FormatRect().Height() / LineHeight());
}

void TCustomEdit::SetTopLine(int Value) {
    const int top = std::clamp(Value, 0, std::max(0, LineCount() - 1));
    if (top == FTopLine) return;
    FTopLine = top;
    Invalidate();
}

int TCustomEdit::CharOffset(int Position) const {
    const TLine& l = LayoutLines()[static_cast<std::size_t>(LineFromChar(Position))];
    // A position inside the line break is measured as the end of the line's content.
    const int count = std::clamp(Position - l.Start, 0, l.Length);
    FCanvas->Font()->Assign(Font());
    return RangeWidth(l.Start, count);
}

// Measures with the font currently on FCanvas, so callers assign Font() to it beforehand.
int TCustomEdit::RangeWidth(int Start, int Count) const {
    return FCanvas->TextWidth(
        std::string_view(FText).substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Count)));
}

// Scrolls sideways by a quarter of the width beyond need, so that typing at the edge does not
// scroll on each character. With a width of 100 and the caret at 150, FScrollX goes from 0 to 150
// - 100 + 1 + 25 = 76. Wrapped text is not scrolled sideways.
void TCustomEdit::ScrollCaretIntoView() {
    const TRect r = FormatRect();
    if (!WordWrapped()) {
        const int x = CharOffset(FCaret);
        const int width = std::max(1, r.Width());
        if (x - FScrollX >= width) FScrollX = x - width + 1 + width / 4;
        if (x < FScrollX) FScrollX = std::max(0, x - width / 4);
        // A caret within the first view width returns the view to the left edge, so the start of
        // the line is shown whenever it can be.
        if (x < width) FScrollX = std::min(FScrollX, 0);
    }
    if (MultiLine()) {
        const int line = LineFromChar(FCaret);
        if (line < FTopLine) FTopLine = line;
        if (line >= FTopLine + VisibleLineCount()) FTopLine = line - VisibleLineCount() + 1;
    }
}

// X counts from the start of the line's text, with scrolling already added. The position changes
// at the middle of a character: with characters 10 wide, X 14 lies before the midpoint 15 and
// gives offset 1, while X 16 gives offset 2.
int TCustomEdit::PositionInLine(int Line, int X) const {
    const TLine& l = LayoutLines()[static_cast<std::size_t>(Line)];
    FCanvas->Font()->Assign(Font());
    int previous = 0;
    for (int i = 1; i <= l.Length; ++i) {
        const int w = RangeWidth(l.Start, i);
        if (X < (previous + w) / 2) return l.Start + i - 1;
        previous = w;
    }
    return l.Start + l.Length;
}

int TCustomEdit::CharFromPos(TPoint P) const {
    const TRect r = FormatRect();
    // The line is clamped, so a drag above or below the text still finds one; a single-line field
    // ignores Y.
    const int line =
        MultiLine() ? std::clamp(FTopLine + (P.Y - r.Top) / LineHeight(), 0, LineCount() - 1) : 0;
    return PositionInLine(line, P.X - r.Left + FScrollX);
}

// Skips separators and then the word before them: in "foo bar" position 7 gives 4, and position 4
// gives 0.
int TCustomEdit::WordStartBefore(int Position) const {
    int p = Position;
    while (p > 0 && !IsWordChar(FText[static_cast<std::size_t>(p - 1)])) --p;
    while (p > 0 && IsWordChar(FText[static_cast<std::size_t>(p - 1)])) --p;
    return p;
}

// Skips the rest of the word and then the separators, so it stops where the next word starts: in
// "foo bar" position 0 gives 4.
int TCustomEdit::WordEndAfter(int Position) const {
    const int size = static_cast<int>(FText.size());
    int p = Position;
    while (p < size && IsWordChar(FText[static_cast<std::size_t>(p)])) ++p;
    while (p < size && !IsWordChar(FText[static_cast<std::size_t>(p)])) ++p;
    return p;
}

// ---- keys, mouse and the clipboard -------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& Message) {
    inherited::Dispatch(Message);
    // A single border is a sunken edge or a line by the look (CreateParams).
    if (Message.Msg == CM_CTL3DCHANGED && FBorderStyle == bsSingle) {
        RecreateWnd();
        // The 3D border takes more height than the flat one in AdjustHeight, so the field is
        // fitted again.
        AdjustHeight();
    }
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        EditKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
        break;
    case WM_CHAR:
        EditChar(static_cast<Char>(Message.WParam));
        break;
    case WM_CUT:
        DoCut();
        break;
    case WM_COPY:
        DoCopy();
        break;
    case WM_PASTE:
        DoPaste();
        break;
    case WM_CLEAR:
        DoClear();
        break;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FText.size());
        break;
    default:
        // The range test only selects candidates; HandleEditMessage passes those it does not know
        // on to the inherited handler.
        if (Message.Msg >= EM_GETSEL && Message.Msg <= EM_SETREADONLY)
            HandleEditMessage(Message);
        else
            inherited::DefaultHandler(Message);
    }
}

void TCustomEdit::EditKeyDown(Word Key, TShiftState Shift) {
    const bool extend = Shift.Contains(ssShift);
    const bool control = Shift.Contains(ssCtrl);
    const int size = static_cast<int>(FText.size());
    // A "\r\n" pair counts as one step, so the caret does not stop between the two characters and
    // a deletion does not leave half a break.
    const auto breakBefore = [this](int p) {
        return p >= 2 && FText.compare(static_cast<std::size_t>(p - 2), 2, "\r\n") == 0 ? 2 : 1;
    };
    const auto breakAfter = [this](int p) {
        return FText.compare(static_cast<std::size_t>(p), 2, "\r\n") == 0 ? 2 : 1;
    };
    const auto lineMove = [&](int Delta) {
        if (!MultiLine()) return MoveCaret(FCaret + (Delta < 0 ? -1 : 1), extend);
        // Keeps the caret's horizontal place by measuring its offset in the old line and finding
        // the nearest position in the new one. In a single-line field Up and Down move one
        // character instead.
        const int line = std::clamp(LineFromChar(FCaret) + Delta, 0, LineCount() - 1);
        MoveCaret(PositionInLine(line, CharOffset(FCaret)), extend);
    };
    switch (Key) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its left end and the caret goes no
        // further; the right arrow does the same at the right end.
        if (!extend && SelLength() > 0)
            MoveCaret(SelStart(), false);
        else
            MoveCaret(control ? WordStartBefore(FCaret) : FCaret - (FCaret > 0 ? breakBefore(FCaret) : 0),
                      extend);
        break;
    case VK_RIGHT:
        if (!extend && SelLength() > 0)
            MoveCaret(SelStart() + SelLength(), false);
        else
            MoveCaret(control ? WordEndAfter(FCaret) : FCaret + (FCaret < size ? breakAfter(FCaret) : 0),
                      extend);
        break;
    case VK_HOME:
        MoveCaret(control ? 0 : LayoutLines()[static_cast<std::size_t>(LineFromChar(FCaret))].Start, extend);
        break;
    case VK_END: {
        const TLine& l = LayoutLines()[static_cast<std::size_t>(LineFromChar(FCaret))];
        MoveCaret(control ? size : l.Start + l.Length, extend);
        break;
    }
    case VK_UP:
        lineMove(-1);
        break;
    case VK_DOWN:
        lineMove(1);
        break;
    case VK_PRIOR:
        if (MultiLine()) lineMove(-VisibleLineCount());
        break;
    case VK_NEXT:
        if (MultiLine()) lineMove(VisibleLineCount());
        break;
    case VK_DELETE:
        if (extend) {
            Perform(WM_CUT);
        } else if (SelLength() > 0) {
            // Checked for read-only inside ReplaceSelection, which beeps.
            ReplaceSelection("");
        } else if (FCaret < size && !FReadOnly) {
            // Selects the character or line break behind the caret and then deletes the selection.
            // The read-only test above comes first, because otherwise the refused deletion would
            // leave that character selected.
            FAnchor = FCaret + breakAfter(FCaret);
            ReplaceSelection("");
        }
        break;
    case VK_INSERT:
        if (control) Perform(WM_COPY);
        if (extend) Perform(WM_PASTE);
        break;
    default:
        break;
    }
}

void TCustomEdit::EditChar(Char Key) {
    switch (Key) {
    case 3: // Ctrl+C
        Perform(WM_COPY);
        return;
    case 22: // Ctrl+V
        Perform(WM_PASTE);
        return;
    case 24: // Ctrl+X
        Perform(WM_CUT);
        return;
    // Deletes the selection, or else selects backwards one character or line break and deletes
    // that. At the start of the text nothing gets selected and ReplaceSelection returns without a
    // change.
    case '\b':
        if (FReadOnly) return;
        if (SelLength() == 0 && FCaret > 0)
            FAnchor =
                FCaret -
                (FCaret >= 2 && FText.compare(static_cast<std::size_t>(FCaret - 2), 2, "\r\n") == 0 ? 2 : 1);
        ReplaceSelection("");
        return;
    case '\r':
        if (MultiLine() && WantReturns()) ReplaceSelection("\r\n");
        return;
    case '\t':
        if (MultiLine() && WantTabs()) ReplaceSelection("\t");
        return;
    default:
        // Other control characters are dropped; the unsigned cast lets bytes above 127 through,
        // which a signed char would make negative.
        if (static_cast<unsigned char>(Key) >= 32) ReplaceSelection(std::string(1, Key));
    }
}

void TCustomEdit::DoCut() {
    if (SelLength() == 0) return;
    // The copy has to come first, as the replacement empties the selection. In a read-only field
    // the text is still copied and only the deletion is refused.
    DoCopy();
    ReplaceSelection("");
}

void TCustomEdit::DoCopy() {
    if (SelLength() > 0) Backend().SetClipboardText(SelText());
}

void TCustomEdit::DoPaste() {
    std::string text = Backend().ClipboardText();
    if (!MultiLine()) {
        // A single line takes the clipboard's first line.
        const auto nl = text.find_first_of("\r\n");
        if (nl != std::string::npos) text.resize(nl);
    }
    ReplaceSelection(text);
}

void TCustomEdit::DoClear() {
    if (SelLength() > 0) ReplaceSelection("");
}

void TCustomEdit::WMLButtonDown(TMessage& Message) {
    if (CanFocus() && !Focused()) {
        // Focus is taken before the caret is placed, so the clicked position replaces any
        // selection CMEnter makes. If the focus is refused, the click does nothing more.
        SetFocus();
        if (!Focused()) return;
    }
    const TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
    MoveCaret(CharFromPos(p), (Message.WParam & MK_SHIFT) != 0);
    // With the mouse captured, MouseMove keeps extending the selection when the pointer leaves the
    // field.
    SetMouseCapture(true);
    inherited::WMLButtonDown(Message);
}

void TCustomEdit::WMLButtonUp(TMessage& Message) {
    // The capture taken for drag selection ends with the button; kept, it would take every
    // later click on the form.
    SetMouseCapture(false);
    inherited::WMLButtonUp(Message);
}

// Selects the word under the pointer along with the blanks behind it: in "foo  bar" a double click
// on "foo" selects 0 to 5.
void TCustomEdit::WMLButtonDblClk(TMessage& Message) {
    const int p = CharFromPos({LoWord(Message.LParam), HiWord(Message.LParam)});
    int start = p;
    int end = p;
    while (start > 0 && IsWordChar(FText[static_cast<std::size_t>(start - 1)])) --start;
    while (end < static_cast<int>(FText.size()) && IsWordChar(FText[static_cast<std::size_t>(end)])) ++end;
    while (end < static_cast<int>(FText.size()) && FText[static_cast<std::size_t>(end)] == ' ') ++end;
    FAnchor = start;
    MoveCaret(end, true);
    inherited::WMLButtonDblClk(Message);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (MouseCapture() && ControlState().Contains(csLButtonDown)) MoveCaret(CharFromPos({X, Y}), true);
    inherited::MouseMove(Shift, X, Y);
}

// Asks for arrows and characters but not for Tab, which stays free for moving between controls.
void TCustomEdit::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
}

// Selecting happens before the inherited call, so code run from there sees the selection and can
// change it. Entering with the mouse button down is left out, since the click sets the caret.
void TCustomEdit::CMEnter(TMessage& Message) {
    if (FAutoSelect && !MultiLine() && !ControlState().Contains(csLButtonDown)) SelectAll();
    inherited::CMEnter(Message);
}

// The caret, and the selection when FHideSelection is set, are painted only with the focus, so
// gaining or losing it needs a repaint.
void TCustomEdit::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    Invalidate();
}

void TCustomEdit::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    // Only wrapped lines depend on the width; other layouts stay valid through a resize.
    if (WordWrapped()) InvalidateLines();
}

void TCustomEdit::SetScrollX(int Value) {
    FScrollX = std::max(0, Value);
    Invalidate();
}

// Both the line height and the wrapping depend on the font. Before there is a window the height is
// left alone, since CreateWnd adjusts it.
void TCustomEdit::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    FLineHeight = 0;
    InvalidateLines();
    if (HandleAllocated()) AdjustHeight();
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    Invalidate();
}

// ---- the EM_ messages --------------------------------------------------------------------------

void TCustomEdit::HandleEditMessage(TMessage& Message) {
    const int size = static_cast<int>(FText.size());
    // A negative line number stands for the line the caret is on.
    const auto lineArg = [&](WPARAM W) {
        return static_cast<int>(static_cast<LPARAM>(W)) < 0 ? LineFromChar(FCaret) : static_cast<int>(W);
    };
    switch (Message.Msg) {
    case EM_GETSEL: {
        const int start = SelStart();
        const int end = start + SelLength();
        if (Message.WParam) *reinterpret_cast<Cardinal*>(Message.WParam) = static_cast<Cardinal>(start);
        if (Message.LParam) *reinterpret_cast<Cardinal*>(Message.LParam) = static_cast<Cardinal>(end);
        Message.Result = MakeLParam(start, end);
        break;
    }
    // A negative start drops the selection at the caret, and a negative end means the end of the
    // text, so 0 and -1 select everything. A start beyond the end is kept as given, with the caret
    // at the lower position.
    case EM_SETSEL: {
        const int start = static_cast<int>(static_cast<LPARAM>(Message.WParam));
        const int end = static_cast<int>(Message.LParam);
        if (start < 0) {
            FAnchor = FCaret;
        } else {
            FAnchor = std::min(start, size);
            FCaret = end < 0 ? size : std::min(end, size);
        }
        ScrollCaretIntoView();
        Invalidate();
        break;
    }
    case EM_GETRECT:
        if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
        break;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // A null rectangle returns to the computed one. The lines are dropped either way because
        // the wrap width may differ, but only EM_SETRECT repaints at once.
        FHasRect = Message.LParam != 0;
        if (FHasRect) FRect = *reinterpret_cast<const TRect*>(Message.LParam);
        InvalidateLines();
        if (Message.Msg == EM_SETRECT) Invalidate();
        break;
    case EM_GETLINECOUNT:
        Message.Result = LineCount();
        break;
    case EM_LINEINDEX: {
        const int line = lineArg(Message.WParam);
        // A line beyond the last gives -1.
        Message.Result = line < LineCount() ? LayoutLines()[static_cast<std::size_t>(line)].Start : -1;
        break;
    }
    case EM_LINEFROMCHAR: {
        const auto p = static_cast<LPARAM>(Message.WParam);
        Message.Result = LineFromChar(p < 0 ? SelStart() : static_cast<int>(std::min<LPARAM>(p, size)));
        break;
    }
    case EM_LINELENGTH: {
        const auto p = static_cast<LPARAM>(Message.WParam);
        if (p >= 0) {
            Message.Result = LayoutLines()[static_cast<std::size_t>(
                                               LineFromChar(static_cast<int>(std::min<LPARAM>(p, size))))]
                                 .Length;
        } else {
            // The characters of the selection's lines that are not selected.
            const TLine& first = LayoutLines()[static_cast<std::size_t>(LineFromChar(SelStart()))];
            const TLine& last =
                LayoutLines()[static_cast<std::size_t>(LineFromChar(SelStart() + SelLength()))];
            // With 2 to 5 selected in the single line "hello world", this is 2 + (11 - 5) = 8.
            Message.Result =
                (SelStart() - first.Start) + (last.Start + last.Length - (SelStart() + SelLength()));
        }
        break;
    }
    case EM_REPLACESEL:
        if (Message.LParam) ReplaceSelection(reinterpret_cast<const char*>(Message.LParam));
        break;
    case EM_LIMITTEXT:
        SetMaxLength(static_cast<int>(Message.WParam));
        break;
    case EM_SETREADONLY:
        SetReadOnly(Message.WParam != 0);
        Message.Result = 1;
        break;
    default:
        inherited::DefaultHandler(Message);
    }
}

// ---- painting ----------------------------------------------------------------------------------

void TCustomEdit::PaintLine(HDC DC, int Line, int Y, const TRect& Area) {
    const TLine& l = LayoutLines()[static_cast<std::size_t>(Line)];
    const std::string_view text =
        std::string_view(FText).substr(static_cast<std::size_t>(l.Start), static_cast<std::size_t>(l.Length));
    const bool showSelection = SelLength() > 0 && (Focused() || !FHideSelection);
    const int selStart = std::clamp(SelStart() - l.Start, 0, l.Length);
    // When no selection is to be shown, the middle piece is empty and is skipped below.
    const int selEnd = showSelection ? std::clamp(SelStart() + SelLength() - l.Start, 0, l.Length) : selStart;
    const TRect lineRect =
        Rect(Area.Left, std::max(Y, Area.Top), Area.Right, std::min(Y + LineHeight(), Area.Bottom));
    const int x0 = Area.Left - FScrollX;
    const TColor textColor = Enabled() ? Font()->Color() : clGrayText;
    const int pieces[] = {0, selStart, selEnd, l.Length};
    for (int i = 0; i < 3; ++i) {
        if (pieces[i + 1] <= pieces[i]) continue;
        const bool selected = i == 1;
        // Each edge is measured from the start of the line instead of adding up piece widths, so
        // the pieces meet exactly and the text does not shift as the selection changes.
        const int left = x0 + DC->TextWidth(text.substr(0, static_cast<std::size_t>(pieces[i])));
        const int right = x0 + DC->TextWidth(text.substr(0, static_cast<std::size_t>(pieces[i + 1])));
        TRect piece = IntersectRect(lineRect, Rect(left, lineRect.Top, right, lineRect.Bottom));
        if (piece.IsEmpty()) continue;
        DC->Brush()->SetColor(clHighlight);
        // Unselected text is drawn with a clear brush over the background PaintWindow has already
        // filled.
        DC->Brush()->SetStyle(selected ? bsSolid : bsClear);
        DC->Font()->SetColor(selected ? clHighlightText : textColor);
        DC->TextRect(piece, left, Y,
                     text.substr(static_cast<std::size_t>(pieces[i]),
                                 static_cast<std::size_t>(pieces[i + 1] - pieces[i])));
    }
}

void TCustomEdit::PaintWindow(HDC DC) {
    // The canvas draws on DC until Release at the end, so a return added in between would have to
    // release it too.
    FCanvas->Attach(DC);
    TCanvas* c = FCanvas;
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (FBorderStyle == bsSingle) {
        if (Ctl3D()) {
            DrawEdge(c, r, EDGE_SUNKEN, BF_RECT);
        } else {
            c->Brush()->SetColor(clWindowFrame);
            c->FrameRect(r);
        }
    }
    c->Font()->Assign(Font());
    const TRect area = FormatRect();
    const int height = LineHeight();
    const int first = MultiLine() ? FTopLine : 0;
    // One line more than fits whole, so that a partly visible last line is painted; PaintLine
    // clips it to the area.
    const int last = std::min(LineCount(), first + VisibleLineCount() + 1);
    for (int line = first; line < last; ++line) PaintLine(c, line, area.Top + (line - first) * height, area);
    if (Focused()) {
        const int line = LineFromChar(FCaret);
        const int y = area.Top + (line - first) * height;
        const int x = area.Left - FScrollX + CharOffset(FCaret);
        // The caret is skipped when its line or column is scrolled out of view; the pixel of
        // tolerance on each side keeps it visible at the very edge of the text.
        if (line >= first && line < last && x >= area.Left - 1 && x < area.Right + 1) {
            c->Pen()->SetColor(clWindowText);
            c->MoveTo(x, std::max(y, area.Top));
            c->LineTo(x, std::min(y + height, area.Bottom));
        }
    }
    FCanvas->Release();
}

} // namespace fw
