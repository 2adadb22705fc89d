/*
 * Reads and changes an open dBASE table through its file, its optional memo file and a journal.
 * Open builds the object through Load, which takes the table lock, parses the header, decides
 * whether writes are allowed and sets up the codec. Inserts, changes and deletions take the writer
 * lock, refresh the record count, gather byte patches and hand them to the journal as one batch.
 * Pack and Empty instead build a new file through Rewrite and swap it in, which needs an exclusive
 * open. FHeader, FFileSize and FCount are shared state that RefreshCount brings in step with the
 * file.
 */
#include "engine/dbase/table.h"

#include "engine/codepage.h"
#include "engine/record.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace engine::dbase {

namespace {

// The mark that follows the last record. An append overwrites the old mark with the new record and
// writes a fresh one behind it.
constexpr std::uint8_t EndOfFile = 0x1A;
// In bytes: 65536 for one step of Pack. ForEachRawRun reads in runs of sixteen times this size.
constexpr std::uint32_t RewriteChunk = 1 << 16;

// Load makes a table of another version read-only, so extending this list also opens the write
// paths below to that version.
bool Writable(std::uint8_t Version) {
    return Version == 0x03 || Version == 0x83 || Version == 0x8B;
}

// tm_year counts from 1900 and tm_mon from 0, so 15 March 2024 is stored as 124, 3, 15. The year
// has to fit one byte.
void StampToday(TDbfHeader& Header) {
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    Header.Year = std::uint8_t(Local.tm_year), Header.Month = std::uint8_t(Local.tm_mon + 1);
    Header.Day = std::uint8_t(Local.tm_mday);
}

std::string Extension(TMemoKind Kind) {
    return Kind == mkFpt ? ".fpt" : ".dbt";
}

} // namespace

// Swaps the table's extension for the memo's and follows the case of its first letter:
// "ORDERS.DBF" leads to "ORDERS.DBT" and "orders.dbf" to "orders.dbt". The result is then looked
// up without regard to case, so the guess need not match the name on disk exactly.
std::string MemoPathFor(io::TFileSystem& Files, const std::string& TablePath, TMemoKind Kind) {
    std::size_t Dot = TablePath.rfind('.'), Slash = TablePath.rfind('/');
    // A dot before the last slash belongs to a directory, as in "/data.old/orders", so the whole
    // path is then the base.
    std::string Base = Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)
                           ? TablePath
                           : TablePath.substr(0, Dot);
    bool Upper = Dot != std::string::npos && Dot + 1 < TablePath.size() &&
                 std::isupper(std::uint8_t(TablePath[Dot + 1]));
    std::string Wanted = Base + Extension(Kind);
    // Starts behind Base, so the directory and the file name keep their own case.
    if (Upper)
        for (std::size_t I = Base.size(); I < Wanted.size(); ++I)
            Wanted[I] = char(std::toupper(std::uint8_t(Wanted[I])));
    return io::FindCaseInsensitive(Files, Wanted);
}

// Table is assigned after Load has succeeded, so a failed open leaves the caller's pointer as it
// was. The constructor is private, which is why plain new is used here and not std::make_unique.
DBIResult TDBaseTable::Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                            std::unique_ptr<TTableDriver>& Table) {
    ClearFailure();
    std::unique_ptr<TDBaseTable> Result(new TDBaseTable(Files, Path));
    if (DBIResult Code = Result->Load(Options)) return Code;
    Table = std::move(Result);
    return DBIERR_NONE;
}

// A failed Load ends here too, perhaps before the file was opened, hence the test for FFile. The
// writer lock is asked for once, without the retries of LockWriter, so closing does not wait for a
// busy writer. Getting the table lock exclusively proves that nobody else has the table open,
// since each other open holds it at least shared.
TDBaseTable::~TDBaseTable() {
    // The last open makes the applied changes durable and leaves no empty journal behind.
    if (!FFile || FTransaction || FReadOnlyCode != DBIERR_NONE ||
        FFile->Lock(WriterLockOffset, 1, io::lkExclusive))
        return;
    if (FJournal.Checkpoint(Targets().data()) == DBIERR_NONE &&
        FFile->Lock(TableLockOffset, 1, io::lkExclusive) == DBIERR_NONE)
        FJournal.RemoveIfEmpty();
    UnlockWriter();
}

