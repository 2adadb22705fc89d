/*
 * Turns the text of one statement into a TStatement by recursive descent over a token list that is
 * built in full first. Statement picks a branch by the leading keyword, and the branches consume
 * tokens through Peek, Take, Accept and Expect, which share the cursor FNext. Conditions go down
 * through Or, And, Not and Condition, so OR binds loosest. A fault is thrown as TSyntaxError with
 * an offset into the text, and Parse turns it into a result code and a message. Names are not
 * matched against a table's fields here; Bind does that later.
 */
#include "engine/sql/parser.h"

#include "engine/sql/lexer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine::sql {

namespace {

using index::TSyntaxError;

// Limits the recursion of Not. The innermost condition takes one level itself, so 199 nested NOTs
// or parentheses pass and 200 fail.
constexpr int MaxDepth = 200;
// Evaluation recurses over the predicate tree, so its size is bounded here, not by the stack.
constexpr int MaxPredicates = 1000;

// Words that cannot name a table or a selected field without quotes. DATE and KEY are not among
// them, so SELECT Date FROM t parses.
const char* const Reserved[] = {"AND",  "OR",    "NOT",   "LIKE", "IS",    "NULL",
                                "FROM", "WHERE", "ORDER", "BY",   "SELECT"};

struct TTypeClause {
    const char* Name;
    TSqlType Type;
    int Arguments; // required in parentheses: 0 none, 1 (n), 2 (n,d); -2: optional (n[,d])
};

// Column finds the type word here in any case. NUMERIC, NUMERIC(10) and NUMERIC(10,2) are all
// accepted, while CHAR must have its (n) and BLOB both numbers.
constexpr TTypeClause Types[] = {
    {"CHAR", stChar, 1},           {"NUMERIC", stNumeric, -2},  {"FLOAT", stFloat, -2},
    {"BOOLEAN", stBoolean, 0},     {"DATE", stDate, 0},         {"TIME", stTime, 0},
    {"TIMESTAMP", stTimestamp, 0}, {"SMALLINT", stSmallint, 0}, {"INTEGER", stInteger, 0},
    {"CURRENCY", stCurrency, 0},   {"AUTOINC", stAutoinc, 0},   {"BCD", stBcd, -2},
    {"BYTES", stBytes, 1},         {"BLOB", stBlob, 2},
};

// One object parses one statement: the cursor only moves forward and the counters are not reset.
// The token list does not change after construction, so references from Peek and Take stay valid
// while the cursor moves.
class TParser {
public:
    explicit TParser(std::string_view Text) : FTokens(Tokenize(Text)) {}

    TStatement Statement() {
        TStatement result;
        if (Peek().IsKeyword("CREATE"))
            result = Create();
        else if (Peek().IsKeyword("DROP"))
            result = Drop();
        else if (Peek().IsKeyword("SELECT"))
            result = Select();
        else
            throw TSyntaxError(Peek().Offset, "CREATE, DROP or SELECT expected");
        // One closing semicolon is allowed and nothing after it, so "DROP TABLE a; DROP TABLE b"
        // fails at the second DROP.
        Accept(";");
        if (Peek().Kind != tkEnd) throw TSyntaxError(Peek().Offset, "Unexpected text after the statement");
        return result;
    }

private:
    // FNext must stay inside the list. Methods that Take without looking first, such as TableName
    // and WholeNumber, throw when they get tkEnd, so parsing does not go on past it.
    const TToken& Peek() const { return FTokens[FNext]; }
    const TToken& Take() { return FTokens[FNext++]; }
    bool Accept(std::string_view Symbol) {
        if (!Peek().IsSymbol(Symbol)) return false;
        ++FNext;
        return true;
    }
    bool AcceptKeyword(std::string_view Word) {
        if (!Peek().IsKeyword(Word)) return false;
        ++FNext;
        return true;
    }
    void Expect(std::string_view Symbol) {
        if (!Accept(Symbol)) throw TSyntaxError(Peek().Offset, "'" + std::string(Symbol) + "' expected");
    }
    void ExpectKeyword(std::string_view Word) {
        if (!AcceptKeyword(Word)) throw TSyntaxError(Peek().Offset, std::string(Word) + " expected");
    }

    static bool IsReserved(const TToken& T) {
        return std::any_of(std::begin(Reserved), std::end(Reserved),
                           [&](const char* w) { return T.IsKeyword(w); });
    }

