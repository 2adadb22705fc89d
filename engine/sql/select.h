// Running a parsed SELECT over a table's records: Bind resolves its names against the table's
// fields and checks that each comparison can be made (a text literal compared with a date column
// must be a date); Evaluate then answers the WHERE for a record and CompareForOrder orders two
// records by the ORDER BY. Null compares as unknown, so a comparison with a null field is never
// true, and NOT of unknown stays unknown; ORDER BY puts nulls first.
#pragma once

#include "engine/index/expression.h"
#include "engine/sql/statement.h"
#include "engine/types.h"

#include <string>
#include <vector>

namespace engine::sql {

// DBIERR_INVALIDFIELDNAME for a name that is not a field, DBIERR_SQLSYNTAX for a comparison of
// kinds that do not compare; the message names the position.
DBIResult Bind(TSelect& Select, const std::vector<FLDDesc>& Fields, std::string& Message);

// The fields a bound SELECT yields, in order (every field for *).
std::vector<std::size_t> SelectedFields(const TSelect& Select, std::size_t FieldCount);

// Whether a record passes a bound predicate (and a SELECT without WHERE takes every record).
bool Evaluate(const TPredicate& Predicate, const index::TFieldReader& Record);
bool Matches(const TSelect& Select, const index::TFieldReader& Record);

// <0 when A comes first under the ORDER BY, 0 when the ordering does not tell them apart.
int CompareForOrder(const TSelect& Select, const index::TFieldReader& A, const index::TFieldReader& B);

// SQL's LIKE over text: % any run, _ any one character; trailing blanks of Text do not count.
bool Like(std::string_view Text, std::string_view Pattern);

} // namespace engine::sql
