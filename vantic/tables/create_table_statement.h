// What the create-table form turns its rows into: the CREATE TABLE statement of the dataset
// layer's SQL for dBASE and Paradox tables, the type letters of the extended engine, and the
// checks every row passes before anything is created.
#pragma once

#include <string>
#include <vector>

namespace vantic {

struct TxkFieldSpec {
    std::string Name;
    std::string Type; // the row's type text
    int Size = 0;
    int Decimals = 0;
};

// The type clause of a row's type, with its leading blank (" CHAR(20)"); empty for a type the
// statement does not know.
std::string TypeClause(const TxkFieldSpec& Field);
// CREATE TABLE "<file>" ( "<name>"  <clause>, ...): every name in double quotes, embedded quotes
// doubled, so that a name with a blank or one that is a keyword stays a name.
std::string CreateTableStatement(const std::string& FileName, const std::vector<TxkFieldSpec>& Fields);
// The extended engine's type letter ("C", "D", "L", "M", "N"); empty for another type.
std::string EngineTypeLetter(const std::string& Type);

// Why the row numbered Number (1 up) cannot be created in a table of that kind; empty when it can.
// Checked: a name, a type the kind offers (and the statement or engine knows), and the size and
// decimals within the type's bounds.
std::string FieldSpecError(const std::string& TableKind, int Number, const TxkFieldSpec& Field);

} // namespace vantic
