/*
 * Keeps pairs of key and record sorted in a B+ tree that also counts the entries under each child,
 * so a position can be found by key and an entry by position in one descent. Slots hold an offset
 * and length into a shared byte arena instead of the key. Inserts append to the arena and split
 * full nodes; removals leave dead bytes behind, merge or refill thin nodes, and rewrite the arena
 * once the waste is large. TOrderBuilder collects unsorted keys, sorts them together and has
 * Assign lay out the tree from the leaves up.
 */
#include "engine/index/order.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine::index {

namespace {

constexpr std::size_t LeafCapacity = 128;
constexpr std::size_t InnerCapacity = 64;
// Bulk layouts leave room so that the first inserts after a build do not split every node.
constexpr std::size_t LeafFill = LeafCapacity * 7 / 8;
constexpr std::size_t InnerFill = InnerCapacity * 7 / 8;
// A slot's Key packs the arena offset above the low 24 bits and the length into them: offset 5 and
// length 3 give 5 * 2^24 + 3. A key can therefore be at most 16777215 bytes long, which Insert and
// Add check.
constexpr unsigned LengthBits = 24;
constexpr std::uint64_t LengthMask = (std::uint64_t{1} << LengthBits) - 1;
// The arena is compacted when deleted keys take more than half of it and at least this much.
constexpr std::size_t CompactionThreshold = std::size_t{1} << 20;

template <class T> int Order(const T& A, const T& B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Bytes compare as unsigned, and a key that is a prefix of another comes first. The test on n
// keeps memcmp away from the null pointer an empty view may carry.
int CompareBytes(std::string_view A, std::string_view B) {
    std::size_t n = std::min(A.size(), B.size());
    int c = n ? std::memcmp(A.data(), B.data(), n) : 0;
    if (c) return c < 0 ? -1 : 1;
    return Order(A.size(), B.size());
}

// The smallest byte string greater than every string that starts with Prefix, if there is one.
std::optional<std::string> PrefixSuccessor(std::string_view Prefix) {
    std::string s(Prefix);
    while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xFF) s.pop_back();
    // "AB" gives "AC", and "A" followed by FF gives "B". An empty prefix or one of FF bytes alone
    // has no successor, so its range runs to the end of the order.
    if (s.empty()) return std::nullopt;
    s.back() = char(static_cast<unsigned char>(s.back()) + 1);
    return s;
}

} // namespace

// There is no virtual destructor, so a node has to be deleted as the TLeaf or TInner that IsLeaf
// says it is. Count is the number of slots in a leaf and of children in an inner node.
struct TOrder::TNode {
    explicit TNode(bool Leaf) : IsLeaf(Leaf) {}
    bool IsLeaf;
    std::size_t Count = 0;
};

// Slots [0, Count) are in use and sorted. Prev and Next chain the leaves in key order, which lets
// iterators move on without going back up the tree.
struct TOrder::TLeaf : TNode {
    TLeaf() : TNode(true) {}
    TLeaf* Prev = nullptr;
    TLeaf* Next = nullptr;
    TSlot Slots[LeafCapacity];
};

// Three parallel arrays: for child i, Sizes holds the number of entries beneath it and Mins a copy
// of its first slot. Both must be brought up to date whenever the child changes, since searches
// and positions rely on them without looking into the child.
struct TOrder::TInner : TNode {
    TInner() : TNode(false) {}
    std::size_t Sizes[InnerCapacity];
    TNode* Children[InnerCapacity];
    TSlot Mins[InnerCapacity];
};

