/*
 * Builds the bytes of a primary index from a table's block chain and compares an existing index
 * with that chain. Building works bottom up: data blocks become level-1 entries, and each finished
 * level is summarised into entries for the next until one block, the root, is left. Checking goes
 * down from the root to the first level-1 block, follows the links along that level and compares
 * the entries with the ones the chain calls for. Both read the chain's cached first keys and
 * counts, so the chain has to be up to date.
 */
#include "engine/paradox/px_index.h"

#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"

namespace engine::paradox {

namespace {

// One index record in memory. Block is a data block number at level 1 and an index block number
// above it; Count is the number of table records below the entry.
struct TEntry {
    std::string Key;
    unsigned Block;
    std::uint32_t Count;
};

// The three trailing int16 of an entry, in the record encoding.
void PutFlipped16(std::uint8_t* P, unsigned V) {
    // Big-endian with the sign bit flipped, so that bytewise order equals signed order: 5 is
    // stored as 80 05.
    PxPutBE(P, 2, (V & 0xFFFF) ^ 0x8000);
}
unsigned GetFlipped16(const std::uint8_t* P) {
    return static_cast<unsigned>(PxGetBE(P, 2) ^ 0x8000);
}

} // namespace

std::vector<std::uint8_t> PxBuildIndex(const TPxHeader& Table, const TPxChain& Chain) {
    TPxHeader h = PxNewIndexHeader(Table);
    const unsigned keySize = Table.KeySize();
    const unsigned perBlock = h.RecordsPerBlock();
    std::vector<std::uint8_t> file = h.Raw;
    unsigned blocks = 0;
    auto blockAt = [&](unsigned No) {
        // Block numbers start at 1. The address is computed anew on each call because growing the
        // file vector can move its storage.
        return file.data() + h.HeaderSize + std::size_t{No - 1} * h.BlockSize;
    };

    std::vector<TEntry> level;
    // Empty data blocks get no entry, as they have no first key. PxCheckIndex skips them in the
    // same way.
    for (const TPxBlockInfo& b : Chain.Blocks())
        if (b.Count) level.push_back({b.FirstKey, b.Block, b.Count});
    // Counts level-1 entries only; the entries of higher levels are not included.
    h.RecordCount = static_cast<std::uint32_t>(level.size());
    unsigned levels = 0;
    // Each pass writes one level into consecutive, linked blocks and summarises it for the next.
    do {
        ++levels;
        std::vector<TEntry> upper;
        const unsigned first = blocks + 1;
        // The test for i == 0 gives a table without records one empty index block, so that there
        // is still a root.
        for (std::size_t i = 0; i < level.size() || i == 0; i += perBlock) {
            const std::size_t n = std::min<std::size_t>(perBlock, level.size() - i);
            ++blocks;
            // Block numbers are stored in 16 bits, so a higher one could not be linked.
            if (blocks > 0xFFFF) PxFail(pxeValue, "the primary index outgrows its file");
            file.resize(h.HeaderSize + std::size_t{blocks} * h.BlockSize, 0);
            std::uint8_t* b = blockAt(blocks);
            PxPut16(b, i + perBlock < level.size() ? blocks + 1 : 0);
            PxPut16(b + 2, blocks > first ? blocks - 1 : 0);
            // Holds the offset of the last record, not a count: with 10-byte records, 3 entries
            // give 20 and an empty block gives -10. The arithmetic is signed for the sake of that
            // last case.
            PxPut16(b + 4,
                    static_cast<std::uint32_t>((static_cast<int>(n) - 1) * static_cast<int>(h.RecordSize)));
            std::uint32_t sum = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const TEntry& e = level[i + k];
                std::uint8_t* r = b + 6 + k * h.RecordSize;
                std::memcpy(r, e.Key.data(), keySize);
                PutFlipped16(r + keySize, e.Block);
                // The stored count stops at 0x7FFF, but sum takes the full value, so higher levels
                // are not built from clipped numbers.
                PutFlipped16(r + keySize + 2, e.Count > 0x7FFF ? 0x7FFF : e.Count);
                PutFlipped16(r + keySize + 4, 0);
                sum += e.Count;
            }
            // The summary entry carries the first key of the block just written, since the entries
            // are in chain order.
            if (n) upper.push_back({level[i].Key, blocks, sum});
            if (level.empty()) break;
        }
        level = std::move(upper);
    } while (level.size() > 1);
    h.FileBlocks = h.BlocksInUse = blocks;
    h.FirstBlock = 1;
    h.LastBlock = blocks;
    // The last block written is the root. With 409 entries per block, 1000 data blocks need 3
    // blocks at level 1 and one above: root 4, 2 levels.
    h.IndexRoot = blocks;
    h.IndexLevels = levels;
    PxStoreHeaderValues(h);
    // Replaces the header bytes placed at the front earlier, which still had zero counts.
    std::memcpy(file.data(), h.Raw.data(), h.HeaderSize);
    return file;
}

