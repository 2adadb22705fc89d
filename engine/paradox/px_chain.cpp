/*
 * Turns sequence numbers and keys into chain entries by binary search over the blocks and their
 * running record totals. Assign, InsertAfter and Erase refresh the totals themselves, but a count
 * changed through At leaves them stale until Recount runs.
 */
#include "engine/paradox/px_chain.h"

#include <algorithm>

namespace engine::paradox {

TPxLocation TPxChain::Locate(std::uint32_t Position) const {
    // The last entry starting at or before Position that has records.
    auto it = std::upper_bound(FStarts.begin(), FStarts.end() - 1, Position);
    std::size_t entry = static_cast<std::size_t>(it - FStarts.begin()) - 1;
    while (FBlocks[entry].Count == 0) ++entry;
    return {entry, static_cast<unsigned>(Position - FStarts[entry])};
}

std::size_t TPxChain::EntryForKey(const std::string& Key) const {
    std::size_t found = 0;
    std::size_t lo = 0, hi = FBlocks.size();
    // Binary search over first keys; empty blocks have no first key and are stepped over.
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        std::size_t probe = mid;
        while (probe < hi && FBlocks[probe].Count == 0) ++probe;
        // Everything from mid to hi is empty, so only the part before mid can still hold a match.
        if (probe == hi) {
            hi = mid;
        } else if (FBlocks[probe].FirstKey <= Key) {
            found = probe;
            lo = probe + 1;
        } else {
            hi = mid;
        }
    }
    return found;
}

void TPxChain::Assign(std::vector<TPxBlockInfo> Blocks) {
    FBlocks = std::move(Blocks);
    Recount();
}

void TPxChain::InsertAfter(std::size_t Entry, TPxBlockInfo Info) {
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(Entry) + 1, std::move(Info));
    Recount(Entry);
}

void TPxChain::Erase(std::size_t Entry) {
    FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(Entry));
    Recount(Entry == 0 ? 0 : Entry - 1);
}

// FStarts[Entry] must already be right, as the later totals build on it. Counts 3, 0, 2 give
// starts 0, 3, 3, 5, and position 3 then falls in the third block.
void TPxChain::Recount(std::size_t Entry) {
    FStarts.resize(FBlocks.size() + 1);
    if (Entry == 0) FStarts[0] = 0;
    for (std::size_t i = Entry; i < FBlocks.size(); ++i) FStarts[i + 1] = FStarts[i] + FBlocks[i].Count;
}

} // namespace engine::paradox