// The order matters: the table lock comes before the header is read, the header decides whether a
// memo file is needed, and recovery comes before the final RefreshCount so that the count reflects
// a finished write.
DBIResult TDBaseTable::Load(const TOpenOptions& Options) {
    bool WantWrite = Options.OpenMode == dbiREADWRITE;
    DBIResult Code = FFiles.Open(FPath, WantWrite ? io::ofRead | io::ofWrite : io::ofRead, FFile);
    // A file that refuses writing is opened again for reading. WantWrite then stays false, so the
    // memo file is opened the same way and the table is marked read-only further down.
    if (Code == DBIERR_FILENOACCESS && WantWrite) {
        WantWrite = false;
        Code = FFiles.Open(FPath, io::ofRead, FFile);
    }
    if (Code) return Code;
    // The lock is held for as long as the file is open: shared opens coexist, while an exclusive
    // one keeps out all the others.
    FExclusive = Options.ShareMode == dbiOPENEXCL;
    if (DBIResult Locked = FFile->Lock(TableLockOffset, 1, FExclusive ? io::lkExclusive : io::lkShared)) {
        // An exclusive lock needs a descriptor open for writing, which a read-only file refuses.
        if (Locked == DBIERR_FILENOACCESS && FExclusive)
            return NoteFailure(DBIERR_TABLEREADONLY,
                               FPath + " is a read-only file, so it cannot be opened exclusively");
        return FExclusive ? DBIERR_TABLEINUSE : DBIERR_FILELOCKED;
    }

    std::uint8_t Fixed[32];
    std::size_t Got = 0;
    if (FFile->Read(0, Fixed, sizeof Fixed, Got)) return DBIERR_READERR;
    // The first 32 bytes tell how long the whole header is. The buffer is never smaller than what
    // was already read, and ParseHeader gets the number of bytes really present, so a file cut
    // short within its header is judged by its true length.
    std::vector<std::uint8_t> Bytes(std::max<std::size_t>(DeclaredHeaderLength(Fixed, Got), Got));
    if (FFile->Read(0, Bytes.data(), Bytes.size(), Got)) return DBIERR_READERR;
    std::string Problem;
    if (DBIResult Parsed = ParseHeader(Bytes.data(), Got, FHeader, Problem))
        return NoteFailure(Parsed, FPath + ": " + Problem);

    TMemoKind MemoKind = FHeader.MemoKind();
    if (MemoKind != mkNone) {
        FMemoPath = MemoPathFor(FFiles, FPath, MemoKind);
        std::unique_ptr<io::TFile> MemoFile;
        if (FFiles.Open(FMemoPath, WantWrite ? io::ofRead | io::ofWrite : io::ofRead, MemoFile))
            return NoteFailure(DBIERR_BLOBFILEMISSING,
                               FPath + " has memo fields but its memo file " +
                                   (FMemoPath.empty() ? "is missing" : FMemoPath + " cannot be opened"));
        if (DBIResult Opened = TMemoFile::Open(std::move(MemoFile), MemoKind, FMemo))
            return NoteFailure(Opened, FMemoPath + " has no valid header block");
    }

    // The reason text is set when the caller asked to write and did not get it. A table opened
    // read-only on request carries the code without a text.
    if (!WantWrite) {
        FReadOnlyCode = DBIERR_TABLEREADONLY;
        if (Options.OpenMode == dbiREADWRITE) FDesc.ReadOnlyReason = "the file is read-only";
    } else if (FHeader.ProductionIndex == 1 && !FHeader.IsFoxPro()) {
        FReadOnlyCode = DBIERR_PRODINDEXREADONLY;
        FDesc.ReadOnlyReason = "the table has a production index (.MDX) that this engine does not maintain";
    } else if (!Writable(FHeader.Version)) {
        FReadOnlyCode = DBIERR_TABLEREADONLY;
        FDesc.ReadOnlyReason = "the engine writes dBASE III and IV tables (versions 0x03, 0x83, 0x8B) only";
    }
    // Recovery runs under the writer lock, so the journal of a writer still at work is not taken
    // for an interrupted one. If the lock cannot be had, the open goes on without recovery; a
    // read-only table skips it as well.
    if (FReadOnlyCode == DBIERR_NONE && LockWriter() == DBIERR_NONE) {
        Code = FJournal.Recover(Targets().data());
        UnlockWriter();
        if (Code) return Code;
    }

    FDesc.Kind = szDBASE;
    FDesc.Fields = LogicalFields(FHeader, FPhysical);
    // Relies on the null byte of the last field being the last byte of the record buffer: with
    // iNullOffset 57 the buffer is 58 bytes long.
    FDesc.RecordBufferSize = FDesc.Fields.empty() ? 0 : FDesc.Fields.back().iNullOffset + 1;
    FDesc.PhysicalRecordSize = FHeader.RecordLength;
    FDesc.Level = FHeader.Version;
    // A code page given in the options overrides the one the file's language driver implies; zero
    // means no override.
    FDesc.CodePage = Options.CodePage ? Options.CodePage : CodePageOfLanguageDriver(FHeader.LanguageDriver);
    if (!CodePageSupported(FDesc.CodePage)) return DBIERR_NOTSUPPORTED;
    FDesc.LanguageDriver = FHeader.LanguageDriverName;
    FDesc.BlockSize = FMemo ? std::uint16_t(FMemo->BlockSize()) : 0;
    FDesc.SeqNums = 0;
    FDesc.SoftDeletes = true;
    FDesc.ReadOnly = FReadOnlyCode != DBIERR_NONE;

    // The codec keeps pointers into this object, so FHeader, FDesc.Fields and FPhysical must stay
    // in place while it is in use. Replacing a member's contents is visible to the codec at once.
    FCodec.Header = &FHeader;
    FCodec.Fields = &FDesc.Fields;
    FCodec.Physical = &FPhysical;
    FCodec.CodePage = FDesc.CodePage;
    FCodec.BufferSize = FDesc.RecordBufferSize;
    // A field of type '0' holds null flags for the others, so the codec needs its index in the
    // header's own field list, not in the logical one.
    for (std::size_t I = 0; I < FHeader.Fields.size(); ++I)
        if (FHeader.Fields[I].Type == '0') FCodec.NullFlagsField = int(I);
    return RefreshCount();
}

