// What the engine remembers about a table's indexes: their definitions, kept beside the table in a
// small text file of the engine's own (<table file>.ord). The orders themselves are not stored:
// they are rebuilt from a scan the first time a cursor needs one after the table opens, which
// cannot go stale when another tool changes the table, and costs a fraction of a second for a
// million records. The file is replaced through a temporary and a rename, so a crash leaves the
// old definitions or the new ones.
#pragma once

#include "engine/io/file.h"
#include "engine/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::index {

struct TIndexDefinition {
    std::string Name;    // index set or file name, as the caller gave it
    std::string TagName; // the order's name; lookups by name match either, in any case
    bool Primary = false;
    bool Unique = false;
    bool Descending = false;
    bool Maintained = false;
    bool Subset = false;     // KeyCondition limits the records the order holds
    bool Expression = false; // the key is KeyExpression, not KeyFields
    bool CaseInsensitive = false;
    std::vector<std::uint16_t> KeyFields; // 1-based field numbers
    std::string KeyExpression;
    std::string KeyCondition;

    bool operator==(const TIndexDefinition&) const = default;
};

TIndexDefinition FromIndexDesc(const IDXDesc& Desc);
void ToIndexDesc(const TIndexDefinition& Definition, IDXDesc& Desc);

// True when Name names the index (its name or its tag, any case).
bool HasName(const TIndexDefinition& Definition, std::string_view Name);

std::string DefinitionsPath(const std::string& TablePath);

std::string FormatDefinitions(const std::vector<TIndexDefinition>& Definitions);
// DBIERR_INDEXCORRUPT for text that is not a definitions file.
DBIResult ParseDefinitions(std::string_view Text, std::vector<TIndexDefinition>& Definitions);

// A missing file means no indexes.
DBIResult LoadDefinitions(io::TFileSystem& Files, const std::string& TablePath,
                          std::vector<TIndexDefinition>& Definitions);
// No definitions remove the file.
DBIResult SaveDefinitions(io::TFileSystem& Files, const std::string& TablePath,
                          const std::vector<TIndexDefinition>& Definitions);

} // namespace engine::index
