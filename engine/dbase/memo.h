// Memo files beside a .dbf: reading any of the three block formats with every pointer and length
// checked against the file, and appending new memos (dBASE III and IV formats). Memos are never
// rewritten in place: a changed memo is a new copy, so an interrupted write leaves the old one.
#pragma once

#include "engine/dbase/header.h"
#include "engine/io/file.h"
#include "engine/value.h"

#include <memory>

namespace engine::dbase {

// A change to a file, held back so that a record write can apply it atomically (journal.h).
struct TPatch {
    int FileIndex = 0; // 0 the table, 1 the memo file
    std::uint64_t Offset = 0;
    std::vector<std::uint8_t> Bytes;
};

class TMemoFile {
public:
    // Reads the header block; DBIERR_MEMOCORRUPT when it is missing or damaged.
    static DBIResult Open(std::unique_ptr<io::TFile> File, TMemoKind Kind, std::unique_ptr<TMemoFile>& Memo);
    // The header block of a new, empty memo file.
    static std::vector<std::uint8_t> EmptyFile(TMemoKind Kind, const std::string& TableName);

    io::TFile& File() { return *FFile; }
    std::unique_ptr<io::TFile>& Owned() { return FFile; } // to hand the file to a transaction
    std::uint32_t BlockSize() const { return FBlockSize; }

    DBIResult Size(std::uint32_t Block, std::uint32_t& Bytes);
    DBIResult Read(std::uint32_t Block, TBytes& Data);
    // Places Data in new blocks past the end: answers the patch that writes them and the header
    // patch that makes them allocated; the caller applies both with the record that points to them.
    DBIResult Append(const TBytes& Data, std::uint32_t& Block, TPatch& Blocks, TPatch& Header);
    // After the patch from Append went in.
    void Allocated(std::uint32_t NextFree) { FNextFree = NextFree; }

    // The blocks a memo of Bytes (as Size answers) takes from its first block on.
    std::uint32_t BlocksFor(std::uint32_t Bytes) const;
    // What is wrong with the header block, as one line of text each.
    void CheckHeader(std::vector<std::string>& Problems);

private:
    TMemoFile(std::unique_ptr<io::TFile> File, TMemoKind Kind) : FFile(std::move(File)), FKind(Kind) {}
    DBIResult ReadDbt3(std::uint32_t Block, TBytes* Data, std::uint32_t& Bytes);
    DBIResult ReadSized(std::uint32_t Block, TBytes* Data, std::uint32_t& Bytes);
    // The first block past the file's end.
    DBIResult EndBlock(std::uint64_t& Block);

    std::unique_ptr<io::TFile> FFile;
    TMemoKind FKind;
    std::uint32_t FBlockSize = 512;
    std::uint32_t FNextFree = 1;
};

} // namespace engine::dbase