namespace {

using TNode = TOrder::TNode;
using TLeaf = TOrder::TLeaf;
using TInner = TOrder::TInner;
using TSlot = TOrder::TSlot;

TLeaf* AsLeaf(TNode* N) {
    return static_cast<TLeaf*>(N);
}
TInner* AsInner(TNode* N) {
    return static_cast<TInner*>(N);
}
const TLeaf* AsLeaf(const TNode* N) {
    return static_cast<const TLeaf*>(N);
}
const TInner* AsInner(const TNode* N) {
    return static_cast<const TInner*>(N);
}

std::size_t Capacity(const TNode* N) {
    return N->IsLeaf ? LeafCapacity : InnerCapacity;
}

// The node must hold at least one item.
TSlot MinOf(const TNode* N) {
    return N->IsLeaf ? AsLeaf(N)->Slots[0] : AsInner(N)->Mins[0];
}

// Counts entries, not children. Adding up one level is enough, as Sizes already covers everything
// below.
std::size_t SizeOf(const TNode* N) {
    if (N->IsLeaf) return N->Count;
    const TInner* in = AsInner(N);
    std::size_t total = 0;
    for (std::size_t i = 0; i < in->Count; ++i) total += in->Sizes[i];
    return total;
}

void Destroy(TNode* N) {
    if (!N) return;
    if (N->IsLeaf) {
        delete AsLeaf(N);
        return;
    }
    TInner* in = AsInner(N);
    for (std::size_t i = 0; i < in->Count; ++i) Destroy(in->Children[i]);
    delete in;
}

// Moves the last K items of A to the front of B (A and B are neighbours of one kind).
void MoveTail(TNode* A, TNode* B, std::size_t K) {
    // B must have room for K more items. Its own items shift up first, copied from the back
    // because source and target overlap. For inner nodes the three arrays must move together.
    std::size_t from = A->Count - K;
    if (A->IsLeaf) {
        TLeaf *a = AsLeaf(A), *b = AsLeaf(B);
        std::copy_backward(b->Slots, b->Slots + b->Count, b->Slots + b->Count + K);
        std::copy(a->Slots + from, a->Slots + A->Count, b->Slots);
    } else {
        TInner *a = AsInner(A), *b = AsInner(B);
        std::copy_backward(b->Sizes, b->Sizes + b->Count, b->Sizes + b->Count + K);
        std::copy_backward(b->Children, b->Children + b->Count, b->Children + b->Count + K);
        std::copy_backward(b->Mins, b->Mins + b->Count, b->Mins + b->Count + K);
        std::copy(a->Sizes + from, a->Sizes + A->Count, b->Sizes);
        std::copy(a->Children + from, a->Children + A->Count, b->Children);
        std::copy(a->Mins + from, a->Mins + A->Count, b->Mins);
    }
    A->Count -= K;
    B->Count += K;
}

// Moves the first K items of B to the end of A.
void MoveHead(TNode* A, TNode* B, std::size_t K) {
    // A must have room for K more items. With K equal to B's count, B ends up empty and ready for
    // DropChild.
    if (A->IsLeaf) {
        TLeaf *a = AsLeaf(A), *b = AsLeaf(B);
        std::copy(b->Slots, b->Slots + K, a->Slots + A->Count);
        std::copy(b->Slots + K, b->Slots + B->Count, b->Slots);
    } else {
        TInner *a = AsInner(A), *b = AsInner(B);
        std::copy(b->Sizes, b->Sizes + K, a->Sizes + A->Count);
        std::copy(b->Children, b->Children + K, a->Children + A->Count);
        std::copy(b->Mins, b->Mins + K, a->Mins + A->Count);
        std::copy(b->Sizes + K, b->Sizes + B->Count, b->Sizes);
        std::copy(b->Children + K, b->Children + B->Count, b->Children);
        std::copy(b->Mins + K, b->Mins + B->Count, b->Mins);
    }
    A->Count += K;
    B->Count -= K;
}

// A new right neighbour holding the upper half of N, linked into the leaf chain for leaves.
TNode* SplitOff(TNode* N) {
    TNode* right;
    if (N->IsLeaf) {
        TLeaf* leaf = AsLeaf(N);
        TLeaf* r = new TLeaf;
        r->Prev = leaf;
        r->Next = leaf->Next;
        if (leaf->Next) leaf->Next->Prev = r;
        leaf->Next = r;
        right = r;
    } else {
        right = new TInner;
    }
    // A full leaf of 128 keeps 64 and gives 64 away; a full inner node is halved to 32 and 32.
    MoveTail(N, right, N->Count - N->Count / 2);
    return right;
}

// In must have a free place. Size and minimum are read from Child now, so Child has to be
// non-empty and complete, with any pending insert already done.
void PlaceChild(TInner* In, std::size_t At, TNode* Child) {
    std::copy_backward(In->Sizes + At, In->Sizes + In->Count, In->Sizes + In->Count + 1);
    std::copy_backward(In->Children + At, In->Children + In->Count, In->Children + In->Count + 1);
    std::copy_backward(In->Mins + At, In->Mins + In->Count, In->Mins + In->Count + 1);
    In->Sizes[At] = SizeOf(Child);
    In->Children[At] = Child;
    In->Mins[At] = MinOf(Child);
    ++In->Count;
}

// Takes a child out of its parent and frees it; its items must have moved elsewhere already.
void DropChild(TInner* In, std::size_t At) {
    TNode* child = In->Children[At];
    if (child->IsLeaf) {
        TLeaf* leaf = AsLeaf(child);
        // Unlinked before it is freed, or a walk along the chain would step into a deleted leaf.
        if (leaf->Prev) leaf->Prev->Next = leaf->Next;
        if (leaf->Next) leaf->Next->Prev = leaf->Prev;
        delete leaf;
    } else {
        delete AsInner(child);
    }
    std::copy(In->Sizes + At + 1, In->Sizes + In->Count, In->Sizes + At);
    std::copy(In->Children + At + 1, In->Children + In->Count, In->Children + At);
    std::copy(In->Mins + At + 1, In->Mins + In->Count, In->Mins + At);
    --In->Count;
}

// Groups a level of nodes into parents of even size; returns the parents.
std::vector<TNode*> BuildParents(const std::vector<TNode*>& Level) {
    std::size_t groups = (Level.size() + InnerFill - 1) / InnerFill;
    std::vector<TNode*> parents;
    parents.reserve(groups);
    std::size_t next = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        // Spreads the remainder over the first groups: 113 nodes make 3 parents of 38, 38 and 37,
        // rather than two full ones and a nearly empty third.
        std::size_t take = Level.size() / groups + (g < Level.size() % groups ? 1 : 0);
        TInner* in = new TInner;
        for (std::size_t i = 0; i < take; ++i) PlaceChild(in, i, Level[next++]);
        parents.push_back(in);
    }
    return parents;
}

} // namespace

