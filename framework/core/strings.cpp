/*
 * Gives line lists their text, comma, delimited, name=value, file and stream forms, built in
 * TStrings on a few virtual primitives such as Get, GetCount, Insert, Delete and Clear. The
 * parsing methods empty the list and refill it through Add within one update, so a sorted
 * TStringList orders and filters parsed lines like any others. TStringList keeps line and object
 * pairs in a vector and brackets each change to it with Changing and Changed, which use the base
 * class's update count to merge notifications. Its sorted state is what the binary search in Find
 * relies on, so edits that choose a line's place or text raise while FSorted is set.
 */
#include "framework/core/strings.h"

#include "framework/core/class_impl.h"
#include "framework/core/filer.h"
#include "framework/core/list.h"
#include "framework/core/reader.h"
#include "framework/core/streams.h"
#include "framework/core/sysutils.h"
#include "framework/core/writer.h"

#include <algorithm>
#include <utility>

namespace fw {

FW_IMPLEMENT_CLASS(TStrings)
FW_IMPLEMENT_CLASS(TStringList)

namespace {

constexpr const char* SSortedListError = "Operation not allowed on sorted list";
constexpr const char* SDuplicateString = "String list does not allow duplicates";

bool IsBlank(Char C) {
    // The cast keeps bytes from 0x80 up out of the blanks: as a signed char they would be negative
    // and pass the test. Control characters count as blanks too.
    return static_cast<Byte>(C) <= ' ';
}

String Quoted(const String& S, Char Quote) {
    // Inner quotes are doubled so that ExtractQuoted can tell them from the closing one: a"b
    // becomes "a""b".
    String result(1, Quote);
    for (Char c : S) {
        result += c;
        if (c == Quote) result += Quote;
    }
    result += Quote;
    return result;
}

// Reads a quoted item starting at the opening quote: doubled quotes stand for one, and an item
// without its closing quote runs to the end. Leaves At after the closing quote.
String ExtractQuoted(const String& Text, std::size_t& At, Char Quote) {
    String result;
    // For "a""b",c with At on the first quote, the result is a"b and At ends at 6, on the comma.
    for (++At; At < Text.size(); ++At) {
        if (Text[At] != Quote) {
            result += Text[At];
        } else if (At + 1 < Text.size() && Text[At + 1] == Quote) {
            result += Quote;
            ++At;
        } else {
            ++At;
            break;
        }
    }
    return result;
}

} // namespace

void TStrings::Error(const char* Message, int Data) {
    throw EStringListError(ListErrorText(Message, Data));
}

void TStrings::Assign(TPersistent* Source) {
    // Without this test, Clear below would empty the source before its lines were copied.
    if (Source == this) return;
    auto* source = dynamic_cast<TStrings*>(Source);
    // A source that is no TStrings, or null, is left to the base class.
    if (!source) {
        inherited::Assign(Source);
        return;
    }
    WithinUpdate(*this, [&] {
        Clear();
        FDelimiter = source->FDelimiter;
        FQuoteChar = source->FQuoteChar;
        FNameValueSeparator = source->FNameValueSeparator;
        // The lines arrive through this list's own AddObject, so in a TStringList its Sorted and
        // Duplicates settings, which are not copied, decide where they go and which are kept.
        AddStrings(source);
    });
}

int TStrings::Add(const String& S) {
    const int index = GetCount();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const String& S, TObject* AObject) {
    // The object is attached at the index Add returned, which need not be the end in a descendant
    // that places lines itself.
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings) {
    // A copy first, so that adding a list to itself adds each line once.
    std::vector<std::pair<String, TObject*>> lines;
    for (int i = 0; i < Strings->Count(); ++i) lines.emplace_back(Strings->Get(i), Strings->GetObject(i));
    WithinUpdate(*this, [&] {
        for (const auto& [s, object] : lines) AddObject(s, object);
    });
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
    WithinUpdate(*this, [&] {
        // Line and object are both saved first, because the writes to Index1 overwrite them. Each
        // Put comes before its PutObject, as Put keeps the object that was there.
        const String s = Get(Index1);
        TObject* object = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, s);
        PutObject(Index2, object);
    });
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    // Both indexes are checked before anything is taken out, so a bad one loses no line.
    const String s = Get(CurIndex);
    if (NewIndex < 0 || NewIndex >= GetCount()) Error(SListIndexError, NewIndex);
    TObject* object = GetObject(CurIndex);
    WithinUpdate(*this, [&] {
        Delete(CurIndex);
        // NewIndex is the final position, counted after the removal: moving 0 to 2 in a, b, c
        // gives b, c, a.
        InsertObject(NewIndex, s, object);
    });
}

