/*
 * Holds back the writes to several files in memory and makes them take effect together through a
 * journal. Enlist swaps the caller's file for a TView, whose reads and writes go to a TOverlay of
 * pages laid over the real file. Commit writes all overlays to the journal and syncs it before it
 * touches a table, then applies them and removes the journal last. Recover replays a complete
 * journal left by a broken commit and drops an incomplete one. Withdraw, which hands the real file
 * back, belongs after Commit or Rollback, since both use it.
 */
#include "engine/transaction.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::uint8_t Magic[4] = {'V', 'T', 'R', 'N'};
// Part of the journal format too: Recover reads pages of this size, so a journal written with
// another value could not be replayed.
constexpr std::uint64_t PageSize = 4096;
constexpr std::size_t StreamChunk = 1 << 20;

void Append(std::vector<std::uint8_t>& Out, std::uint64_t V, int Bytes) {
    // Lowest byte first: 0x1234 in two bytes is stored as 34 12.
    for (int I = 0; I < Bytes; ++I) Out.push_back(std::uint8_t(V >> (8 * I)));
}

// Reads little-endian numbers and byte runs from a journal held whole; Failed once it runs short.
struct TJournalReader {
    const std::uint8_t* P;
    const std::uint8_t* End;
    bool Failed = false;
    std::uint64_t Number(int Bytes) {
        // A short read gives 0 and leaves P where it is. Failed is not cleared again, so a caller
        // may read several numbers and check once.
        if (End - P < Bytes) return Failed = true, 0;
        std::uint64_t V = 0;
        for (int I = 0; I < Bytes; ++I) V |= std::uint64_t(P[I]) << (8 * I);
        P += Bytes;
        return V;
    }
    const std::uint8_t* Take(std::uint64_t Bytes) {
        // Comparing with the bytes left, rather than adding to P first, keeps a huge length from
        // running the pointer past End.
        if (std::uint64_t(End - P) < Bytes) return Failed = true, nullptr;
        const std::uint8_t* At = P;
        P += Bytes;
        return At;
    }
};

// Writes the journal through a buffer, keeping its checksum.
class TJournalWriter {
public:
    explicit TJournalWriter(io::TFile& File) : FFile(File) {}
    DBIResult Put(const void* Data, std::size_t Count) {
        // The checksum follows the data as it is handed in, not as it is flushed. A write error
        // may show only in a later Put or in Finish, because up to 1 MiB waits in the buffer.
        FCrc = crc32(FCrc, static_cast<const Bytef*>(Data), uInt(Count));
        const auto* In = static_cast<const std::uint8_t*>(Data);
        FBuffer.insert(FBuffer.end(), In, In + Count);
        return FBuffer.size() >= StreamChunk ? Flush() : DBIERR_NONE;
    }
    DBIResult Number(std::uint64_t V, int Bytes) {
        // Room for eight bytes, so Bytes must not be more than 8.
        std::uint8_t Out[8];
        for (int I = 0; I < Bytes; ++I) Out[I] = std::uint8_t(V >> (8 * I));
        return Put(Out, std::size_t(Bytes));
    }
    DBIResult Finish() {
        // Added to the buffer directly, not through Put, so the checksum does not cover itself;
        // Recover leaves out the last four bytes in the same way.
        Append(FBuffer, FCrc, 4);
        if (DBIResult Result = Flush()) return Result;
        return FFile.Sync();
    }

private:
    DBIResult Flush() {
        DBIResult Result = FFile.Write(FWritten, FBuffer.data(), FBuffer.size());
        FWritten += FBuffer.size();
        FBuffer.clear();
        return Result;
    }
    io::TFile& FFile;
    std::vector<std::uint8_t> FBuffer;
    std::uint64_t FWritten = 0;
    uLong FCrc = crc32(0, nullptr, 0);
};

} // namespace

// One file's pending state: the pages written, the size now, and how far the real file's bytes
// still count (a truncation cuts them off).
class TTransaction::TOverlay {
public:
    TOverlay(std::unique_ptr<io::TFile> Real, std::string Path, std::uint64_t Size,
             std::optional<std::uint64_t> Lock)
        : FReal(std::move(Real)), FPath(std::move(Path)), FSize(Size), FFloor(Size), FLock(Lock) {}

    io::TFile& Real() { return *FReal; }
    std::unique_ptr<io::TFile> TakeReal() {
        // Ends the lock taken by Enlist, which is held through Commit and Rollback. Afterwards the
        // overlay has no real file and must not be read, applied or forgotten.
        if (FLock) FReal->Unlock(*FLock, 1);
        return std::move(FReal);
    }
    bool Pinned(std::uint64_t Offset, std::uint64_t Length) const {
        // Matches only the very byte locked for the whole transaction. The view answers lock and
        // unlock calls for it without passing them on; otherwise a table's ordinary unlock would
        // give the byte up before the end.
        return FLock && Offset == *FLock && Length == 1;
    }