TOrder::TOrder(bool Unique, bool Descending) : FUnique(Unique), FDescending(Descending), FRoot(new TLeaf) {}

// A moved-from order is left empty and usable.
TOrder::TOrder(TOrder&& Other) : TOrder(Other.FUnique, Other.FDescending) {
    Swap(Other);
}

TOrder& TOrder::operator=(TOrder&& Other) {
    if (this != &Other) {
        // The temporary takes Other's content, and after the swap it holds this order's old nodes,
        // which its destructor frees.
        TOrder taken(std::move(Other));
        Swap(taken);
    }
    return *this;
}

// Arena and root have to change hands together, because the slots in the tree are offsets into
// that arena.
void TOrder::Swap(TOrder& Other) {
    std::swap(FUnique, Other.FUnique);
    std::swap(FDescending, Other.FDescending);
    std::swap(FSize, Other.FSize);
    std::swap(FArena, Other.FArena);
    std::swap(FGarbage, Other.FGarbage);
    std::swap(FRoot, Other.FRoot);
}

TOrder::~TOrder() {
    Destroy(FRoot);
}

// The view points into the arena and is good only until the arena next changes, by an insert, a
// clear or a compaction.
std::string_view TOrder::KeyOf(const TSlot& Slot) const {
    return std::string_view(FArena.data() + (Slot.Key >> LengthBits), Slot.Key & LengthMask);
}

int TOrder::CompareKeys(std::string_view A, std::string_view B) const {
    int c = CompareBytes(A, B);
    return FDescending ? -c : c;
}

