// Atomic multi-part writes for a table: the patches (record bytes, header counts, memo header) are
// first stored whole in a journal file beside the table and synced; only then are they applied.
// An interrupted write therefore leaves either an incomplete journal (discarded: the old contents
// stand) or a complete one (replayed on the next open: the new contents stand).
#pragma once

#include "engine/dbase/memo.h"
#include "engine/io/file.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::dbase {

class TJournal {
public:
    TJournal(io::TFileSystem& Files, std::string Path) : FFiles(Files), FPath(std::move(Path)) {}

    // Targets[i] is the file of TPatch::FileIndex i (null when absent).
    DBIResult Apply(const std::vector<TPatch>& Patches, io::TFile* const Targets[2]);
    // Replays a complete journal an interrupted write left, then clears it.
    DBIResult Recover(io::TFile* const Targets[2]);
    // Empties the journal durably (before a table file is replaced).
    DBIResult Clear();

    const std::string& Path() const { return FPath; }

private:
    DBIResult OpenFile(bool Create);

    io::TFileSystem& FFiles;
    std::string FPath;
    std::unique_ptr<io::TFile> FFile;
};

} // namespace engine::dbase