bool TStrings::Equals(const TStrings* Strings) const {
    if (GetCount() != Strings->GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

int TStrings::IndexOf(const String& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const String& Name) const {
    for (int i = 0; i < GetCount(); ++i) {
        const String s = Get(i);
        // Only the first separator splits the line, so a=b=c has the name a and the value b=c. A
        // line without a separator has no name and is passed over.
        const auto at = s.find(FNameValueSeparator);
        if (at != String::npos && CompareStrings(s.substr(0, at), Name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

void TStrings::BeginUpdate() {
    // Only the step from 0 to 1 reaches SetUpdateState; inner calls just deepen the count, and
    // each needs its own EndUpdate.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // A surplus EndUpdate is ignored, so the count never goes negative.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

String TStrings::Names(int Index) const {
    const String s = Get(Index);
    const auto at = s.find(FNameValueSeparator);
    return at == String::npos ? String() : s.substr(0, at);
}

String TStrings::Values(const String& Name) const {
    const int index = IndexOfName(Name);
    if (index < 0) return String();
    const String s = Get(index);
    // IndexOfName matches only lines holding a separator, so find succeeds here.
    return s.substr(s.find(FNameValueSeparator) + 1);
}

void TStrings::SetValue(const String& Name, const String& Value) {
    int index = IndexOfName(Name);
    // An empty Value means removal, so SetValue cannot store a line such as Name= with nothing
    // after it.
    if (Value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A new name first gets an empty line at the index Add reports, so that adding and replacing
    // share the Put below.
    if (index < 0) index = Add(String());
    Put(index, Name + FNameValueSeparator + Value);
}

String TStrings::GetTextStr() const {
    String text;
    for (int i = 0; i < GetCount(); ++i) {
        text += Get(i);
        // The break after the last line too keeps a list of one empty line ("\n") apart from an
        // empty list (""). A line that holds a break itself reads back as several.
        text += '\n';
    }
    return text;
}

void TStrings::SetTextStr(const String& Value) {
    WithinUpdate(*this, [&] {
        Clear();
        std::size_t at = 0;
        while (at < Value.size()) {
            const std::size_t start = at;
            while (at < Value.size() && Value[at] != '\r' && Value[at] != '\n') ++at;
            Add(Value.substr(start, at - start));
            // CR and then LF are skipped in this order, so CR LF is one break while LF CR is two.
            // "a\r\n\nb" gives a, an empty line and b.
            if (at < Value.size() && Value[at] == '\r') ++at;
            if (at < Value.size() && Value[at] == '\n') ++at;
        }
    });
}

String TStrings::DelimitedWith(Char ADelimiter, Char AQuoteChar) const {
    // One empty line would otherwise give the same text as an empty list, and SetDelimitedWith
    // would read back no lines.
    if (GetCount() == 1 && Get(0).empty()) return String(2, AQuoteChar);
    String text;
    for (int i = 0; i < GetCount(); ++i) {
        const String s = Get(i);
        // These characters would end or split an unquoted item when read back, hence the quotes.
        // Empty lines among others stay bare: a, "", b gives a,,b.
        const bool quote = std::any_of(
            s.begin(), s.end(), [&](Char c) { return IsBlank(c) || c == AQuoteChar || c == ADelimiter; });
        if (i > 0) text += ADelimiter;
        text += quote ? Quoted(s, AQuoteChar) : s;
    }
    return text;
}

void TStrings::SetDelimitedWith(const String& Value, Char ADelimiter, Char AQuoteChar) {
    const std::size_t n = Value.size();
    auto skipBlanks = [&](std::size_t& At) {
        while (At < n && IsBlank(Value[At])) ++At;
    };
    WithinUpdate(*this, [&] {
        // Value is a reference the caller holds, and the adding happens after the list is emptied.
        Clear();
        std::size_t at = 0;
        skipBlanks(at);
        while (at < n) {
            if (Value[at] == AQuoteChar) {
                Add(ExtractQuoted(Value, at, AQuoteChar));
            } else {
                // Blanks end an unquoted item just as the delimiter does, so "a b,c" gives three
                // items. When the item starts right at a delimiter nothing is consumed and an
                // empty line is added, as for the middle of "a,,b".
                const std::size_t start = at;
                while (at < n && !IsBlank(Value[at]) && Value[at] != ADelimiter) ++at;
                Add(Value.substr(start, at - start));
            }
            skipBlanks(at);
            if (at < n && Value[at] == ADelimiter) {
                // A delimiter at the very end stands before one more, empty, item.
                if (at + 1 == n) Add(String());
                ++at;
                skipBlanks(at);
            }
        }
    });
}

String TStrings::CommaText() const {
    return DelimitedWith(',', '"');
}

void TStrings::SetCommaText(const String& Value) {
    SetDelimitedWith(Value, ',', '"');
}

String TStrings::DelimitedText() const {
    return DelimitedWith(FDelimiter, FQuoteChar);
}

void TStrings::SetDelimitedText(const String& Value) {
    SetDelimitedWith(Value, FDelimiter, FQuoteChar);
}

void TStrings::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::LoadFromStream(TStream* Stream) {
    // Only the part from the current position to the end is read. A position past the end counts
    // as nothing left instead of becoming a huge size.
    String text(static_cast<std::size_t>(std::max<Int64>(0, Stream->Size() - Stream->Position())), '\0');
    Stream->ReadBuffer(text.data(), static_cast<Int64>(text.size()));
    // The list is replaced only after the whole text has been read, so a read that raises leaves
    // the old lines in place.
    SetTextStr(text);
}

void TStrings::SaveToFile(const String& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

void TStrings::SaveToStream(TStream* Stream) {
    const String text = GetTextStr();
    Stream->WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

void TStrings::Put(int Index, const String& S) {
    // The object is fetched before Delete, which takes it out along with the line.
    TObject* object = GetObject(Index);
    WithinUpdate(*this, [&] {
        Delete(Index);
        InsertObject(Index, S, object);
    });
}

void TStrings::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // The last argument is whether there is anything to write; an empty list stores no property.
    Filer->DefineProperty(
        "Strings", [this](TReader* Reader) { ReadData(Reader); },
        [this](TWriter* Writer) { WriteData(Writer); }, GetCount() > 0);
}

void TStrings::ReadData(TReader* Reader) {
    Reader->ReadListBegin();
    WithinUpdate(*this, [&] {
        // Lines already present are dropped, so the streamed list replaces them rather than adding
        // to them.
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
    });
    Reader->ReadListEnd();
}

void TStrings::WriteData(TWriter* Writer) const {
    Writer->WriteListBegin();
    for (int i = 0; i < GetCount(); ++i) Writer->WriteString(Get(i));
    Writer->WriteListEnd();
}

int TStrings::CompareStrings(const String& S1, const String& S2) const {
    return AnsiCompareText(S1, S2);
}

// TStringList

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

void TStringList::CheckUnsorted() const {
    if (FSorted) Error(SSortedListError, 0);
}

void TStringList::Changing() {
    // Inside an update the first call sets FChangingSent and fires, and later ones return. Outside
    // one the exchange is not evaluated, so each change fires.
    if (UpdateCount() > 0 && std::exchange(FChangingSent, true)) return;
    if (OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() > 0) {
        // Remembered here and delivered by SetUpdateState when the outermost update ends.
        FChangePending = true;
        return;
    }
    if (OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) return;
    FChangingSent = false;
    // The flag is cleared before the handler runs, so a handler that starts an update of its own
    // does not find the old change still pending. An update that changed nothing fires no
    // OnChange.
    if (std::exchange(FChangePending, false) && OnChange) OnChange(this);
}

int TStringList::Add(const String& S) {
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const String& S, TObject* AObject) {
    int index = GetCount();
    // Find sets index even when it returns false, and that is then the insertion point. Under
    // dupAccept it is the first equal line, so a new duplicate goes in front of the older ones.
    if (FSorted && Find(S, index)) {
        // The existing line keeps its own object; AObject is not stored.
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) Error(SDuplicateString, 0);
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(int Index, const String& S) {
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const String& S, TObject* AObject) {
    CheckUnsorted();
    // Index may equal the count, which appends; CheckIndex would refuse that.
    if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
    // Index must already lie in 0..GetCount(), as both callers ensure; the vector insert does not
    // check it.
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list is no change and fires no event.
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckUnsorted();
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[Index1], FList[Index2]);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckUnsorted();
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    Changing();
    MoveElement(FList, CurIndex, NewIndex);
    Changed();
}

int TStringList::IndexOf(const String& S) const {
    // An unsorted list needs the linear scan, because Find assumes order and does not check for
    // it.
    if (!FSorted) return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(const String& S, int& Index) const {
    bool found = false;
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        // Written this way the sum cannot overflow, as low + high could.
        const int middle = low + (high - low) / 2;
        const int c = CompareStrings(FList[middle].FString, S);
        if (c < 0) {
            low = middle + 1;
        } else {
            // An equal line moves high below it, so the search goes on to the left. In a, b, b, c
            // with dupAccept, looking for b hits 1, then 0, and ends with low at 1, the first b.
            // Without dupAccept, low = middle ends the loop at once.
            high = middle - 1;
            if (c == 0) {
                found = true;
                // With duplicates the search goes on to the first of the equal lines.
                if (FDuplicates != dupAccept) low = middle;
            }
        }
    }
    Index = low;
    return found;
}

void TStringList::SortBy(const TStringListSortCompare& Compare) {
    if (GetCount() < 2) return;
    Changing();
    QuickSortPositions(
        0, GetCount() - 1, [&](int A, int B) { return Compare(this, A, B); },
        [&](int A, int B) { std::swap(FList[A], FList[B]); });
    Changed();
}

void TStringList::Sort() {
    if (!FSorted) CustomSort(nullptr);
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    if (FSorted) return;
    if (Compare)
        SortBy(Compare);
    else
        SortBy([](TStringList* List, int A, int B) {
            return List->CompareStrings(List->FList[A].FString, List->FList[B].FString);
        });
}

void TStringList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Sort must run before FSorted is set, since it does nothing on a sorted list.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    if (FSorted) {
        // The flag is lowered for a moment because Sort skips a sorted list. The order has to be
        // rebuilt under the new comparison, or Find would search by a rule the lines do not
        // follow.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

String TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[Index].FString;
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[Index].FObject;
}

void TStringList::Put(int Index, const String& S) {
    // A new text could break the order, so a sorted list refuses it; delete the line and add the
    // new one instead.
    CheckUnsorted();
    CheckIndex(Index);
    Changing();
    FList[Index].FString = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
    // Sorted lists accept this, as objects play no part in the order.
    CheckIndex(Index);
    Changing();
    FList[Index].FObject = AObject;
    Changed();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    // Sorting, Find and IndexOfName all go through this one comparison, so they agree on which
    // lines are equal.
    return FCaseSensitive ? CompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

} // namespace fw
