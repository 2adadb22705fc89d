/*
 * Holds writes to a group of files in memory and puts them on disk together. Each slot pairs a
 * file with sorted, non-overlapping regions of changed bytes, which Read lays over the file's
 * content. Commit compares the regions with the disk, saves the bytes about to be replaced in a
 * journal, writes the changes and removes the journal; in direct mode it skips the journal.
 * Recover is meant to run before the files are used again and writes the saved bytes back if a
 * journal remains. A slot has to be attached before it is read or written.
 */
#include "engine/paradox/px_store.h"

#include <algorithm>
#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"

namespace engine::paradox {

namespace {

// The first eight bytes tell Recover which of two kinds of file it has found. The arrays hold
// exactly eight characters and no NUL, so they are compared by size.
constexpr char JournalMagic[8] = {'V', 'P', 'X', 'J', 'R', 'N', 'L', '1'};
constexpr char RebuildMagic[8] = {'V', 'P', 'X', 'R', 'E', 'B', 'L', 'D'};
constexpr std::size_t CompareChunk = 4096;
constexpr std::size_t MergeGap = 16; // equal bytes that cost less to rewrite than a new run

// The 32-bit FNV-1a hash, used as the journal's checksum to recognise one that was only partly
// written.
std::uint32_t Fnv1a(const std::uint8_t* Data, std::size_t Count) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < Count; ++i) h = (h ^ Data[i]) * 16777619u;
    return h;
}

// Writes the lowest byte first: 0x0102 in 4 bytes becomes 02 01 00 00. Take reads the same order.
void Append(std::vector<std::uint8_t>& Out, std::uint64_t Value, unsigned Bytes) {
    for (unsigned i = 0; i < Bytes; ++i) Out.push_back(static_cast<std::uint8_t>(Value >> (8 * i)));
}

std::uint64_t Take(const std::vector<std::uint8_t>& In, std::size_t& Pos, unsigned Bytes) {
    // Checked before any byte is read, so Pos stays unchanged when this fails.
    if (Pos + Bytes > In.size()) PxFail(pxeCorrupt, "truncated journal");
    std::uint64_t v = 0;
    for (unsigned i = 0; i < Bytes; ++i) v |= std::uint64_t{In[Pos + i]} << (8 * i);
    Pos += Bytes;
    return v;
}

// The first place from From on where A and B differ before Limit; Limit when none.
std::size_t FirstDifference(const std::uint8_t* A, const std::uint8_t* B, std::size_t From,
                            std::size_t Limit) {
    // Compares 8 bytes at a time; the loop below then finds the exact byte in the word that
    // differs, or goes through the short tail. A From already at or past Limit comes back
    // unchanged, which Changes relies on for bytes beyond the old end.
    for (std::uint64_t a, b; From + 8 <= Limit; From += 8) {
        std::memcpy(&a, A + From, 8), std::memcpy(&b, B + From, 8);
        if (a != b) break;
    }
    while (From < Limit && A[From] == B[From]) ++From;
    return From;
}

std::uint64_t FileSizeOf(io::TFile& File) {
    std::uint64_t size = 0;
    PxCheckIo(File.Size(size), "cannot read the file size");
    return size;
}

} // namespace

// Turns a failed result code into a pxeIo error that names the operation and carries the code
// along.
void PxCheckIo(DBIResult Result, const std::string& What) {
    if (Result != DBIERR_NONE) PxFail(pxeIo, What + ": " + ErrorMessage(Result), Result);
}

TPxStore::TPxStore(io::TFileSystem& Files, std::string JournalPath)
    : FFiles(Files), FJournalPath(std::move(JournalPath)) {}

void TPxStore::Attach(unsigned Slot, const std::string& Path, std::unique_ptr<io::TFile> File) {
    if (FSlots.size() <= Slot) FSlots.resize(Slot + 1);
    TSlot& s = FSlots[Slot];
    // Drops whatever the slot held before, pending writes included.
    s = TSlot{};
    s.Path = Path;
    s.File = std::move(File);
    // FileSize is the size on disk, NewSize the size with pending changes; they differ only while
    // changes are pending.
    s.FileSize = s.NewSize = FileSizeOf(*s.File);
}

