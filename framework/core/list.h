// TList: a growable array of untyped pointers with checked indexes. The list owns nothing; a
// subclass that owns its items frees them in Notify (lnDeleted) or in its Destroy override, which
// Free() runs while the subclass is still whole.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace fw {

enum TListNotification : Byte {
    lnAdded,
    lnExtracted,
    lnDeleted,
};

// The list errors' texts; "%d" stands for the offending number.
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SListCountError = "List count out of bounds (%d)";

// Message with its "%d" replaced by Data.
String ListErrorText(const char* Message, int Data);

// Negative when Item1 sorts before Item2, 0 when equal, positive after.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
    FW_CLASS(TList, TObject)

public:
    // The largest Count and Capacity a list accepts.
    static constexpr int MaxListSize = 0x7FFFFFFF / 16;

    TList() = default;
    void Destroy() override;

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Removes the first occurrence of Item; answers its former index, or -1.
    int Remove(void* Item);
    // Takes Item out without it counting as deleted; answers Item, or nullptr when absent.
    void* Extract(void* Item);
    virtual void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Drops the nullptr entries.
    void Pack();
    void Sort(const TListSortCompare& Compare);

    int IndexOf(const void* Item) const;
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Growing fills the new entries with nullptr; shrinking deletes the entries past the end.
    void SetCount(int NewCount);
    int Capacity() const { return FCapacity; }
    void SetCapacity(int NewCapacity);
    void* Items(int Index) const;
    void SetItems(int Index, void* Item);

    // Raises EListError with Message, whose "%d" is replaced by Data.
    [[noreturn]] static void Error(const char* Message, int Data);

protected:
    virtual void Notify(void* Ptr, TListNotification Action) {}

private:
    void CheckIndex(int Index) const;

    std::vector<void*> FItems;
    int FCapacity = 0;
};

// Sorts positions Left..Right of a sequence known only through Compare and Exchange, both taking
// positions. Stays within the range whatever Compare answers, and recurses on the smaller part.
template <class CompareAt, class ExchangeAt>
void QuickSortPositions(int Left, int Right, CompareAt Compare, ExchangeAt Exchange) {
    while (Left < Right) {
        int i = Left;
        int j = Right;
        int pivot = Left + (Right - Left) / 2;
        while (i <= j) {
            while (i < Right && Compare(i, pivot) < 0) ++i;
            while (j > Left && Compare(j, pivot) > 0) --j;
            if (i > j) break;
            if (i != j) {
                Exchange(i, j);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
            }
            ++i;
            --j;
        }
        if (j - Left < Right - i) {
            QuickSortPositions(Left, j, Compare, Exchange);
            Left = i;
        } else {
            QuickSortPositions(i, Right, Compare, Exchange);
            Right = j;
        }
    }
}

// Moves the element at CurIndex to NewIndex, shifting those between by one (indexes checked).
template <class Vector> void MoveElement(Vector& Items, int CurIndex, int NewIndex) {
    const auto from = Items.begin() + CurIndex;
    const auto to = Items.begin() + NewIndex;
    if (CurIndex < NewIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

// Runs Run between Target.BeginUpdate() and Target.EndUpdate(), ending the update when Run raises.
// EndUpdate may fire events that raise in turn, so it is not left to a destructor.
template <class Target, class Body> void WithinUpdate(Target& T, Body&& Run) {
    T.BeginUpdate();
    try {
        Run();
    } catch (...) {
        T.EndUpdate();
        throw;
    }
    T.EndUpdate();
}

} // namespace fw
