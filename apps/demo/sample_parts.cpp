/*
 * Supplies the demo pages with an open parts table, creating its files from an embedded text
 * resource on first use. OpenPartsTable looks for the table file and, if it is absent, has
 * WriteParts split the text into rows and cells, append them to a table under a temporary name and
 * rename the result. Later calls open the existing file as it is, so edits made in the demo
 * persist.
 */
#include "apps/demo/sample_parts.h"

#include "framework/core/datetime.h"
#include "framework/core/exceptions.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"
#include "framework/data/field_kinds.h"
#include "framework/graphics/resources.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace demo {

namespace {

namespace fs = std::filesystem;

const char* const PartsTable = "parts.dbf";
// Written under this name and renamed when complete, so an interrupted first run leaves no
// half-filled table behind to be taken as the user's.
const char* const UnfinishedTable = "unfinished_parts.dbf";

// One row of the embedded text: the fields in table order, separated by '|'.
std::vector<std::string> SplitRow(std::string_view Line) {
    // Empty cells are kept, so n bars give n + 1 cells: "7|Bolt|" yields "7", "Bolt" and "". For
    // the last cell bar is npos, and substr cuts the oversized count at the end of the line.
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
        const std::size_t bar = Line.find('|', start);
        cells.emplace_back(Line.substr(start, bar - start));
        if (bar == std::string_view::npos) return cells;
        start = bar + 1;
    }
}

// "yyyy-mm-dd".
fw::TDateTime IsoDate(const std::string& Text) {
    // Checks just the length and the dashes; the digits are left to StrToInt and the calendar
    // range to EncodeDate.
    if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-')
        throw fw::EConvertError("'" + Text + "' is not a date");
    return fw::EncodeDate(fw::Word(fw::StrToInt(Text.substr(0, 4))),
                          fw::Word(fw::StrToInt(Text.substr(5, 2))),
                          fw::Word(fw::StrToInt(Text.substr(8, 2))));
}

void DefineParts(fw::TTable* Table) {
    fw::TFieldDefs* defs = Table->FieldDefs();
    defs->Add("PARTNO", fw::ftInteger);
    defs->Add("DESCRIPT", fw::ftString, 32);
    defs->Add("VENDOR", fw::ftString, 20);
    defs->Add("ONHAND", fw::ftInteger);
    // For a BCD field the size is the number of decimals and Precision the digits in all, so
    // 1234567.89 is as long as a price gets.
    fw::TFieldDef& price = defs->Add("PRICE", fw::ftBCD, 2);
    price.Precision = 9;
    defs->Add("ORDERED", fw::ftDate);
    defs->Add("DISCONT", fw::ftBoolean);
    defs->Add("NOTES", fw::ftMemo);
}

void AppendRow(fw::TTable* Table, const std::vector<std::string>& Cells) {
    // Checked before Append, so a row of the wrong length never starts a record. The cell indexes
    // below follow the field order in DefineParts.
    if (Cells.size() != 8)
        throw fw::EConvertError("a parts row needs 8 fields, not " + std::to_string(Cells.size()));
    Table->Append();
    Table->FieldByName("PARTNO")->SetAsInteger(fw::StrToInt(Cells[0]));
    Table->FieldByName("DESCRIPT")->SetAsString(Cells[1]);
    Table->FieldByName("VENDOR")->SetAsString(Cells[2]);
    Table->FieldByName("ONHAND")->SetAsInteger(fw::StrToInt(Cells[3]));
    Table->FieldByName("PRICE")->SetAsFloat(fw::StrToFloat(Cells[4]));
    Table->FieldByName("ORDERED")->SetAsDateTime(IsoDate(Cells[5]));
    Table->FieldByName("DISCONT")->SetAsBoolean(Cells[6] == "T");
    if (!Cells[7].empty()) Table->FieldByName("NOTES")->SetAsString(Cells[7]);
    Table->Post();
}

void WriteParts(const std::string& Directory) {
    const std::span<const fw::Byte> text = fw::LoadResource(fw::HInstance, "PARTS");
    const std::string_view rows(reinterpret_cast<const char*>(text.data()), text.size());
    auto* table = new fw::TTable(nullptr);
    try {
        table->SetDatabaseName(Directory);
        table->SetTableName(UnfinishedTable);
        DefineParts(table);
        table->CreateTable();
        table->Open();
        for (std::size_t start = 0; start < rows.size();) {
            // A last line without a newline ends at rows.size(): for "a\nb" the ends are 1 and 3,
            // and start then becomes 4 and stops the loop. Blank lines have end equal to start and
            // are skipped.
            const std::size_t end = std::min(rows.find('\n', start), rows.size());
            if (end > start) AppendRow(table, SplitRow(rows.substr(start, end - start)));
            start = end + 1;
        }
        // The files must be closed before they can be renamed below.
        table->Close();
    } catch (...) {
        table->Free();
        throw;
    }
    table->Free();
    // The memo file first: the table's own file is what says the data is there.
    const fs::path from = fs::path(Directory) / UnfinishedTable;
    const fs::path to = fs::path(Directory) / PartsTable;
    // If the run stops between the two renames, parts.dbf is still absent, so the next call writes
    // everything again and this rename replaces the stray memo file.
    fs::rename(fs::path(from).replace_extension(".dbt"), fs::path(to).replace_extension(".dbt"));
    fs::rename(from, to);
    // Whatever else the engine kept beside the table while writing it.
    const std::string leftover = from.stem().string() + ".";
    for (const fs::directory_entry& entry : fs::directory_iterator(Directory))
        if (entry.path().filename().string().starts_with(leftover)) fs::remove(entry.path());
}

} // namespace

std::string DemoDataDirectory() {
    return (fs::path(fw::WindowsDirectory()) / "demo").string();
}

// The table has no owner, so the caller must free it. If Open fails it is freed here and the
// exception passes on.
fw::TTable* OpenPartsTable(const std::string& Directory) {
    fs::create_directories(Directory);
    if (!fs::exists(fs::path(Directory) / PartsTable)) WriteParts(Directory);
    auto* table = new fw::TTable(nullptr);
    table->SetName("Parts");
    table->SetDatabaseName(Directory);
    table->SetTableName(PartsTable);
    try {
        table->Open();
    } catch (...) {
        table->Free();
        throw;
    }
    return table;
}

} // namespace demo