int TOrder::CompareSlot(const TSlot& Slot, std::string_view Key, TRecordId Record) const {
    // Descending reverses the keys alone; entries with equal keys stand in ascending record order
    // either way.
    if (int c = CompareKeys(KeyOf(Slot), Key)) return c;
    return Order(Slot.Record, Record);
}

void TOrder::Clear() {
    Destroy(FRoot);
    // An empty order still has a leaf as its root, which the searches follow without a null check.
    FRoot = new TLeaf;
    FSize = 0;
    FArena.clear();
    FGarbage = 0;
}

bool TOrder::Insert(std::string_view Key, TRecordId Record) {
    if (Key.size() > LengthMask) throw std::length_error("index key too long");
    if (FUnique) {
        // Uniqueness looks at the key alone, whatever the record. The check comes before any
        // change, so false means the order is as it was.
        std::size_t at = LowerBound(Key);
        if (at < FSize && CompareKeys(At(at).Key, Key) == 0) return false;
    }
    // The key may be a view into the arena itself, which the append below can move.
    std::string copy;
    if (!FArena.empty() && Key.data() >= FArena.data() && Key.data() < FArena.data() + FArena.size()) {
        copy.assign(Key);
        Key = copy;
    }
    // The key's bytes must be in the arena before the descent, since InsertInto reads them back
    // through the slot.
    TSlot slot{(std::uint64_t(FArena.size()) << LengthBits) | Key.size(), Record};
    FArena.insert(FArena.end(), Key.begin(), Key.end());
    if (TNode* split = InsertInto(FRoot, slot)) {
        // The old root was split, so a new one goes above both halves; this is how the tree grows
        // in height.
        TInner* root = new TInner;
        PlaceChild(root, 0, FRoot);
        PlaceChild(root, 1, split);
        FRoot = root;
    }
    ++FSize;
    return true;
}

TOrder::TNode* TOrder::InsertInto(TNode* Node, const TSlot& Slot) {
    std::string_view key = KeyOf(Slot);
    if (Node->IsLeaf) {
        TLeaf* leaf = AsLeaf(Node);
        // The place after every entry not greater than the new one, so an identical pair lands
        // behind those already there.
        std::size_t at =
            std::partition_point(leaf->Slots, leaf->Slots + leaf->Count,
                                 [&](const TSlot& s) { return CompareSlot(s, key, Slot.Record) <= 0; }) -
            leaf->Slots;
        TLeaf* target = leaf;
        TNode* split = nullptr;
        if (leaf->Count == LeafCapacity) {
            split = SplitOff(leaf);
            // With 64 slots left after the split, place 70 becomes place 6 of the right half,
            // while place 64 is still an append to the left one.
            if (at > leaf->Count) {
                at -= leaf->Count;
                target = AsLeaf(split);
            }
        }
        std::copy_backward(target->Slots + at, target->Slots + target->Count,
                           target->Slots + target->Count + 1);
        target->Slots[at] = Slot;
        ++target->Count;
        return split;
    }
    TInner* in = AsInner(Node);
    // Picks the last child whose minimum is not above the new entry. The search skips Mins[0], so
    // an entry below all minimums goes to child 0.
    std::size_t i =
        std::partition_point(in->Mins + 1, in->Mins + in->Count,
                             [&](const TSlot& s) { return CompareSlot(s, key, Slot.Record) <= 0; }) -
        in->Mins - 1;
    TNode* grown = InsertInto(in->Children[i], Slot);
    // The new entry may have become the smallest in child 0, so the minimum is refreshed.
    in->Mins[i] = MinOf(in->Children[i]);
    if (!grown) {
        ++in->Sizes[i];
        return nullptr;
    }
    // The child gave half its entries to its new neighbour, so its size is counted afresh instead
    // of raised by one.
    in->Sizes[i] = SizeOf(in->Children[i]);
    TInner* target = in;
    TNode* split = nullptr;
    std::size_t at = i + 1;
    if (in->Count == InnerCapacity) {
        split = SplitOff(in);
        if (at > in->Count) {
            at -= in->Count;
            target = AsInner(split);
        }
    }
    // Comes after the split of this node, which made the room, and before the return, so that the
    // caller reads final sizes and minimums.
    PlaceChild(target, at, grown);
    return split;
}

