// The plain structures local SQL statements parse into (parser.h): CREATE TABLE with its column
// definitions, DROP TABLE, and a one-table SELECT with a predicate tree and an ordering.
#pragma once

#include "engine/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::sql {

inline constexpr std::size_t NoField = std::size_t(-1);

// The type clauses of CREATE TABLE.
enum TSqlType : std::uint8_t {
    stChar,      // CHAR(n)
    stNumeric,   // NUMERIC(n,d)
    stFloat,     // FLOAT(n,d)
    stBoolean,   // BOOLEAN
    stDate,      // DATE
    stTime,      // TIME
    stTimestamp, // TIMESTAMP
    stSmallint,  // SMALLINT
    stInteger,   // INTEGER
    stCurrency,  // CURRENCY
    stAutoinc,   // AUTOINC
    stBcd,       // BCD(n,d)
    stBytes,     // BYTES(n)
    stBlob,      // BLOB(n,t)
};

// BLOB(n,t): the t of the clause.
enum TBlobKind : std::uint8_t {
    bkNone = 0,
    bkMemo = 1,
    bkBinary = 2,
    bkFormattedMemo = 3,
    bkOle = 4,
    bkGraphic = 5,
};

struct TColumnDef {
    std::string Name;
    TSqlType Type = stChar;
    int Size = 0;     // CHAR, BYTES, BLOB leader, NUMERIC/FLOAT/BCD precision (0 = not given)
    int Decimals = 0; // NUMERIC, FLOAT, BCD
    TBlobKind Blob = bkNone;
    std::size_t Offset = 0; // where the definition starts in the statement text
};

struct TCreateTable {
    std::string Table; // as written, extension included: the extension picks the table kind
    std::vector<TColumnDef> Columns;
    std::vector<std::string> PrimaryKey;
    std::size_t PrimaryKeyOffset = 0;
};

struct TDropTable {
    std::string Table;
};

// A column or a literal on either side of a comparison.
struct TOperand {
    bool IsColumn = false;
    std::string Column;
    std::size_t Field = NoField; // 0-based field, set by Bind
    TValue Literal;
    std::size_t Param = NoField; // a placeholder's 0-based place in the statement; the caller sets Literal
    std::size_t Offset = 0;
};

enum TPredicateOp : std::uint8_t {
    poCompare,
    poLike,   // Left LIKE Right (a text literal with % and _)
    poIsNull, // Left IS NULL
    poAnd,
    poOr,
    poNot,
};

enum TCompareOp : std::uint8_t {
    cmpEqual,
    cmpNotEqual,
    cmpLess,
    cmpLessEqual,
    cmpGreater,
    cmpGreaterEqual,
};

struct TPredicate {
    TPredicateOp Op = poCompare;
    TCompareOp Compare = cmpEqual;
    bool Negated = false; // NOT LIKE, IS NOT NULL
    TOperand Left, Right;
    std::vector<TPredicate> Args; // AND, OR: two; NOT: one
    std::size_t Offset = 0;
};

struct TSelectColumn {
    std::string Name;
    std::size_t Field = NoField;
    std::size_t Offset = 0;
};

struct TOrderTerm {
    std::string Column;
    bool Descending = false;
    std::size_t Field = NoField;
    std::size_t Offset = 0;
};

struct TSelect {
    std::vector<TSelectColumn> Columns; // empty for *
    std::string Table;
    bool HasWhere = false;
    TPredicate Where;
    std::vector<TOrderTerm> OrderBy;
};

using TStatement = std::variant<TCreateTable, TDropTable, TSelect>;

} // namespace engine::sql
