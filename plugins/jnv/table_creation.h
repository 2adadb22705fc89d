// Table creation in three steps (jn_CreateNew, jn_CreateField, jn_CreateExec), and the structure
// copy of jn_CopyStructureExtended. Both are atomic: a creation that fails leaves no file behind
// and never touches a table that was there before.
#pragma once

#include "engine/dbi.h"
#include "plugins/jnv/table_kinds.h"

#include <string>
#include <vector>

namespace jnv {

struct TPendingTable {
    int WorkArea = 0;
    std::string Path;
    std::string Alias;
    const TTableKind* Kind = nullptr;
    std::size_t DeclaredFields = 0;
    std::vector<engine::FLDDesc> Fields;
    bool Refused = false; // a field the kind cannot hold was given
};

// Starts a creation into a free work area, which becomes current; its number, or 0 when the file
// name, alias, kind or field count is refused or no work area is free.
int BeginCreation(const std::string& Path, const std::string& Alias, int Kind, int FieldCount);
void AddField(const std::string& Name, const std::string& Type, int Size, int Decimals);
// Writes the table and opens it in the work area BeginCreation answered; false (nothing written)
// when a field was refused, fewer or more fields came than were announced, or the engine failed.
bool ExecuteCreation();

// Writes the current table's fields as the records of a new dBASE table with the fields
// FIELD_NAME, FIELD_TYPE, FIELD_LEN and FIELD_DEC. False (nothing written) when no table is open,
// the file exists or the engine fails.
bool CopyStructureExtended(const std::string& Path);

} // namespace jnv
