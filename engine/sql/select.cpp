/*
 * Runs a parsed SELECT against records that the caller supplies through a field reader. Bind must
 * come first: it writes field numbers into the statement, turns text literals into dates where
 * needed and refuses comparisons between unlike kinds. Matches and Evaluate then walk the
 * predicate tree with three truth values, and CompareForOrder and SelectedFields use the same
 * field numbers. The reader must therefore number its fields as the list given to Bind does.
 */
#include "engine/sql/select.h"

#include "engine/index/syntax.h"

#include <algorithm>

namespace engine::sql {

namespace {

using index::TExprKind;
using index::TSyntaxError;

// The third value is for comparisons that have no answer; it travels up through AND, OR and NOT,
// and only Evaluate reduces it to false.
enum TTruth : std::uint8_t {
    tvFalse,
    tvTrue,
    tvUnknown,
};

// A type of its own lets Bind report an unknown name with another code than the other faults. Bind
// has to catch it before its base class, or the name would come out as DBIERR_SQLSYNTAX.
class TUnknownField : public TSyntaxError {
public:
    using TSyntaxError::TSyntaxError;
};

// Keeps a reference to the field list, so the list must outlive the binder.
class TBinder {
public:
    explicit TBinder(const std::vector<FLDDesc>& Fields) : FFields(Fields) {}

    std::size_t Resolve(const std::string& Name, std::size_t Offset) const {
        // The first field that matches without regard to case wins; its 0-based index becomes
        // Field.
        for (std::size_t i = 0; i < FFields.size(); ++i)
            if (SameText(FFields[i].szName, Name)) return i;
        throw TUnknownField(Offset, "Unknown field '" + Name + "'");
    }

    void Predicate(TPredicate& P) const {
        for (TPredicate& arg : P.Args) Predicate(arg);
        // Joins and NOT carry their meaning in Args, which are bound by now; their own Left and
        // Right are unused.
        if (P.Op == poAnd || P.Op == poOr || P.Op == poNot) return;
        Operand(P.Left);
        if (P.Op == poIsNull) return;
        if (P.Op == poLike) {
            if (!P.Left.IsColumn || Kind(P.Left) != index::ekText)
                throw TSyntaxError(P.Offset, "LIKE needs a text field");
            return;
        }
        Operand(P.Right);
        // Both operands must be resolved by now, because Kind looks a column up by its Field.
        // Either side may be the literal, as in '2024-01-31' < Due, so both directions are tried.
        Coerce(P.Left, P.Right);
        Coerce(P.Right, P.Left);
        std::optional<TExprKind> l = Kind(P.Left), r = Kind(P.Right);
        auto instant = [](std::optional<TExprKind> k) {
            return k == index::ekDate || k == index::ekTimestamp;
        };
        // A text field against 5 is refused, as is a field that has no kind; a date against a
        // timestamp is allowed although the kinds differ.
        if (!l || !r || (*l != *r && !(instant(l) && instant(r))))
            throw TSyntaxError(P.Offset, "These values cannot be compared");
    }

    void Operand(TOperand& O) const {
        if (!O.IsColumn) return;
        O.Field = Resolve(O.Column, O.Offset);
    }

    // A text literal stands for a date when the other side is a date field.
    void Coerce(TOperand& Literal, const TOperand& Other) const {
        // Two literals, or text against a text field, are left as they are.
        if (Literal.IsColumn || !Literal.Literal.Holds<std::string>() || !Other.IsColumn) return;
        std::optional<TExprKind> k = Kind(Other);
        if (k != index::ekDate && k != index::ekTimestamp) return;
        std::optional<TDate> date = ParseDate(Literal.Literal.Get<std::string>());
        if (!date) throw TSyntaxError(Literal.Offset, "Date expected (YYYY-MM-DD)");
        Literal.Literal = TValue(*date);
    }

