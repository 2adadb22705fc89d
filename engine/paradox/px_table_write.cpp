// The changes of TPxTable: records with their blobs and autoincrement values, and the
// rewrites of the whole table.
#include "engine/paradox/px_table.h"

#include <algorithm>
#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_index.h"
#include "engine/paradox/px_table_scopes.h"

namespace engine::paradox {

// ---------------------------------------------------------------------------------------------
// Record changes

std::uint32_t TPxTable::InsertRaw(const std::vector<std::uint8_t>& Record) {
    // Insert and Modify call this inside a write scope, with autoincrement values and blob
    // references already in Record, because the bytes are copied into the block as they stand. The
    // blocks, the chain entries and the header's first and last block have to change together
    // here.
    const std::string key = KeyOf(Record.data());
    const unsigned size = FHeader.RecordSize;
    // An empty chain has no block to search, so the first record gets a block of its own that is
    // both first and last.
    if (FChain.Empty()) {
        TBlock b;
        b.No = AllocateBlock();
        b.Data.assign(FHeader.BlockSize, 0);
        b.Count = 1;
        std::memcpy(RecordAt(b, 0), Record.data(), size);
        StoreBlock(b);
        FHeader.FirstBlock = FHeader.LastBlock = b.No;
        FChain.Assign({{b.No, 1, key}});
        return 0;
    }
    // A keyed table goes to the block whose key range takes the key; an unkeyed one appends to the
    // last block, which keeps positions in chain order.
    std::size_t entry = FHeader.IsKeyed() ? FChain.EntryForKey(key) : FChain.Blocks().size() - 1;
    TBlock b = LoadBlock(FChain.Blocks()[entry].Block);
    unsigned pos = b.Count;
    if (FHeader.IsKeyed()) {
        const unsigned keySize = FHeader.KeySize();
        pos = KeyPosition(b.Data.data(), b.Count, Record.data(), keySize);
        // KeyPosition gives the first key not below the new one, so a duplicate can only sit at
        // exactly pos. The throw leaves the write scope uncommitted, which also drops the blobs
        // stored for this record.
        if (pos < b.Count && std::memcmp(RecordAt(b, pos), Record.data(), keySize) == 0)
            PxFail(pxeKeyViolation, "a record with this key exists");
    }
    const bool hasNext = entry + 1 < FChain.Blocks().size();
    // With four records per block, inserting at 3 splits 2 and 2, and the record goes to index 1
    // of the new block. Inserting at 1 splits the same way but stays in the old block. Appending
    // at 4 moves nothing: the old block stays full and the record starts the new one.
    if (b.Count == FHeader.RecordsPerBlock()) {
        TBlock fresh;
        fresh.No = AllocateBlock();
        fresh.Data.assign(FHeader.BlockSize, 0);
        fresh.Prev = b.No;
        fresh.Next = hasNext ? FChain.Blocks()[entry + 1].Block : 0;
        if (pos < b.Count) {
            // Split: the upper half moves to the new block.
            const unsigned half = b.Count / 2;
            fresh.Count = b.Count - half;
            std::memcpy(RecordAt(fresh, 0), RecordAt(b, half), std::size_t{fresh.Count} * size);
            b.Count = half;
        }
        // After the last block fresh.Next is 0, which SetPrevious takes as the end of the chain,
        // so the same call serves both cases.
        SetPrevious(fresh.Next, fresh.No);
        b.Next = fresh.No;
        FChain.At(entry).Count = b.Count;
        // When nothing was moved the new block is still empty, so the record about to go in
        // supplies its first key.
        FChain.InsertAfter(entry, {fresh.No, fresh.Count, fresh.Count ? KeyOf(RecordAt(fresh, 0)) : key});
        // The second half of the test matters when a block holds one record. Inserting before it
        // gives half = 0: the old record moves out, b.Count and pos are both 0, and the new record
        // must stay in the emptied old block to come first.
        if (pos >= b.Count && (pos > b.Count || b.Count > 0)) {
            // The old block has to be stored before b is reused for the new one; otherwise its
            // shortened count and new link would be lost.
            StoreBlock(b);
            pos -= b.Count;
            ++entry;
            b = std::move(fresh);
        } else {
            StoreBlock(fresh);
        }
    }
    // There is room for one more by now, since a full block was split or left behind above. The
    // ranges overlap, hence memmove; at the end of the block it moves nothing.
    std::memmove(RecordAt(b, pos + 1), RecordAt(b, pos), std::size_t{b.Count - pos} * size);
    std::memcpy(RecordAt(b, pos), Record.data(), size);
    ++b.Count;
    StoreBlock(b);
    TPxBlockInfo& info = FChain.At(entry);
    info.Count = b.Count;
    if (pos == 0) info.FirstKey = key;
    FChain.Recount(entry);
    // The position is the block's start in the chain plus the index within it: a start of 40 and
    // index 3 give 43.
    return FChain.Start(entry) + pos;
}

// Where must come from the current chain. No emptied block stays linked: it is refilled from its
// successor or freed. FreeBlobs is false when the record is only moving, because the new copy
// still refers to the same blobs.
void TPxTable::RemoveAt(TPxLocation Where, bool FreeBlobs) {
    const std::size_t entry = Where.Entry;
    TBlock b = LoadBlock(FChain.Blocks()[entry].Block);
    const unsigned size = FHeader.RecordSize;
    // The blobs are freed first, as the move below overwrites the field bytes that refer to them.
    if (FreeBlobs)
        for (const TPxField& f : FHeader.Fields)
            if (PxIsBlob(f.Type)) FBlobs.Free(f, RecordAt(b, Where.Index) + f.Offset);
    std::memmove(RecordAt(b, Where.Index), RecordAt(b, Where.Index + 1),
                 std::size_t{b.Count - Where.Index - 1} * size);
    --b.Count;
    const bool hasNext = entry + 1 < FChain.Blocks().size();
    if (b.Count > 0) {
        StoreBlock(b);
        FChain.At(entry).Count = b.Count;
        if (Where.Index == 0) FChain.At(entry).FirstKey = KeyOf(RecordAt(b, 0));
        FChain.Recount(entry);
        return;
    }
    if (entry == 0 && hasNext) {
        // The first block stays first: it takes over the next block's records.
        TBlock next = LoadBlock(FChain.Blocks()[1].Block);
        std::memcpy(RecordAt(b, 0), RecordAt(next, 0), std::size_t{next.Count} * size);
        b.Count = next.Count;
        // Entry 2 is the block after the one being absorbed; the chain still has its old numbering
        // until Erase below.
        b.Next = FChain.Blocks().size() > 2 ? FChain.Blocks()[2].Block : 0;
        SetPrevious(b.Next, b.No);
        StoreBlock(b);
        FreeBlock(next.No);
        // This reads the absorbed block's first key, so it must come before that entry is erased.
        FChain.At(0) = {b.No, b.Count, FChain.Blocks()[1].FirstKey};
        FChain.Erase(1);
    } else if (entry == 0) {
        // The only block went empty. With an empty chain the next InsertRaw starts again with a
        // fresh first block.
        FreeBlock(b.No);
        FHeader.FirstBlock = FHeader.LastBlock = 0;
        FChain.Assign({});
    } else {
        TBlock prev = LoadBlock(FChain.Blocks()[entry - 1].Block);
        prev.Next = hasNext ? FChain.Blocks()[entry + 1].Block : 0;
        StoreBlock(prev);
        SetPrevious(prev.Next, prev.No);
        FreeBlock(b.No);
        FChain.Erase(entry);
    }
}

void TPxTable::AssignAutoIncrements(std::vector<std::uint8_t>& Record) {
    std::vector<const TPxField*> fields;
    for (const TPxField& f : FHeader.Fields)
        if (f.Type == pftAutoInc) fields.push_back(&f);
    if (fields.empty()) return;
    // Numbers start at 1 even if the header holds 0. The arithmetic is 64-bit so that adding 1
    // cannot overflow before the limit is tested.
    std::int64_t next = std::max<std::int64_t>(FHeader.AutoIncrement, 1);
    // This walk reads every block of the table; the flag spares later inserts from repeating it.
    if (!FAutoIncChecked) {
        // Other writers do not always keep the header's value; never hand out a number in use.
        for (const TPxBlockInfo& info : FChain.Blocks()) {
            TBlock b = LoadBlock(info.Block);
            for (unsigned i = 0; i < b.Count; ++i)
                for (const TPxField* f : fields) {
                    const TValue v = PxDecode(*f, RecordAt(b, i) + f->Offset);
                    if (!v.IsNull()) next = std::max(next, v.Get<std::int64_t>() + 1);
                }
        }
        FAutoIncChecked = true;
    }
    // Every null field of the record gets the same number, while after collects the next counter
    // value. With next = 7, two null fields both get 7 and the counter becomes 8; an explicit 50
    // makes it 51, and an explicit 3 does not lower it.
    std::int64_t after = next;
    for (const TPxField* f : fields) {
        const TValue v = PxDecode(*f, Record.data() + f->Offset);
        if (v.IsNull()) {
            PxEncode(*f, TValue(next), Record.data() + f->Offset);
            after = std::max(after, next + 1);
        } else {
            after = std::max(after, v.Get<std::int64_t>() + 1);
        }
    }
    // The counter itself must fit, so the highest number that can be stored in a new record is
    // 2147483646.
    if (after > 0x7FFFFFFF) PxFail(pxeValue, "the autoincrement values are used up");
    FHeader.AutoIncrement = static_cast<std::uint32_t>(after);
}

void TPxTable::StoreBlobs(std::vector<std::uint8_t>& Record, const TPxBlobWrites& Blobs,
                          const std::uint8_t* Old) {
    // Old is null for a new record. This must run before the record is copied into a block,
    // because it settles the blob field bytes inside Record.
    for (const TPxField& f : FHeader.Fields) {
        if (!PxIsBlob(f.Type)) continue;
        // The index comes from the field's address in the vector, so the loop must iterate by
        // reference. If Blobs names a field twice, the first entry wins.
        const unsigned index = static_cast<unsigned>(&f - FHeader.Fields.data());
        auto change =
            std::find_if(Blobs.begin(), Blobs.end(), [index](const auto& c) { return c.first == index; });
        if (change == Blobs.end()) {
            // Whatever the caller left in an unchanged blob field is overwritten, so a record
            // cannot refer to a blob other than its own.
            if (Old)
                std::memcpy(Record.data() + f.Offset, Old + f.Offset, f.Size);
            else
                std::memset(Record.data() + f.Offset, 0, f.Size);
            continue;
        }
        if (Old) FBlobs.Free(f, Old + f.Offset);
        FBlobs.Write(f, Record.data() + f.Offset, change->second);
    }
}

std::uint32_t TPxTable::Insert(std::vector<std::uint8_t> Record, const TPxBlobWrites& Blobs) {
    if (Record.size() != FHeader.RecordSize) PxFail(pxeValue, "a record of the wrong size");
    TWriteScope scope(*this);
    // Autoincrement values come before InsertRaw because such a field may be part of the key that
    // decides the position.
    AssignAutoIncrements(Record);
    StoreBlobs(Record, Blobs, nullptr);
    const std::uint32_t position = InsertRaw(Record);
    scope.Commit();
    return position;
}

std::uint32_t TPxTable::Modify(std::uint32_t Position, std::vector<std::uint8_t> Record,
                               const TPxBlobWrites& Blobs) {
    if (Record.size() != FHeader.RecordSize) PxFail(pxeValue, "a record of the wrong size");
    TWriteScope scope(*this);
    // The position is checked inside the scope, after the refresh, since another process may have
    // removed records. The message counts from 1.
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    const TPxLocation at = FChain.Locate(Position);
    TBlock b = LoadBlock(FChain.Blocks()[at.Entry].Block);
    const std::vector<std::uint8_t> old(RecordAt(b, at.Index), RecordAt(b, at.Index) + FHeader.RecordSize);
    // An autoincrement field passed as all zeros keeps its old number. This precedes the key
    // comparison; otherwise a zeroed key field would look like a new key and move the record.
    for (const TPxField& f : FHeader.Fields)
        if (f.Type == pftAutoInc && PxAllZero(Record.data() + f.Offset, f.Size))
            std::memcpy(Record.data() + f.Offset, old.data() + f.Offset, f.Size);
    std::uint32_t position = Position;
    if (!FHeader.IsKeyed() || KeyOf(Record.data()) == KeyOf(old.data())) {
        StoreBlobs(Record, Blobs, old.data());
        std::memcpy(RecordAt(b, at.Index), Record.data(), Record.size());
        StoreBlock(b);
    } else {
        // A new key moves the record; its blobs move with it.
        StoreBlobs(Record, Blobs, old.data());
        // Removing first means the returned position counts the table without the old record: with
        // keys A, C, E, changing A to D gives C, D, E and position 1. If the new key is taken,
        // InsertRaw throws and the uncommitted scope undoes the removal too.
        RemoveAt(at, false);
        position = InsertRaw(Record);
    }
    scope.Commit();
    return position;
}

void TPxTable::Delete(std::uint32_t Position) {
    TWriteScope scope(*this);
    if (Position >= FChain.RecordCount())
        PxFail(pxeNoRecord, "no record at position " + std::to_string(Position + 1));
    RemoveAt(FChain.Locate(Position), true);
    scope.Commit();
}

// The write scope calls this just before the store commits, so header and index belong to the same
// unit as the changed blocks.
void TPxTable::WriteHeaderAndIndex() {
    FHeader.RecordCount = FChain.RecordCount();
    PxStoreHeaderValues(FHeader);
    // An in-place Modify changes no count or link, so without this bump the fixed part could look
    // the same to other opens.
    PxPut32(FHeader.Raw.data() + CommitCounter, PxGet32(FHeader.Raw.data() + CommitCounter) + 1);
    FStore.Write(dbSlot, 0, FHeader.Raw.data(), FHeader.Raw.size());
    // Keeping our own copy current stops the next refresh from taking this commit for a foreign
    // change.
    FFixed.assign(FHeader.Raw.begin(), FHeader.Raw.begin() + PxFixedHeaderSize);
    if (!FHeader.IsKeyed()) return;
    if (!FStore.Has(pxSlot)) {
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(FIndexPath, io::ofRead | io::ofWrite | io::ofCreate, file),
                  "cannot create " + FIndexPath);
        // A .px created during a transaction has to join it before the store takes the file. It
        // brings no lock, as the writer lock lives on the .db alone.
        if (FTransaction)
            PxCheckIo(FTransaction->Enlist(file, FIndexPath, std::nullopt), "cannot write " + FIndexPath);
        FStore.Attach(pxSlot, FIndexPath, std::move(file));
    }
    const std::vector<std::uint8_t> index = PxBuildIndex(FHeader, FChain);
    FStore.Write(pxSlot, 0, index.data(), index.size());
    // A shorter index would otherwise leave old index bytes behind its end.
    if (FStore.Size(pxSlot) > index.size()) FStore.Resize(pxSlot, index.size());
    FIndexProblem.clear();
}

