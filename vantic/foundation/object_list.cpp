/*
 * A growable array of untyped pointers and, on top of it, a list that frees the objects it holds.
 * Insertions and count changes that need room go through SetCapacity to ReAllocList, which
 * replaces the block and reads the capacity back from its size. The object list frees whatever a
 * smaller count or capacity would cut off, then lets the base class do the shrinking. Slots beyond
 * the count may hold old pointers after a removal, so they must not be read.
 */
#include "vantic/foundation/object_list.h"

#include "framework/core/class_impl.h"
#include "framework/core/list.h"
#include "vantic/foundation/memory.h"

#include <algorithm>
#include <utility>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomList)
FW_IMPLEMENT_CLASS(TXKObjectList)

namespace {

constexpr int SlotSize = static_cast<int>(sizeof(void*));

} // namespace

TxkCustomList::~TxkCustomList() {
    // Gives back just the block; whatever the slots point to is not freed here. After Destroy the
    // pointer is already null and this does nothing.
    GlobalFreePtr(FList);
}

void TxkCustomList::Destroy() {
    Clear();
    inherited::Destroy();
}

int TxkCustomList::ExpandSize() {
    // Starting from empty, the capacity runs 0, 4, 8, 16, 32, 48.
    if (FCapacity > 8) return FCapacity + 16;
    if (FCapacity > 4) return FCapacity + 8;
    return FCapacity + 4;
}

TxkCustomList* TxkCustomList::Expand() {
    SetCapacity(ExpandSize());
    return this;
}

void* TxkCustomList::GetItem(int Index) {
    CheckIndex(Index);
    return FList[Index];
}

void** TxkCustomList::GetPointer(int Index) {
    // The index is not checked, and the address goes stale as soon as the block is reallocated.
    return FList + Index;
}

void TxkCustomList::CheckIndex(int Index) {
    if (Index < 0 || Index >= FCount) fw::TList::Error(fw::SListIndexError, Index);
}

void TxkCustomList::ReAllocList(int NewCapacity) {
    if (NewCapacity > fw::TList::MaxListSize) throw fw::EOutOfMemory("Out of memory");
    const std::size_t bytes = static_cast<std::size_t>(NewCapacity) * SlotSize;
    const int kept = std::min(FCount, NewCapacity);
    void* block = FList ? GlobalReAllocPtr(FList, bytes, GMEM_MOVEABLE) : nullptr;
    // Reached for the first allocation and when resizing fails. The old block is freed only after
    // the copy, so the list is unchanged if the exception is thrown.
    if (!block) {
        block = GlobalAllocPtr(GMEM_FIXED, bytes);
        if (!block) throw fw::EOutOfMemory("Out of memory");
        HMemCpy(block, FList, static_cast<std::size_t>(kept) * SlotSize);
        GlobalFreePtr(FList);
    }
    FList = static_cast<void**>(block);
    FCount = kept;
    // The count was cut to fit when shrinking; the loop below then nulls every slot after it.
    FCapacity = static_cast<int>(GlobalPtrSize(block) / SlotSize);
    for (int i = FCount; i < FCapacity; ++i) FList[i] = nullptr;
}

void TxkCustomList::SetCapacity(int NewCapacity) {
    if (NewCapacity < 0) fw::TList::Error(fw::SListIndexError, NewCapacity);
    if (NewCapacity != FCapacity) ReAllocList(NewCapacity);
}

void TxkCustomList::SetCount(int NewCount) {
    if (NewCount < 0) fw::TList::Error(fw::SListIndexError, NewCount);
    if (NewCount > FCapacity) SetCapacity(NewCount);
    // Slots left behind by RemoveSlots or a lower count can hold old pointers, so they are nulled
    // before they become items again.
    for (int i = FCount; i < NewCount; ++i) FList[i] = nullptr;
    FCount = NewCount;
}

void TxkCustomList::SetItem(int Index, void* Item) {
    CheckIndex(Index);
    FList[Index] = Item;
}

int TxkCustomList::Add(void* Item) {
    Insert(FCount, Item);
    return FCount - 1;
}

