// CREATE TABLE in both directions: the column definitions of a parsed statement as the field
// descriptors a table kind's driver creates (logical type, size and native type letter), and the
// statement text for given field definitions, every name in double quotes with embedded quotes
// doubled, so that no name from outside can change what the statement says.
#pragma once

#include "engine/sql/statement.h"
#include "engine/types.h"

#include <string>
#include <vector>

namespace engine::sql {

struct TTableShape {
    std::vector<FLDDesc> Fields;
    std::uint16_t KeyFieldCount = 0; // Paradox primary key over the first n fields
};

// Kind is szDBASE or szPARADOX (the driver the table name's extension picks). DBIERR_INVALIDFLDTYPE
// for a type the kind does not have, DBIERR_OUTOFRANGE for a size or decimal count it cannot hold,
// DBIERR_INVALIDFIELDNAME for a duplicate or overlong name, DBIERR_NOTSUPPORTED for a primary key
// the kind cannot keep; the message names the position of the definition.
DBIResult ToTableShape(const TCreateTable& Create, const std::string& Kind, TTableShape& Shape,
                       std::string& Message);

std::string QuoteIdentifier(const std::string& Name);
std::string TypeClause(const TColumnDef& Column);
std::string FormatCreateTable(const TCreateTable& Create);

} // namespace engine::sql
