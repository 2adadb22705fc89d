// Parses one local SQL statement: CREATE TABLE, DROP TABLE or a one-table SELECT (statement.h).
#pragma once

#include "engine/index/syntax.h"
#include "engine/sql/statement.h"
#include "engine/types.h"

#include <string>
#include <string_view>

namespace engine::sql {

// Throws index::TSyntaxError naming the position of the first fault.
TStatement ParseStatement(std::string_view Text);

// DBIERR_SQLSYNTAX with a message naming the position ("... at position 17") for bad SQL.
DBIResult Parse(std::string_view Text, TStatement& Statement, std::string& Message);

} // namespace engine::sql