    DBIResult Read(std::uint64_t Offset, std::uint8_t* Data, std::size_t Count, std::size_t& Got) {
        // Reads stop at the pending size, not the real one. The loop then splits at page borders:
        // 200 bytes from offset 4000 come as 96 from page 0 and 104 from page 1, each from memory
        // or from the real file.
        Got = Offset < FSize ? std::size_t(std::min<std::uint64_t>(Count, FSize - Offset)) : 0;
        for (std::size_t Done = 0; Done < Got;) {
            const std::uint64_t At = Offset + Done, Page = At / PageSize, In = At % PageSize;
            const std::size_t N = std::size_t(std::min<std::uint64_t>(Got - Done, PageSize - In));
            if (auto Found = FPages.find(Page); Found != FPages.end()) {
                std::memcpy(Data + Done, Found->second.data() + In, N);
            } else if (DBIResult Result = ReadReal(At, Data + Done, N)) {
                return Result;
            }
            Done += N;
        }
        return DBIERR_NONE;
    }

    DBIResult Write(std::uint64_t Offset, const std::uint8_t* Data, std::size_t Count) {
        for (std::size_t Done = 0; Done < Count;) {
            const std::uint64_t At = Offset + Done, Page = At / PageSize, In = At % PageSize;
            const std::size_t N = std::size_t(std::min<std::uint64_t>(Count - Done, PageSize - In));
            auto Found = FPages.find(Page);
            if (Found == FPages.end()) {
                std::vector<std::uint8_t> Bytes(PageSize, 0);
                // The page is filled first because from now on it hides the real file for its
                // whole length; without this, the bytes around a small write would read as zeros.
                if (DBIResult Result = ReadReal(Page * PageSize, Bytes.data(), PageSize)) return Result;
                Found = FPages.emplace(Page, std::move(Bytes)).first;
            }
            std::memcpy(Found->second.data() + In, Data + Done, N);
            Done += N;
        }
        // A write past the end leaves a gap that has no pages; it reads as zeros because it lies
        // above the floor.
        FSize = std::max<std::uint64_t>(FSize, Offset + Count);
        return DBIERR_NONE;
    }

    std::uint64_t Size() const { return FSize; }

    // Back to the real file's contents.
    void Forget() {
        FPages.clear();
        // The size is asked of the real file again and the floor rises with it, so bytes hidden by
        // a pending truncation show again. The lock stays held.
        FReal->Size(FSize);
        FFloor = FSize;
    }

    void Truncate(std::uint64_t Bytes) {
        // Rounds up, so the page that holds the new end survives. For 5000 bytes pages from 2 on
        // go, and page 1 is cleared from byte 904, so that a later growth shows zeros and not old
        // data.
        FPages.erase(FPages.lower_bound((Bytes + PageSize - 1) / PageSize), FPages.end());
        if (auto Last = FPages.find(Bytes / PageSize); Last != FPages.end())
            std::fill(Last->second.begin() + std::ptrdiff_t(Bytes % PageSize), Last->second.end(), 0);
        FSize = Bytes;
        // The floor only goes down here. A file of 10000 bytes cut to 3000 and then set to 9000
        // reads as zeros from 3000 on, though the real file still has its old bytes there.
        FFloor = std::min(FFloor, Bytes);
    }

    DBIResult Store(TJournalWriter& Out) const {
        // Recover reads these fields in the same order and widths, so the two must change
        // together: path length, path, floor, size, page count, then each page number with its
        // full page.
        if (DBIResult Result = Out.Number(FPath.size(), 4)) return Result;
        if (DBIResult Result = Out.Put(FPath.data(), FPath.size())) return Result;
        if (DBIResult Result = Out.Number(FFloor, 8)) return Result;
        if (DBIResult Result = Out.Number(FSize, 8)) return Result;
        if (DBIResult Result = Out.Number(FPages.size(), 8)) return Result;
        for (const auto& [Page, Bytes] : FPages) {
            if (DBIResult Result = Out.Number(Page, 8)) return Result;
            if (DBIResult Result = Out.Put(Bytes.data(), Bytes.size())) return Result;
        }
        return DBIERR_NONE;
    }

