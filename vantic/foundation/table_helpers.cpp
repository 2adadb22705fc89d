/*
 * Answers questions about a table or dataset through the engine's cursor and the session, and
 * keeps no state between calls. The kind tests go by the declared table type first and, for a
 * default-type table, fall back on the name's extension, the cursor handle or both. The memo
 * routine reads raw bytes through a record buffer and has FirstCharacters cut them at a whole
 * character. A full table name is built on the table's path, which may in turn come from an
 * alias's parameters.
 */
#include "vantic/foundation/table_helpers.h"

#include "engine/dbi.h"
#include "framework/core/strings.h"
#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"
#include "framework/data/session.h"

#include <vector>

namespace vantic {

namespace {

constexpr std::size_t MemoDisplayChars = 255;
// The most bytes MemoDisplayChars characters take in UTF-8.
constexpr std::size_t MemoDisplayBytes = MemoDisplayChars * 4;

bool HasNames(fw::TTable* Table) {
    return Table && !Table->DatabaseName().empty() && !Table->TableName().empty();
}

// The added space lets a caller ask for an extension at the end of the name: ".DB " is found in
// "ORDERS.DB " but not in "ORDERS.DBF ". Extension must be in upper case.
bool NameContains(fw::TTable* Table, const char* Extension) {
    return (fw::UpperCase(Table->TableName()) + " ").find(Extension) != std::string::npos;
}

unsigned LowHandle(fw::TTable* Table) {
    return Table->Handle() & 0xFFFF;
}

// The length of the UTF-8 sequence that Lead starts; 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char Lead) {
    if (Lead >= 0xF0 && Lead < 0xF8) return 4;
    // Bytes from 0xF8 up also get here and count as 1, as stray continuation bytes do below, so
    // FirstCharacters moves on at every byte.
    if (Lead >= 0xE0) return Lead < 0xF0 ? 3 : 1;
    if (Lead >= 0xC0) return 2;
    return 1;
}

bool IsSeparator(char C) {
    return C == '/';
}

} // namespace

std::string FirstCharacters(const std::string& Text, std::size_t Chars) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < Chars && at < Text.size(); ++n) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(Text[at]));
        // A sequence that would run past the end is left out: "a" plus the first of two bytes of
        // "é" has at = 1 and length 2, 3 is more than the size 2, and the result is "a".
        if (at + length > Text.size()) break;
        at += length;
    }
    return Text.substr(0, at);
}

bool xkIsParadox(fw::TTable* Table) {
    if (!HasNames(Table)) return false;
    if (Table->TableType() == fw::ttParadox) return true;
    return Table->TableType() == fw::ttDefault && NameContains(Table, ".DB ");
}

bool xkIsDbase(fw::TTable* Table) {
    if (!HasNames(Table)) return false;
    if (Table->TableType() == fw::ttDBase) return true;
    return Table->TableType() == fw::ttDefault && LowHandle(Table) > 255 && NameContains(Table, ".DBF");
}

bool xkIsBrimex(fw::TTable* Table) {
    if (!Table) return false;
    if (Table->TableType() > fw::ttASCII) return true;
    return Table->TableType() == fw::ttDefault && LowHandle(Table) < 255;
}

int xkGetRecNo(fw::TBDEDataSet* DataSet) {
    engine::CURProps props;
    fw::Check(engine::DbiGetCursorProps(DataSet->Handle(), props));
    // The engine's cursor may stand away from the dataset's active record, so it is brought there
    // before the engine reads. CursorPosChanged below tells the dataset that its cursor was used
    // directly.
    DataSet->UpdateCursorPos();
    if (DataSet->Eof()) return DataSet->RecordCount();
    engine::RECProps record;
    fw::Check(engine::DbiGetRecord(DataSet->Handle(), engine::dbiNOLOCK, nullptr, &record));
    // Stays 0 for a cursor whose iSeqNums is neither 1 nor 0.
    int result = 0;
    if (props.iSeqNums == 1)
        result = static_cast<int>(record.iSeqNum);
    else if (props.iSeqNums == 0)
        result = static_cast<int>(record.iPhyRecNum);
    DataSet->CursorPosChanged();
    return result;
}

int xkRecordCount(fw::TBDEDataSet* DataSet) {
    std::uint32_t count = 0;
    engine::DbiGetRecordCount(DataSet->Handle(), count);
    return static_cast<int>(count);
}

std::string xkGetMemoDisplay(fw::TField* Field) {
    auto* dataSet = fw::As<fw::TBDEDataSet>(Field->DataSet());
    const engine::hDBICur cursor = dataSet->Handle();
    const auto fieldNo = static_cast<std::uint16_t>(Field->FieldNo());
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(dataSet->RecordSize()), 0);
    const fw::TDataSetState state = dataSet->State();
    if (state == fw::dsBrowse || state == fw::dsEdit || state == fw::dsInsert) dataSet->UpdateCursorPos();
    // The blob calls below find the memo through this record image, so they must all get the same
    // buffer, from open to free.
    fw::Check(engine::DbiGetRecord(cursor, engine::dbiNOLOCK, buffer.data(), nullptr));
    fw::Check(engine::DbiOpenBlob(cursor, buffer.data(), fieldNo, engine::dbiREADONLY));
    std::string text;
    try {
        std::uint32_t size = 0;
        fw::Check(engine::DbiGetBlobSize(cursor, buffer.data(), fieldNo, size));
        // Caps the read at 1020 bytes (255 times 4), enough for 255 characters of any width, so a
        // huge memo is not loaded whole.
        text.resize(std::min<std::size_t>(size, MemoDisplayBytes));
        std::uint32_t read = 0;
        fw::Check(engine::DbiGetBlob(cursor, buffer.data(), fieldNo, 0,
                                     static_cast<std::uint32_t>(text.size()),
                                     reinterpret_cast<std::uint8_t*>(text.data()), read));
        text.resize(std::min<std::size_t>(read, text.size()));
    } catch (...) {
        // The result is not checked here, so that the first error is the one that reaches the
        // caller.
        engine::DbiFreeBlob(cursor, buffer.data(), fieldNo);
        throw;
    }
    fw::Check(engine::DbiFreeBlob(cursor, buffer.data(), fieldNo));
    return FirstCharacters(text, MemoDisplayChars);
}

std::string GetAliasPath(const std::string& Alias) {
    auto* params = new fw::TStringList;
    try {
        fw::Session()->GetAliasParams(Alias, params);
        // Copy counts from 1, so 6 skips the five characters of "PATH=": "PATH=/data" gives
        // "/data".
        std::string path = fw::Copy(params->Strings(0), 6, static_cast<int>(params->Strings(0).size()));
        params->Free();
        return path;
    } catch (...) {
        params->Free();
        throw;
    }
}

std::string GetTablePath(fw::TTable* Table) {
    std::string name = Table->DatabaseName();
    while (!name.empty() && IsSeparator(name.back())) name.pop_back();
    // A name made only of separators ends up empty here; GetFullTableName then still gives "/" and
    // the table name.
    if (name.empty()) return {};
    if (name.find_first_of("/:") != std::string::npos) return name;
    return GetAliasPath(name);
}

std::string GetFullTableName(fw::TTable* Table) {
    if (Table->DatabaseName().empty()) return Table->TableName();
    return GetTablePath(Table) + "/" + Table->TableName();
}

} // namespace vantic