    // A table: "any name.ext", or name[.ext] unquoted.
    std::string TableName() {
        const TToken& t = Take();
        if (t.Kind == tkQuotedName) {
            if (t.Text.empty()) throw TSyntaxError(t.Offset, "Table name expected");
            return t.Text;
        }
        if (t.Kind != tkName || IsReserved(t)) throw TSyntaxError(t.Offset, "Table name expected");
        std::string name = t.Text;
        // An unquoted extension arrives as separate tokens and is joined again: Parts, a dot and
        // db become Parts.db. A quoted name holds its extension already and has returned above.
        if (Accept(".")) {
            const TToken& ext = Take();
            if (ext.Kind != tkName) throw TSyntaxError(ext.Offset, "Table extension expected");
            name += "." + ext.Text;
        }
        return name;
    }

    // A field name; CREATE TABLE takes any unquoted name, the other statements no reserved word.
    std::string ColumnName(bool AllowReserved, std::size_t& Offset) {
        const TToken& t = Take();
        Offset = t.Offset;
        if (t.Kind == tkQuotedName && !t.Text.empty()) return t.Text;
        if (t.Kind == tkName && (AllowReserved || !IsReserved(t))) return t.Text;
        throw TSyntaxError(t.Offset, "Field name expected");
    }

    int WholeNumber() {
        const TToken& t = Take();
        int value = 0;
        // The conversion has to use up the whole text, so 10.5 is refused because it stops at the
        // dot. A number too large for int sets error.
        auto [end, error] = std::from_chars(t.Text.data(), t.Text.data() + t.Text.size(), value);
        if (t.Kind != tkNumber || error != std::errc() || end != t.Text.data() + t.Text.size() ||
            value > 65535)
            throw TSyntaxError(t.Offset, "Whole number expected");
        return value;
    }

    TCreateTable Create() {
        Take();
        ExpectKeyword("TABLE");
        TCreateTable create;
        create.Table = TableName();
        Expect("(");
        // Column definitions and the PRIMARY KEY clause may come in any order. An unquoted PRIMARY
        // starts the key clause, so a field of that name needs quotes. Key names are not compared
        // with the columns here.
        do {
            if (Peek().IsKeyword("PRIMARY")) {
                if (!create.PrimaryKey.empty()) throw TSyntaxError(Peek().Offset, "Second PRIMARY KEY");
                create.PrimaryKeyOffset = Take().Offset;
                ExpectKeyword("KEY");
                Expect("(");
                do {
                    std::size_t offset;
                    create.PrimaryKey.push_back(ColumnName(true, offset));
                } while (Accept(","));
                Expect(")");
            } else {
                create.Columns.push_back(Column());
            }
        } while (Accept(","));
        Expect(")");
        // Each round of the loop adds a column or the key, so without columns there was only a
        // PRIMARY KEY clause and its offset is set.
        if (create.Columns.empty()) throw TSyntaxError(create.PrimaryKeyOffset, "Field definition expected");
        return create;
    }

    TColumnDef Column() {
        TColumnDef column;
        column.Name = ColumnName(true, column.Offset);
        const TToken& t = Take();
        auto type = std::find_if(std::begin(Types), std::end(Types),
                                 [&](const TTypeClause& c) { return t.IsKeyword(c.Name); });
        if (type == std::end(Types))
            throw TSyntaxError(t.Offset,
                               t.Kind == tkName ? "Unknown type '" + t.Text + "'" : "Type expected");
        column.Type = type->Type;
        bool required = type->Arguments > 0;
        // For NUMERIC(10,2) the -2 row sees the parenthesis, reads Size 10, sees the comma and
        // reads Decimals 2. CHAR(20,2) fails because a one-number type expects the closing
        // parenthesis after 20.
        if (type->Arguments != 0 && (required || Peek().IsSymbol("("))) {
            Expect("(");
            column.Size = WholeNumber();
            if (type->Arguments == 2 || (type->Arguments < 0 && Peek().IsSymbol(","))) {
                Expect(",");
                column.Decimals = WholeNumber();
            }
            Expect(")");
        }
        if (column.Type == stBlob) {
            // The second number of BLOB was read into Decimals but is the kind: BLOB(32,1) ends
            // with Size 32, Blob bkMemo and Decimals 0. The range is checked before the cast, so
            // Blob holds one of the named kinds.
            if (column.Decimals < bkMemo || column.Decimals > bkGraphic)
                throw TSyntaxError(t.Offset, "Blob type must be 1 to 5");
            column.Blob = TBlobKind(column.Decimals);
            column.Decimals = 0;
        }
        return column;
    }

