/*
 * Exercises fw::TList, a list of raw pointers, through its public calls and its Notify hook. Most
 * tests fill an IntList, change its List and compare Order() with the expected digits. Calls that
 * must fail run through ListErrorOf, which turns the list's exception into text. The last test
 * uses a subclass whose Notify logs and frees heap strings, so the log shows when and in what
 * order the list lets go of its items.
 */
#include "framework/core/class_impl.h"
#include "framework/core/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Items are ints held by address, so tests can read the order back as numbers.
struct IntList {
    // Each slot holds its own index, so &Values[v] reads back as v. An order passed to the
    // constructor may therefore name only 0 to 9.
    int Values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    fw::TList List;

    explicit IntList(std::vector<int> Order) {
        for (int v : Order) List.Add(&Values[v]);
    }
    std::vector<int> Order() const {
        std::vector<int> out;
        // A null slot is reported as -1, a number no element of Values starts with, so empty slots
        // stay visible.
        for (int i = 0; i < List.Count(); ++i)
            out.push_back(List.Items(i) ? *static_cast<int*>(List.Items(i)) : -1);
        return out;
    }
};

// Catches EListError alone; another exception type escapes and fails the test.
std::string ListErrorOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const fw::EListError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(List, AddInsertDeleteAndSearch) {
    IntList l({1, 2, 3});
    l.List.Insert(0, &l.Values[0]);
    // The list holds 0 1 2 3 here, so index 4 equals Count and Insert appends.
    l.List.Insert(4, &l.Values[4]);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    l.List.Delete(1);
    // Delete(1) left 0 2 3 4, so 3 is found at index 2. The second Remove finds nothing and
    // answers -1.
    EXPECT_EQ(l.List.Remove(&l.Values[3]), 2);
    EXPECT_EQ(l.List.Remove(&l.Values[3]), -1);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(l.List.IndexOf(&l.Values[4]), 2);
    EXPECT_EQ(l.List.First(), &l.Values[0]);
    EXPECT_EQ(l.List.Last(), &l.Values[4]);
    EXPECT_EQ(l.List.Extract(&l.Values[2]), &l.Values[2]);
    EXPECT_EQ(l.List.Extract(&l.Values[2]), nullptr);
    l.List.SetItems(0, &l.Values[9]);
    EXPECT_EQ(l.Order(), (std::vector<int>{9, 4}));
}

TEST(List, MoveAndExchangeKeepTheOthersInOrder) {
    struct Case {
        int From, To;
        std::vector<int> Expected;
    };
    // To is the position in the finished list: 1 -> 3 takes 1 out, leaving 0 2 3 4, then puts it
    // back at index 3, giving 0 2 3 1 4.
    const Case cases[] = {
        {0, 4, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}},
        {3, 1, {0, 3, 1, 2, 4}}, {2, 2, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        IntList l({0, 1, 2, 3, 4});
        l.List.Move(c.From, c.To);
        EXPECT_EQ(l.Order(), c.Expected) << c.From << " -> " << c.To;
    }
    IntList l({0, 1, 2});
    l.List.Exchange(0, 2);
    EXPECT_EQ(l.Order(), (std::vector<int>{2, 1, 0}));
}