    DBIResult Apply() {
        // Cutting first removes the old bytes above the floor, which would otherwise reappear in
        // places no page covers.
        if (FFloor < FRealSize())
            if (DBIResult Result = FReal->Truncate(FFloor)) return Result;
        for (const auto& [Page, Bytes] : FPages) {
            const std::uint64_t At = Page * PageSize;
            if (At >= FSize) continue;
            // The last page is written only up to the size: with 5000 bytes, page 1 gives 904.
            const std::size_t N = std::size_t(std::min<std::uint64_t>(PageSize, FSize - At));
            if (DBIResult Result = FReal->Write(At, Bytes.data(), N)) return Result;
        }
        // Needed when no written page reaches the new end, for instance after the file was only
        // lengthened.
        if (FRealSize() != FSize)
            if (DBIResult Result = FReal->Truncate(FSize)) return Result;
        return FReal->Sync();
    }

private:
    std::uint64_t FRealSize() {
        std::uint64_t Bytes = 0;
        FReal->Size(Bytes);
        return Bytes;
    }
    // Bytes of the real file below the floor; zeros past it.
    DBIResult ReadReal(std::uint64_t Offset, std::uint8_t* Data, std::size_t Count) {
        std::size_t Got = 0;
        if (Offset < FFloor) {
            const std::size_t Wanted = std::size_t(std::min<std::uint64_t>(Count, FFloor - Offset));
            if (DBIResult Result = FReal->Read(Offset, Data, Wanted, Got)) return Result;
        }
        // Also covers a read that came back short, so the caller's buffer is filled completely.
        std::memset(Data + Got, 0, Count - Got);
        return DBIERR_NONE;
    }

    std::unique_ptr<io::TFile> FReal;
    std::string FPath;
    std::uint64_t FSize;
    // Not above FSize: both start equal, writes raise only the size, and a truncation lowers the
    // floor along with it.
    std::uint64_t FFloor;
    std::optional<std::uint64_t> FLock;
    // Keyed by page number, each entry a full PageSize long. Truncate needs the order to drop all
    // pages from one number on.
    std::map<std::uint64_t, std::vector<std::uint8_t>> FPages;
};

namespace {

// What a table works on while it is in a transaction.
class TView : public io::TFile {
public:
    // Holds only a reference, so the overlay must outlive the view.
    explicit TView(TTransaction::TOverlay& Overlay) : FOverlay(Overlay) {}
    TTransaction::TOverlay& Overlay() { return FOverlay; }

    DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        return FOverlay.Read(Offset, static_cast<std::uint8_t*>(Data), Count, Got);
    }
    DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        return FOverlay.Write(Offset, static_cast<const std::uint8_t*>(Data), Count);
    }
    DBIResult Sync() override { return DBIERR_NONE; } // the commit makes it durable
    DBIResult Size(std::uint64_t& Bytes) override {
        Bytes = FOverlay.Size();
        return DBIERR_NONE;
    }
    DBIResult Truncate(std::uint64_t Bytes) override {
        FOverlay.Truncate(Bytes);
        return DBIERR_NONE;
    }
    DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, io::TLockKind Kind) override {
        return FOverlay.Pinned(Offset, Length) ? DBIERR_NONE : FOverlay.Real().Lock(Offset, Length, Kind);
    }
    DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
        return FOverlay.Pinned(Offset, Length) ? DBIERR_NONE : FOverlay.Real().Unlock(Offset, Length);
    }
    // A mapping of the real file would not show the pending pages, so none is offered.
    std::unique_ptr<io::TMapping> Map() override { return nullptr; }

private:
    TTransaction::TOverlay& FOverlay;
};

} // namespace

TTransaction::TTransaction(io::TFileSystem& Files, const std::string& Directory)
    : FFiles(Files), FJournalPath(Directory + "/transaction.journal") {}

TTransaction::~TTransaction() = default;

DBIResult TTransaction::Enlist(std::unique_ptr<io::TFile>& File, const std::string& Path,
                               std::optional<std::uint64_t> WriterLock) {
    // Whatever can report an error comes before File is moved, so on an error return the caller
    // still has its own file.
    std::uint64_t Size = 0;
    if (DBIResult Result = File->Size(Size)) return Result;
    if (WriterLock)
        if (DBIResult Result = File->Lock(*WriterLock, 1, io::lkExclusive)) return Result;
    FOverlays.push_back(std::make_unique<TOverlay>(std::move(File), Path, Size, WriterLock));
    // The overlay lives behind a unique_ptr, so the view's reference stays good when FOverlays
    // grows.
    File = std::make_unique<TView>(*FOverlays.back());
    return DBIERR_NONE;
}

