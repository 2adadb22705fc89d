/*
 * Exercises a list of untyped pointers and the variant of it that owns its objects, then the
 * memory helpers. The plain list is filled with the addresses of three integers and compared as a
 * whole through Items, so order, gaps and length are checked together. For the owning list the
 * counter in Tracked shows at which call an object is freed and at which it is handed back.
 */
#include "vantic/foundation/memory.h"
#include "vantic/foundation/object_list.h"

#include "framework/core/exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantic {
namespace {

// A list freed through Free(), as the framework's objects are.
template <class L> struct Owned {
    L* List = new L;
    // Runs on leaving the scope, so the list is freed even when a failed check returns early.
    ~Owned() { List->Free(); }
    L* operator->() { return List; }
};

// Only the addresses matter: three distinct pointers that are not null.
int A, B, C;
void* const a = &A;
void* const b = &B;
void* const c = &C;

std::vector<void*> Items(TxkCustomList* List) {
    std::vector<void*> items;
    for (int i = 0; i < List->Count(); ++i) items.push_back(List->GetItem(i));
    return items;
}

TEST(ObjectList, GrowsByTheStepsAsItemsAreAdded) {
    Owned<TxkCustomList> list;
    std::vector<int> capacities;
    for (int i = 0; i < 48; ++i) {
        list->Add(a);
        if (capacities.empty() || capacities.back() != list->Capacity())
            capacities.push_back(list->Capacity());
    }
    // Only changes of capacity are recorded. The list doubles up to 32 and then grows by 16: the
    // 33rd item takes it from 32 to 48, and the 48th still fits.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 32, 48}));
    EXPECT_EQ(list->Count(), 48);
}

TEST(ObjectList, AddAndInsertPlaceItems) {
    Owned<TxkCustomList> list;
    EXPECT_EQ(list->Add(a), 0);
    EXPECT_EQ(list->Add(c), 1);
    list->Insert(1, b);
    // An index equal to Count is allowed for Insert and appends.
    list->Insert(list->Count(), a);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{a, b, c, a}));
    EXPECT_EQ(list->First(), a);
    EXPECT_EQ(list->Last(), a);
    EXPECT_EQ(list->IndexOf(c), 2);
    EXPECT_EQ(list->IndexOf(nullptr), -1);
}

TEST(ObjectList, BadIndexesRaiseTheListIndexErrorAndChangeNothing) {
    Owned<TxkCustomList> list;
    list->Add(a);
    // Insert accepts 0 to Count, so with one item 2 is the first index too high; GetItem already
    // fails at 1.
    EXPECT_THROW(list->Insert(2, b), fw::EListError);
    EXPECT_THROW(list->Insert(-1, b), fw::EListError);
    EXPECT_THROW(list->GetItem(1), fw::EListError);
    EXPECT_THROW(list->SetItem(-1, b), fw::EListError);
    EXPECT_THROW(list->Switch(0, 1), fw::EListError);
    EXPECT_THROW(list->Move(0, 1), fw::EListError);
    EXPECT_THROW(list->Move(5, 0), fw::EListError);
    EXPECT_THROW(list->SetCount(-1), fw::EListError);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{a}));
    try {
        list->SetCapacity(-3);
        FAIL();
    } catch (const fw::EListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (-3)");
    }
}

TEST(ObjectList, SetCountFillsWithNilAndCapacityShortensTheList) {
    Owned<TxkCustomList> list;
    list->SetCount(10);
    EXPECT_EQ(list->Count(), 10);
    EXPECT_GE(list->Capacity(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->GetItem(i), nullptr);
    list->SetItem(0, a);
    list->SetItem(1, b);
    // A capacity below Count cuts the list, so b is dropped; growing again gives nil in its place
    // and not the old pointer.
    list->SetCapacity(1);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{a}));
    list->SetCount(3);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{a, nullptr, nullptr}));
}

TEST(ObjectList, MoveSwitchAndDelete) {
    struct Case {
        int From, To;
        std::vector<void*> Expected;
    };
    // To is the place in the finished list: moving 0 to 2 takes a out, leaving b, c, and puts it
    // back at index 2.
    for (const Case& k : {Case{0, 2, {b, c, a}}, Case{2, 0, {c, a, b}}, Case{1, 1, {a, b, c}}}) {
        Owned<TxkCustomList> list;
        for (void* p : {a, b, c}) list->Add(p);
        list->Move(k.From, k.To);
        EXPECT_EQ(Items(list.List), k.Expected) << k.From << "->" << k.To;
    }
    Owned<TxkCustomList> list;
    for (void* p : {a, b, c}) list->Add(p);
    list->Switch(0, 2);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{c, b, a}));
    // Delete takes an index and returns the item; DeleteItem takes the item and returns its index,
    // or -1 when it is absent.
    EXPECT_EQ(list->Delete(1), b);
    EXPECT_EQ(list->DeleteItem(a), 1);
    EXPECT_EQ(list->DeleteItem(a), -1);
    EXPECT_EQ(Items(list.List), (std::vector<void*>{c}));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Capacity(), 0);
}

