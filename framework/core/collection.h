// TCollection: an ordered set of items of one class, created through that class's virtual
// constructor (its ItemFactory), owned and freed by the collection, streamed as a property of
// the collection's owner. Items know their collection, their index (settable, which moves them)
// and an ID that stays theirs while they are in it. Changes reach the collection's virtual Update,
// held back while an update is open and sent once when the outermost one ends.
#pragma once

#include "framework/core/list.h"
#include "framework/core/persistent.h"
#include "framework/core/types.h"

namespace fw {

class TCollection;

enum TCollectionNotification : Byte {
    cnAdded,
    cnExtracting, // the item is leaving the collection
    cnDeleting,   // the item is about to be freed by Delete
};

class TCollectionItem : public TPersistent {
    FW_CLASS(TCollectionItem, TPersistent)

public:
    // Joins Collection (when given) at its end. The collection's virtual notifications for the
    // new item come from TCollection::Add and Insert, once the item is whole.
    explicit TCollectionItem(TCollection* Collection);
    // Leaves the collection.
    void Destroy() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to the end of Value (or out of any collection for nullptr); Value must hold
    // items of the item's class or an ancestor of it.
    virtual void SetCollection(TCollection* Value);
    int ID() const { return FID; }
    // -1 outside a collection.
    int Index() const;
    // Moves the item within its collection; a bad index raises EListError.
    virtual void SetIndex(int Value);
    String DisplayName() const { return GetDisplayName(); }
    virtual void SetDisplayName(const String& Value);

protected:
    ~TCollectionItem() override;
    virtual TPersistent* GetOwner() const;
    virtual String GetDisplayName() const { return ClassName(); }
    // Reports a change to the collection: of this item alone, or of all items (Update(nullptr)).
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    FW_CLASS(TCollection, TPersistent)

public:
    // ItemClass must descend from TCollectionItem; Add and Insert create items of that class.
    explicit TCollection(TClass ItemClass);
    ~TCollection() override;
    void Destroy() override;

    // Replaces the items with one new item per item of a TCollection source, in order, each
    // copied with its Assign.
    void Assign(TPersistent* Source) override;

    TCollectionItem* Add();
    // A new item placed at Index.
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // nullptr when no item has that ID.
    TCollectionItem* FindItemID(int ID) const;

    int Count() const { return FItems.Count(); }
    TClass ItemClass() const { return FItemClass; }
    TCollectionItem* Items(int Index) const { return static_cast<TCollectionItem*>(FItems.Items(Index)); }
    // Copies Value into the item at Index.
    void SetItems(int Index, TCollectionItem* Value);
    TPersistent* Owner() const { return GetOwner(); }

protected:
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
    // Item changed, or (nullptr) the collection as a whole.
    virtual void Update(TCollectionItem* Item) {}
    // Lets a collection name a new item (the designer's default names).
    virtual void SetItemName(TCollectionItem* Item) {}
    void Changed();
    int UpdateCount() const { return FUpdateCount; }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void Added(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TClass FItemClass;
    TList FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

// A collection whose owner is given at creation, as the collections components publish.
class TOwnedCollection : public TCollection {
    FW_CLASS(TOwnedCollection, TCollection)

public:
    TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

} // namespace fw