bool TOrder::Remove(std::string_view Key, TRecordId Record) {
    if (!RemoveFrom(FRoot, Key, Record)) return false;
    --FSize;
    // A root with a single child adds a level for nothing and is replaced by that child; one with
    // no children gives way to an empty leaf.
    while (!FRoot->IsLeaf && FRoot->Count <= 1) {
        TInner* old = AsInner(FRoot);
        FRoot = old->Count ? old->Children[0] : new TLeaf;
        delete old;
    }
    // Runs after the last use of Key, which may be a view into the arena that compaction replaces.
    CompactIfWasteful();
    return true;
}

bool TOrder::RemoveFrom(TNode* Node, std::string_view Key, TRecordId Record) {
    if (Node->IsLeaf) {
        TLeaf* leaf = AsLeaf(Node);
        TSlot* end = leaf->Slots + leaf->Count;
        TSlot* at = std::partition_point(leaf->Slots, end,
                                         [&](const TSlot& s) { return CompareSlot(s, Key, Record) < 0; });
        if (at == end || CompareSlot(*at, Key, Record) != 0) return false;
        // The key's bytes stay in the arena and are merely counted as waste until a compaction.
        FGarbage += at->Key & LengthMask;
        std::copy(at + 1, end, at);
        --leaf->Count;
        return true;
    }
    TInner* in = AsInner(Node);
    std::size_t i = std::partition_point(in->Mins + 1, in->Mins + in->Count,
                                         [&](const TSlot& s) { return CompareSlot(s, Key, Record) <= 0; }) -
                    in->Mins - 1;
    if (!RemoveFrom(in->Children[i], Key, Record)) return false;
    --in->Sizes[i];
    // Also refreshes the child's minimum when nothing has to move, so it must run after each
    // removal.
    Rebalance(in, i);
    return true;
}

// Keeps every node but the root at least a quarter full and never empty, merging a thin child
// with a neighbour or sharing their items evenly.
void TOrder::Rebalance(TInner* Parent, std::size_t Child) {
    TNode* c = Parent->Children[Child];
    if (c->Count == 0) {
        DropChild(Parent, Child);
        return;
    }
    std::size_t cap = Capacity(c);
    // A leaf is thin below 32 slots and an inner node below 16 children. An only child has no
    // neighbour to draw on and stays thin.
    if (c->Count >= cap / 4 || Parent->Count < 2) {
        Parent->Mins[Child] = MinOf(c);
        return;
    }
    // Pairs the child with its left neighbour, or with the right one when it is the first.
    std::size_t l = Child > 0 ? Child - 1 : Child, r = l + 1;
    TNode *a = Parent->Children[l], *b = Parent->Children[r];
    if (a->Count + b->Count <= cap) {
        MoveHead(a, b, b->Count);
        DropChild(Parent, r);
    } else {
        // A leaf of 31 beside one of 97 fits in 128 and merges; beside one of 101 the total is
        // 132, so both end up with 66.
        std::size_t half = (a->Count + b->Count) / 2;
        if (a->Count < half)
            MoveHead(a, b, half - a->Count);
        else
            MoveTail(a, b, a->Count - half);
        Parent->Sizes[r] = SizeOf(b);
        Parent->Mins[r] = MinOf(b);
    }
    Parent->Sizes[l] = SizeOf(a);
    Parent->Mins[l] = MinOf(a);
}