// Rereads the count from bytes 4 to 7 of the file, low byte first, because other processes may
// have appended. FCount is the smaller of that count and what the file has room for.
DBIResult TDBaseTable::RefreshCount() {
    std::uint8_t Count[4];
    if (io::ReadExact(*FFile, 4, Count, 4)) return DBIERR_READERR;
    FHeader.RecordCount = Count[0] | Count[1] << 8 | Count[2] << 16 | std::uint32_t(Count[3]) << 24;
    // The file is asked its size only when the header counts more than the last size held: a
    // shared table never shrinks (pack and empty replace the file under an exclusive open).
    auto Fits = [&] {
        // Integer division drops a partial last record and the end mark: with a header of 97
        // bytes, records of 20 and a file of 298, 201 / 20 gives 10 records.
        return FFileSize > FHeader.HeaderLength ? (FFileSize - FHeader.HeaderLength) / FHeader.RecordLength
                                                : 0;
    };
    // Size updates FFileSize, so Fits gives a fresh answer when it is called again on the next
    // line.
    if (FHeader.RecordCount > Fits() && FFile->Size(FFileSize)) return DBIERR_READERR;
    FCount = std::uint32_t(std::min<std::uint64_t>(FHeader.RecordCount, Fits()));
    return DBIERR_NONE;
}

// With an exclusive open nobody else can append, so the cached count is current and the file is
// not read.
std::uint32_t TDBaseTable::RecordCount() {
    if (!FExclusive) RefreshCount();
    return FCount;
}

// Position counts from 0. A deleted record is decoded like any other and reported through Deleted;
// skipping it is left to the caller.
DBIResult TDBaseTable::ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) {
    // The count is refreshed only when Position lies beyond the cached one. Reads below it cost no
    // extra access, yet a record just appended by another process is still found.
    if (Position >= FCount && (FExclusive || RefreshCount() || Position >= FCount)) return DBIERR_EOF;
    FRaw.resize(FHeader.RecordLength);
    if (io::ReadExact(*FFile, RecordOffset(Position), FRaw.data(), FRaw.size())) return DBIERR_READERR;
    Deleted = FRaw[0] == '*';
    FCodec.Decode(FRaw.data(), Buffer);
    return DBIERR_NONE;
}

DBIResult TDBaseTable::CheckWritable() const {
    return FReadOnlyCode;
}