void* TxkCustomList::Delete(int Index) {
    void* item = GetItem(Index);
    RemoveSlots(Index, 1);
    return item;
}

int TxkCustomList::DeleteItem(void* Item) {
    // Only the first match is removed; a null Item finds the first empty slot.
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

int TxkCustomList::IndexOf(void* Item) {
    for (int i = 0; i < FCount; ++i)
        if (FList[i] == Item) return i;
    return -1;
}

void TxkCustomList::Clear() {
    GlobalFreePtr(FList);
    FList = nullptr;
    FCount = 0;
    FCapacity = 0;
}

void TxkCustomList::Switch(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TxkCustomList::Insert(int Index, void* Item) {
    if (Index < 0 || Index > FCount) fw::TList::Error(fw::SListIndexError, Index);
    // Growing comes first because it may move FList, from which the addresses below are computed.
    if (FCount == FCapacity) Expand();
    HMemCpy(FList + Index + 1, FList + Index, static_cast<std::size_t>(FCount - Index) * SlotSize);
    FList[Index] = Item;
    ++FCount;
}

void TxkCustomList::Move(int CurIndex, int NewIndex) {
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    void* item = GetItem(CurIndex);
    // The slots between the two places close up by one: in A, B, C, D, moving 0 to 2 shifts B and
    // C down and gives B, C, A, D.
    if (CurIndex < NewIndex)
        HMemCpy(FList + CurIndex, FList + CurIndex + 1,
                static_cast<std::size_t>(NewIndex - CurIndex) * SlotSize);
    else
        HMemCpy(FList + NewIndex + 1, FList + NewIndex,
                static_cast<std::size_t>(CurIndex - NewIndex) * SlotSize);
    FList[NewIndex] = item;
}

void TxkCustomList::Pack() {
    DoPack(nullptr);
}

void TxkCustomList::DoPack(const TxkPackProc& Proc) {
    int i = 0;
    while (i < FCount) {
        if (FList[i]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < FCount && !FList[end]) ++end;
        // Proc sees a run's indexes before that run is removed but after earlier ones are. For
        // null, A, null, null, B it gets 0, then 1 and 2, and A, B remain.
        if (Proc)
            for (int j = i; j < end; ++j) Proc(j);
        RemoveSlots(i, end - i);
    }
}

void TxkCustomList::RemoveSlots(int Index, int Length) {
    HMemCpy(FList + Index, FList + Index + Length,
            static_cast<std::size_t>(FCount - Index - Length) * SlotSize);
    FCount -= Length;
}

void TXKObjectList::FreeFrom(int Index) {
    for (int i = Index; i < Count(); ++i) {
        // The slot is looked up anew each round and emptied before Free, so code run by the
        // object's destruction no longer finds it in the list.
        void** slot = GetPointer(i);
        auto* object = static_cast<fw::TObject*>(*slot);
        *slot = nullptr;
        if (object) object->Free();
    }
}

void TXKObjectList::SetCapacity(int NewCapacity) {
    // A negative value skips the freeing and is left to the base class to report.
    if (NewCapacity >= 0 && NewCapacity < Count()) FreeFrom(NewCapacity);
    TxkCustomList::SetCapacity(NewCapacity);
}

void TXKObjectList::SetCount(int NewCount) {
    if (NewCount >= 0 && NewCount < Count()) FreeFrom(NewCount);
    TxkCustomList::SetCount(NewCount);
}

void TXKObjectList::Clear() {
    FreeFrom(0);
    TxkCustomList::Clear();
}

int TXKObjectList::DeleteItem(void* Item) {
    const int index = IndexOf(Item);
    // Calls the base Delete on purpose: the object leaves the list without being freed and belongs
    // to the caller again.
    if (index >= 0) TxkCustomList::Delete(index);
    return index;
}

void* TXKObjectList::Delete(int Index) {
    auto* object = static_cast<fw::TObject*>(TxkCustomList::Delete(Index));
    if (object) object->Free();
    // The object has just been freed, so there is no pointer to hand back.
    return nullptr;
}

} // namespace vantic
