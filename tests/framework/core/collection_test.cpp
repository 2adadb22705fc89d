/*
 * Checks how a collection creates, numbers, orders, copies and frees its items, mainly through
 * what it reports to its subclass. An item's change travels through Changed to the collection's
 * Update, while joining and leaving arrive in Notify. Both append to Heard, so a test clears that
 * log just before the step it examines and then compares the exact sequence. Counters held by the
 * tests show how many items were destroyed.
 */
#include "framework/core/class_impl.h"
#include "framework/core/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A concrete item with one property that reports its changes, Title, and one that does not, Width.
class TColumnItem : public fw::TCollectionItem {
    FW_CLASS(TColumnItem, fw::TCollectionItem)
public:
    explicit TColumnItem(fw::TCollection* Collection) : TCollectionItem(Collection) {}

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) {
        // Setting the same title again reports nothing.
        if (Value == FTitle) return;
        FTitle = Value;
        // False reports this item alone, heard as "update" plus its title; adding or moving an
        // item is heard as "update all".
        Changed(false);
    }
    void Assign(fw::TPersistent* Source) override {
        // The cast gives null for a source of another class, and the call then falls through to
        // the inherited Assign, which raises EConvertError.
        if (auto* column = dynamic_cast<TColumnItem*>(Source)) {
            SetTitle(column->Title());
            Width = column->Width;
            return;
        }
        inherited::Assign(Source);
    }
    void Destroy() override {
        // The counter belongs to the test, so it can still be read after the item is gone.
        if (Destroyed) ++*Destroyed;
        inherited::Destroy();
    }

    int Width = 64;
    int* Destroyed = nullptr;

protected:
    fw::String GetDisplayName() const override {
        return FTitle.empty() ? inherited::GetDisplayName() : FTitle;
    }

private:
    std::string FTitle;
};
FW_IMPLEMENT_CLASS(TColumnItem)

// Records what the collection hears, and checks that every item it hears of is whole.
class TColumns : public fw::TOwnedCollection {
    FW_CLASS(TColumns, fw::TOwnedCollection)
public:
    // The class passed here is what Add and Insert create, and the casts in Column and AddColumn
    // depend on it.
    explicit TColumns(fw::TPersistent* AOwner = nullptr)
        : TOwnedCollection(AOwner, TColumnItem::StaticClass()) {}

    TColumnItem* Column(int Index) const { return static_cast<TColumnItem*>(Items(Index)); }
    TColumnItem* AddColumn(const std::string& Title) {
        // Add has already reported the item when it returns, so the title set next is heard as a
        // separate update.
        auto* column = static_cast<TColumnItem*>(Add());
        column->SetTitle(Title);
        return column;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < Count(); ++i) out.push_back(Column(i)->Title());
        return out;
    }

    Log Heard;

protected:
    void Notify(fw::TCollectionItem* Item, fw::TCollectionNotification Action) override {
        // The item must be a complete TColumnItem when it is announced. A call from inside its
        // base constructor would come too early for that.
        EXPECT_TRUE(fw::Is<TColumnItem>(Item));
        // Indexed by the enum's value, so the order of these words must match the order of the
        // notifications.
        const char* names[] = {"added", "extracting", "deleting"};
        Heard.push_back(std::string(names[Action]) + " " + std::to_string(Item->ID()));
    }
    void Update(fw::TCollectionItem* Item) override {
        // A null item means the collection as a whole changed.
        Heard.push_back(Item ? "update " + static_cast<TColumnItem*>(Item)->Title() : "update all");
    }
};
FW_IMPLEMENT_CLASS(TColumns)

TEST(Collection, AddCreatesItemsOfTheItemClassWithTheirOwnIDs) {
    TColumns columns;
    auto* a = columns.AddColumn("a");
    auto* b = columns.AddColumn("b");
    // Each AddColumn gives three entries: the notification, the update for the new item, and the
    // update for its title.
    EXPECT_EQ(columns.Heard, (Log{"added 0", "update all", "update a", "added 1", "update all", "update b"}));
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.Items(1), b);
    EXPECT_EQ(a->Collection(), &columns);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(columns.ItemClass(), TColumnItem::StaticClass());
    columns.Delete(0);
    auto* c = columns.AddColumn("c");
    EXPECT_EQ(c->ID(), 2) << "IDs are not reused";
    EXPECT_EQ(columns.FindItemID(1), b);
    EXPECT_EQ(columns.FindItemID(0), nullptr);
    EXPECT_EQ(c->DisplayName(), "c");
    // An item without a collection has index -1 and nobody to free it, so the test does.
    auto* loose = new TColumnItem(nullptr);
    EXPECT_EQ(loose->Index(), -1);
    loose->Free();
    EXPECT_THROW(columns.Items(2), fw::EListError);
}

