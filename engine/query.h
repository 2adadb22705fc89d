// The result of a local SQL SELECT as a read-only table, so that a cursor (and a query dataset)
// can walk it like any other: the base table's live records that pass the WHERE, in ORDER BY order
// (natural order for ties and without one), with the selected fields in the order asked.
//
// The rows are read once, when the query opens: a snapshot, so later changes to the base table do
// not show until the query is opened again. Blob fields read through to the base table.
#pragma once

#include "engine/driver.h"
#include "engine/sql/statement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sets every placeholder of the SELECT from Params, in statement order. DBIERR_INVALIDPARAM (with
// Message) when their numbers differ.
DBIResult BindParameters(sql::TSelect& Select, const std::vector<TValue>& Params, std::string& Message);

// Binds a parsed SELECT to the base table's fields and runs it. DBIERR_INVALIDFIELDNAME or
// DBIERR_SQLSYNTAX with Message naming the position when it does not fit the table.
DBIResult OpenQuery(std::unique_ptr<TTableDriver> Base, sql::TSelect Select, TProgress* Progress,
                    std::unique_ptr<TTableDriver>& Result, std::string& Message);

} // namespace engine
