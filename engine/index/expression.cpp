// Sections: lexer, node and typing rules, parser, evaluation.
#include "engine/index/expression.h"

#include "engine/index/scanner.h"

#include "engine/record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace engine::index {

// ---------------------------------------------------------------------------------------------
// Lexer

namespace {

// Different spellings share a kind: # and <> and != all give tkNotEqual, and a lone ! gives tkNot
// just as .NOT. does, so the parser has one case for each meaning.
enum TTokenKind : std::uint8_t {
    tkEnd,
    tkName,
    tkNumber,
    tkString,
    tkTrue,
    tkFalse,
    tkAnd,
    tkOr,
    tkNot,
    tkPlus,
    tkMinus,
    tkStar,
    tkSlash,
    tkOpen,
    tkClose,
    tkComma,
    tkEqual,      // =
    tkExactEqual, // ==
    tkNotEqual,   // <> # !=
    tkLess,
    tkLessEqual,
    tkGreater,
    tkGreaterEqual,
    tkContains, // $
};

// Tokens are built by position as {Kind, Offset, Text, Number}, so the order of these fields
// matters. Offset is the byte position in the source text that syntax errors report.
struct TToken {
    TTokenKind Kind = tkEnd;
    std::size_t Offset = 0;
    std::string Text; // name (upper case) or string contents
    double Number = 0;
};

// Changes ASCII letters only. Bytes of multi-byte characters fall outside a to z and pass through
// as they are.
std::string Upper(std::string_view S) {
    std::string u(S);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// Splits the whole text before parsing starts, so a bad character late in the text is reported
// ahead of a grammar error near its beginning. The list ends with a tkEnd token, which lets the
// parser look at the next token without a bounds check.
std::vector<TToken> Tokenize(std::string_view Text) {
    std::vector<TToken> tokens;
    TScanner scan(Text);
    // Records the token before consuming its characters, because the offset comes from the
    // scanner's current start.
    auto add = [&](TTokenKind kind, std::size_t length) {
        tokens.push_back({kind, scan.Start(), {}, 0});
        scan.Take(length);
    };
    while (scan.NextToken()) {
        const std::size_t at = scan.Start();
        const char c = scan.Peek();
        const char next = scan.Peek(1);
        if (scan.AtNameStart()) {
            tokens.push_back({tkName, at, Upper(scan.TakeName()), 0});
        } else if (scan.AtNumberStart()) {
            // The digits are copied into a string because strtod needs a terminating zero, which a
            // view into the source does not give.
            const std::string digits(scan.TakeNumber(false));
            tokens.push_back({tkNumber, at, {}, std::strtod(digits.c_str(), nullptr)});
        } else if (c == '\'' || c == '"' || c == '[') {
            // A bracketed string closes with the other bracket, while the two quote characters
            // close with themselves.
            tokens.push_back({tkString, at, scan.TakeQuoted(c == '[' ? ']' : c, false, "string"), 0});
        } else if (c == '.') {
            // .AND., .T. and the like: the word up to the next point.
            std::size_t end = 1;
            while (at + end < Text.size() && scan.Peek(end) != '.') ++end;
            // For .AND. the loop stops with end at 4, the word is the 3 characters between the
            // points, and the token takes 5. With no closing point the word stays empty, matches
            // nothing in the table and is reported as an unknown operator.
            const std::string word = at + end < Text.size() ? Upper(Text.substr(at + 1, end - 1)) : "";
            static const std::pair<const char*, TTokenKind> words[] = {
                {"AND", tkAnd}, {"OR", tkOr},   {"NOT", tkNot}, {"T", tkTrue},
                {"Y", tkTrue},  {"F", tkFalse}, {"N", tkFalse},
            };
            auto found =
                std::find_if(std::begin(words), std::end(words), [&](auto& w) { return word == w.first; });
            if (found == std::end(words)) throw TSyntaxError(at, "Unknown operator");
            add(found->second, end + 1);
        } else if (c == '=' && next == '=') {
            // The two-character operators are tried before the single ones; otherwise <= would
            // come out as tkLess followed by tkEqual.
            add(tkExactEqual, 2);
        } else if ((c == '<' && next == '>') || (c == '!' && next == '=')) {
            add(tkNotEqual, 2);
        } else if (c == '<' && next == '=') {
            add(tkLessEqual, 2);
        } else if (c == '>' && next == '=') {
            add(tkGreaterEqual, 2);
        } else {
            // The two tables run in parallel: a character's position in singles picks its entry in
            // kinds, so # at index 8 gives tkNotEqual. Additions must go in the same place in
            // both.
            static constexpr std::string_view singles = "+-*/(),=#<>$!";
            static constexpr TTokenKind kinds[] = {tkPlus,    tkMinus,    tkStar,  tkSlash,    tkOpen,
                                                   tkClose,   tkComma,    tkEqual, tkNotEqual, tkLess,
                                                   tkGreater, tkContains, tkNot};
            const std::size_t k = singles.find(c);
            // Control must not come back from this call, since k would then index far outside
            // kinds.
            if (k == std::string_view::npos) scan.Unexpected();
            add(kinds[k], 1);
        }
    }
    // The end token sits just past the last character, so an error about a missing operand points
    // there.
    tokens.push_back({tkEnd, Text.size(), {}, 0});
    return tokens;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Nodes and typing rules

enum TOp : std::uint8_t {
    opLiteral,
    opField,
    opNegate,
    opNot,
    opAdd,
    opSubtract,
    opMultiply,
    opDivide,
    opEqual,
    opExactEqual,
    opNotEqual,
    opLess,
    opLessEqual,
    opGreater,
    opGreaterEqual,
    opContains,
    opAnd,
    opOr,
    opUpper,
    opLower,
    opDtos,
    opDtoc,
    opStr,
    opSubstr,
    opLeft,
    opRight,
    opRtrim,
    opLtrim,
    opAlltrim,
    opVal,
    opIif,
};

// Which members count depends on Op: Literal for opLiteral, Field and Width for opField, Args for
// the operators and functions. Kind is settled while parsing, and evaluation reads values by it
// without checking again.
struct TExpression::TNode {
    TOp Op = opLiteral;
    TExprKind Kind = ekText;
    TValue Literal;
    // 0-based position in the field list given to Compile; the same number is handed to the field
    // reader during evaluation.
    std::size_t Field = 0;
    std::size_t Width = 0; // characters a text field is padded to
    std::vector<std::unique_ptr<TNode>> Args;
};

namespace {

using TNode = TExpression::TNode;
using TNodePtr = std::unique_ptr<TNode>;

// The table is indexed by the value of the kind, so its order must follow the declaration of
// TExprKind.
const char* KindName(TExprKind K) {
    static const char* names[] = {"text", "number", "logical", "date", "time", "timestamp"};
    return names[K];
}

// Only the first argument has a kind of its own here. Call requires a number for each later one,
// except in IIF, whose branches have their own rule.
struct TFunction {
    const char* Name;
    TOp Op;
    std::size_t MinArgs, MaxArgs;
    TExprKind First;  // kind of the first argument (IIF: the condition)
    TExprKind Result; // IIF: the kind of its branches
};

// Names are in upper case because the lexer folds names before the exact comparison in Call. Each
// row needs at least one argument, and Call relies on that when it looks at args[0].
constexpr TFunction Functions[] = {
    {"UPPER", opUpper, 1, 1, ekText, ekText}, {"LOWER", opLower, 1, 1, ekText, ekText},
    {"DTOS", opDtos, 1, 1, ekDate, ekText},   {"DTOC", opDtoc, 1, 1, ekDate, ekText},
    {"STR", opStr, 1, 3, ekNumber, ekText},   {"SUBSTR", opSubstr, 2, 3, ekText, ekText},
    {"LEFT", opLeft, 2, 2, ekText, ekText},   {"RIGHT", opRight, 2, 2, ekText, ekText},
    {"TRIM", opRtrim, 1, 1, ekText, ekText},  {"RTRIM", opRtrim, 1, 1, ekText, ekText},
    {"LTRIM", opLtrim, 1, 1, ekText, ekText}, {"ALLTRIM", opAlltrim, 1, 1, ekText, ekText},
    {"VAL", opVal, 1, 1, ekText, ekNumber},   {"IIF", opIif, 3, 3, ekLogical, ekText},
};

// Dates and timestamps may be compared with each other and both suit DTOS and DTOC; a plain time
// of day belongs to neither rule.
bool IsInstant(TExprKind K) {
    return K == ekDate || K == ekTimestamp;
}

// ---------------------------------------------------------------------------------------------
// Parser: recursive descent, lowest precedence first.

constexpr int MaxDepth = 200;
// The nesting limit alone is not enough: a sum of 1000 plain terms makes 1999 nodes and a tree 999
// operators deep, yet the parser's depth count stays at 2 for each term.
constexpr int MaxNodes = 2000;

// Each precedence level is a method that calls the next tighter one for its operands: Or, And,
// Not, Comparison, Sum, Product, Unary, Primary. Kinds are checked as nodes are built, so a
// finished tree needs no separate typing pass. An object parses one text once.
class TParser {
public:
    TParser(std::string_view Text, const std::vector<FLDDesc>& Fields)
        : FTokens(Tokenize(Text)), FFields(Fields) {}

    TNodePtr ParseAll() {
        // Empty text gets its own message here instead of the one Primary gives for a missing
        // operand.
        if (Peek().Kind == tkEnd) throw TSyntaxError(Peek().Offset, "Expression expected");
        TNodePtr root = Or();
        // Or stops at the first token it cannot use, so in A B the second name is still unread
        // here and is refused.
        if (Peek().Kind != tkEnd) throw TSyntaxError(Peek().Offset, "Unexpected text");
        return root;
    }

private:
    const TToken& Peek() const { return FTokens[FNext]; }
    // The reference stays valid through later calls because the token list does not change after
    // construction; Sum, Product and Unary hold one across recursive parsing.
    const TToken& Take() { return FTokens[FNext++]; }
    bool Accept(TTokenKind K) {
        if (Peek().Kind != K) return false;
        ++FNext;
        return true;
    }
    // On failure the offset is that of the token found instead, which was not consumed.
    void Expect(TTokenKind K, const char* What) {
        if (!Accept(K)) throw TSyntaxError(Peek().Offset, std::string(What) + " expected");
    }

    // Evaluation recurses over the tree, so its size is bounded here, not by the stack.
    TNodePtr Make(TOp Op, TExprKind Kind, std::vector<TNodePtr> Args) {
        if (++FNodes > MaxNodes) throw TSyntaxError(Peek().Offset, "Expression too long");
        auto n = std::make_unique<TNode>();
        n->Op = Op;
        n->Kind = Kind;
        n->Args = std::move(Args);
        return n;
    }
    static void Require(const TNode& N, TExprKind Kind, std::size_t Offset, const char* Role) {
        if (N.Kind != Kind)
            throw TSyntaxError(Offset, std::string(Role) + " must be " + KindName(Kind) + ", not " +
                                           KindName(N.Kind));
    }

    // Counts live calls of Not and Unary, one of which lies on each recursive path: parentheses
    // and arguments pass through both, chains of .NOT. or of signs through one. A parenthesis
    // costs two levels, so 99 nested pairs parse and the hundredth is refused.
    struct TDepth {
        explicit TDepth(TParser& P) : FParser(P) {
            if (++P.FDepth > MaxDepth) throw TSyntaxError(P.Peek().Offset, "Expression nested too deeply");
        }
        ~TDepth() { --FParser.FDepth; }
        TParser& FParser;
    };

    // One level of .OR. or .AND.: logical operands joined from left to right.
    TNodePtr Logical(TTokenKind Token, TOp Op, const char* Role, TNodePtr (TParser::*Operand)()) {
        TNodePtr left = (this->*Operand)();
        // Without the operator the loop does not run and the single operand passes through with
        // its own kind, which is how a text or number expression gets past the logical levels.
        while (Peek().Kind == Token) {
            std::size_t at = Take().Offset;
            TNodePtr right = (this->*Operand)();
            Require(*left, ekLogical, at, Role);
            Require(*right, ekLogical, at, Role);
            left = Binary(Op, ekLogical, std::move(left), std::move(right));
        }
        return left;
    }
    // Taking And as the operand makes .AND. bind tighter: A .OR. B .AND. C groups as A .OR. (B
    // .AND. C).
    TNodePtr Or() { return Logical(tkOr, opOr, ".OR. operand", &TParser::And); }
    TNodePtr And() { return Logical(tkAnd, opAnd, ".AND. operand", &TParser::Not); }
    TNodePtr Not() {
        TDepth depth(*this);
        if (Peek().Kind != tkNot) return Comparison();
        std::size_t at = Take().Offset;
        // The operand is another Not, which leads down to Comparison, so .NOT. A = B negates the
        // whole comparison and repeated .NOT. works.
        TNodePtr operand = Not();
        Require(*operand, ekLogical, at, ".NOT. operand");
        std::vector<TNodePtr> args;
        args.push_back(std::move(operand));
        return Make(opNot, ekLogical, std::move(args));
    }
    // Takes at most one comparison operator. In A = B = C the second sign is left unread, and
    // ParseAll refuses it as unexpected text.
    TNodePtr Comparison() {
        TNodePtr left = Sum();
        static const std::pair<TTokenKind, TOp> ops[] = {
            {tkEqual, opEqual},
            {tkExactEqual, opExactEqual},
            {tkNotEqual, opNotEqual},
            {tkLess, opLess},
            {tkLessEqual, opLessEqual},
            {tkGreater, opGreater},
            {tkGreaterEqual, opGreaterEqual},
            {tkContains, opContains},
        };
        auto found =
            std::find_if(std::begin(ops), std::end(ops), [&](auto& p) { return p.first == Peek().Kind; });
        if (found == std::end(ops)) return left;
        std::size_t at = Take().Offset;
        TNodePtr right = Sum();
        bool same = left->Kind == right->Kind || (IsInstant(left->Kind) && IsInstant(right->Kind));
        if (!same)
            throw TSyntaxError(at, std::string("Cannot compare ") + KindName(left->Kind) + " with " +
                                       KindName(right->Kind));
        // The kinds already match, so if the left operand is text the right one is too.
        if (found->second == opContains) Require(*left, ekText, at, "$ operand");
        return Binary(found->second, ekLogical, std::move(left), std::move(right));
    }
    TNodePtr Sum() {
        TNodePtr left = Product();
        while (Peek().Kind == tkPlus || Peek().Kind == tkMinus) {
            const TToken& op = Take();
            TNodePtr right = Product();
            TExprKind l = left->Kind, r = right->Kind;
            // Stays empty for a pair no rule below covers, such as number minus date or anything
            // with a timestamp, and the error then names both kinds.
            std::optional<TExprKind> result;
            if (l == r && (l == ekText || l == ekNumber)) result = l;
            if (l == ekDate && r == ekNumber) result = ekDate;
            if (op.Kind == tkPlus && l == ekNumber && r == ekDate) result = ekDate;
            if (op.Kind == tkMinus && l == ekDate && r == ekDate) result = ekNumber;
            if (!result)
                throw TSyntaxError(op.Offset, std::string("Cannot ") +
                                                  (op.Kind == tkPlus ? "add " : "subtract ") + KindName(r) +
                                                  (op.Kind == tkPlus ? " to " : " from ") + KindName(l));
            left = Binary(op.Kind == tkPlus ? opAdd : opSubtract, *result, std::move(left), std::move(right));
        }
        return left;
    }
    // Joins from left to right, so 8 / 4 * 2 is 4, not 1.
    TNodePtr Product() {
        TNodePtr left = Unary();
        while (Peek().Kind == tkStar || Peek().Kind == tkSlash) {
            const TToken& op = Take();
            TNodePtr right = Unary();
            Require(*left, ekNumber, op.Offset, "Operand");
            Require(*right, ekNumber, op.Offset, "Operand");
            left = Binary(op.Kind == tkStar ? opMultiply : opDivide, ekNumber, std::move(left),
                          std::move(right));
        }
        return left;
    }
    // A sign binds tighter than * and /, so -A * B negates A first.
    TNodePtr Unary() {
        TDepth depth(*this);
        if (Peek().Kind == tkPlus || Peek().Kind == tkMinus) {
            const TToken& op = Take();
            TNodePtr operand = Unary();
            Require(*operand, ekNumber, op.Offset, "Sign operand");
            // A plus only checks that its operand is a number and adds no node.
            if (op.Kind == tkPlus) return operand;
            std::vector<TNodePtr> args;
            args.push_back(std::move(operand));
            return Make(opNegate, ekNumber, std::move(args));
        }
        return Primary();
    }
    TNodePtr Primary() {
        const TToken& t = Take();
        switch (t.Kind) {
        case tkNumber:
            return Literal(TValue(t.Number), ekNumber);
        case tkString:
            return Literal(TValue(t.Text), ekText);
        case tkTrue:
        case tkFalse:
            return Literal(TValue(t.Kind == tkTrue), ekLogical);
        case tkOpen: {
            TNodePtr inner = Or();
            Expect(tkClose, "')'");
            // Parentheses leave no node of their own; the grouping lives in the shape of the tree.
            return inner;
        }
        case tkName:
            // A name is a function only when an opening parenthesis follows, so a field called
            // LEFT can still be used by its bare name.
            return Peek().Kind == tkOpen ? Call(t) : FieldRef(t);
        default:
            throw TSyntaxError(t.Offset, t.Kind == tkEnd ? "Operand expected" : "Unexpected symbol");
        }
    }
    TNodePtr FieldRef(const TToken& Name) {
        for (std::size_t i = 0; i < FFields.size(); ++i) {
            if (!SameText(FFields[i].szName, Name.Text)) continue;
            std::optional<TExprKind> kind = KindOfField(FFields[i]);
            if (!kind)
                throw TSyntaxError(Name.Offset, "Field '" + Name.Text + "' cannot be used in an expression");
            auto n = Make(opField, *kind, {});
            n->Field = i;
            // Only text fields with a declared length get a width; zero means no padding. Padding
            // keeps later key parts aligned: with a 10-character first field, the second part of A
            // + B starts at character 11 even when A holds SMITH.
            n->Width = FFields[i].iFldType == fldZSTRING && FFields[i].iUnits1 > 0 ? FFields[i].iUnits1 : 0;
            return n;
        }
        throw TSyntaxError(Name.Offset, "Unknown field '" + Name.Text + "'");
    }
    // Checks run in order: the name, the argument list, the count, then the kinds. The count has
    // to come before the kinds, because args[0] does not exist for an empty list.
    TNodePtr Call(const TToken& Name) {
        auto fn = std::find_if(std::begin(Functions), std::end(Functions),
                               [&](const TFunction& f) { return Name.Text == f.Name; });
        if (fn == std::end(Functions))
            throw TSyntaxError(Name.Offset, "Unknown function '" + Name.Text + "'");
        Expect(tkOpen, "'('");
        std::vector<TNodePtr> args;
        std::vector<std::size_t> offsets;
        if (Peek().Kind != tkClose) {
            do {
                offsets.push_back(Peek().Offset);
                args.push_back(Or());
            } while (Accept(tkComma));
        }
        std::size_t close = Peek().Offset;
        Expect(tkClose, "')'");
        if (args.size() < fn->MinArgs || args.size() > fn->MaxArgs)
            throw TSyntaxError(close, std::string("Wrong number of arguments to ") + fn->Name);
        // The table lists a date for these two functions, but a timestamp is accepted as well;
        // Dtos reduces it to its day.
        bool firstIsInstant = fn->Op == opDtos || fn->Op == opDtoc;
        if (!(firstIsInstant && IsInstant(args[0]->Kind)))
            Require(*args[0], fn->First, offsets[0], "Argument");
        TExprKind result = fn->Result;
        if (fn->Op == opIif) {
            // Both branches must have one kind, since the kind of the result has to be known
            // before any record is read.
            if (args[1]->Kind != args[2]->Kind) Require(*args[2], args[1]->Kind, offsets[2], "IIF branch");
            result = args[1]->Kind;
        } else {
            for (std::size_t i = 1; i < args.size(); ++i) Require(*args[i], ekNumber, offsets[i], "Argument");
        }
        return Make(fn->Op, result, std::move(args));
    }
    TNodePtr Literal(TValue V, TExprKind Kind) {
        auto n = Make(opLiteral, Kind, {});
        n->Literal = std::move(V);
        return n;
    }
    // The operands are pushed one at a time because an initializer list would copy them, which
    // unique_ptr does not allow.
    TNodePtr Binary(TOp Op, TExprKind Kind, TNodePtr L, TNodePtr R) {
        std::vector<TNodePtr> args;
        args.push_back(std::move(L));
        args.push_back(std::move(R));
        return Make(Op, Kind, std::move(args));
    }

    std::vector<TToken> FTokens;
    // Held by reference, so the list must live as long as the parser. The tree itself keeps only
    // positions in it.
    const std::vector<FLDDesc>& FFields;
    std::size_t FNext = 0;
    int FDepth = 0;
    int FNodes = 0;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

std::size_t CharCount(std::string_view S) {
    std::size_t n = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte
    // letter such as é adds one.
    for (char c : S) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Byte offset of the character with 0-based index Chars (the end when there are fewer).
std::size_t ByteOffset(std::string_view S, std::size_t Chars) {
    std::size_t i = 0;
    for (; i < S.size(); ++i) {
        if ((static_cast<unsigned char>(S[i]) & 0xC0) == 0x80) continue;
        // Reaching zero on a lead byte marks the wanted character. In aéb, index 2 passes a and é,
        // skips the continuation byte and returns offset 3.
        if (Chars-- == 0) return i;
    }
    return S.size();
}

// Start is 1-based and counts characters, not bytes: start 3 and length 2 in ABCDEF give CD. A
// start below 1 counts as 1 without shortening the length.
std::string Substring(std::string_view S, double Start, double Length) {
    // Written as a negated test so that a length that is not a number also gives empty text.
    if (!(Length > 0)) return {};
    // The cap at 1e9 comes before the conversion, because converting a double too large for size_t
    // is undefined.
    std::size_t from = Start > 1 ? std::size_t(std::min(Start, 1e9)) - 1 : 0;
    std::size_t begin = ByteOffset(S, from);
    std::size_t end = ByteOffset(S, from + std::size_t(std::min(Length, 1e9)));
    return std::string(S.substr(begin, end - begin));
}

std::string TrimRight(std::string S) {
    while (!S.empty() && S.back() == ' ') S.pop_back();
    return S;
}

std::string TrimLeft(const std::string& S) {
    std::size_t i = S.find_first_not_of(' ');
    // Text of blanks only has no first character to cut at, and substr would throw for npos.
    return i == std::string::npos ? std::string() : S.substr(i);
}

// dBASE's STR(): rounded half away from zero, right-aligned in Width, stars when it does not fit.
std::string Str(double Value, double WidthArg, double DecimalsArg) {
    int width = int(std::clamp(WidthArg, 1.0, 255.0));
    int decimals = int(std::clamp(DecimalsArg, 0.0, 15.0));
    std::string text;
    // Rounding happens before printing because printf may round an exact half to the even digit:
    // 2.5 with no decimals must give 3, not 2.
    double scaled = std::round(Value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (std::isfinite(scaled)) {
        // The longest finite double has 309 digits before the point; with sign, point, 15 decimals
        // and the terminator it needs 327 bytes.
        char buf[400];
        // Replaces a negative zero, as left by rounding -0.2 to no decimals, so that no minus sign
        // is printed.
        std::snprintf(buf, sizeof buf, "%.*f", decimals, scaled == 0 ? 0.0 : scaled);
        text = buf;
    }
    // Infinity and not-a-number leave the text empty and so end as stars too, like 12345 in a
    // width of 3.
    if (text.empty() || int(text.size()) > width) return std::string(std::size_t(width), '*');
    return std::string(std::size_t(width) - text.size(), ' ') + text;
}

// Reads the number at the start of the text and ignores the rest: 12AB gives 12, and text without
// digits gives 0. The span is cut by hand because strtod alone would also take exponents,
// hexadecimal and words such as INF; here 1E5 gives 1.
double Val(std::string_view S) {
    std::size_t i = 0;
    while (i < S.size() && S[i] == ' ') ++i;
    std::size_t start = i;
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) ++i;
    while (i < S.size() && TScanner::IsDigit(S[i])) ++i;
    if (i < S.size() && S[i] == '.') ++i;
    while (i < S.size() && TScanner::IsDigit(S[i])) ++i;
    return std::strtod(std::string(S.substr(start, i - start)).c_str(), nullptr);
}

std::string Dtos(const TValue& V) {
    // A null date still fills 8 characters, so key parts after it keep their place, and blanks
    // sort ahead of digits.
    if (V.IsNull()) return std::string(8, ' ');
    TDate date = V.Holds<TDate>()
                     ? V.Get<TDate>()
                     : TDate{std::int32_t(std::floor(V.Get<TTimestamp>().Milliseconds / MillisecondsPerDay))};
    int y, m, d;
    DateToParts(date, y, m, d);
    char buf[32];
    // The zero padding makes text order equal date order for four-digit years: 5 March 2024
    // becomes 20240305.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

// Cuts month, day and two-digit year out of the Dtos text, so 20240305 becomes 03/05/24. A leading
// blank there means null and gives an empty date of the same length.
std::string Dtoc(const TValue& V) {
    std::string s = Dtos(V);
    if (s[0] == ' ') return "  /  /  ";
    return s.substr(4, 2) + "/" + s.substr(6, 2) + "/" + s.substr(2, 2);
}

// Width counts characters, so the shortfall is measured with CharCount, not in bytes. Longer text
// is not cut.
std::string Pad(std::string S, std::size_t Width) {
    std::size_t n = CharCount(S);
    if (n < Width) S.append(Width - n, ' ');
    return S;
}

// A field's value as its declared kind: blanks become the kind's blank, numbers doubles.
TValue Normalize(const TNode& N, TValue V) {
    switch (N.Kind) {
    case ekText:
        return Pad(V.Holds<std::string>() ? V.Get<std::string>() : ToText(V), N.Width);
    case ekNumber:
        if (V.Holds<std::string>()) return Val(V.Get<std::string>());
        return ToNumber(V).value_or(0.0);
    case ekLogical:
        // Null becomes false. Text, numbers and logicals leave this function with a value, so only
        // dates, times and timestamps can be null further up the tree.
        return V.Holds<bool>() && V.Get<bool>();
    default:
        return V;
    }
}

// Declared ahead because EvalBinary and Eval call each other.
TValue Eval(const TNode& N, const TFieldReader& Read);

// Days past the calendar's range (or not a number) stop at its ends.
TDate AddDays(TDate Date, double Days) {
    constexpr double limit = 4'000'000;
    double d = std::isnan(Days) ? 0 : std::clamp(std::round(Days), -limit, limit);
    // The sum is formed in double and clamped before the conversion, so it cannot overflow the
    // 32-bit day number.
    return TDate{std::int32_t(std::clamp(double(Date.Days) + d, -limit, limit))};
}

// Returns a reference into V. When V is a temporary, the text must be used or copied within the
// same statement, as the callers in Eval do.
const std::string& TextOf(const TValue& V) {
    return V.Get<std::string>();
}
double NumberOf(const TValue& V) {
    return V.Get<double>();
}

// Not symmetric: SMITH = SM holds, SM = SMITH does not, and an empty right side matches any text.
// The <> operator is the exact opposite of this test.
bool LooseEqual(const TValue& L, const TValue& R) {
    // dBASE compares text to the length of the right side: "SMITH" = "SM" holds.
    if (L.Holds<std::string>()) return TextOf(L).compare(0, TextOf(R).size(), TextOf(R)) == 0;
    return Compare(L, R) == 0;
}

TValue EvalBinary(const TNode& N, const TFieldReader& Read) {
    // The logical operators stand ahead of the general evaluation of both sides, so the right
    // operand is not evaluated once the left decides the result.
    if (N.Op == opAnd) return Eval(*N.Args[0], Read).Get<bool>() && Eval(*N.Args[1], Read).Get<bool>();
    if (N.Op == opOr) return Eval(*N.Args[0], Read).Get<bool>() || Eval(*N.Args[1], Read).Get<bool>();
    TValue l = Eval(*N.Args[0], Read), r = Eval(*N.Args[1], Read);
    switch (N.Op) {
    case opAdd:
        if (N.Kind == ekText) return TextOf(l) + TextOf(r);
        if (N.Kind == ekNumber) return NumberOf(l) + NumberOf(r);
        if (l.IsNull() || r.IsNull()) return TValue();
        if (l.Holds<TDate>()) return AddDays(l.Get<TDate>(), NumberOf(r));
        return AddDays(r.Get<TDate>(), NumberOf(l));
    case opSubtract:
        if (N.Kind == ekText) {
            std::string head = TrimRight(TextOf(l));
            // Text minus moves the trailing blanks of the left side to the end and keeps the total
            // length: AB with two blanks minus CD gives ABCD with two blanks.
            return head + TextOf(r) + std::string(TextOf(l).size() - head.size(), ' ');
        }
        // With a null date, a difference in days becomes 0, while a date minus a number stays
        // null.
        if (l.IsNull() || r.IsNull()) return N.Kind == ekNumber ? TValue(0.0) : TValue();
        if (N.Kind == ekDate) return AddDays(l.Get<TDate>(), -NumberOf(r));
        if (l.Holds<TDate>()) return double(l.Get<TDate>().Days - r.Get<TDate>().Days);
        return NumberOf(l) - NumberOf(r);
    case opMultiply:
        return NumberOf(l) * NumberOf(r);
    case opDivide:
        return NumberOf(l) / NumberOf(r);
    case opEqual:
        return LooseEqual(l, r);
    case opNotEqual:
        return !LooseEqual(l, r);
    case opExactEqual:
        return Compare(l, r) == 0;
    case opLess:
        return Compare(l, r) < 0;
    case opLessEqual:
        return Compare(l, r) <= 0;
    case opGreater:
        return Compare(l, r) > 0;
    case opGreaterEqual:
        return Compare(l, r) >= 0;
    default: // opContains
        // The left operand is what is looked for, so B $ ABC holds; an empty left side is found in
        // any text.
        return TextOf(r).find(TextOf(l)) != std::string::npos;
    }
}

TValue Eval(const TNode& N, const TFieldReader& Read) {
    auto arg = [&](std::size_t i) { return Eval(*N.Args[i], Read); };
    // Supplies the default for an optional argument that was left out.
    auto number = [&](std::size_t i, double fallback) {
        return i < N.Args.size() ? NumberOf(Eval(*N.Args[i], Read)) : fallback;
    };
    switch (N.Op) {
    case opLiteral:
        return N.Literal;
    case opField:
        return Normalize(N, Read(N.Field));
    case opNegate:
        return -NumberOf(arg(0));
    case opNot:
        return !arg(0).Get<bool>();
    case opUpper:
    case opLower: {
        std::string s = TextOf(arg(0));
        if (N.Op == opUpper) {
            FoldCase(s);
        } else {
            for (char& c : s)
                if (c >= 'A' && c <= 'Z') c = char(c + 32);
        }
        return s;
    }
    case opDtos:
        return Dtos(arg(0));
    case opDtoc:
        return Dtoc(arg(0));
    case opStr:
        return Str(NumberOf(arg(0)), number(1, 10), number(2, 0));
    case opSubstr: {
        std::string s = TextOf(arg(0));
        // Without a length the count of all characters is used, which reaches the end from any
        // start.
        return Substring(s, number(1, 1), number(2, double(CharCount(s))));
    }
    case opLeft:
        return Substring(TextOf(arg(0)), 1, number(1, 0));
    case opRight: {
        std::string s = TextOf(arg(0));
        // Capping the count keeps the start from falling below 1. RIGHT of ABCDE with 2 starts at
        // 5 - 2 + 1 = 4 and gives DE; with 9 it gives the whole text.
        double count = std::min(number(1, 0), double(CharCount(s)));
        return Substring(s, double(CharCount(s)) - count + 1, count);
    }
    case opRtrim:
        return TrimRight(TextOf(arg(0)));
    case opLtrim:
        return TrimLeft(TextOf(arg(0)));
    case opAlltrim:
        return TrimLeft(TrimRight(TextOf(arg(0))));
    case opVal:
        return Val(TextOf(arg(0)));
    case opIif:
        // Evaluates the condition and then just the chosen branch.
        return arg(0).Get<bool>() ? arg(1) : arg(2);
    default:
        return EvalBinary(N, Read);
    }
}

} // namespace

// Throws TSyntaxError for bad text. The result holds field positions, so the reader used later
// must number the fields as this list does.
TExpression TExpression::Compile(std::string_view Text, const std::vector<FLDDesc>& Fields) {
    return TExpression(TParser(Text, Fields).ParseAll());
}

TExpression TExpression::CompileCondition(std::string_view Text, const std::vector<FLDDesc>& Fields) {
    TExpression e = Compile(Text, Fields);
    if (e.Kind() != ekLogical)
        throw TSyntaxError(0, std::string("A condition must be logical, not ") + KindName(e.Kind()));
    return e;
}

// Types without a kind here cannot be used in an expression; FieldRef turns the empty result into
// an error naming the field.
std::optional<TExprKind> KindOfField(const FLDDesc& F) {
    switch (F.iFldType) {
    case fldZSTRING:
        return ekText;
    case fldINT16:
    case fldINT32:
    case fldUINT16:
    case fldUINT32:
    case fldFLOAT:
    case fldBCD:
        return ekNumber;
    case fldBOOL:
        return ekLogical;
    case fldDATE:
        return ekDate;
    case fldTIME:
        return ekTime;
    case fldTIMESTAMP:
        return ekTimestamp;
    default:
        return std::nullopt;
    }
}

TExprKind TExpression::Kind() const {
    return FRoot->Kind;
}

TValue TExpression::Evaluate(const TFieldReader& Read) const {
    return Eval(*FRoot, Read);
}

// Meant for expressions from CompileCondition, since the result is read as a logical without
// checking its kind.
bool TExpression::Test(const TFieldReader& Read) const {
    return Evaluate(Read).Get<bool>();
}

TFieldReader BufferReader(const std::vector<FLDDesc>& Fields, const std::uint8_t* Buffer) {
    // The reader keeps a reference to Fields and the bare Buffer pointer, so both must outlive it.
    // It reads the buffer at the time of each call and thus sees a record loaded there later.
    return [&Fields, Buffer](std::size_t Field) { return GetField(Fields[Field], Buffer); };
}

} // namespace engine::index