// IsBefore must hold for a leading run of the order and fail for the rest. Children before the
// last one whose minimum passes lie wholly inside that run, so their sizes are added unseen and
// only that last child is searched. With sizes 100, 80 and 90 and the boundary in the third, 180
// is counted before descending.
template <class Before> std::size_t TOrder::CountBefore(Before IsBefore) const {
    std::size_t count = 0;
    const TNode* n = FRoot;
    while (!n->IsLeaf) {
        const TInner* in = AsInner(n);
        std::size_t idx = std::partition_point(in->Mins, in->Mins + in->Count, IsBefore) - in->Mins;
        if (idx == 0) return count;
        for (std::size_t j = 0; j + 1 < idx; ++j) count += in->Sizes[j];
        n = in->Children[idx - 1];
    }
    const TLeaf* leaf = AsLeaf(n);
    return count + (std::partition_point(leaf->Slots, leaf->Slots + leaf->Count, IsBefore) - leaf->Slots);
}

TOrderEntry TOrder::At(std::size_t Position) const {
    TIterator it = IteratorAt(Position);
    if (!it.Valid()) throw std::out_of_range("order position out of range");
    return *it;
}

TOrder::TIterator TOrder::IteratorAt(std::size_t Position) const {
    TIterator it;
    it.FOrder = this;
    if (Position >= FSize) return it;
    // Skips whole children by size: position 130 over children of 100 and 80 becomes position 30
    // in the second. The check against FSize above guarantees that the loop stops at a child.
    const TNode* n = FRoot;
    while (!n->IsLeaf) {
        const TInner* in = AsInner(n);
        std::size_t j = 0;
        while (Position >= in->Sizes[j]) Position -= in->Sizes[j++];
        n = in->Children[j];
    }
    it.FLeaf = AsLeaf(n);
    it.FIndex = Position;
    return it;
}

std::optional<std::size_t> TOrder::PositionOf(std::string_view Key, TRecordId Record) const {
    std::size_t at = CountBefore([&](const TSlot& s) { return CompareSlot(s, Key, Record) < 0; });
    if (at >= FSize) return std::nullopt;
    TOrderEntry e = At(at);
    // The entry found is the first not before the wanted one, so it still has to be compared for
    // equality.
    if (e.Record != Record || CompareBytes(e.Key, Key) != 0) return std::nullopt;
    return at;
}

std::size_t TOrder::LowerBound(std::string_view Key) const {
    return CountBefore([&](const TSlot& s) { return CompareKeys(KeyOf(s), Key) < 0; });
}

std::size_t TOrder::UpperBound(std::string_view Key) const {
    return CountBefore([&](const TSlot& s) { return CompareKeys(KeyOf(s), Key) <= 0; });
}

std::pair<std::size_t, std::size_t> TOrder::PrefixRange(std::string_view Prefix) const {
    std::optional<std::string> next = PrefixSuccessor(Prefix);
    if (!FDescending) return {LowerBound(Prefix), next ? LowerBound(*next) : FSize};
    // In a descending order the larger keys come first, so the successor marks the start of the
    // block. UpperBound steps past keys equal to the successor, which do not start with Prefix.
    return {next ? UpperBound(*next) : 0, UpperBound(Prefix)};
}

double TOrder::Fraction(std::size_t Position) const {
    // One entry or none would divide by zero below.
    if (FSize <= 1) return 0.0;
    return double(std::min(Position, FSize - 1)) / double(FSize - 1);
}

std::size_t TOrder::PositionAtFraction(double Fraction) const {
    if (FSize == 0) return 0;
    Fraction = std::clamp(Fraction, 0.0, 1.0);
    // Rounds to the nearest position: 0.6 in an order of 5 entries gives 2.4 and so position 2,
    // whose own Fraction is 0.5.
    return std::min(FSize - 1, std::size_t(Fraction * double(FSize - 1) + 0.5));
}