TEST(Collection, InsertPlacesANewItem) {
    TColumns columns;
    columns.AddColumn("a");
    columns.AddColumn("c");
    static_cast<TColumnItem*>(columns.Insert(1))->SetTitle("b");
    EXPECT_EQ(columns.Titles(), (std::vector<std::string>{"a", "b", "c"}));
    try {
        // With three items, 4 lies beyond even the place after the last one.
        columns.Insert(4);
        FAIL();
    } catch (const fw::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (4)");
    }
    EXPECT_EQ(columns.Count(), 3) << "a refused insert leaves no item behind";
}

TEST(Collection, SettingIndexMovesTheItem) {
    // To is the index the item has after the move, not the item it is put in front of. Moving 0 to
    // 3 takes out "a", leaving b, c, d, and puts it back at index 3.
    struct Case {
        int From, To;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {0, 3, {"b", "c", "d", "a"}},
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "c", "b", "d"}},
        {2, 2, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        TColumns columns;
        for (const char* t : {"a", "b", "c", "d"}) columns.AddColumn(t);
        columns.Heard.clear();
        auto* moved = columns.Column(c.From);
        moved->SetIndex(c.To);
        EXPECT_EQ(columns.Titles(), c.Expected) << c.From << " -> " << c.To;
        EXPECT_EQ(moved->Index(), c.To);
        // A move is one update with no extracting or added entry, and a move to the item's own
        // place is silent.
        EXPECT_EQ(columns.Heard, c.From == c.To ? Log{} : Log{"update all"});
    }
    TColumns columns;
    columns.AddColumn("a");
    try {
        columns.Column(0)->SetIndex(5);
        FAIL();
    } catch (const fw::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}