// ---------------------------------------------------------------------------------------------
// Whole-table rewrites

void TPxTable::Replace(const std::vector<std::uint8_t>& Db, bool NewBlobFile) {
    // FHeader and FChain must already describe Db, because the index is built from them. The list
    // order is the order in which the files are replaced.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{{FPath, Db}};
    if (FHeader.IsKeyed()) files.emplace_back(FIndexPath, PxBuildIndex(FHeader, FChain));
    if (NewBlobFile && FStore.Has(mbSlot)) files.emplace_back(FBlobPath, TPxBlobFile::NewHeader());
    // The .db goes first; until the note is gone, a crash leaves the next open to rebuild what
    // derives from it (an emptied table's blobs need nothing: no record points to them).
    TPxStore::NoteRebuild(FFiles, FJournalPath);
    for (const auto& [path, bytes] : files) WriteWholeFile(FFiles, path, bytes);
    PxCheckIo(FFiles.Remove(FJournalPath), "cannot remove " + FJournalPath);
    // The open handles still belong to the replaced files.
    ReopenFiles();
}

void TPxTable::FinishRewrite() {
    if (FHeader.IsKeyed()) {
        EnsureChain();
        WriteWholeFile(FFiles, FIndexPath, PxBuildIndex(FHeader, FChain));
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(FIndexPath, FReadOnly ? io::ofRead : io::ofRead | io::ofWrite, file),
                  "cannot open " + FIndexPath);
        FStore.Attach(pxSlot, FIndexPath, std::move(file));
    }
    // The note goes last, so a crash during the rebuild makes the next open do it again.
    PxCheckIo(FFiles.Remove(FJournalPath), "cannot remove " + FJournalPath);
}