// Waits for another writer by trying up to 501 times with 2 ms between tries, so at least about a
// second passes before DBIERR_LOCKED is returned. Any other error is returned at once. On success
// the caller must call UnlockWriter on each path out.
DBIResult TDBaseTable::LockWriter() {
    for (int Attempt = 0;; ++Attempt) {
        DBIResult Code = FFile->Lock(WriterLockOffset, 1, io::lkExclusive);
        if (Code != DBIERR_LOCKED || Attempt == 500) return Code;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Works on a copy, so FHeader keeps its old count until RefreshCount reads the new one back from
// the file. The patch covers bytes 1 to 7 and leaves the version byte and the two lengths
// untouched.
TPatch TDBaseTable::HeaderPatch(std::uint32_t Count) {
    TDbfHeader Header = FHeader;
    Header.RecordCount = Count;
    StampToday(Header);
    std::uint8_t Fixed[32];
    EncodeFixedHeader(Header, Fixed);
    return {0, 1, std::vector<std::uint8_t>(Fixed + 1, Fixed + 8)}; // the date and the count
}

// The caller must hold the writer lock and have refreshed the count. All changes go to the journal
// in one Apply call, so that memo blocks, record and header belong to the same write. Raw is
// altered on the way: the new memo block numbers are stored in it.
DBIResult TDBaseTable::WriteRecord(std::uint32_t Position, std::vector<std::uint8_t>& Raw,
                                   const TBlobChanges& Blobs, bool Append) {
    std::vector<TPatch> Patches;
    for (const TBlobChange& Change : Blobs) {
        // FieldNo counts from 1, the field list from 0.
        int Field = int(Change.FieldNo) - 1;
        if (Field < 0 || Field >= int(FDesc.Fields.size()) || FDesc.Fields[Field].iFldType != fldBLOB)
            return DBIERR_INVALIDPARAM;
        // An empty blob allocates nothing, and the record then gets block 0, which Check treats as
        // "no memo".
        std::uint32_t Block = 0;
        if (!Change.Data.empty()) {
            TPatch MemoBlocks, MemoHeader;
            if (DBIResult Code = FMemo->Append(Change.Data, Block, MemoBlocks, MemoHeader)) return Code;
            // The memo header is so far only a patch and not yet in the file, so the memo object
            // is told its first four bytes, low byte first, before another blob of the same record
            // asks for blocks.
            FMemo->Allocated(MemoHeader.Bytes[0] | MemoHeader.Bytes[1] << 8 | MemoHeader.Bytes[2] << 16 |
                             std::uint32_t(MemoHeader.Bytes[3]) << 24);
            Patches.push_back(std::move(MemoBlocks));
            Patches.push_back(std::move(MemoHeader));
        }
        FCodec.SetMemoBlock(Field, Raw.data(), Block);
    }
    // Has to come after the loop, because Raw is copied here and must already hold the new block
    // numbers.
    Patches.push_back({0, RecordOffset(Position), Raw});
    // An append counts from its own position rather than from the header. If the header claims 10
    // records but the file holds 8, the new one goes to position 8 and the count becomes 9.
    std::uint32_t Count = Append ? Position + 1 : FHeader.RecordCount;
    if (Append) Patches.back().Bytes.push_back(EndOfFile);
    Patches.push_back(HeaderPatch(Count));
    if (DBIResult Code = FJournal.Apply(Patches, Targets().data(), FTransaction != nullptr)) return Code;
    return RefreshCount();
}

// The writer lock is held here just for the checkpoint, and the transaction is given the lock's
// offset when the table file is enlisted.
DBIResult TDBaseTable::JoinTransaction(TTransaction& Transaction) {
    if (DBIResult Code = CheckWritable()) return Code;
    if (DBIResult Code = LockWriter()) return Code;
    // Whatever an interrupted writer left is finished before the files change hands.
    DBIResult Code = FJournal.Checkpoint(Targets().data());
    UnlockWriter();
    if (Code) return Code;
    if (DBIResult Code = Transaction.Enlist(FFile, FPath, WriterLockOffset)) return Code;
    FTransaction = &Transaction;
    // The memo file has no lock offset of its own, since the writer lock in the table file covers
    // both files.
    if (FMemo)
        if (DBIResult Code = Transaction.Enlist(FMemo->Owned(), FMemoPath, std::nullopt)) return Code;
    return DBIERR_NONE;
}

// Needs an earlier JoinTransaction, as FTransaction is used without a test, and the transaction
// object must still exist.
void TDBaseTable::LeaveTransaction(bool Committed) {
    FTransaction->Withdraw(FFile);
    if (FMemo) FTransaction->Withdraw(FMemo->Owned());
    FTransaction = nullptr;
    if (!Committed) {
        // After a rollback the file may be shorter than the size remembered. With 0 nothing fits,
        // so any count above zero makes RefreshCount ask for the size again.
        FFileSize = 0;
        RefreshCount();
    }
}

// Encoding comes before the lock, so a buffer that cannot be encoded fails without holding up
// other writers. The record starts as spaces, which also gives its first byte the value for "not
// deleted".
DBIResult TDBaseTable::InsertRecord(const std::uint8_t* Buffer, const TBlobChanges& Blobs,
                                    std::uint32_t& Position) {
    if (DBIResult Code = CheckWritable()) return Code;
    std::vector<std::uint8_t> Raw(FHeader.RecordLength, ' ');
    if (DBIResult Code = FCodec.Encode(Buffer, Raw.data())) return Code;
    // The buffer may carry block numbers copied from another record. They are cleared so that two
    // records do not share a memo; WriteRecord then sets those for which Blobs holds data.
    for (std::size_t I = 0; I < FDesc.Fields.size(); ++I)
        if (FDesc.Fields[I].iFldType == fldBLOB) FCodec.SetMemoBlock(int(I), Raw.data(), 0);
    if (DBIResult Code = LockWriter()) return Code;
    DBIResult Code = RefreshCount();
    if (Code == DBIERR_NONE) {
        // The position is taken after the refresh and under the writer lock, so two processes
        // appending at once cannot choose the same one.
        Position = FCount;
        Code = WriteRecord(Position, Raw, Blobs, true);
    }
    UnlockWriter();
    return Code;
}

// After locking, each step runs only if the one before succeeded, and all paths meet at the single
// UnlockWriter. An early return added in between would leave the table locked.
DBIResult TDBaseTable::ChangeRecord(std::uint32_t Position, const TBlobChanges& Blobs,
                                    const TRawChange& Change) {
    if (DBIResult Code = CheckWritable()) return Code;
    if (DBIResult Code = LockWriter()) return Code;
    std::vector<std::uint8_t> Raw(FHeader.RecordLength);
    DBIResult Code = RefreshCount();
    if (Code == DBIERR_NONE && Position >= FCount) Code = DBIERR_EOF;
    if (Code == DBIERR_NONE) Code = io::ReadExact(*FFile, RecordOffset(Position), Raw.data(), Raw.size());
    if (Code == DBIERR_NONE) Code = Change(Raw);
    if (Code == DBIERR_NONE) Code = WriteRecord(Position, Raw, Blobs, false);
    UnlockWriter();
    return Code;
}

// Encodes over the stored bytes, so whatever Encode leaves alone, such as the deletion flag if it
// does not write it, keeps its value. The record stays where it is and Position is not changed.
DBIResult TDBaseTable::ModifyRecord(std::uint32_t& Position, const std::uint8_t* Buffer,
                                    const TBlobChanges& Blobs) {
    return ChangeRecord(Position, Blobs,
                        [&](std::vector<std::uint8_t>& Raw) { return FCodec.Encode(Buffer, Raw.data()); });
}

// Sets the flag and leaves the record in place, so the other records keep their positions until
// Pack drops the marked ones.
DBIResult TDBaseTable::DeleteRecord(std::uint32_t Position) {
    return ChangeRecord(Position, {}, [](std::vector<std::uint8_t>& Raw) {
        Raw[0] = '*';
        return DBIERR_NONE;
    });
}

DBIResult TDBaseTable::BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) {
    Size = 0;
    if (Field.iFldType != fldBLOB) return DBIERR_INVALIDPARAM;
    if (IsFieldNull(Field, Buffer) || !FMemo) return DBIERR_NONE;
    std::uint32_t Block;
    // The record buffer holds a memo field as a four-byte block number. It is copied out because
    // the field's offset need not be aligned for a 32-bit read.
    std::memcpy(&Block, Buffer + Field.iOffset, 4);
    if (DBIResult Code = FMemo->Size(Block, Size)) return NoteBadPointer(Code, Block);
    return DBIERR_NONE;
}

// Loads the whole memo and copies the part asked for. With a memo of 10 bytes, offset 8 and length
// 5 give 2 bytes, offset 10 gives none without an error, and offset 11 gives DBIERR_ENDOFBLOB. A
// null field behaves like a memo of length 0.
DBIResult TDBaseTable::ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                                std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) {
    Read = 0;
    if (Field.iFldType != fldBLOB) return DBIERR_INVALIDPARAM;
    if (IsFieldNull(Field, Buffer) || !FMemo) return Offset == 0 ? DBIERR_NONE : DBIERR_ENDOFBLOB;
    std::uint32_t Block;
    std::memcpy(&Block, Buffer + Field.iOffset, 4);
    TBytes Data;
    if (DBIResult Code = FMemo->Read(Block, Data)) return NoteBadPointer(Code, Block);
    if (Offset > Data.size()) return DBIERR_ENDOFBLOB;
    Read = std::min<std::uint32_t>(Length, std::uint32_t(Data.size() - Offset));
    if (Read) std::memcpy(Dest, Data.data() + Offset, Read);
    return DBIERR_NONE;
}

