/*
 * Keeps held changes in a map keyed by the bookmark's raw bytes, so entries are found by exact
 * byte equality. Map order says nothing about when a change was made; the sequence number stamped
 * by Add does, and InOrder sorts by it.
 */
#include "framework/data/update_cache.h"

#include <algorithm>
#include <cstring>

namespace fw {

namespace {

std::string Key(const TBookmark& Bookmark) {
    return std::string(Bookmark.begin(), Bookmark.end());
}

} // namespace

TCachedUpdate* TUpdateCache::Find(const TBookmark& Bookmark) {
    auto Found = FEntries.find(Key(Bookmark));
    return Found == FEntries.end() ? nullptr : &Found->second;
}

const TCachedUpdate* TUpdateCache::Find(const TBookmark& Bookmark) const {
    auto Found = FEntries.find(Key(Bookmark));
    return Found == FEntries.end() ? nullptr : &Found->second;
}

TCachedUpdate& TUpdateCache::Add(TUpdateStatus Status, TBookmark Bookmark) {
    // A bookmark already held reuses its entry: status and sequence are replaced, which moves it
    // to the end of the order, while Old, New, Blobs and Applied keep what they had.
    TCachedUpdate& Entry = FEntries[Key(Bookmark)];
    Entry.Status = Status;
    Entry.Bookmark = std::move(Bookmark);
    Entry.Sequence = FNextSequence++;
    return Entry;
}

TCachedUpdate& TUpdateCache::AddInsert(std::size_t BookmarkSize) {
    // Stored records' bookmarks never hold all-ones after the number, so these cannot meet one.
    TBookmark Bookmark(std::max<std::size_t>(BookmarkSize, sizeof FNextInsert), 0xFF);
    std::uint32_t Number = FNextInsert++;
    // With BookmarkSize 8, the second insert gets the four bytes of number 1 followed by four 0xFF
    // bytes. A size below 4 is raised to 4 so the number fits.
    std::memcpy(Bookmark.data(), &Number, sizeof Number);
    return Add(usInserted, std::move(Bookmark));
}

void TUpdateCache::Remove(const TBookmark& Bookmark) {
    FEntries.erase(Key(Bookmark));
}

std::vector<TCachedUpdate*> TUpdateCache::InOrder() {
    // The pointers lead into the map and stay valid until their entry is removed or the cache is
    // cleared.
    std::vector<TCachedUpdate*> List;
    for (auto& [Name, Entry] : FEntries) List.push_back(&Entry);
    std::sort(List.begin(), List.end(), [](auto* A, auto* B) { return A->Sequence < B->Sequence; });
    return List;
}

bool TUpdateCache::Pending() const {
    return std::any_of(FEntries.begin(), FEntries.end(), [](const auto& E) { return !E.second.Applied; });
}

} // namespace fw