void TPxStore::Detach(unsigned Slot) {
    // The slot is emptied but not erased, so the numbers of the others stay valid.
    if (Slot < FSlots.size()) FSlots[Slot] = TSlot{};
}

// Picks up size changes made outside this store. Slots with pending changes are left alone, as
// their NewSize already describes a planned state.
void TPxStore::Refresh() {
    for (TSlot& s : FSlots)
        if (s.File && s.Regions.empty() && !s.Resized) s.FileSize = s.NewSize = FileSizeOf(*s.File);
}

void TPxStore::Read(unsigned Slot, std::uint64_t Offset, void* Data, std::size_t Count) {
    TSlot& s = FSlots[Slot];
    // The second test catches an Offset + Count that wraps around 64 bits and would pass the
    // first.
    if (Offset + Count > s.NewSize || Offset + Count < Offset)
        PxFail(pxeCorrupt, "a read past the end of " + s.Path);
    auto* out = static_cast<std::uint8_t*>(Data);
    std::size_t got = 0;
    if (Offset < s.FileSize) {
        PxCheckIo(s.File->Read(Offset, out, Count, got), "cannot read " + s.Path);
    }
    // Bytes the file does not have yet start as zeros; the regions below then fill in what was
    // written there.
    if (got < Count) std::memset(out + got, 0, Count - got); // out may be null when Count is 0
    // Without regions nothing can supply the missing bytes, so a short read is an error.
    if (s.Regions.empty()) {
        if (got < Count) PxFail(pxeCorrupt, "a read past the end of " + s.Path);
        return;
    }
    // The region that covers Offset may start before it, so the search steps back by one. With
    // regions at 100 (50 bytes) and 300, a read at 120 finds 300 first, steps back to 100 and
    // copies 120 to 150.
    auto it = s.Regions.upper_bound(Offset);
    if (it != s.Regions.begin()) --it;
    for (; it != s.Regions.end() && it->first < Offset + Count; ++it) {
        std::uint64_t from = std::max(it->first, Offset);
        std::uint64_t to = std::min(it->first + it->second.size(), Offset + Count);
        // The test skips a preceding region that ends before Offset.
        if (from < to) std::memcpy(out + (from - Offset), it->second.data() + (from - it->first), to - from);
    }
}

void TPxStore::Write(unsigned Slot, std::uint64_t Offset, const void* Data, std::size_t Count) {
    TSlot& s = FSlots[Slot];
    const auto* in = static_cast<const std::uint8_t*>(Data);
    std::uint64_t start = Offset, end = Offset + Count;
    // Merge with every region the write touches, so that regions never overlap.
    auto it = s.Regions.upper_bound(Offset);
    // A region that ends exactly at Offset is merged too, so appending piece by piece leaves one
    // region: 100 to 150 and a write of 150 to 160 become 100 to 160.
    if (it != s.Regions.begin() && std::prev(it)->first + std::prev(it)->second.size() >= Offset) --it;
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> touched;
    while (it != s.Regions.end() && it->first <= end) {
        start = std::min(start, it->first);
        end = std::max<std::uint64_t>(end, it->first + it->second.size());
        // The bytes are moved out before the erase, which would otherwise destroy them.
        touched.emplace_back(it->first, std::move(it->second));
        it = s.Regions.erase(it);
    }
    std::vector<std::uint8_t> merged(end - start);
    for (auto& [at, bytes] : touched) std::memcpy(merged.data() + (at - start), bytes.data(), bytes.size());
    // The new bytes are copied last, so they win where they overlap older ones.
    std::memcpy(merged.data() + (Offset - start), in, Count);
    s.Regions.emplace(start, std::move(merged));
    // A write can only extend the file; shrinking takes Resize.
    s.NewSize = std::max(s.NewSize, end);
}

std::uint64_t TPxStore::Size(unsigned Slot) {
    // The size with pending changes, which is what the file will have after Commit.
    return FSlots[Slot].NewSize;
}

void TPxStore::Resize(unsigned Slot, std::uint64_t Bytes) {
    TSlot& s = FSlots[Slot];
    // Regions beyond the new end are dropped and one that crosses it is cut, so that no pending
    // byte lies past NewSize.
    for (auto it = s.Regions.begin(); it != s.Regions.end();) {
        if (it->first >= Bytes) {
            it = s.Regions.erase(it);
            continue;
        }
        if (it->first + it->second.size() > Bytes) it->second.resize(Bytes - it->first);
        ++it;
    }
    s.NewSize = Bytes;
    s.Resized = true;
}