void TPxTable::ReopenFiles() {
    for (unsigned slot : {pxSlot, mbSlot, dbSlot}) FStore.Detach(slot);
    std::unique_ptr<io::TFile> db;
    PxCheckIo(FFiles.Open(FPath, io::ofRead | io::ofWrite, db), "cannot reopen " + FPath);
    // The open lock was held through the old handle and must be taken again on the new file.
    PxCheckIo(db->Lock(OpenLock, 1, FExclusive ? io::lkExclusive : io::lkShared), "cannot lock " + FPath);
    FStore.Attach(dbSlot, FPath, std::move(db));
    for (auto [slot, path] : {std::pair{mbSlot, FBlobPath}, std::pair{pxSlot, FIndexPath}}) {
        if (!FFiles.Exists(path)) continue;
        std::unique_ptr<io::TFile> file;
        PxCheckIo(FFiles.Open(path, io::ofRead | io::ofWrite, file), "cannot reopen " + path);
        FStore.Attach(slot, path, std::move(file));
    }
    LoadHeader();
}

void TPxTable::Empty() {
    TWriteScope scope(*this);
    if (!FExclusive) PxFail(pxeNeedExclusive, "emptying a table needs it open exclusively");
    FHeader.RecordCount = 0;
    // The new file is the header alone, so no block may be referenced. The autoincrement value is
    // left alone, and numbering continues after emptying.
    FHeader.BlocksInUse = FHeader.FileBlocks = FHeader.FirstBlock = FHeader.LastBlock =
        FHeader.FirstFreeBlock = 0;
    FChain.Assign({});
    PxStoreHeaderValues(FHeader);
    // The scope ends without Commit, since Replace has already put the files in place; its
    // clean-up drops the cached state that described the old ones.
    Replace(FHeader.Raw, true);
}

