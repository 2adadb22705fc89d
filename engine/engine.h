// The engine: a record-level database engine for dBASE (.dbf/.dbt) and Paradox (.db/.mb/.px)
// tables, reached through the Dbi API (dbi.h). It promises files that independent tools open, reads
// damaged files without crashing or changing them, and crash-safe writes: a record write, a pack, an
// empty and a table creation either complete or leave the previous contents readable; exclusive
// opens and record locks hold between processes. Records, blobs and indexes are read on demand, so
// opening a large table costs nothing that grows with it. The engine depends on nothing of the
// framework above it; every file goes through its own seam (io/file.h).
//
// Table names are paths. A name with a folder part ("../x.dbf", "/data/x.db") opens, creates or
// drops the table where it points, in local SQL as in every other call: the engine serves a
// desktop program, whose own files those are. An application that runs SQL from elsewhere asks
// for confinement to the database's directory (DbiSetSqlConfined).
//
// Layout: types.h (result codes, field types, descriptors), record.h (the logical record buffer),
// driver.h (what a table kind provides), dbase/ and paradox/ (the kinds), index/ (orders and key
// expressions), sql/ (local SQL), query.h (a SELECT's rows as a table), config.h (aliases),
// cursor.h and dbi.h (the API).
#pragma once

#include "engine/dbi.h"
#include "engine/record.h"
#include "engine/types.h"