// Sorted must already be in this order's direction, with offsets into the Arena passed along;
// nothing here checks or sorts.
void TOrder::Assign(std::vector<char> Arena, const std::vector<TSlot>& Sorted) {
    Destroy(FRoot);
    // Null while the new tree is being made, so that an exception on the way does not leave the
    // destructor a pointer to freed nodes.
    FRoot = nullptr;
    FArena = std::move(Arena);
    FSize = Sorted.size();
    std::size_t live = 0;
    for (const TSlot& s : Sorted) live += s.Key & LengthMask;
    FGarbage = FArena.size() - live;
    if (Sorted.empty()) {
        FRoot = new TLeaf;
        return;
    }
    std::size_t leaves = (Sorted.size() + LeafFill - 1) / LeafFill;
    std::vector<TNode*> level;
    level.reserve(leaves);
    TLeaf* prev = nullptr;
    std::size_t next = 0;
    for (std::size_t l = 0; l < leaves; ++l) {
        // 250 slots make 3 leaves of 84, 83 and 83, so no leaf starts out thin.
        std::size_t take = Sorted.size() / leaves + (l < Sorted.size() % leaves ? 1 : 0);
        TLeaf* leaf = new TLeaf;
        std::copy(Sorted.begin() + next, Sorted.begin() + next + take, leaf->Slots);
        leaf->Count = take;
        next += take;
        leaf->Prev = prev;
        if (prev) prev->Next = leaf;
        prev = leaf;
        level.push_back(leaf);
    }
    while (level.size() > 1) level = BuildParents(level);
    FRoot = level.front();
}

std::vector<TOrder::TSlot> TOrder::SortedSlots() const {
    std::vector<TSlot> slots;
    slots.reserve(FSize);
    for (TIterator it = IteratorAt(0); it.Valid(); ++it) slots.push_back(it.FLeaf->Slots[it.FIndex]);
    return slots;
}

void TOrder::CompactIfWasteful() {
    if (FGarbage < CompactionThreshold || FGarbage * 2 < FArena.size()) return;
    std::vector<TSlot> slots = SortedSlots();
    std::vector<char> arena;
    arena.reserve(FArena.size() - FGarbage);
    // Copies live keys in sorted order, giving each slot its new offset. KeyOf still reads the old
    // arena here, which stays in place until Assign.
    for (TSlot& s : slots) {
        std::string_view key = KeyOf(s);
        s.Key = (std::uint64_t(arena.size()) << LengthBits) | key.size();
        arena.insert(arena.end(), key.begin(), key.end());
    }
    Assign(std::move(arena), slots);
}

TOrderEntry TOrder::TIterator::operator*() const {
    const TSlot& s = FLeaf->Slots[FIndex];
    return {FOrder->KeyOf(s), s.Record};
}

TOrder::TIterator& TOrder::TIterator::operator++() {
    // The iterator must stand on an entry. Moving past the last one leaves it without a leaf, so
    // it cannot be stepped back from there.
    if (++FIndex >= FLeaf->Count) {
        FLeaf = FLeaf->Next;
        FIndex = 0;
    }
    return *this;
}

TOrder::TIterator& TOrder::TIterator::operator--() {
    if (FIndex > 0) {
        --FIndex;
    } else {
        FLeaf = FLeaf->Prev;
        FIndex = FLeaf ? FLeaf->Count - 1 : 0;
    }
    return *this;
}

TOrderBuilder::TOrderBuilder(bool Unique, bool Descending) : FUnique(Unique), FDescending(Descending) {}

void TOrderBuilder::Reserve(std::size_t Records, std::size_t KeyBytes) {
    FSlots.reserve(Records);
    FArena.reserve(KeyBytes);
}

// Keys are kept in arrival order; sorting and the duplicate check wait for Finish.
void TOrderBuilder::Add(std::string_view Key, TRecordId Record) {
    if (Key.size() > LengthMask) throw std::length_error("index key too long");
    FSlots.push_back({(std::uint64_t(FArena.size()) << LengthBits) | Key.size(), Record});
    FArena.insert(FArena.end(), Key.begin(), Key.end());
}