std::vector<std::string> PxCheckIndex(const std::vector<std::uint8_t>& File, const TPxHeader& Table,
                                      const TPxChain& Chain) {
    std::vector<std::string> problems;
    TPxHeader h;
    try {
        h = PxParseHeader(File.data(), File.size(), true);
    } catch (const EParadoxError& e) {
        return {std::string("primary index: ") + e.what()};
    }
    const unsigned keySize = Table.KeySize();
    if (h.RecordSize != keySize + 6 || h.Fields.size() != Table.KeyFields)
        return {"primary index: its key does not match the table's"};
    problems = PxHeaderRangeProblems(h, File.size(), "primary index");
    // Range problems end the check here, because the walk below depends on a usable root and block
    // count.
    if (!problems.empty()) return problems;
    // Walk from the root down the first entries to the first level-1 block, then along that level.
    auto blockData = [&](unsigned No) -> const std::uint8_t* {
        const std::size_t at = h.HeaderSize + std::size_t{No - 1} * h.BlockSize;
        // Gives null for block 0 or a block not wholly inside the file, so a bad link is reported
        // instead of read.
        return No >= 1 && at + h.BlockSize <= File.size() ? File.data() + at : nullptr;
    };
    unsigned block = h.IndexRoot;
    for (unsigned level = h.IndexLevels; level > 1; --level) {
        const std::uint8_t* b = blockData(block);
        if (!b) return {"primary index: bad block number " + std::to_string(block)};
        block = GetFlipped16(b + 6 + keySize);
    }
    std::vector<TEntry> entries;
    // The step limit ends the walk when damaged links form a loop; the surplus entries then show
    // up in the comparison.
    for (unsigned steps = 0; block && steps <= h.FileBlocks; ++steps) {
        const std::uint8_t* b = blockData(block);
        if (!b) return {"primary index: bad block number " + std::to_string(block)};
        const int last = static_cast<std::int16_t>(PxGet16(b + 4));
        // Reverses the stored offset: 20 with 10-byte records gives 3 entries, and a negative
        // value means an empty block.
        const unsigned n = last < 0 ? 0 : static_cast<unsigned>(last) / h.RecordSize + 1;
        if (n > h.RecordsPerBlock()) return {"primary index: block " + std::to_string(block) + " overflows"};
        for (unsigned k = 0; k < n; ++k) {
            const std::uint8_t* r = b + 6 + k * h.RecordSize;
            entries.push_back({std::string(reinterpret_cast<const char*>(r), keySize),
                               GetFlipped16(r + keySize), GetFlipped16(r + keySize + 2)});
        }
        block = PxGet16(b);
    }
    std::vector<TEntry> expected;
    for (const TPxBlockInfo& b : Chain.Blocks())
        if (b.Count) expected.push_back({b.FirstKey, b.Block, b.Count});
    if (entries.size() != expected.size()) {
        problems.push_back("primary index: " + std::to_string(entries.size()) + " entries for " +
                           std::to_string(expected.size()) + " data blocks");
        return problems;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TEntry& a = entries[i];
        const TEntry& e = expected[i];
        // The expected count is clipped as PxBuildIndex clips it, or large blocks would be
        // reported as wrong.
        if (a.Key != e.Key || a.Block != e.Block || a.Count != std::min<std::uint32_t>(e.Count, 0x7FFF)) {
            problems.push_back("primary index: entry " + std::to_string(i + 1) +
                               " does not match data block " + std::to_string(e.Block));
            break;
        }
    }
    return problems;
}

} // namespace engine::paradox
