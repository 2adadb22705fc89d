// TStrings: the framework's list of text lines, each with an optional associated object, as an
// abstract interface (controls present their lines through it) with the text forms built on it:
// Text (one line break after each line), CommaText and DelimitedText (quoted where needed),
// name=value lines, files and streams. TStringList stores the lines itself, optionally sorted,
// and reports changes through OnChanging and OnChange, once per outermost update.
#pragma once

#include "framework/core/events.h"
#include "framework/core/persistent.h"
#include "framework/core/types.h"

#include <functional>
#include <vector>

namespace fw {

class TReader;
class TStream;
class TWriter;

class TStrings : public TPersistent {
    FW_CLASS(TStrings, TPersistent)

public:
    // Copies the lines, their objects and the text-form settings of a TStrings source.
    void Assign(TPersistent* Source) override;

    virtual int Add(const String& S);
    virtual int AddObject(const String& S, TObject* AObject);
    void Append(const String& S) { Add(S); }
    virtual void AddStrings(TStrings* Strings);
    virtual void Insert(int Index, const String& S) = 0;
    virtual void InsertObject(int Index, const String& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    // Same lines in the same order, compared exactly.
    bool Equals(const TStrings* Strings) const;

    // Searches compare as CompareStrings does: ignoring case unless the list says otherwise.
    virtual int IndexOf(const String& S) const;
    int IndexOfName(const String& Name) const;
    int IndexOfObject(const TObject* AObject) const;

    // Nested updates: SetUpdateState(true) on the outermost BeginUpdate, (false) on its EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    int Count() const { return GetCount(); }
    String Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const String& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    // The part before the first NameValueSeparator; "" for a line without one.
    String Names(int Index) const;
    // The part after the separator on the first line named Name; "" when there is none.
    String Values(const String& Name) const;
    // Replaces or adds the line Name=Value; an empty Value deletes the line.
    void SetValue(const String& Name, const String& Value);

    String Text() const { return GetTextStr(); }
    // Splits at CR LF, LF or CR; a break at the very end starts no further line.
    void SetText(const String& Value) { SetTextStr(Value); }
    String CommaText() const;
    void SetCommaText(const String& Value);
    String DelimitedText() const;
    void SetDelimitedText(const String& Value);

    Char Delimiter() const { return FDelimiter; }
    void SetDelimiter(Char Value) { FDelimiter = Value; }
    Char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(Char Value) { FQuoteChar = Value; }
    Char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(Char Value) { FNameValueSeparator = Value; }

    virtual void LoadFromFile(const String& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const String& FileName);
    virtual void SaveToStream(TStream* Stream);

protected:
    virtual String Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const { return nullptr; }
    // Replaces a line (keeping its object) by deleting and inserting it.
    virtual void Put(int Index, const String& S);
    virtual void PutObject(int Index, TObject* AObject) {}
    virtual void SetUpdateState(bool Updating) {}
    virtual String GetTextStr() const;
    virtual void SetTextStr(const String& Value);
    // Negative, 0 or positive as S1 sorts before, with or after S2; TStrings ignores case.
    virtual int CompareStrings(const String& S1, const String& S2) const;

    // Streams the lines as the value list "Strings", written when there are any.
    void DefineProperties(TFiler* Filer) override;

    int UpdateCount() const { return FUpdateCount; }
    // Raises EStringListError with Message, whose "%d" is replaced by Data.
    [[noreturn]] static void Error(const char* Message, int Data);

private:
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer) const;
    String DelimitedWith(Char ADelimiter, Char AQuoteChar) const;
    void SetDelimitedWith(const String& Value, Char ADelimiter, Char AQuoteChar);

    int FUpdateCount = 0;
    Char FDelimiter = ',';
    Char FQuoteChar = '"';
    Char FNameValueSeparator = '=';
};

enum TDuplicates : Byte {
    dupIgnore, // adding a line a sorted list holds already does nothing
    dupAccept,
    dupError, // ... raises EStringListError
};

class TStringList;
// Compares the lines at Index1 and Index2 of List, as CompareStrings does.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
    FW_CLASS(TStringList, TStrings)

public:
    TStringList() = default;

    // On a sorted list the line goes where it sorts, subject to Duplicates.
    int Add(const String& S) override;
    int AddObject(const String& S, TObject* AObject) override;
    // Insert, Move, Exchange and replacing a line raise on a sorted list.
    void Insert(int Index, const String& S) override;
    void InsertObject(int Index, const String& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;

    int IndexOf(const String& S) const override;
    // Binary search of a sorted list: true when S is there; Index is where it is or would go.
    virtual bool Find(const String& S, int& Index) const;
    // Both leave a Sorted list alone: it is in order already.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    // Re-sorts a sorted list under the new comparison.
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int Index) const override;
    int GetCount() const override { return static_cast<int>(FList.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const String& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const String& S1, const String& S2) const override;

    // Fire OnChanging before and OnChange after a change; inside an update each fires once.
    virtual void Changing();
    virtual void Changed();

private:
    struct TStringItem {
        String FString;
        TObject* FObject = nullptr;
    };

    void CheckIndex(int Index) const;
    void CheckUnsorted() const;
    void InsertItem(int Index, const String& S, TObject* AObject);
    void SortBy(const TStringListSortCompare& Compare);

    std::vector<TStringItem> FList;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FChangingSent = false;
    bool FChangePending = false;
};

} // namespace fw