void TOrderBuilder::SortFrom(std::vector<TSortItem>& Items, std::size_t First, std::size_t Last,
                             std::size_t Depth) {
    // Keys sort by their eight bytes from Depth (all before Depth are shared in this range) and by
    // how many bytes they have left, so that a shorter key comes first; only a run that ties on
    // both and goes on is sorted again, on its next eight bytes. Equal keys sort by record.
    for (std::size_t i = First; i < Last; ++i) {
        const TOrder::TSlot& slot = FSlots[Items[i].Slot];
        const char* key = FArena.data() + (slot.Key >> LengthBits);
        const std::size_t length = slot.Key & LengthMask;
        const std::size_t left = length > Depth ? length - Depth : 0;
        std::uint64_t chunk = 0;
        for (std::size_t b = 0; b < 8; ++b)
            chunk = (chunk << 8) | (b < left ? static_cast<unsigned char>(key[Depth + b]) : 0u);
        // 9 stands for more than the eight bytes of this chunk. Shorter counts tell a padded key
        // from one with real zero bytes: "A" and "A" followed by 00 share a chunk but have 1 and 2
        // bytes left.
        const std::uint32_t rest = std::uint32_t(std::min<std::size_t>(left, 9));
        // Inverting both fields lets one comparison serve both directions; 9 - rest puts the
        // longer key first when descending.
        Items[i].Chunk = FDescending ? ~chunk : chunk;
        Items[i].Rest = FDescending ? 9 - rest : rest;
    }
    auto before = [](const TSortItem& a, const TSortItem& b) {
        return a.Chunk != b.Chunk ? a.Chunk < b.Chunk : a.Rest < b.Rest;
    };
    std::sort(Items.begin() + std::ptrdiff_t(First), Items.begin() + std::ptrdiff_t(Last), before);
    for (std::size_t from = First; from < Last;) {
        std::size_t to = from + 1;
        while (to < Last && !before(Items[from], Items[to])) ++to;
        // Undoes the inversion. A tied run with at most eight bytes left holds equal keys, so
        // reading on would gain nothing and the records decide.
        const bool goesOn = (FDescending ? 9 - Items[from].Rest : Items[from].Rest) == 9;
        if (to - from > 1 && goesOn) {
            SortFrom(Items, from, to, Depth + 8);
        } else if (to - from > 1) {
            std::sort(Items.begin() + std::ptrdiff_t(from), Items.begin() + std::ptrdiff_t(to),
                      [&](const TSortItem& a, const TSortItem& b) {
                          return FSlots[a.Slot].Record < FSlots[b.Slot].Record;
                      });
        }
        from = to;
    }
}

std::optional<TOrderBuilder::TDuplicate> TOrderBuilder::Finish(TOrder& Order) {
    auto keyOf = [&](const TOrder::TSlot& s) {
        return std::string_view(FArena.data() + (s.Key >> LengthBits), s.Key & LengthMask);
    };
    std::vector<TSortItem> items(FSlots.size());
    for (std::size_t i = 0; i < FSlots.size(); ++i) items[i].Slot = i;
    // Sorts small items that name slots by number, leaving FSlots and the arena in place.
    SortFrom(items, 0, items.size(), 0);
    auto keyOrder = [&](const TSortItem& a, const TSortItem& b) {
        return CompareBytes(keyOf(FSlots[a.Slot]), keyOf(FSlots[b.Slot]));
    };
    if (FUnique) {
        for (std::size_t i = 1; i < items.size(); ++i) {
            // Equal keys are neighbours after sorting, so comparing each with the one before finds
            // any duplicate. Order has not been touched at this point.
            if (keyOrder(items[i - 1], items[i]) == 0) {
                const TOrder::TSlot &a = FSlots[items[i - 1].Slot], &b = FSlots[items[i].Slot];
                return TDuplicate{std::string(keyOf(a)), a.Record, b.Record};
            }
        }
    }
    std::vector<TOrder::TSlot> sorted(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) sorted[i] = FSlots[items[i].Slot];
    // Laid out in a separate order and moved in last, so Order keeps its old content until the new
    // tree is complete. The builder is then emptied.
    TOrder built(FUnique, FDescending);
    built.Assign(std::move(FArena), sorted);
    Order = std::move(built);
    FArena.clear();
    FSlots.clear();
    return std::nullopt;
}

} // namespace engine::index