DBIResult TDBaseTable::NoteBadPointer(DBIResult Code, std::uint32_t Block) {
    return NoteFailure(Code,
                       "the memo pointer (block " + std::to_string(Block) + ") does not lead to a memo");
}

// Builds a new table file beside the old one and puts it in its place. Records writes the records
// it keeps and returns their number in Written. Until Commit, FFile still refers to the old file,
// so an error or a cancelled run returns with the table's contents as they were.
DBIResult TDBaseTable::Rewrite(const std::function<DBIResult(io::TFile&, std::uint32_t&)>& Records) {
    std::vector<std::uint8_t> Head(FHeader.HeaderLength);
    if (io::ReadExact(*FFile, 0, Head.data(), Head.size())) return DBIERR_READERR;
    io::TReplacement Replacement(FFiles, FPath);
    if (DBIResult Code = Replacement.Begin()) return Code;
    io::TFile& Out = Replacement.File();
    // The new file is locked before it takes the table's name, so nobody can open it by that name
    // in the moment between Commit and the end of this call.
    if (Out.Lock(TableLockOffset, 1, io::lkExclusive)) return DBIERR_TABLEINUSE;
    std::uint32_t Written = 0;
    if (DBIResult Code = Records(Out, Written)) return Code;
    std::uint8_t Tail = EndOfFile;
    if (DBIResult Code = Out.Write(RecordOffset(Written), &Tail, 1)) return Code;
    TDbfHeader Header = FHeader;
    Header.RecordCount = Written;
    StampToday(Header);
    std::uint8_t Fixed[32];
    EncodeFixedHeader(Header, Fixed);
    // Only the first 12 bytes are newly encoded. The rest of the header, field descriptors
    // included, is carried over byte for byte from the old file.
    std::memcpy(Head.data(), Fixed, 12);
    if (DBIResult Code = Out.Write(0, Head.data(), Head.size())) return Code;
    // Journal entries refer to offsets in the old file. They are settled before the swap, since
    // applying them afterwards would hit records that have moved.
    if (DBIResult Code = FJournal.Checkpoint(Targets().data())) return Code;
    if (DBIResult Code = Replacement.Commit()) return Code;
    FFile = Replacement.Release();
    FFileSize = 0; // the new file is smaller
    return RefreshCount();
}

