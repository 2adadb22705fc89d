// The demo's sample data: a parts list of a bicycle workshop (numbers, text, prices, dates, a
// logical and a memo per part), embedded in the program as rows of text and written into a dBASE
// table the first time the demo needs it. From then on the table is the user's: edits persist.
#pragma once

#include "framework/data/table.h"

#include <string>

namespace demo {

// The folder of the per-user directory that holds the demo's tables.
std::string DemoDataDirectory();

// The parts table of Directory, opened; written from the embedded rows first when missing. The
// caller frees it.
fw::TTable* OpenPartsTable(const std::string& Directory);

} // namespace demo