bool TPxStore::Pending() const {
    return std::any_of(FSlots.begin(), FSlots.end(),
                       [](const TSlot& s) { return !s.Regions.empty() || s.Resized; });
}

void TPxStore::Discard() {
    for (TSlot& s : FSlots) {
        s.Regions.clear();
        s.Resized = false;
        // Falls back on the last known disk size without asking the file again.
        s.NewSize = s.FileSize;
    }
}

// The writes that change bytes, in chunks, and the bytes they replace.
std::vector<TPxStore::TChange> TPxStore::Changes(std::vector<TChange>& Originals) {
    std::vector<TChange> writes;
    for (unsigned slot = 0; slot < FSlots.size(); ++slot) {
        TSlot& s = FSlots[slot];
        for (auto& [offset, bytes] : s.Regions) {
            for (std::size_t at = 0; at < bytes.size(); at += CompareChunk) {
                const std::size_t n = std::min(CompareChunk, bytes.size() - at);
                const std::uint64_t pos = offset + at;
                std::vector<std::uint8_t> old;
                // Only the part that exists on disk can be read; for a region past the end, old
                // stays short or empty.
                if (pos < s.FileSize) {
                    old.resize(std::min<std::uint64_t>(n, s.FileSize - pos));
                    std::size_t got = 0;
                    PxCheckIo(s.File->Read(pos, old.data(), old.size(), got), "cannot read " + s.Path);
                    old.resize(got);
                }
                const std::uint8_t* now = bytes.data() + at;
                // The size test comes first because memcmp needs n bytes on both sides.
                if (old.size() == n && std::memcmp(old.data(), now, n) == 0) continue;
                // Only the runs that differ are written and journaled (a record in a block, a
                // count in a header), not the chunk around them.
                for (std::size_t from = 0; from < n;) {
                    from = FirstDifference(old.data(), now, from, std::min(n, old.size()));
                    if (from >= n) break;
                    // Extends the run until 16 equal bytes follow each other, then takes them off
                    // again. If only bytes 10 and 20 differ, one run 10 to 21 results; with 10 and
                    // 40, the first run is just 10 to 11.
                    std::size_t to = from + 1, same = 0;
                    for (; to < n && same < MergeGap; ++to)
                        same = to < old.size() && old[to] == now[to] ? same + 1 : 0;
                    to -= same;
                    writes.push_back({slot, pos + from, std::vector<std::uint8_t>(now + from, now + to)});
                    // Bytes past the old end have no original. Undoing an append is left to
                    // truncation, which is why the journal records file sizes.
                    if (from < old.size())
                        Originals.push_back({slot, pos + from,
                                             std::vector<std::uint8_t>(
                                                 old.begin() + std::ptrdiff_t(from),
                                                 old.begin() + std::ptrdiff_t(std::min(to, old.size())))});
                    from = to;
                }
            }
        }
        // Bytes a shrink cuts off go to the journal as well.
        for (std::uint64_t pos = s.NewSize; s.Resized && pos < s.FileSize; pos += CompareChunk) {
            std::vector<std::uint8_t> old(std::min<std::uint64_t>(CompareChunk, s.FileSize - pos));
            std::size_t got = 0;
            PxCheckIo(s.File->Read(pos, old.data(), old.size(), got), "cannot read " + s.Path);
            old.resize(got);
            // These entries have no matching write, since Apply cuts the bytes off by truncating.
            Originals.push_back({slot, pos, std::move(old)});
        }
    }
    return writes;
}