// Copies the records not marked as deleted, closing the gaps, so later records get lower
// positions: of 0, 1 and 2 with 1 deleted, 2 becomes 1. The memo file is not compacted; kept
// records hold the same block numbers as before.
DBIResult TDBaseTable::Pack(TProgress* Progress) {
    if (DBIResult Code = CheckWritable()) return Code;
    if (!FExclusive) return DBIERR_NEEDEXCLACCESS;
    if (DBIResult Code = CheckBeforeRewrite(*this)) return Code;
    std::uint32_t Total = FCount;
    return Rewrite([&](io::TFile& Out, std::uint32_t& Written) -> DBIResult {
        std::vector<std::uint8_t> Chunk, Kept;
        int Reported = -1;
        // The + 1 ensures at least one record per step even if a record is longer than the chunk.
        // With records of 100 bytes a step takes 656 of them.
        for (std::uint32_t First = 0; First < Total; First += RewriteChunk / FHeader.RecordLength + 1) {
            std::uint32_t N = std::min<std::uint32_t>(Total - First, RewriteChunk / FHeader.RecordLength + 1);
            Chunk.resize(std::size_t(N) * FHeader.RecordLength);
            if (io::ReadExact(*FFile, RecordOffset(First), Chunk.data(), Chunk.size())) return DBIERR_READERR;
            Kept.clear();
            for (std::uint32_t I = 0; I < N; ++I) {
                const std::uint8_t* Raw = Chunk.data() + std::size_t(I) * FHeader.RecordLength;
                if (Raw[0] != '*') Kept.insert(Kept.end(), Raw, Raw + FHeader.RecordLength);
            }
            if (!Kept.empty())
                if (DBIResult Code = Out.Write(RecordOffset(Written), Kept.data(), Kept.size())) return Code;
            // Advances by the kept records alone, so the next step writes directly behind them.
            Written += std::uint32_t(Kept.size() / FHeader.RecordLength);
            // Multiplied in 64 bits, as a count above some 42 million times 100 would overflow 32.
            // Progress is told only when the percentage changes, and its refusal ends Rewrite
            // before the swap.
            int Percent = int(std::uint64_t(First + N) * 100 / Total);
            if (Progress && Percent != Reported && !Progress->Report(Reported = Percent, "Packing table"))
                return DBIERR_USERABORT;
        }
        return DBIERR_NONE;
    });
}

