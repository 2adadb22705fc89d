/*
 * Turns field descriptions into SQL text or engine type letters and checks them row by row.
 * FieldSpecError has to pass a row first, because the other functions do not report errors: an
 * unknown type just yields an empty string. Nothing is kept between calls except two constant
 * lookup tables.
 */
#include "vantic/tables/create_table_statement.h"

#include "engine/sql/create.h"
#include "vantic/tables/field_rules.h"

#include <map>

namespace vantic {

namespace {

std::string Sized(const char* Name, int Size) {
    return std::string(" ") + Name + "(" + std::to_string(Size) + ")";
}
std::string Sized(const char* Name, int Size, int Decimals) {
    return std::string(" ") + Name + "(" + std::to_string(Size) + "," + std::to_string(Decimals) + ")";
}

} // namespace

std::string TypeClause(const TxkFieldSpec& F) {
    static const std::map<std::string, std::string> fixed = {
        {"Auto Inc", " AUTOINC"},    {"Binary", " BLOB(10,2)"},
        {"Logical", " BOOLEAN"},     {"Currency", " CURRENCY"},
        {"Date", " DATE"},           {"Fmt. Memo", " BLOB(10,3)"},
        {"Graphic", " BLOB(10,5)"},  {"Long Integer", " INTEGER"},
        {"Memo", " BLOB(10,1)"},     {"OLE", " BLOB(10,4)"},
        {"Short", " SMALLINT"},      {"Time", " TIME"},
        {"TimeStamp", " TIMESTAMP"},
    };
    // Types with a size of their own are built from the row; the rest come from the table as fixed
    // text. A Number of size 10 with 2 decimals gives NUMERIC(10,2), while a Date ignores both
    // values.
    if (F.Type == "Alpha" || F.Type == "Character") return Sized("CHAR", F.Size);
    if (F.Type == "BCD") return Sized("BCD", F.Size, F.Decimals);
    if (F.Type == "Bytes") return Sized("BYTES", F.Size);
    if (F.Type == "Float") return Sized("FLOAT", F.Size, F.Decimals);
    if (F.Type == "Number") return Sized("NUMERIC", F.Size, F.Decimals);
    const auto found = fixed.find(F.Type);
    return found == fixed.end() ? std::string() : found->second;
}

std::string CreateTableStatement(const std::string& FileName, const std::vector<TxkFieldSpec>& Fields) {
    std::string text = "CREATE TABLE " + engine::sql::QuoteIdentifier(FileName) + " (";
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        text += " " + engine::sql::QuoteIdentifier(Fields[i].Name) + " " + TypeClause(Fields[i]);
        // The closing parenthesis comes with the last field, so Fields must hold at least one.
        text += i + 1 == Fields.size() ? ")" : ",";
    }
    return text;
}

std::string EngineTypeLetter(const std::string& Type) {
    static const std::map<std::string, std::string> letters = {
        {"Character", "C"}, {"Date", "D"}, {"Logical", "L"}, {"Memo", "M"}, {"Number", "N"}};
    const auto found = letters.find(Type);
    return found == letters.end() ? std::string() : found->second;
}

std::string FieldSpecError(const std::string& TableKind, int Number, const TxkFieldSpec& F) {
    const std::string row = "Field #" + std::to_string(Number);
    if (F.Name.empty()) return row + " has no name.";
    // Paradox and dBASE tables need a type clause, other kinds a type letter, so a type must have
    // the one its kind uses as well as a known rule.
    const bool statement = TableKind == ParadoxKind || TableKind == DbaseKind;
    const bool known = TypeRuleFor(TableKind, F.Type).Known &&
                       !(statement ? TypeClause(F) : EngineTypeLetter(F.Type)).empty();
    if (!known) return "Unrecognised Field Type: " + F.Type;
    // The bounds build on what was checked before, the size range on the type and the decimals
    // range on the size, hence this order; the first failure is the one reported.
    const TxkBounds size = SizeBoundsFor(F.Type);
    if (F.Size < size.Min || F.Size > size.Max)
        return row + ": the size must be from " + std::to_string(size.Min) + " to " +
               std::to_string(size.Max) + ".";
    const TxkBounds decimals = DecimalsBoundsFor(F.Size);
    if (F.Decimals < decimals.Min || F.Decimals > decimals.Max)
        return row + ": the decimals must be from 0 to " + std::to_string(decimals.Max) + ".";
    return {};
}

} // namespace vantic
