// TUpdateCache: the changes a dataset with cached updates holds until they are applied. Each held
// record has its status, the record as stored (Old) and as changed (New), the blobs changed, and
// its place in the order the changes were made, which is the order they are applied in. A held
// insert has no stored record yet: its bookmark is the cache's own.
#pragma once

#include "engine/value.h"
#include "framework/data/dataset.h"

#include <map>
#include <string>
#include <vector>

namespace fw {

struct TCachedUpdate {
    TUpdateStatus Status = usUnmodified;
    TBookmark Bookmark;
    std::vector<Byte> Old, New;
    std::map<Integer, engine::TBytes> Blobs;
    Integer Sequence = 0;
    bool Applied = false;
};

class TUpdateCache {
public:
    TCachedUpdate* Find(const TBookmark& Bookmark);
    const TCachedUpdate* Find(const TBookmark& Bookmark) const;
    // A new held change; an insert gets a bookmark of BookmarkSize bytes no stored record has.
    TCachedUpdate& Add(TUpdateStatus Status, TBookmark Bookmark);
    TCachedUpdate& AddInsert(std::size_t BookmarkSize);
    void Remove(const TBookmark& Bookmark);
    void Clear() { FEntries.clear(); }
    // The held changes in the order they were made.
    std::vector<TCachedUpdate*> InOrder();
    bool Pending() const;

private:
    std::map<std::string, TCachedUpdate> FEntries;
    Integer FNextSequence = 0;
    std::uint32_t FNextInsert = 0;
};

} // namespace fw