void TPxStore::WriteJournal(const std::vector<TChange>& Originals) {
    // Layout: mark, slot count, an 8-byte size per slot, entry count, then slot, offset, length
    // and bytes for each entry, and the checksum at the end. Recover reads it in this order.
    std::vector<std::uint8_t> j(JournalMagic, JournalMagic + sizeof JournalMagic);
    Append(j, FSlots.size(), 4);
    // Empty slots are recorded with size 0 so that positions still match slot numbers.
    for (const TSlot& s : FSlots) Append(j, s.File ? s.FileSize : 0, 8);
    Append(j, Originals.size(), 4);
    for (const TChange& c : Originals) {
        Append(j, c.Slot, 4);
        Append(j, c.Offset, 8);
        Append(j, c.Bytes.size(), 4);
        j.insert(j.end(), c.Bytes.begin(), c.Bytes.end());
    }
    // The hash is computed before its own bytes are appended, so it covers everything but itself.
    Append(j, Fnv1a(j.data(), j.size()), 4);
    std::unique_ptr<io::TFile> file;
    PxCheckIo(FFiles.Open(FJournalPath, io::ofWrite | io::ofCreate | io::ofTruncate, file),
              "cannot create the journal " + FJournalPath);
    PxCheckIo(file->Write(0, j.data(), j.size()), "cannot write the journal");
    // The journal must be on disk before the first table write; otherwise a crash could leave
    // changed files and no old bytes to return to.
    PxCheckIo(file->Sync(), "cannot write the journal");
}

void TPxStore::Apply(const std::vector<TChange>& Writes, bool Sync) {
    std::vector<bool> touched(FSlots.size());
    for (const TChange& c : Writes) {
        PxCheckIo(FSlots[c.Slot].File->Write(c.Offset, c.Bytes.data(), c.Bytes.size()),
                  "cannot write " + FSlots[c.Slot].Path);
        touched[c.Slot] = true;
    }
    for (unsigned slot = 0; slot < FSlots.size(); ++slot) {
        TSlot& s = FSlots[slot];
        if (!s.File) continue;
        // Truncation follows the writes and looks at the actual size, so a file that is already
        // short enough is left alone.
        if (s.Resized && s.NewSize < FileSizeOf(*s.File)) {
            PxCheckIo(s.File->Truncate(s.NewSize), "cannot truncate " + s.Path);
            touched[slot] = true;
        }
        // Files that were not changed are not synced, which saves a costly call.
        if (Sync && touched[slot]) PxCheckIo(s.File->Sync(), "cannot write " + s.Path);
    }
}

void TPxStore::Commit() {
    std::vector<TChange> originals;
    std::vector<TChange> writes;
    try {
        // Changes only reads, so a failure here leaves the disk as it was and just drops the
        // pending writes.
        writes = Changes(originals);
    } catch (...) {
        Discard();
        throw;
    }
    const bool resized = std::any_of(FSlots.begin(), FSlots.end(),
                                     [](const TSlot& s) { return s.Resized && s.NewSize < s.FileSize; });
    // Writes that repeat what is on disk end here without creating a journal.
    if (writes.empty() && !resized) {
        Discard();
        return;
    }
    try {
        if (FDirect)
            Apply(writes, false);
        else
            ApplyJournaled(writes, originals);
    } catch (...) {
        Discard();
        throw;
    }
    // Only after success does NewSize become the known disk size; on failure the Discard above
    // keeps the old one.
    for (TSlot& s : FSlots) {
        s.Regions.clear();
        s.Resized = false;
        s.FileSize = s.NewSize;
    }
}

void TPxStore::ApplyJournaled(const std::vector<TChange>& Writes, const std::vector<TChange>& Originals) {
    try {
        WriteJournal(Originals);
    } catch (...) {
        // No table file has been touched yet, so a partial journal has nothing to undo. The
        // removal's result is ignored, as the first error is the one to report.
        FFiles.Remove(FJournalPath);
        throw;
    }
    try {
        Apply(Writes, true);
        // Removing the journal completes the commit: while it exists, Recover would undo the
        // changes. It therefore follows the syncs in Apply.
        PxCheckIo(FFiles.Remove(FJournalPath), "cannot remove the journal");
    } catch (...) {
        // Put the old bytes back now if the files still take writes; the journal stays for
        // Recover otherwise.
        try {
            Apply(Originals, true);
            for (TSlot& s : FSlots)
                if (s.File && FileSizeOf(*s.File) > s.FileSize) s.File->Truncate(s.FileSize);
            FFiles.Remove(FJournalPath);
        } catch (...) {
        }
        // The inner handler has ended by now, so this rethrows the failure of the commit, not one
        // met while undoing it.
        throw;
    }
}