void TTransaction::Withdraw(std::unique_ptr<io::TFile>& File) {
    // A file that is not a view was not enlisted and is left as it is.
    auto* View = dynamic_cast<TView*>(File.get());
    if (!View) return;
    for (std::unique_ptr<TOverlay>& Overlay : FOverlays)
        if (Overlay.get() == &View->Overlay()) {
            // The assignment destroys the view, so View must not be used after it. Pages not yet
            // committed do not go along with the file.
            File = Overlay->TakeReal();
            return;
        }
}

DBIResult TTransaction::Commit() {
    DBIResult Result = DBIERR_NONE;
    {
        // The inner scope closes the journal before it is removed or the tables are changed.
        std::unique_ptr<io::TFile> Journal;
        Result = FFiles.Open(FJournalPath, io::ofWrite | io::ofCreate | io::ofTruncate, Journal);
        TJournalWriter Out(*Journal);
        if (!Result) Result = Out.Put(Magic, 4);
        if (!Result) Result = Out.Number(FOverlays.size(), 4);
        for (const std::unique_ptr<TOverlay>& Overlay : FOverlays)
            if (!Result) Result = Overlay->Store(Out);
        if (!Result) Result = Out.Finish();
    }
    if (Result) {
        // Nothing reached the tables: the transaction is rolled back.
        FFiles.Remove(FJournalPath);
        return Result;
    }
    // The journal is on disk from here on. If an Apply fails, some tables may be changed and
    // others not, so the journal stays for Recover.
    for (const std::unique_ptr<TOverlay>& Overlay : FOverlays)
        if (DBIResult Applied = Overlay->Apply()) return Applied; // the journal finishes it
    // Each Apply has synced its file by now. Removing the journal any earlier could leave a
    // half-written table with nothing to finish it.
    return FFiles.Remove(FJournalPath);
}

void TTransaction::Rollback() {
    for (std::unique_ptr<TOverlay>& Overlay : FOverlays) Overlay->Forget();
}

DBIResult TTransaction::Recover(io::TFileSystem& Files, const std::string& Directory) {
    const std::string Path = Directory + "/transaction.journal";
    if (!Files.Exists(Path)) return DBIERR_NONE;
    std::unique_ptr<io::TFile> Journal;
    if (DBIResult Result = Files.Open(Path, io::ofRead, Journal)) return Result;
    std::uint64_t Size = 0;
    if (Journal->Size(Size)) return DBIERR_READERR;
    std::vector<std::uint8_t> Bytes(Size);
    if (Size && io::ReadExact(*Journal, 0, Bytes.data(), Bytes.size())) return DBIERR_READERR;
    Journal.reset();
    // Twelve bytes are the least a journal has: four of Magic, four for the file count and four
    // for the checksum.
    bool Complete = Size >= 12 && std::memcmp(Bytes.data(), Magic, 4) == 0;
    if (Complete) {
        TJournalReader Tail{Bytes.data() + Size - 4, Bytes.data() + Size};
        Complete = Tail.Number(4) == crc32(0, Bytes.data(), uInt(Size - 4));
    }
    TJournalReader In{Bytes.data() + 4, Bytes.data() + Size - (Complete ? 4 : 0)};
    // An incomplete journal gives a count of 0 and is just removed. Commit had not yet touched the
    // tables then, so they still hold their old contents.
    for (std::uint64_t Count = Complete ? In.Number(4) : 0; Count > 0 && !In.Failed; --Count) {
        const std::uint64_t NameLength = In.Number(4);
        const std::uint8_t* Name = In.Take(NameLength);
        const std::uint64_t Floor = In.Number(8), FileSize = In.Number(8), Pages = In.Number(8);
        if (In.Failed) break;
        std::unique_ptr<io::TFile> Target;
        const std::string TargetPath(reinterpret_cast<const char*>(Name), NameLength);
        if (DBIResult Result = Files.Open(TargetPath, io::ofRead | io::ofWrite, Target)) return Result;
        // Takes the same steps as Apply. Pages hold final contents, not changes, so replaying over
        // a half-applied table, or once more after a broken replay, gives the same result.
        if (DBIResult Result = Target->Truncate(Floor)) return Result;
        for (std::uint64_t P = 0; P < Pages && !In.Failed; ++P) {
            const std::uint64_t At = In.Number(8) * PageSize;
            const std::uint8_t* Page = In.Take(PageSize);
            if (In.Failed || At >= FileSize) continue;
            const std::size_t N = std::size_t(std::min<std::uint64_t>(PageSize, FileSize - At));
            if (DBIResult Result = Target->Write(At, Page, N)) return Result;
        }
        if (DBIResult Result = Target->Truncate(FileSize)) return Result;
        if (DBIResult Result = Target->Sync()) return Result;
    }
    // Reached only when no file operation above failed; an error returns earlier and keeps the
    // journal for another try.
    return Files.Remove(Path);
}

} // namespace engine
