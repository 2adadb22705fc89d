// The block chain of a table as this layer caches it: each data block in chain order with its
// record count and first key, and where its records start in sequence-number order. Built by one
// walk of the chain (cycles, bad links and impossible counts are caught), then kept up to date by
// the table's own changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::paradox {

struct TPxBlockInfo {
    unsigned Block = 0;
    unsigned Count = 0;
    std::string FirstKey; // the key bytes of the block's first record (keyed tables)
};

struct TPxLocation {
    std::size_t Entry = 0; // index in the chain
    unsigned Index = 0;    // record inside the block
};

class TPxChain {
public:
    const std::vector<TPxBlockInfo>& Blocks() const { return FBlocks; }
    bool Empty() const { return FBlocks.empty(); }
    std::uint32_t RecordCount() const { return FStarts.empty() ? 0 : FStarts.back(); }
    // Position of the first record of a chain entry.
    std::uint32_t Start(std::size_t Entry) const { return FStarts[Entry]; }
    // Where a 0-based position lives; Position must be below RecordCount().
    TPxLocation Locate(std::uint32_t Position) const;
    // The entry whose block holds, or would take, a record with this key: the last non-empty
    // block whose first key is <= Key, else the first block.
    std::size_t EntryForKey(const std::string& Key) const;

    void Assign(std::vector<TPxBlockInfo> Blocks);
    TPxBlockInfo& At(std::size_t Entry) { return FBlocks[Entry]; }
    void InsertAfter(std::size_t Entry, TPxBlockInfo Info);
    void Erase(std::size_t Entry);
    // Recomputes the start positions from Entry on, after counts changed.
    void Recount(std::size_t Entry = 0);

private:
    std::vector<TPxBlockInfo> FBlocks;
    std::vector<std::uint32_t> FStarts; // FStarts[i] = records before entry i; one extra at the end
};

} // namespace engine::paradox