// Leaves a file with only the rebuild mark in the journal's place, replacing any journal there.
// Recover answers true on finding it and does not remove it.
void TPxStore::NoteRebuild(io::TFileSystem& Files, const std::string& JournalPath) {
    std::unique_ptr<io::TFile> file;
    PxCheckIo(Files.Open(JournalPath, io::ofWrite | io::ofCreate | io::ofTruncate, file),
              "cannot create " + JournalPath);
    PxCheckIo(file->Write(0, RebuildMagic, sizeof RebuildMagic), "cannot write " + JournalPath);
    PxCheckIo(file->Sync(), "cannot write " + JournalPath);
}

// Returns true only for a rebuild mark, and false when there was no journal or it has been dealt
// with. Paths must be in the slot order used when the journal was written.
bool TPxStore::Recover(io::TFileSystem& Files, const std::string& JournalPath,
                       const std::vector<std::string>& Paths) {
    if (!Files.Exists(JournalPath)) return false;
    std::unique_ptr<io::TFile> file;
    PxCheckIo(Files.Open(JournalPath, io::ofRead, file), "cannot open the journal " + JournalPath);
    std::vector<std::uint8_t> j(static_cast<std::size_t>(FileSizeOf(*file)));
    std::size_t got = 0;
    PxCheckIo(file->Read(0, j.data(), j.size(), got), "cannot read the journal");
    // Lets go of the journal before it is removed below, as some systems refuse to delete an open
    // file.
    file.reset();
    if (got == sizeof RebuildMagic && std::memcmp(j.data(), RebuildMagic, sizeof RebuildMagic) == 0)
        return true;
    // A journal that is incomplete was cut short before any table file was touched.
    const bool complete = got == j.size() && j.size() >= sizeof JournalMagic + 12 &&
                          std::memcmp(j.data(), JournalMagic, sizeof JournalMagic) == 0 &&
                          Fnv1a(j.data(), j.size() - 4) == PxGet32(j.data() + j.size() - 4);
    if (complete) {
        std::size_t pos = sizeof JournalMagic;
        const std::size_t slots = Take(j, pos, 4);
        if (slots > Paths.size()) PxFail(pxeCorrupt, "the journal names more files than the table has");
        std::vector<std::unique_ptr<io::TFile>> files(slots);
        std::vector<std::uint64_t> sizes(slots);
        for (std::size_t i = 0; i < slots; ++i) {
            sizes[i] = Take(j, pos, 8);
            // A missing file or empty path leaves a null entry. Its journal entries are still
            // stepped over, because the ones behind them can only be found by reading on.
            if (!Paths[i].empty() && Files.Exists(Paths[i]))
                PxCheckIo(Files.Open(Paths[i], io::ofRead | io::ofWrite, files[i]),
                          "cannot reopen " + Paths[i]);
        }
        const std::size_t entries = Take(j, pos, 4);
        for (std::size_t e = 0; e < entries; ++e) {
            const std::size_t slot = Take(j, pos, 4);
            const std::uint64_t offset = Take(j, pos, 8);
            const std::size_t length = Take(j, pos, 4);
            // The last 4 bytes are the checksum and must not be taken for entry data.
            if (slot >= slots || pos + length > j.size() - 4)
                PxFail(pxeCorrupt, "damaged journal " + JournalPath);
            if (files[slot])
                PxCheckIo(files[slot]->Write(offset, j.data() + pos, length),
                          "cannot restore " + Paths[slot]);
            pos += length;
        }
        // Cuts off appended bytes, using the recorded sizes, and syncs each file. The journal goes
        // only after that, so an interrupted recovery can start over: the same old bytes go to the
        // same offsets.
        for (std::size_t i = 0; i < slots; ++i) {
            if (!files[i]) continue;
            if (FileSizeOf(*files[i]) > sizes[i])
                PxCheckIo(files[i]->Truncate(sizes[i]), "cannot restore " + Paths[i]);
            PxCheckIo(files[i]->Sync(), "cannot restore " + Paths[i]);
        }
    }
    PxCheckIo(Files.Remove(JournalPath), "cannot remove the journal " + JournalPath);
    return false;
}

} // namespace engine::paradox