void TPxTable::Pack(const TPxProgress& Progress) {
    TWriteScope scope(*this);
    if (!FExclusive) PxFail(pxeNeedExclusive, "packing a table needs it open exclusively");
    const unsigned perBlock = FHeader.RecordsPerBlock();
    const std::uint32_t total = FChain.RecordCount();
    std::vector<std::uint8_t> db = FHeader.Raw;
    std::vector<TPxBlockInfo> blocks;
    TBlock out;
    out.Data.assign(FHeader.BlockSize, 0);
    // Appends the collected block to the image. It is called only with at least one record, which
    // the last-record offset and KeyOf rely on. Blocks are numbered from 1, so the first gets 0 as
    // its previous block.
    auto flush = [&] {
        out.No = static_cast<unsigned>(blocks.size()) + 1;
        out.Prev = out.No - 1;
        out.Next = 0;
        const std::size_t at = db.size();
        db.resize(at + FHeader.BlockSize);
        // The previous block learns its successor once this one exists.
        if (out.No > 1) PxPut16(db.data() + at - FHeader.BlockSize, out.No);
        PxPut16(out.Data.data() + 2, out.Prev);
        // The block head stores the offset of the last record, not a count: three records of 100
        // bytes give 200.
        PxPut16(out.Data.data() + 4, static_cast<std::uint32_t>((static_cast<int>(out.Count) - 1) *
                                                                static_cast<int>(FHeader.RecordSize)));
        PxPut16(out.Data.data(), 0);
        std::memcpy(db.data() + at, out.Data.data(), FHeader.BlockSize);
        blocks.push_back({out.No, out.Count, KeyOf(RecordAt(out, 0))});
        // Clearing the buffer keeps records of this block from trailing in a partly filled last
        // one.
        out.Data.assign(FHeader.BlockSize, 0);
        out.Count = 0;
    };
    std::uint32_t done = 0;
    for (const TPxBlockInfo& info : FChain.Blocks()) {
        // Nothing has been written yet, so cancelling only discards the image in memory. The
        // 64-bit product keeps the percentage right for tables above about 42 million records.
        if (Progress &&
            !Progress(total ? static_cast<int>(std::uint64_t{done} * 100 / total) : 0, "Packing " + FPath))
            PxFail(pxeAborted, "packing was cancelled");
        TBlock b = LoadBlock(info.Block);
        for (unsigned i = 0; i < b.Count; ++i) {
            std::memcpy(RecordAt(out, out.Count++), RecordAt(b, i), FHeader.RecordSize);
            if (out.Count == perBlock) flush();
        }
        done += b.Count;
    }
    // With four per block, ten records give blocks of 4, 4 and 2; the last is flushed here. An
    // empty table yields no block at all.
    if (out.Count) flush();
    FHeader.FileBlocks = FHeader.BlocksInUse = static_cast<unsigned>(blocks.size());
    FHeader.FirstBlock = blocks.empty() ? 0 : 1;
    FHeader.LastBlock = static_cast<unsigned>(blocks.size());
    FHeader.FirstFreeBlock = 0;
    FHeader.RecordCount = total;
    FChain.Assign(std::move(blocks));
    PxStoreHeaderValues(FHeader);
    // The image began with the old header, which is replaced now that the block numbers are known.
    std::memcpy(db.data(), FHeader.Raw.data(), FHeader.HeaderSize);
    // Records are copied byte for byte with their blob references, so the .mb must stay as it is.
    Replace(db, false);
    if (Progress) Progress(100, "Packed " + FPath);
}

