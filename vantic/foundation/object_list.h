// TxkCustomList: a growable array of untyped references with checked indexes, insertion, deletion,
// moving, exchanging, search and packing (squeezing out nil entries, optionally reporting each).
// TXKObjectList holds owned objects: clearing, deleting by index and shrinking free them.
//
// Slots are pointer-sized; Capacity counts slots (the block's size in bytes divided by the size of
// a pointer).
#pragma once

#include "framework/core/object.h"

#include <functional>

namespace vantic {

// Told the index of each nil slot that DoPack is about to remove.
using TxkPackProc = std::function<void(int Index)>;

class TxkCustomList : public fw::TObject {
    FW_CLASS(TxkCustomList, fw::TObject)

public:
    TxkCustomList() = default;
    void Destroy() override;

    int Capacity() const { return FCapacity; }
    int Count() const { return FCount; }

    virtual int ExpandSize();
    virtual void* GetItem(int Index);
    // The slot's address, unchecked.
    virtual void** GetPointer(int Index);
    virtual void CheckIndex(int Index);
    virtual void ReAllocList(int NewCapacity);
    virtual void SetCapacity(int NewCapacity);
    virtual void SetCount(int NewCount);
    virtual void SetItem(int Index, void* Item);
    virtual int Add(void* Item);
    virtual void* Delete(int Index);
    virtual int DeleteItem(void* Item);
    virtual int IndexOf(void* Item);
    virtual void Clear();
    virtual void Switch(int Index1, int Index2);
    virtual void Insert(int Index, void* Item);
    virtual void Move(int CurIndex, int NewIndex);
    virtual void Pack();

    TxkCustomList* Expand();
    void* First() { return GetItem(0); }
    void* Last() { return GetItem(FCount - 1); }
    void DoPack(const TxkPackProc& Proc);

protected:
    ~TxkCustomList() override;

private:
    // Removes Length slots from Index on; the later entries move down.
    void RemoveSlots(int Index, int Length);

    int FCapacity = 0;
    int FCount = 0;
    void** FList = nullptr;
};

class TXKObjectList : public TxkCustomList {
    FW_CLASS(TXKObjectList, TxkCustomList)

public:
    TXKObjectList() = default;

    // Shrinking below Count also frees the objects that drop out.
    void SetCapacity(int NewCapacity) override;
    void SetCount(int NewCount) override;
    void Clear() override;
    // Removes the entry without freeing it.
    int DeleteItem(void* Item) override;
    // Removes the entry and frees its object; answers nullptr. It overrides the list's Delete, so a
    // call through a TxkCustomList pointer frees the object too: a function of the same signature
    // cannot open a slot of its own beside the base's, and an owning list that handed out its
    // object on one path and freed it on the other would leave callers to guess who frees it.
    void* Delete(int Index) override;

    int Add(fw::TObject* Obj) { return TxkCustomList::Add(Obj); }
    fw::TObject* First() { return GetObject(0); }
    fw::TObject* Last() { return GetObject(Count() - 1); }
    fw::TObject* GetObject(int Index) { return static_cast<fw::TObject*>(GetItem(Index)); }
    void SetObject(int Index, fw::TObject* Obj) { SetItem(Index, Obj); }

protected:
    ~TXKObjectList() override = default;

private:
    // Frees the objects from Index to Count - 1 and clears their slots.
    void FreeFrom(int Index);
};

} // namespace vantic