    std::optional<TExprKind> Kind(const TOperand& O) const {
        if (O.IsColumn) return index::KindOfField(FFields[O.Field]);
        const TValue& v = O.Literal;
        if (v.Holds<std::string>()) return index::ekText;
        if (v.Holds<bool>()) return index::ekLogical;
        if (v.Holds<TDate>()) return index::ekDate;
        // A literal that is not text, logical or a date counts as a number.
        return index::ekNumber;
    }

private:
    const std::vector<FLDDesc>& FFields;
};

TValue ValueOf(const TOperand& O, const index::TFieldReader& Record) {
    return O.IsColumn ? Record(O.Field) : O.Literal;
}

TTruth Truth(bool B) {
    return B ? tvTrue : tvFalse;
}

TTruth Test(const TPredicate& P, const index::TFieldReader& Record) {
    switch (P.Op) {
    case poAnd: {
        TTruth l = Test(P.Args[0], Record);
        // False settles AND whatever the right side gives, so that side is not evaluated. Unknown
        // does not settle it: unknown AND false is false, unknown AND true is unknown.
        if (l == tvFalse) return tvFalse;
        TTruth r = Test(P.Args[1], Record);
        return r == tvFalse ? tvFalse : (l == tvTrue && r == tvTrue ? tvTrue : tvUnknown);
    }
    case poOr: {
        TTruth l = Test(P.Args[0], Record);
        // The mirror of AND: true settles it, and unknown OR true is still true.
        if (l == tvTrue) return tvTrue;
        TTruth r = Test(P.Args[1], Record);
        return r == tvTrue ? tvTrue : (l == tvFalse && r == tvFalse ? tvFalse : tvUnknown);
    }
    case poNot: {
        TTruth t = Test(P.Args[0], Record);
        return t == tvUnknown ? tvUnknown : Truth(t == tvFalse);
    }
    case poIsNull:
        // Yields true or false and not unknown. For IS NOT NULL on a null field both sides of !=
        // are true, so the result is false.
        return Truth(ValueOf(P.Left, Record).IsNull() != P.Negated);
    case poLike: {
        TValue v = ValueOf(P.Left, Record);
        if (v.IsNull()) return tvUnknown;
        return Truth(Like(ToText(v), P.Right.Literal.Get<std::string>()) != P.Negated);
    }
    default: {
        TValue l = ValueOf(P.Left, Record), r = ValueOf(P.Right, Record);
        // This comes before the choice of operator, so such a pair is unknown for <> just as for
        // =.
        if (!Comparable(l, r)) return tvUnknown;
        int c = Compare(l, r);
        switch (P.Compare) {
        case cmpEqual:
            return Truth(c == 0);
        case cmpNotEqual:
            return Truth(c != 0);
        case cmpLess:
            return Truth(c < 0);
        case cmpLessEqual:
            return Truth(c <= 0);
        case cmpGreater:
            return Truth(c > 0);
        default:
            return Truth(c >= 0);
        }
    }
    }
}

// One step of UTF-8 text: the length of the character starting at S[I].
std::size_t CharLength(std::string_view S, std::size_t I) {
    // Counts at least one byte, then the continuation bytes (10xxxxxx) that follow: for C3 A9 the
    // length is 2.
    std::size_t n = 1;
    while (I + n < S.size() && (static_cast<unsigned char>(S[I + n]) & 0xC0) == 0x80) ++n;
    return n;
}

} // namespace

DBIResult Bind(TSelect& Select, const std::vector<FLDDesc>& Fields, std::string& Message) {
    TBinder binder(Fields);
    try {
        // The statement is changed in place, so after a failure part of it may already be bound
        // and it should not be run.
        for (TSelectColumn& c : Select.Columns) c.Field = binder.Resolve(c.Name, c.Offset);
        if (Select.HasWhere) binder.Predicate(Select.Where);
        for (TOrderTerm& t : Select.OrderBy) t.Field = binder.Resolve(t.Column, t.Offset);
    } catch (const TUnknownField& e) {
        Message = e.what();
        return DBIERR_INVALIDFIELDNAME;
    } catch (const TSyntaxError& e) {
        Message = e.what();
        return DBIERR_SQLSYNTAX;
    }
    Message.clear();
    return DBIERR_NONE;
}

std::vector<std::size_t> SelectedFields(const TSelect& Select, std::size_t FieldCount) {
    std::vector<std::size_t> fields;
    if (Select.Columns.empty()) {
        for (std::size_t i = 0; i < FieldCount; ++i) fields.push_back(i);
    } else {
        // Names keep their order and repeats, so SELECT a, a yields the same field twice.
        for (const TSelectColumn& c : Select.Columns) fields.push_back(c.Field);
    }
    return fields;
}

bool Evaluate(const TPredicate& Predicate, const index::TFieldReader& Record) {
    // Unknown counts as not passing, so a record with null in Price fails both Price = 5 and NOT
    // Price = 5.
    return Test(Predicate, Record) == tvTrue;
}

bool Matches(const TSelect& Select, const index::TFieldReader& Record) {
    return !Select.HasWhere || Evaluate(Select.Where, Record);
}

int CompareForOrder(const TSelect& Select, const index::TFieldReader& A, const index::TFieldReader& B) {
    for (const TOrderTerm& t : Select.OrderBy) {
        int c = Compare(A(t.Field), B(t.Field));
        // The first term that tells the records apart decides; later terms matter only on ties.
        if (c) return t.Descending ? -c : c;
    }
    return 0;
}

bool Like(std::string_view Text, std::string_view Pattern) {
    while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
    // Greedy matching with one back-track point: the last % seen.
    std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    // Going back to the last % is enough, since it can absorb whatever an earlier one could. With
    // text abcbd and pattern %bd, the b at 1 matches but c is not d, so the run grows to 2 and
    // then 3, where bd fits.
    while (t < Text.size()) {
        if (p < Pattern.size() && Pattern[p] == '%') {
            starP = ++p;
            starT = t;
        } else if (p < Pattern.size() && Pattern[p] == '_') {
            t += CharLength(Text, t);
            p += 1;
        } else if (p < Pattern.size() && Pattern[p] == Text[t]) {
            ++t;
            ++p;
        } else if (starP != std::string_view::npos) {
            starT += CharLength(Text, starT);
            t = starT;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < Pattern.size() && Pattern[p] == '%') ++p;
    // Left-over pattern means no match: ab does not match ab_, but it does match ab%.
    return p == Pattern.size();
}

} // namespace engine::sql