TEST(Collection, AssignClearsThenClonesTheItemsInOrder) {
    TColumns source;
    // The character code gives each item a width other than the default 64, so a width that was
    // not copied shows up.
    for (const char* t : {"x", "y", "z"}) source.AddColumn(t)->Width = static_cast<int>(t[0]);
    TColumns dest;
    auto* old = dest.AddColumn("old");
    int destroyed = 0;
    old->Destroyed = &destroyed;
    dest.Heard.clear();

    dest.Assign(&source);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dest.Titles(), (std::vector<std::string>{"x", "y", "z"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(dest.Items(i), source.Items(i));
        EXPECT_EQ(dest.Column(i)->Width, source.Column(i)->Width);
    }
    // Numbering goes on from the cleared item, so the copies get 1 to 3. The titles set while
    // copying would each report an update, but these are held and merged into the single one at
    // the end.
    EXPECT_EQ(dest.Heard, (Log{"extracting 0", "added 1", "added 2", "added 3", "update all"}))
        << "one update for the whole copy";

    // Assigning a collection to itself must keep its items; clearing first would empty the source
    // as well.
    dest.Assign(&dest);
    EXPECT_EQ(dest.Titles(), (std::vector<std::string>{"x", "y", "z"}));
    dest.SetItems(0, source.Column(2));
    EXPECT_EQ(dest.Column(0)->Title(), "z");
}

// An item class that has no Assign of its own.
class TPlainItem : public fw::TCollectionItem {
    FW_CLASS(TPlainItem, fw::TCollectionItem)
public:
    explicit TPlainItem(fw::TCollection* Collection) : TCollectionItem(Collection) {}
};
FW_IMPLEMENT_CLASS(TPlainItem)

class TAbstractItem : public fw::TCollectionItem {
    FW_CLASS(TAbstractItem, fw::TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    // The pure virtual method means no instance can be made, yet the class can still be described
    // and named as an item class.
    virtual void Draw() = 0;
};
FW_IMPLEMENT_CLASS(TAbstractItem)

TEST(Collection, AssignErrorsEndTheUpdate) {
    fw::TCollection plain(TPlainItem::StaticClass());
    plain.Add();
    TColumns columns;
    columns.AddColumn("a");
    try {
        // Assign creates a TColumnItem and hands it the plain item. The cast there fails and the
        // inherited Assign raises, naming the source class first and the target second.
        columns.Assign(&plain);
        FAIL();
    } catch (const fw::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPlainItem to a TColumnItem");
    }
    columns.Heard.clear();
    // Had the failed Assign left its update open, both updates of this call would be held and the
    // last entry would be an "added" one.
    columns.AddColumn("b");
    EXPECT_EQ(columns.Heard.back(), "update b") << "no update is left open";

    TColumnItem* item = columns.Column(0);
    // An item is a valid persistent source but not a collection, so the collection's Assign
    // refuses it.
    EXPECT_THROW(columns.Assign(item), fw::EConvertError);
    try {
        // The class is checked before the item leaves its old collection, which is why plain still
        // has one item afterwards.
        plain.Items(0)->SetCollection(&columns);
        FAIL();
    } catch (const fw::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "A TPlainItem cannot join a collection of TColumnItem");
    }
    EXPECT_EQ(plain.Count(), 1);
    // An item class has to descend from TCollectionItem, and this is checked when the collection
    // is constructed.
    EXPECT_THROW(fw::TCollection(fw::TPersistent::StaticClass()), fw::EInvalidOperation);
    try {
        fw::TCollection(TAbstractItem::StaticClass()).Add();
        FAIL();
    } catch (const fw::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot create an item of the abstract class TAbstractItem");
    }
}

TEST(Collection, UpdatesAreHeldUntilTheOutermostEnd) {
    TColumns columns;
    columns.BeginUpdate();
    columns.BeginUpdate();
    // Notifications go out at once even while updates are held; the updates for the add and for
    // both titles are merged.
    columns.AddColumn("a")->SetTitle("b");
    // This takes the depth from 2 to 1, so nothing is reported yet.
    columns.EndUpdate();
    EXPECT_EQ(columns.Heard, (Log{"added 0"}));
    columns.EndUpdate();
    EXPECT_EQ(columns.Heard, (Log{"added 0", "update all"}));
    columns.EndUpdate();
    columns.Column(0)->SetTitle("c");
    EXPECT_EQ(columns.Heard.back(), "update c") << "an unmatched end opens nothing";
}

TEST(Collection, ItemsLeaveWhenFreedDeletedOrMoved) {
    TColumns first, second;
    auto* a = first.AddColumn("a");
    auto* b = first.AddColumn("b");
    first.Heard.clear();

    // The item leaves one collection and joins the other without being destroyed. It loses ID 1
    // and gets 0, the first number of the new collection, and each side reports one update.
    b->SetCollection(&second);
    EXPECT_EQ(first.Titles(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(second.Titles(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(b->Collection(), &second);
    EXPECT_EQ(b->ID(), 0) << "the new collection numbers the item";
    EXPECT_EQ(first.Heard, (Log{"extracting 1", "update all"}));
    EXPECT_EQ(second.Heard, (Log{"added 0", "update all"}));

    first.Heard.clear();
    // Freeing an item directly takes it out of its collection, but without the "deleting" notice
    // that Delete sends first.
    a->Free();
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(first.Heard, (Log{"extracting 0", "update all"}));

    second.Heard.clear();
    second.Delete(0);
    EXPECT_EQ(second.Heard, (Log{"deleting 0", "extracting 0", "update all"}));
}

TEST(Collection, OwnersAndFreeingTheItems) {
    fw::TPersistent owner;
    auto* columns = new TColumns(&owner);
    EXPECT_EQ(columns->Owner(), &owner);
    EXPECT_EQ(fw::TCollection(TColumnItem::StaticClass()).Owner(), nullptr);

    int destroyed = 0;
    for (const char* t : {"a", "b", "c"}) columns->AddColumn(t)->Destroyed = &destroyed;
    columns->Heard.clear();
    columns->Free();
    EXPECT_EQ(destroyed, 3);

    destroyed = 0;
    {
        // Here the destructor has to free the items, because nobody calls Free on a local
        // collection.
        TColumns local;
        local.AddColumn("a")->Destroyed = &destroyed;
        local.AddColumn("b")->Destroyed = &destroyed;
    }
    EXPECT_EQ(destroyed, 2) << "a collection that goes out of scope frees its items too";
}

TEST(Collection, TearDownReportsNoUpdates) {
    // Heard is read from inside the collection's own Destroy, so keep the log outside.
    class TWatched : public TColumns {
    public:
        Log* Outside = nullptr;
        void Destroy() override {
            // The items are gone after this call but the collection's own members still exist, so
            // Heard can be copied out.
            TColumns::Destroy();
            *Outside = Heard;
        }
    };
    Log heard;
    auto* columns = new TWatched;
    columns->Outside = &heard;
    columns->AddColumn("a");
    columns->AddColumn("b");
    columns->Heard.clear();
    columns->Free();
    // Items are freed from the last to the first, each announced as extracted, with no update for
    // a collection that is going away.
    EXPECT_EQ(heard, (Log{"extracting 1", "extracting 0"}));
}

} // namespace