    TDropTable Drop() {
        Take();
        ExpectKeyword("TABLE");
        return TDropTable{TableName()};
    }

    TSelect Select() {
        Take();
        TSelect select;
        // The star leaves Columns empty, which is how SelectedFields knows to give every field. It
        // cannot be mixed with names.
        if (!Accept("*")) {
            do {
                TSelectColumn column;
                column.Name = ColumnName(false, column.Offset);
                select.Columns.push_back(std::move(column));
            } while (Accept(","));
        }
        ExpectKeyword("FROM");
        select.Table = TableName();
        if (AcceptKeyword("WHERE")) {
            // Without WHERE the predicate keeps its default contents, which mean nothing, so users
            // of Where must test HasWhere first.
            select.HasWhere = true;
            select.Where = Or();
        }
        if (AcceptKeyword("ORDER")) {
            ExpectKeyword("BY");
            do {
                TOrderTerm term;
                term.Column = ColumnName(false, term.Offset);
                if (AcceptKeyword("DESC"))
                    term.Descending = true;
                else
                    AcceptKeyword("ASC");
                select.OrderBy.push_back(std::move(term));
            } while (Accept(","));
        }
        return select;
    }

    TPredicate Join(TPredicateOp Op, TPredicate Left, TPredicate Right, std::size_t Offset) {
        Count(Offset);
        TPredicate p;
        p.Op = Op;
        p.Offset = Offset;
        p.Args.push_back(std::move(Left));
        p.Args.push_back(std::move(Right));
        return p;
    }

    // One level of OR or AND: operands joined from left to right.
    TPredicate Joined(const char* Keyword, TPredicateOp Op, TPredicate (TParser::*Operand)()) {
        // a OR b OR c becomes Join(Join(a, b), c). The operands of OR are whole AND chains, so a
        // OR b AND c groups as a OR (b AND c). A long chain deepens the tree on its left without
        // raising FDepth; Count is what limits it.
        TPredicate left = (this->*Operand)();
        while (Peek().IsKeyword(Keyword)) {
            std::size_t at = Take().Offset;
            left = Join(Op, std::move(left), (this->*Operand)(), at);
        }
        return left;
    }
    TPredicate Or() { return Joined("OR", poOr, &TParser::And); }
    TPredicate And() { return Joined("AND", poAnd, &TParser::Not); }
    // NOT takes only the next condition: NOT a = 1 AND b = 2 negates just the first comparison. A
    // parenthesis here opens a whole condition, not a value, so (a) = 1 is refused at the closing
    // parenthesis.
    TPredicate Not() {
        if (++FDepth > MaxDepth) throw TSyntaxError(Peek().Offset, "Condition nested too deeply");
        TPredicate result;
        if (Peek().IsKeyword("NOT")) {
            result.Op = poNot;
            result.Offset = Take().Offset;
            Count(result.Offset);
            result.Args.push_back(Not());
        } else if (Accept("(")) {
            result = Or();
            Expect(")");
        } else {
            result = Condition();
        }
        // A throw skips this, which does no harm because the parser is not used again after a
        // fault.
        --FDepth;
        return result;
    }

    void Count(std::size_t Offset) {
        // Each condition, NOT and join counts as one. 500 conditions joined by AND use 500 + 499 =
        // 999 and pass; 501 use 1001 and throw.
        if (++FPredicates > MaxPredicates) throw TSyntaxError(Offset, "Condition too long");
    }

