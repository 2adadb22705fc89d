/*
 * Keeps an ordered array of raw pointers, with its capacity counted in FCapacity. Insert, Delete,
 * Extract and SetItems change the array first and call Notify afterwards, so an override sees the
 * list in its new state. Pack, Sort, Move and Exchange do not notify. A bad index, count or
 * capacity ends in Error, which throws before anything has changed.
 */
#include "framework/core/list.h"

#include "framework/core/class_impl.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace fw {

FW_IMPLEMENT_CLASS(TList)

namespace {

// The framework's growth steps: small lists grow by a few slots, large ones by a quarter.
int GrowthFor(int Capacity) {
    // Starting from 0, repeated growth gives capacities 4, 8, 12, 28, 44, 60, 76, 95.
    if (Capacity > 64) return Capacity / 4;
    if (Capacity > 8) return 16;
    return 4;
}

} // namespace

String ListErrorText(const char* Message, int Data) {
    String text = Message;
    // Only the first "%d" is replaced; a message without one passes unchanged.
    if (const auto at = text.find("%d"); at != String::npos) text.replace(at, 2, std::to_string(Data));
    return text;
}

void TList::Error(const char* Message, int Data) {
    throw EListError(ListErrorText(Message, Data));
}

void TList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
}

void TList::Destroy() {
    Clear();
    inherited::Destroy();
}

int TList::Add(void* Item) {
    const int index = Count();
    Insert(index, Item);
    return index;
}

void TList::Insert(int Index, void* Item) {
    // Index may equal Count(), which appends; that is how Add uses it.
    if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
    if (Count() == FCapacity) SetCapacity(std::min(MaxListSize, FCapacity + GrowthFor(FCapacity)));
    FItems.insert(FItems.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
    CheckIndex(Index);
    void* item = FItems[Index];
    FItems.erase(FItems.begin() + Index);
    if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

void* TList::Extract(void* Item) {
    const int index = IndexOf(Item);
    if (index < 0) return nullptr;
    FItems.erase(FItems.begin() + index);
    // Reported as lnExtracted, so a subclass that frees items on lnDeleted leaves this one to the
    // caller.
    Notify(Item, lnExtracted);
    return Item;
}

void TList::Clear() {
    // The count goes first, because SetCapacity refuses a capacity below Count().
    SetCount(0);
    SetCapacity(0);
}

void TList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // Moving 0 to 2 turns a, b, c, d into b, c, a, d.
    MoveElement(FItems, CurIndex, NewIndex);
}

void TList::Pack() {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

void TList::Sort(const TListSortCompare& Compare) {
    // For an empty list the range is 0 to -1, and the sort returns at once.
    QuickSortPositions(
        0, Count() - 1, [&](int A, int B) { return Compare(FItems[A], FItems[B]); },
        [&](int A, int B) { std::swap(FItems[A], FItems[B]); });
}

int TList::IndexOf(const void* Item) const {
    const auto at = std::find(FItems.begin(), FItems.end(), Item);
    return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
}

void TList::SetCount(int NewCount) {
    if (NewCount < 0 || NewCount > MaxListSize) Error(SListCountError, NewCount);
    if (NewCount > FCapacity) SetCapacity(NewCount);
    // Growing does not notify. Shrinking deletes from the end and reads Count() again each time,
    // so it still stops correctly if Notify removes further items.
    if (NewCount > Count())
        FItems.resize(NewCount, nullptr);
    else
        while (Count() > NewCount) Delete(Count() - 1);
}

void TList::SetCapacity(int NewCapacity) {
    if (NewCapacity < Count() || NewCapacity > MaxListSize) Error(SListCapacityError, NewCapacity);
    if (NewCapacity == FCapacity) return;
    try {
        // Filling a separate vector lets the capacity shrink as well as grow, and leaves FItems
        // and FCapacity untouched if the allocation fails.
        std::vector<void*> resized;
        resized.reserve(NewCapacity);
        resized.assign(FItems.begin(), FItems.end());
        FItems.swap(resized);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    }
    FCapacity = NewCapacity;
}

void* TList::Items(int Index) const {
    CheckIndex(Index);
    return FItems[Index];
}

void TList::SetItems(int Index, void* Item) {
    CheckIndex(Index);
    void* old = FItems[Index];
    // Storing the same pointer again must not report it as deleted, or an owning subclass would
    // free an item still in the list.
    if (old == Item) return;
    FItems[Index] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

} // namespace fw
