// Routines that read a table or dataset: the kind of a table, record number and count and a memo's
// display text straight from the engine's cursor, and the directory a table lives in. Engine
// failures raise fw::EDBEngineError with the engine's message, unless a routine says otherwise.
#pragma once

#include "framework/data/data.h"

#include <string>

namespace vantic {

// The table kind tests. A table with no database or table name is of no kind.
bool xkIsParadox(fw::TTable* Table);
bool xkIsDbase(fw::TTable* Table);
// A table of the extended engine: a kind above ttASCII, or a default-kind table whose cursor
// handle is a work area (low 16 bits below 255). False for no table.
bool xkIsBrimex(fw::TTable* Table);

// The current record's number as the engine counts it: the sequence number on a Paradox cursor,
// the physical record number on a dBASE one, the record count at end of file.
int xkGetRecNo(fw::TBDEDataSet* DataSet);
// The number of records on the cursor; the engine's result code is not checked (0 on failure).
int xkRecordCount(fw::TBDEDataSet* DataSet);
// The first 255 characters of the memo or BLOB field's value in the current (posted) record,
// never ending in part of a character.
std::string xkGetMemoDisplay(fw::TField* Field);
// The first Chars whole UTF-8 characters of Text (a character cut short at the end is dropped).
std::string FirstCharacters(const std::string& Text, std::size_t Chars);

// The directory of a session alias (its first parameter line without "PATH=").
std::string GetAliasPath(const std::string& Alias);
// The directory of the table: its DatabaseName without trailing separators when that names a
// directory (it holds a separator or a drive colon), else the directory of that alias.
std::string GetTablePath(fw::TTable* Table);
// The directory and the table name joined by the separator; the bare table name when the table
// has no DatabaseName.
std::string GetFullTableName(fw::TTable* Table);

} // namespace vantic
