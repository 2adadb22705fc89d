/*
 * Compiles a filter text once into a bound condition and then tests record buffers against it. The
 * constructor parses and binds the text, and ApplyOptions then rewrites the condition: it folds
 * literals and turns a comparison with a trailing '*' into one on a virtual field numbered past
 * the real ones. Accepts supplies the values of both kinds of field and folds and cuts them to
 * match, so the two sides must change together.
 */
#include "framework/data/filter_condition.h"

#include "engine/index/expression.h"
#include "engine/sql/parser.h"
#include "engine/sql/select.h"
#include "framework/core/codepage.h"
#include "framework/data/db_errors.h"

#include <variant>

namespace fw {

using namespace engine;

namespace {

bool IsContinuationByte(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

std::size_t CharacterCount(const std::string& Utf8) {
    std::size_t Count = 0;
    // Each character has exactly one byte that is not a continuation byte, so counting those
    // counts characters.
    for (char C : Utf8) Count += !IsContinuationByte(C);
    return Count;
}

// The first Count characters of UTF-8 text.
std::string Leading(const std::string& Utf8, std::size_t Count) {
    std::size_t End = 0;
    // The cut falls on the first byte of a character, never inside one; text with fewer characters
    // comes back whole.
    for (; End < Utf8.size(); ++End)
        if (!IsContinuationByte(Utf8[End]) && Count-- == 0) break;
    return Utf8.substr(0, End);
}

bool IsText(const sql::TOperand& Operand) {
    return !Operand.IsColumn && Operand.Literal.Holds<std::string>();
}

} // namespace

TFilterCondition::TFilterCondition(const String& Text, const std::vector<FLDDesc>& Fields,
                                   TFilterOptions Options)
    : FFields(Fields), FOptions(Options) {
    // The engine's text is UTF-8, so literals beyond ASCII match what the records hold.
    sql::TStatement Statement;
    std::string Message;
    if (sql::Parse("SELECT * FROM \"filter\" WHERE " + Cp1252ToUtf8(Text), Statement, Message))
        DatabaseError("Invalid filter '" + Text + "': " + Message);
    auto* Select = std::get_if<sql::TSelect>(&Statement);
    // The text may parse and still carry an ORDER BY after its condition, which a filter does not
    // accept.
    if (!Select || !Select->OrderBy.empty()) DatabaseError("Invalid filter '" + Text + "'");
    // Binding comes before ApplyOptions, which needs the field numbers of the columns.
    if (sql::Bind(*Select, FFields, Message)) DatabaseError("Invalid filter '" + Text + "': " + Message);
    FSelect = std::move(*Select);
    if (FSelect.HasWhere) ApplyOptions(FSelect.Where);
}

void TFilterCondition::ApplyOptions(sql::TPredicate& Predicate) {
    for (sql::TPredicate& Argument : Predicate.Args) ApplyOptions(Argument);
    if (Predicate.Op == sql::poLike && FOptions.Contains(foCaseInsensitive)) {
        std::string Pattern = Predicate.Right.Literal.Get<std::string>();
        FoldCase(Pattern);
        Predicate.Right.Literal = TValue(std::move(Pattern));
    }
    if (Predicate.Op != sql::poCompare) return;
    if (Predicate.Left.IsColumn && IsText(Predicate.Right)) ApplyOptions(Predicate.Left, Predicate.Right);
    // The literal may stand on either side, as in 'Eve' = NAME.
    if (Predicate.Right.IsColumn && IsText(Predicate.Left)) ApplyOptions(Predicate.Right, Predicate.Left);
}

void TFilterCondition::ApplyOptions(sql::TOperand& Column, sql::TOperand& Literal) {
    std::string Text = Literal.Literal.Get<std::string>();
    if (FOptions.Contains(foCaseInsensitive)) FoldCase(Text);
    // With 5 fields, the first such literal 'Al*' becomes 'Al' compared with field 5, which reads
    // the real field cut to 2 characters. The length is counted after folding because Accepts also
    // folds before it cuts.
    if (!FOptions.Contains(foNoPartialCompare) && !Text.empty() && Text.back() == '*') {
        Text.pop_back();
        FPrefixes.push_back({Column.Field, CharacterCount(Text)});
        Column.Field = FFields.size() + FPrefixes.size() - 1;
    }
    Literal.Literal = TValue(std::move(Text));
}

bool TFilterCondition::Accepts(const std::uint8_t* Record) const {
    const index::TFieldReader Stored = index::BufferReader(FFields, Record);
    auto Read = [&](std::size_t Field) {
        TValue Value = Stored(Field);
        if (!FOptions.Contains(foCaseInsensitive) || !Value.Holds<std::string>()) return Value;
        std::string Text = Value.Get<std::string>();
        FoldCase(Text);
        return TValue(std::move(Text));
    };
    return sql::Matches(FSelect, [&](std::size_t Field) {
        if (Field < FFields.size()) return Read(Field);
        const TPrefix& Prefix = FPrefixes[Field - FFields.size()];
        TValue Value = Read(Prefix.Field);
        // A null or a value of another type has no leading characters and goes on unchanged.
        if (!Value.Holds<std::string>()) return Value;
        return TValue(Leading(Value.Get<std::string>(), Prefix.Length));
    });
}

} // namespace fw