// ---------------------------------------------------------------------------------------------
// Transactions

void TPxTable::JoinTransaction(TTransaction& Transaction) {
    RequireWritable();
    const std::string paths[] = {FPath, FBlobPath, FIndexPath};
    for (unsigned slot : {dbSlot, mbSlot, pxSlot}) {
        if (!FStore.Has(slot)) continue;
        // The writer lock on the .db covers all three files, so only that slot passes one.
        const std::optional<std::uint64_t> lock = slot == dbSlot ? std::optional(WriteLock) : std::nullopt;
        PxCheckIo(Transaction.Enlist(FStore.Owned(slot), paths[slot], lock), "cannot lock " + paths[slot]);
    }
    FStore.SetDirect(true);
    // WriteHeaderAndIndex needs the transaction to enlist a .px it creates later.
    FTransaction = &Transaction;
}

void TPxTable::LeaveTransaction(bool Committed) {
    // The handles come back while FTransaction is still set; a .px created meanwhile is included,
    // since the slots are looked at afresh.
    for (unsigned slot : {dbSlot, mbSlot, pxSlot})
        if (FStore.Has(slot)) FTransaction->Withdraw(FStore.Owned(slot));
    FStore.SetDirect(false);
    FTransaction = nullptr;
    // A rollback undid what the cached header, chain and blocks describe.
    if (!Committed) FFixed.clear();
    FCachedNo = 0;
}

} // namespace engine::paradox
