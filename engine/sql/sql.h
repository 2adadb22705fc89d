// The engine's local SQL (engine/sql): the few statements a desktop application sends to its own
// tables. CREATE TABLE "name.ext" (...) with the type clauses CHAR(n), NUMERIC(n,d), FLOAT(n,d),
// BOOLEAN, DATE, TIME, TIMESTAMP, SMALLINT, INTEGER, CURRENCY, AUTOINC, BCD(n,d), BYTES(n) and
// BLOB(n,t), and PRIMARY KEY (...); DROP TABLE "name"; SELECT columns or * FROM one table with
// WHERE (comparisons, AND, OR, NOT, LIKE, IS [NOT] NULL, parentheses, text, number, DATE '...'
// literals) and ORDER BY columns [ASC|DESC].
//
// It promises plain structures and never touches a file: Parse gives a TStatement (statement.h)
// or DBIERR_SQLSYNTAX with the position of the fault; ToTableShape turns a CREATE TABLE into the
// descriptors a driver creates; Bind, Matches and CompareForOrder run a SELECT over records the
// caller reads. FormatCreateTable writes the statement back with every name quoted, which is how
// statements are built from names that come from outside.
#pragma once

#include "engine/sql/create.h"
#include "engine/sql/parser.h"
#include "engine/sql/select.h"
#include "engine/sql/statement.h"
