// TOrder: one in-memory order over a table's records, a B+tree whose inner nodes count the entries
// below each child. Entries are (key bytes, record identifier) pairs sorted by key, compared as
// unsigned bytes (a shorter key first), reversed for a descending order, and then by record
// identifier ascending so that every entry has one place. Insert, remove, search by key, going to
// the k-th entry, the rank of an entry and going to a fraction are O(log n). A unique order refuses
// a second entry with an equal key and is then left unchanged.
//
// Keys are opaque bytes here; engine/index/key.h encodes typed values so that byte order is value
// order. Key bytes live in one arena the order compacts when deleted keys outweigh live ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::index {

// A record as the driver names it: a physical record number or a stable row identifier.
using TRecordId = std::uint64_t;

struct TOrderEntry {
    std::string_view Key;
    TRecordId Record = 0;
};

class TOrder {
public:
    struct TNode;
    struct TLeaf;
    struct TInner;
    // A packed reference to an entry: key offset in the arena, key length, record.
    struct TSlot {
        std::uint64_t Key = 0;
        TRecordId Record = 0;
    };

    explicit TOrder(bool Unique = false, bool Descending = false);
    TOrder(TOrder&& Other);
    TOrder& operator=(TOrder&& Other);
    ~TOrder();

    bool Unique() const { return FUnique; }
    bool Descending() const { return FDescending; }
    std::size_t Size() const { return FSize; }

    // False when the order is unique and holds the key already; nothing changes then.
    bool Insert(std::string_view Key, TRecordId Record);
    // False when the entry is not in the order.
    bool Remove(std::string_view Key, TRecordId Record);
    void Clear();

    // The entry at a position (0 .. Size()-1); the key view is valid until the order changes.
    TOrderEntry At(std::size_t Position) const;
    std::optional<std::size_t> PositionOf(std::string_view Key, TRecordId Record) const;

    // Positions in order direction: the first entry whose key does not come before Key, and the
    // first whose key comes after it. [LowerBound, UpperBound) holds the entries equal to Key.
    std::size_t LowerBound(std::string_view Key) const;
    std::size_t UpperBound(std::string_view Key) const;
    // The positions [first, end) of the entries whose key starts with Prefix.
    std::pair<std::size_t, std::size_t> PrefixRange(std::string_view Prefix) const;

    // First entry 0.0, last 1.0; a fraction maps back to the nearest position.
    double Fraction(std::size_t Position) const;
    std::size_t PositionAtFraction(double Fraction) const;

    // Forward and backward walk in O(1) a step; invalidated by any change to the order.
    class TIterator {
    public:
        bool Valid() const { return FLeaf != nullptr; }
        TOrderEntry operator*() const;
        TIterator& operator++();
        TIterator& operator--();

    private:
        friend class TOrder;
        const TOrder* FOrder = nullptr;
        const TLeaf* FLeaf = nullptr;
        std::size_t FIndex = 0;
    };
    TIterator IteratorAt(std::size_t Position) const;

    // Replaces the contents with entries already sorted and checked (see TOrderBuilder).
    void Assign(std::vector<char> Arena, const std::vector<TSlot>& Sorted);

    // Order of two keys as this order sorts them (<0, 0, >0), records not considered.
    int CompareKeys(std::string_view A, std::string_view B) const;
    std::string_view KeyOf(const TSlot& Slot) const;

private:
    void Swap(TOrder& Other);
    template <class Before> std::size_t CountBefore(Before IsBefore) const;
    int CompareSlot(const TSlot& Slot, std::string_view Key, TRecordId Record) const;
    TNode* InsertInto(TNode* Node, const TSlot& Slot);
    bool RemoveFrom(TNode* Node, std::string_view Key, TRecordId Record);
    void Rebalance(TInner* Parent, std::size_t Child);
    void CompactIfWasteful();
    std::vector<TSlot> SortedSlots() const;

    bool FUnique;
    bool FDescending;
    std::size_t FSize = 0;
    std::vector<char> FArena;
    std::size_t FGarbage = 0;
    TNode* FRoot = nullptr;
};

// Builds an order from a scan faster than inserting one by one: keys are appended as the scan
// meets them, then sorted once and laid out leaf by leaf.
class TOrderBuilder {
public:
    TOrderBuilder(bool Unique = false, bool Descending = false);
    void Reserve(std::size_t Records, std::size_t KeyBytes);
    void Add(std::string_view Key, TRecordId Record);

    // Two records that share a key in a unique order.
    struct TDuplicate {
        std::string Key;
        TRecordId First = 0;
        TRecordId Second = 0;
    };
    // Fills Order; a duplicate in a unique order is returned instead and Order stays as it was.
    std::optional<TDuplicate> Finish(TOrder& Order);

private:
    struct TSortItem {
        std::uint64_t Chunk = 0; // eight key bytes from the depth being sorted
        std::uint32_t Rest = 0;  // key bytes left there, up to 9 ("more than eight")
        std::size_t Slot = 0;
    };
    // Sorts Items[First, Last), whose keys share their first Depth bytes.
    void SortFrom(std::vector<TSortItem>& Items, std::size_t First, std::size_t Last, std::size_t Depth);

    bool FUnique;
    bool FDescending;
    std::vector<char> FArena;
    std::vector<TOrder::TSlot> FSlots;
};

} // namespace engine::index
