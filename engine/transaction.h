// A local transaction over the tables of one database directory. A table that joins hands its
// files over: its writes then stay in memory, in pages over the real files, and its reads see
// them. Commit stores every changed page of every table in one journal in the directory, syncs it
// once, writes the pages into the files, syncs those and removes the journal; a crash before the
// journal is complete leaves every table as it was, a crash after it leaves a journal that Recover
// finishes, so the transaction's changes are kept whole or not at all. Rollback forgets the pages.
//
// While a table is in the transaction, the transaction holds its writer lock: other writers (and
// other opens of it in this process) wait until the transaction ends.
#pragma once

#include "engine/io/file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class TTransaction {
public:
    TTransaction(io::TFileSystem& Files, const std::string& Directory);
    ~TTransaction(); // what was not committed is forgotten
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // Puts File, the file at Path, in the transaction: File becomes the transaction's view of it.
    // WriterLock, when given, is taken now and held until the transaction ends; the table's own
    // locks and unlocks of that byte then succeed without effect.
    DBIResult Enlist(std::unique_ptr<io::TFile>& File, const std::string& Path,
                     std::optional<std::uint64_t> WriterLock);
    // Gives the real file back for a view Enlist made (after Commit or Rollback).
    void Withdraw(std::unique_ptr<io::TFile>& File);

    // Stores every change durably, or none of them. Either way, and after Rollback, the tables
    // withdraw their files next and the transaction is then destroyed.
    DBIResult Commit();
    void Rollback();

    // Finishes a commit that a crash interrupted in Directory (before its tables are used).
    static DBIResult Recover(io::TFileSystem& Files, const std::string& Directory);

    class TOverlay;

private:
    io::TFileSystem& FFiles;
    std::string FJournalPath;
    std::vector<std::unique_ptr<TOverlay>> FOverlays;
};

} // namespace engine