TEST(List, BadIndexesCountsAndCapacitiesRaiseTheListError) {
    IntList l({0, 1, 2});
    fw::TList& list = l.List;
    struct Case {
        std::function<void()> Action;
        std::string Message;
    };
    // Each message carries the offending number. Insert accepts Count itself, so with three items
    // its first bad index is 4, while Items already fails at 3. A capacity of 2 is refused because
    // three items would not fit. On an empty list Last looks for Count - 1, hence the -1.
    const Case cases[] = {
        {[&] { list.Items(3); }, "List index out of bounds (3)"},
        {[&] { list.Items(-1); }, "List index out of bounds (-1)"},
        {[&] { list.Delete(3); }, "List index out of bounds (3)"},
        {[&] { list.Insert(4, nullptr); }, "List index out of bounds (4)"},
        {[&] { list.SetItems(5, nullptr); }, "List index out of bounds (5)"},
        {[&] { list.Exchange(0, 7); }, "List index out of bounds (7)"},
        {[&] { list.Move(0, 3); }, "List index out of bounds (3)"},
        {[&] { list.Move(-2, 0); }, "List index out of bounds (-2)"},
        {[&] { list.SetCapacity(2); }, "List capacity out of bounds (2)"},
        {[&] { list.SetCapacity(fw::TList::MaxListSize + 1); },
         "List capacity out of bounds (" + std::to_string(fw::TList::MaxListSize + 1) + ")"},
        {[&] { list.SetCount(-1); }, "List count out of bounds (-1)"},
        {[] { fw::TList().First(); }, "List index out of bounds (0)"},
        {[] { fw::TList().Last(); }, "List index out of bounds (-1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ListErrorOf(c.Action), c.Message);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2})) << "failed calls change nothing";
}

TEST(List, CountAndCapacity) {
    IntList l({0, 1, 2});
    EXPECT_GE(l.List.Capacity(), 3);
    // Growing the count adds null slots, which Pack then removes.
    l.List.SetCount(5);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, -1, -1}));
    l.List.Pack();
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2}));
    // With capacity equal to count the next Add has to grow the list; a result above 4 shows that
    // it reserves more than the one slot needed.
    l.List.SetCapacity(3);
    EXPECT_EQ(l.List.Capacity(), 3);
    l.List.Add(&l.Values[3]);
    EXPECT_GT(l.List.Capacity(), 4);
    l.List.SetCount(1);
    EXPECT_EQ(l.Order(), (std::vector<int>{0}));
    l.List.Clear();
    EXPECT_EQ(l.List.Count(), 0);
    EXPECT_EQ(l.List.Capacity(), 0);
}

TEST(List, SortOrdersByTheCompareFunctionAndSurvivesABadOne) {
    IntList l({5, 3, 9, 0, 7, 3, 1, 8, 2, 6});
    auto ascending = [](void* A, void* B) { return *static_cast<int*>(A) - *static_cast<int*>(B); };
    l.List.Sort(ascending);
    EXPECT_EQ(l.Order(), (std::vector<int>{0, 1, 2, 3, 3, 5, 6, 7, 8, 9}));
    // A compare that contradicts itself must not lead the sort outside the list.
    int calls = 0;
    // The results run 0, 1, -1 over and over whatever the items are, so only the count can be
    // checked afterwards.
    l.List.Sort([&](void*, void*) { return (++calls % 3) - 1; });
    EXPECT_EQ(l.List.Count(), 10);
    fw::TList empty;
    empty.Sort(ascending);
}

// A list that owns its items, as a subclass that frees them on deletion.
class TOwningList : public fw::TList {
    FW_CLASS(TOwningList, fw::TList)
public:
    // Must be set before the first Add, because Notify uses it without a null check.
    std::vector<std::string>* Log = nullptr;

protected:
    void Notify(void* Ptr, fw::TListNotification Action) override {
        auto* s = static_cast<std::string*>(Ptr);
        // The text is read before the delete below. An extracted item is logged as "x" and stays
        // alive.
        Log->push_back((Action == fw::lnAdded ? "+" : Action == fw::lnDeleted ? "-" : "x") + *s);
        if (Action == fw::lnDeleted) delete s;
    }
};
FW_IMPLEMENT_CLASS(TOwningList)

TEST(List, NotificationsLetASubclassOwnItsItemsUntilFree) {
    std::vector<std::string> log;
    auto* list = new TOwningList;
    list->Log = &log;
    list->Add(new std::string("a"));
    list->Add(new std::string("b"));
    list->Add(new std::string("c"));
    // Extract hands the string over to the test, which is why it is deleted at the end.
    auto* kept = static_cast<std::string*>(list->Extract(list->Items(1)));
    // Replacing a slot reports the old item before the new one: "-a", then "+d". Free then finds d
    // and c in the list and releases them from the end, "-c" before "-d".
    list->SetItems(0, new std::string("d"));
    list->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c", "xb", "-a", "+d", "-c", "-d"}));
    delete kept;
}

} // namespace