DBIResult TDBaseTable::Empty() {
    if (DBIResult Code = CheckWritable()) return Code;
    if (!FExclusive) return DBIERR_NEEDEXCLACCESS;
    // Writes no records and leaves Written at 0, so the new file is the header followed by the end
    // mark.
    if (DBIResult Code = Rewrite([](io::TFile&, std::uint32_t&) { return DBIERR_NONE; })) return Code;
    if (!FMemo) return DBIERR_NONE;
    // The table no longer points into the memo file, so replacing that second cannot lose data.
    std::string MemoPath = MemoPathFor(FFiles, FPath, FHeader.MemoKind());
    io::TReplacement Memo(FFiles, MemoPath);
    if (DBIResult Code = Memo.Begin()) return Code;
    std::vector<std::uint8_t> Header = TMemoFile::EmptyFile(FHeader.MemoKind(), "");
    // Bytes 4 to 23 of the old memo header are kept if they can be read. The first four come from
    // the fresh header, because the old value counted blocks that no longer exist.
    std::uint8_t Old[24];
    if (io::ReadExact(FMemo->File(), 0, Old, sizeof Old) == DBIERR_NONE)
        std::memcpy(Header.data() + 4, Old + 4, 20);
    if (DBIResult Code = Memo.File().Write(0, Header.data(), Header.size())) return Code;
    if (DBIResult Code = Memo.Commit()) return Code;
    return TMemoFile::Open(Memo.Release(), FHeader.MemoKind(), FMemo);
}

// Locks one byte per record far beyond the data: position 5 is RecordLockOffset + 5. FLocked makes
// a repeated call succeed without a second lock, and locks are not counted, so a single
// UnlockRecord releases it.
DBIResult TDBaseTable::LockRecord(std::uint32_t Position) {
    if (FLocked.count(Position)) return DBIERR_NONE;
    if (DBIResult Code = FFile->Lock(RecordLockOffset + Position, 1, io::lkExclusive)) return Code;
    FLocked.insert(Position);
    return DBIERR_NONE;
}

DBIResult TDBaseTable::UnlockRecord(std::uint32_t Position) {
    if (!FLocked.erase(Position)) return DBIERR_NONE;
    return FFile->Unlock(RecordLockOffset + Position, 1);
}

DBIResult TDBaseTable::ForEachRawRun(const TRawRun& Visit) {
    RefreshCount();
    std::unique_ptr<io::TMapping> Mapping = FFile->Map();
    std::vector<std::uint8_t> Chunk;
    const std::size_t Length = FHeader.RecordLength;
    // About one mebibyte per run: with records of 100 bytes, 1048576 / 100 + 1 gives 10486.
    const std::uint32_t PerChunk = std::uint32_t(RewriteChunk * 16 / Length + 1);
    for (std::uint32_t First = 0; First < FCount; First += PerChunk) {
        std::uint32_t N = std::min(FCount - First, PerChunk);
        const std::uint8_t* Records;
        // The mapping is used only for runs lying wholly inside it; others are read into Chunk.
        // Either way the pointer given to Visit is good for that call only.
        if (Mapping && RecordOffset(First + N) <= Mapping->Size)
            Records = Mapping->Data + RecordOffset(First);
        else {
            Chunk.resize(N * Length);
            if (io::ReadExact(*FFile, RecordOffset(First), Chunk.data(), Chunk.size())) return DBIERR_READERR;
            Records = Chunk.data();
        }
        if (DBIResult Code = Visit(First, N, Records)) return Code;
    }
    return DBIERR_NONE;
}

// One buffer serves all the records, so a visitor that wants to keep a record must copy it.
// Deleted ones are passed on with their flag, and a visitor returning false ends the pass with
// DBIERR_USERABORT.
DBIResult TDBaseTable::ReadRecords(const std::vector<bool>& Wanted, TRecordVisitor& Visitor) {
    std::vector<std::uint8_t> Buffer(FDesc.RecordBufferSize);
    const std::size_t Length = FHeader.RecordLength;
    return ForEachRawRun([&](std::uint32_t First, std::uint32_t N, const std::uint8_t* Records) {
        for (std::uint32_t I = 0; I < N; ++I) {
            const std::uint8_t* Raw = Records + I * Length;
            FCodec.Decode(Raw, Buffer.data(), &Wanted);
            if (!Visitor.Record(First + I, Buffer.data(), Raw[0] == '*')) return DBIERR_USERABORT;
        }
        return DBIERR_NONE;
    });
}