    TPredicate Condition() {
        Count(Peek().Offset);
        TPredicate p;
        p.Left = Operand();
        p.Offset = Peek().Offset;
        if (AcceptKeyword("IS")) {
            p.Op = poIsNull;
            p.Negated = AcceptKeyword("NOT");
            ExpectKeyword("NULL");
            return p;
        }
        // After an operand NOT can only begin NOT LIKE, so a NOT = 1 is refused.
        p.Negated = AcceptKeyword("NOT");
        if (p.Negated || Peek().IsKeyword("LIKE")) {
            p.Offset = Peek().Offset;
            ExpectKeyword("LIKE");
            p.Op = poLike;
            // The pattern has to be a literal, not a placeholder; Test later takes it out as a
            // string without checking its kind.
            if (Peek().Kind != tkString) throw TSyntaxError(Peek().Offset, "Pattern string expected");
            p.Right.Offset = Peek().Offset;
            p.Right.Literal = TValue(Take().Text);
            return p;
        }
        static const std::pair<const char*, TCompareOp> ops[] = {
            {"=", cmpEqual},      {"<>", cmpNotEqual}, {"!=", cmpNotEqual},     {"<", cmpLess},
            {"<=", cmpLessEqual}, {">", cmpGreater},   {">=", cmpGreaterEqual},
        };
        // IsSymbol compares the whole symbol, so < does not match a <= token and the order of the
        // table does not matter.
        auto op =
            std::find_if(std::begin(ops), std::end(ops), [&](auto& o) { return Peek().IsSymbol(o.first); });
        if (op == std::end(ops)) throw TSyntaxError(Peek().Offset, "Comparison, LIKE or IS expected");
        Take();
        p.Op = poCompare;
        p.Compare = op->second;
        p.Right = Operand();
        return p;
    }

    TOperand Operand() {
        TOperand o;
        const TToken& t = Peek();
        o.Offset = t.Offset;
        if (t.Kind == tkString) {
            o.Literal = TValue(Take().Text);
        } else if (t.Kind == tkParam) {
            Take();
            // Placeholders are numbered from 0 as they appear, and the name of a :name is not
            // kept: a = :x OR b = :x gives Param 0 and Param 1, and each needs its own value.
            o.Param = FParams++;
        } else if (t.Kind == tkNumber || t.IsSymbol("-")) {
            bool negative = Accept("-");
            if (Peek().Kind != tkNumber) throw TSyntaxError(Peek().Offset, "Number expected");
            o.Literal = Number(Take().Text, negative);
        } else if (t.IsKeyword("TRUE") || t.IsKeyword("FALSE")) {
            o.Literal = TValue(Take().IsKeyword("TRUE"));
        } else if (t.IsKeyword("DATE") && FTokens[FNext + 1].Kind == tkString) {
            Take();
            const TToken& text = Take();
            std::optional<TDate> date = ParseDate(text.Text);
            if (!date) throw TSyntaxError(text.Offset, "Date expected (YYYY-MM-DD)");
            o.Literal = TValue(*date);
        } else if ((t.Kind == tkName && !IsReserved(t)) || (t.Kind == tkQuotedName && !t.Text.empty())) {
            o.IsColumn = true;
            o.Column = Take().Text;
        } else {
            throw TSyntaxError(t.Offset, "Field name or value expected");
        }
        return o;
    }

    static TValue Number(const std::string& Text, bool Negative) {
        // Digits alone become a 64-bit integer, and text with a point or exponent a double.
        // 9223372036854775808 is one too large for the integer, so it falls through to the double
        // as well.
        if (Text.find_first_of(".eE") == std::string::npos) {
            std::int64_t value = 0;
            auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
            if (error == std::errc() && end == Text.data() + Text.size())
                return TValue(Negative ? -value : value);
        }
        double value = std::strtod(Text.c_str(), nullptr);
        return TValue(Negative ? -value : value);
    }

    std::vector<TToken> FTokens;
    std::size_t FNext = 0;
    // FDepth falls again as Not returns, while FPredicates adds up over the whole statement.
    int FDepth = 0;
    int FPredicates = 0;
    std::size_t FParams = 0;
};

} // namespace

TStatement ParseStatement(std::string_view Text) {
    return TParser(Text).Statement();
}

DBIResult Parse(std::string_view Text, TStatement& Statement, std::string& Message) {
    try {
        // Statement is assigned only when the whole text parsed, so after a syntax error the
        // caller's object keeps its former value. Faults found by the lexer arrive here too, since
        // the parser's constructor runs Tokenize.
        Statement = ParseStatement(Text);
        Message.clear();
        return DBIERR_NONE;
    } catch (const TSyntaxError& e) {
        Message = e.what();
        return DBIERR_SQLSYNTAX;
    }
}

} // namespace engine::sql