TEST(ObjectList, PackReportsEachRunAsTheListStands) {
    struct Case {
        std::vector<void*> Start;
        std::vector<int> Reported;
        std::vector<void*> End;
    };
    // A run of nils is reported in full before it is removed, and later indexes count from the
    // shortened list. In the first case index 1 goes, which leaves a, b, nil, nil, c, so the next
    // run reports 2 and 3.
    const std::vector<Case> cases = {
        {{a, nullptr, b, nullptr, nullptr, c}, {1, 2, 3}, {a, b, c}},
        {{nullptr}, {0}, {}},
        {{a, b}, {}, {a, b}},
        {{nullptr, nullptr, a, nullptr}, {0, 1, 1}, {a}},
    };
    for (const Case& k : cases) {
        Owned<TxkCustomList> list;
        for (void* p : k.Start) list->Add(p);
        std::vector<int> reported;
        list->DoPack([&](int Index) {
            reported.push_back(Index);
            EXPECT_EQ(list->GetItem(Index), nullptr);
        });
        EXPECT_EQ(reported, k.Reported);
        EXPECT_EQ(Items(list.List), k.End);
    }
    Owned<TxkCustomList> list;
    list->Add(nullptr);
    list->Add(a);
    list->Pack();
    EXPECT_EQ(Items(list.List), (std::vector<void*>{a}));
}

// Counts how many of its kind are alive.
class Tracked : public fw::TObject {
public:
    static inline int Alive = 0;
    Tracked() { ++Alive; }
    ~Tracked() override { --Alive; }
};

TEST(ObjectList, OwnsItsObjects) {
    // The counter is static and outlives a test, so it starts from zero here.
    Tracked::Alive = 0;
    {
        Owned<TXKObjectList> list;
        for (int i = 0; i < 5; ++i) list->Add(new Tracked);
        EXPECT_EQ(list->Delete(0), nullptr);
        EXPECT_EQ(Tracked::Alive, 4);
        TxkCustomList* asList = list.List;
        EXPECT_EQ(asList->Delete(0), nullptr); // the owner frees on every path
        EXPECT_EQ(Tracked::Alive, 3);
        list->Add(new Tracked);
        fw::TObject* kept = list->GetObject(0);
        // DeleteItem gives the object up without freeing it: the count stays at 4 until the caller
        // frees it.
        EXPECT_EQ(list->DeleteItem(kept), 0);
        EXPECT_EQ(Tracked::Alive, 4);
        kept->Free();
        list->SetCount(2);
        EXPECT_EQ(Tracked::Alive, 2);
        list->SetCapacity(1);
        EXPECT_EQ(Tracked::Alive, 1);
        EXPECT_EQ(list->Count(), 1);
        list->SetCount(0);
        EXPECT_EQ(Tracked::Alive, 0);
        list->Add(new Tracked);
        // A nil among the objects must not disturb the freeing of the others when the list goes.
        list->Add(nullptr);
        list->Add(new Tracked);
    }
    EXPECT_EQ(Tracked::Alive, 0);
}

TEST(Memory, PointerArithmeticAndOverlappingCopy) {
    char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    void* p = buffer;
    HugeInc(p, 3);
    EXPECT_EQ(p, buffer + 3);
    HugeDec(p, 2);
    EXPECT_EQ(p, buffer + 1);
    EXPECT_EQ(HugeOffset(buffer, 5), buffer + 5);
    HMemCpy(buffer + 2, buffer, 5);
    // Source and target overlap: bytes 0 to 4 land on 2 to 6 as they were before the copy, and
    // only the h at the end is left.
    EXPECT_EQ(std::string(buffer, 8), "ababcdeh");
    void* block = GlobalAllocPtr(GMEM_ZEROINIT, 16);
    EXPECT_EQ(GlobalPtrSize(block), 16u);
    EXPECT_EQ(static_cast<char*>(block)[15], 0);
    // The block may move, so the returned pointer replaces the old one; the added bytes are
    // zeroed.
    block = GlobalReAllocPtr(block, 32, GMEM_MOVEABLE | GMEM_ZEROINIT);
    EXPECT_EQ(GlobalPtrSize(block), 32u);
    EXPECT_EQ(static_cast<char*>(block)[31], 0);
    GlobalFreePtr(block);
}

} // namespace
} // namespace vantic
