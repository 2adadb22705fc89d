#include "engine/dbase/journal.h"

#include <cstring>
#include <zlib.h>

namespace engine::dbase {

namespace {

constexpr std::uint8_t Magic[4] = {'V', 'J', 'N', 'L'};

void Append(std::vector<std::uint8_t>& Out, std::uint64_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Out.push_back(std::uint8_t(V >> (8 * I)));
}

std::uint64_t Take(const std::uint8_t*& P, int Bytes) {
    std::uint64_t V = 0;
    for (int I = 0; I < Bytes; ++I) V |= std::uint64_t(P[I]) << (8 * I);
    P += Bytes;
    return V;
}

std::uint32_t Checksum(const std::uint8_t* Data, std::size_t Size) {
    return std::uint32_t(crc32(0, Data, uInt(Size)));
}

} // namespace

DBIResult TJournal::OpenFile(bool Create) {
    if (FFile) return DBIERR_NONE;
    unsigned Flags = io::ofRead | io::ofWrite | (Create ? unsigned(io::ofCreate) : 0u);
    return FFiles.Open(FPath, Flags, FFile);
}

DBIResult TJournal::Apply(const std::vector<TPatch>& Patches, io::TFile* const Targets[2]) {
    std::vector<std::uint8_t> Entry(Magic, Magic + 4);
    Append(Entry, Patches.size(), 4);
    for (const TPatch& P : Patches) {
        Append(Entry, std::uint64_t(P.FileIndex), 1);
        Append(Entry, P.Offset, 8);
        Append(Entry, P.Bytes.size(), 4);
        Entry.insert(Entry.end(), P.Bytes.begin(), P.Bytes.end());
    }
    Append(Entry, Checksum(Entry.data(), Entry.size()), 4);
    if (DBIResult Result = OpenFile(true)) return Result;
    if (DBIResult Result = FFile->Write(0, Entry.data(), Entry.size())) return Result;
    if (DBIResult Result = FFile->Sync()) return Result;
    for (const TPatch& P : Patches)
        if (DBIResult Result = Targets[P.FileIndex]->Write(P.Offset, P.Bytes.data(), P.Bytes.size()))
            return Result;
    for (int I = 0; I < 2; ++I)
        if (Targets[I])
            if (DBIResult Result = Targets[I]->Sync()) return Result;
    return FFile->Truncate(0);
}

DBIResult TJournal::Recover(io::TFile* const Targets[2]) {
    if (!FFiles.Exists(FPath)) return DBIERR_NONE;
    if (DBIResult Result = OpenFile(false)) return Result;
    std::uint64_t Size = 0;
    if (FFile->Size(Size) || Size == 0) return DBIERR_NONE;
    if (Size > (64u << 20)) return Clear();
    std::vector<std::uint8_t> Entry(Size);
    if (io::ReadExact(*FFile, 0, Entry.data(), Entry.size())) return DBIERR_READERR;
    const std::uint8_t* End = Entry.data() + Entry.size();
    bool Complete = Size >= 12 && std::memcmp(Entry.data(), Magic, 4) == 0;
    if (Complete) {
        const std::uint8_t* Tail = End - 4;
        Complete = Take(Tail, 4) == Checksum(Entry.data(), Entry.size() - 4);
    }
    std::vector<TPatch> Patches;
    const std::uint8_t* P = Entry.data() + 4;
    std::uint64_t Count = Complete ? Take(P, 4) : 0;
    for (std::uint64_t I = 0; I < Count && Complete; ++I) {
        if (End - 4 - P < 13) {
            Complete = false;
            break;
        }
        TPatch Patch;
        Patch.FileIndex = int(Take(P, 1));
        Patch.Offset = Take(P, 8);
        std::uint64_t Length = Take(P, 4);
        if (Patch.FileIndex > 1 || !Targets[Patch.FileIndex] || std::uint64_t(End - 4 - P) < Length) {
            Complete = false;
            break;
        }
        Patch.Bytes.assign(P, P + Length);
        P += Length;
        Patches.push_back(std::move(Patch));
    }
    if (Complete)
        for (const TPatch& Patch : Patches)
            if (DBIResult Result =
                    Targets[Patch.FileIndex]->Write(Patch.Offset, Patch.Bytes.data(), Patch.Bytes.size()))
                return Result;
    for (int I = 0; I < 2; ++I)
        if (Targets[I] && Complete)
            if (DBIResult Result = Targets[I]->Sync()) return Result;
    return Clear();
}

DBIResult TJournal::Clear() {
    if (!FFile && !FFiles.Exists(FPath)) return DBIERR_NONE;
    if (DBIResult Result = OpenFile(false)) return Result;
    if (DBIResult Result = FFile->Truncate(0)) return Result;
    return FFile->Sync();
}

} // namespace engine::dbase