// Hands over the stored bytes of each field without decoding or code page conversion, which spares
// the record buffer. Deleted records are left out entirely, without an EndRecord.
DBIResult TDBaseTable::ScanTexts(TTextSink& Sink, TProgress* Progress) {
    const std::size_t Length = FHeader.RecordLength;
    return ForEachRawRun([&](std::uint32_t First, std::uint32_t N, const std::uint8_t* Records) {
        for (std::uint32_t I = 0; I < N; ++I) {
            const std::uint8_t* Raw = Records + I * Length;
            if (Raw[0] == '*') continue;
            for (int Index : FPhysical) {
                const TDbfField& F = FHeader.Fields[Index];
                const char* B = reinterpret_cast<const char*>(Raw + F.Offset);
                const char* E = B + F.Length;
                while (B < E && *B == ' ') ++B;
                while (E > B && E[-1] == ' ') --E;
                // Spaces are trimmed on both sides, so "  12.50" arrives as "12.50". A blank field
                // is still reported, with length 0, which keeps the sink's fields in step with the
                // columns.
                Sink.Field(B, std::size_t(E - B));
            }
            Sink.EndRecord();
        }
        if (Progress && !Progress->Report(int(std::uint64_t(First + N) * 100 / FCount), "Scanning table"))
            return DBIERR_USERABORT;
        return DBIERR_NONE;
    });
}

// Adds its findings to Problems without clearing it and returns DBIERR_NONE even when there are
// some; an error code means the check itself could not go on.
DBIResult TDBaseTable::Check(std::vector<std::string>& Problems) {
    // The size is asked for first, because RefreshCount alone may be content with the remembered
    // one.
    if (FFile->Size(FFileSize) || RefreshCount()) return DBIERR_READERR;
    if (FCount < FHeader.RecordCount)
        Problems.push_back("the header counts " + std::to_string(FHeader.RecordCount) +
                           " records but the file holds " + std::to_string(FCount));
    std::uint64_t End = RecordOffset(FCount);
    std::uint8_t Tail = 0;
    if (End >= FFileSize || io::ReadExact(*FFile, End, &Tail, 1) || Tail != EndOfFile)
        Problems.push_back("the end-of-file mark 0x1A after the last record is missing");
    for (const TDbfField& F : FHeader.Fields)
        if ((F.Type == 'N' || F.Type == 'F') && F.Decimals >= F.Length)
            Problems.push_back("field " + F.Name + " has " + std::to_string(F.Decimals) + " decimals in " +
                               std::to_string(F.Length) + " digits");
    if (FMemo) FMemo->CheckHeader(Problems);
    // The blocks from First up to but not including End, with the field that points to them.
    // Deleted records are included, as they still hold their pointers.
    struct TMemoUse {
        std::uint32_t First, End; // blocks
        std::string Where;
    };
    std::vector<TMemoUse> Uses;
    std::vector<std::uint8_t> Raw(FHeader.RecordLength);
    for (std::uint32_t P = 0; P < FCount; ++P) {
        if (io::ReadExact(*FFile, RecordOffset(P), Raw.data(), Raw.size())) return DBIERR_READERR;
        if (Raw[0] != ' ' && Raw[0] != '*')
            Problems.push_back("record " + std::to_string(P + 1) + " has an unknown deletion flag");
        for (std::size_t I = 0; I < FDesc.Fields.size(); ++I) {
            if (FDesc.Fields[I].iFldType != fldBLOB) continue;
            const std::string Where = "record " + std::to_string(P + 1) + ", field " + FDesc.Fields[I].szName;
            std::uint32_t Block = 0, Size = 0;
            if (!FCodec.ReadMemoPointer(int(I), Raw.data(), Block)) {
                Problems.push_back(Where + ": the memo pointer is not a block number");
                continue;
            }
            if (Block == 0) continue;
            if (!FMemo || FMemo->Size(Block, Size)) {
                Problems.push_back(Where + ": bad memo pointer (block " + std::to_string(Block) + ")");
                continue;
            }
            Uses.push_back({Block, Block + FMemo->BlocksFor(Size), Where});
        }
    }
    std::sort(Uses.begin(), Uses.end(),
              [](const TMemoUse& A, const TMemoUse& B) { return A.First < B.First; });
    // Sorted by first block, each memo is compared with the earlier one that reaches furthest, not
    // just with its neighbour. For 1-10, 2-3 and 5-6, the third does not touch the second but does
    // overlap the first, and Reach still points there.
    for (std::size_t I = 1, Reach = 0; I < Uses.size(); ++I) {
        if (Uses[I - 1].End > Uses[Reach].End) Reach = I - 1;
        if (Uses[I].First < Uses[Reach].End)
            Problems.push_back(Uses[I].Where + ": its memo shares blocks with the memo of " +
                               Uses[Reach].Where);
    }
    if (FJournal.Pending()) Problems.push_back("an interrupted write is waiting in the journal");
    return DBIERR_NONE;
}

} // namespace engine::dbase
