/*
 * Keeps an ordered list of items in step with the back pointer each item holds. An item joins
 * through InsertItem, from its constructor or SetCollection, and normally leaves through
 * RemoveItem, which SetCollection calls when the item is moved or destroyed; freeing an item is
 * thus what takes it off the list. Changes go through Changed to the virtual Update and are
 * dropped while FUpdateCount is above zero; EndUpdate then sends one for the whole collection.
 */
#include "framework/core/collection.h"

#include "framework/core/class_impl.h"

namespace fw {

FW_IMPLEMENT_CLASS(TCollectionItem)
FW_IMPLEMENT_CLASS(TCollection)
FW_IMPLEMENT_CLASS(TOwnedCollection)

// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection) {
    // Added is not called here: its virtual notifications would see an item whose subclass part is
    // not yet built.
    if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    // Only reached without Destroy when a subclass's Destroy skipped its inherited call.
    if (FCollection) FCollection->FItems.Remove(this);
}

void TCollectionItem::Destroy() {
    // This is the step that shortens the collection's list; the loop in TCollection::Clear ends
    // only because of it.
    SetCollection(nullptr);
    inherited::Destroy();
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    // Checked before the old collection is left, so a refused item stays where it was.
    if (Value && !InheritsFrom(Value->ItemClass()))
        throw EInvalidOperation("A " + ClassName() + " cannot join a collection of " +
                                Value->ItemClass()->Name);
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) {
        Value->InsertItem(this);
        Value->Added(this);
    }
}

int TCollectionItem::Index() const {
    return FCollection ? FCollection->FItems.IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(int Value) {
    const int current = Index();
    if (current < 0 || current == Value) return;
    FCollection->FItems.Move(current, Value);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const String& Value) {
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// TCollection

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {
    if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidOperation(String(ItemClass ? ItemClass->Name : "nil") +
                                " is not a collection item class");
}

TCollection::~TCollection() {
    // Items still here when the collection was not freed through Destroy: free them quietly.
    while (Count() > 0) {
        TCollectionItem* item = Items(Count() - 1);
        // The item is unlinked before Free, so its Destroy finds no collection and calls nothing
        // back on this half-destroyed object.
        FItems.Delete(Count() - 1);
        item->FCollection = nullptr;
        item->Free();
    }
}

void TCollection::Destroy() {
    // Tear-down is no change worth reporting.
    ++FUpdateCount;
    // Notify still gets cnExtracting for each item here; only Update is held back.
    Clear();
    inherited::Destroy();
}

void TCollection::Assign(TPersistent* Source) {
    // Clear would otherwise empty the source before it is copied.
    if (Source == this) return;
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) {
        inherited::Assign(Source);
        return;
    }
    WithinUpdate(*this, [&] {
        Clear();
        for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
    });
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass->ItemFactory)
        throw EInvalidOperation(String("Cannot create an item of the abstract class ") + FItemClass->Name);
    TCollectionItem* item = FItemClass->ItemFactory(this);
    Added(item);
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > Count()) TList::Error(SListIndexError, Index);
    TCollectionItem* item = Add();
    // Add has put the item last and reported it. With 3 items, Insert(1) then moves it from 3 to 1
    // and reports again, while Insert(3) moves nothing.
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    // Free leads to RemoveItem, so a cnExtracting follows this cnDeleting.
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (Count() == 0) return;
    WithinUpdate(*this, [&] {
        while (Count() > 0) Items(Count() - 1)->Free();
    });
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    Changed();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FID == ID) return Items(i);
    return nullptr;
}

void TCollection::SetItems(int Index, TCollectionItem* Value) {
    Items(Index)->Assign(Value);
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.Add(Item);
    Item->FCollection = this;
    // IDs are not reused: after items 0, 1 and 2, deleting 1 makes the next one 3.
    Item->FID = FNextID++;
}

void TCollection::Added(TCollectionItem* Item) {
    SetItemName(Item);
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    FItems.Remove(Item);
    Item->FCollection = nullptr;
    Changed();
}

} // namespace fw
