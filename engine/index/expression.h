// Key expressions and subset conditions as dBASE users write them: field names joined by `+`,
// UPPER(), LOWER(), DTOS(), DTOC() (MM/DD/YY), STR(n[,len[,dec]]), SUBSTR(), LEFT(), RIGHT(),
// TRIM(), RTRIM(), LTRIM(), ALLTRIM(), VAL(), IIF(); comparisons = == <> # != < <= > >= and $
// (contained in); .AND. .OR. .NOT. (and !); '...', "..." or [...] strings, numbers, .T./.F.;
// + - * / on numbers, + and - on text (- moves the left part's trailing blanks to the end),
// date + days, date - date.
//
// An expression is compiled once against a table's fields, which resolves names (in any case) and
// checks every operand's type, so that a bad expression fails at once with the position of the
// fault and evaluation itself cannot fail. Character fields are seen blank-padded to their width,
// as dBASE concatenates them, and blank fields as the blank of their type (empty text, 0, .F.).
#pragma once

#include "engine/index/syntax.h"
#include "engine/types.h"
#include "engine/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::index {

// Gives the value of a field by its 0-based place in the fields the expression was compiled with.
using TFieldReader = std::function<TValue(std::size_t Field)>;

// The type of an expression's result.
enum TExprKind : std::uint8_t {
    ekText,
    ekNumber, // always a double
    ekLogical,
    ekDate,
    ekTime,
    ekTimestamp,
};

// The kind a field presents to expressions; nothing for blob fields, which take no part in them.
std::optional<TExprKind> KindOfField(const FLDDesc& Field);

class TExpression {
public:
    struct TNode;

    // Throws TSyntaxError naming the position of the first fault.
    static TExpression Compile(std::string_view Text, const std::vector<FLDDesc>& Fields);
    // As Compile, and the result must be logical (a subset condition).
    static TExpression CompileCondition(std::string_view Text, const std::vector<FLDDesc>& Fields);

    TExprKind Kind() const;
    TValue Evaluate(const TFieldReader& Read) const;
    bool Test(const TFieldReader& Read) const; // a logical expression's result

private:
    explicit TExpression(std::shared_ptr<const TNode> Root) : FRoot(std::move(Root)) {}
    std::shared_ptr<const TNode> FRoot;
};

// The value of one field of a logical record buffer, for a TFieldReader over a buffer.
TFieldReader BufferReader(const std::vector<FLDDesc>& Fields, const std::uint8_t* Buffer);

} // namespace engine::index
