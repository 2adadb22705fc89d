// TFilterCondition: a dataset's Filter text compiled against the fields of its records. The text is
// a condition in local SQL's WHERE syntax (NAME = 'Eve' AND AMOUNT >= 30). The filter options
// apply to its text comparisons: foCaseInsensitive compares text without regard to case, and a text
// literal ending in '*' compares only the leading characters before it (NAME = 'Al*' takes Alice
// and Alan) unless foNoPartialCompare makes the '*' an ordinary character.
#pragma once

#include "engine/sql/statement.h"
#include "engine/types.h"
#include "framework/data/db_types.h"

#include <cstdint>
#include <vector>

namespace fw {

class TFilterCondition {
public:
    // Raises EDatabaseError naming the text when it does not parse or does not fit the fields.
    TFilterCondition(const String& Text, const std::vector<engine::FLDDesc>& Fields, TFilterOptions Options);

    // Whether the record (a buffer laid out by Fields) passes.
    bool Accepts(const std::uint8_t* Record) const;

private:
    // A text field cut to its first Length characters: what a partial literal is compared with.
    // The condition reads prefix I as field FFields.size() + I.
    struct TPrefix {
        std::size_t Field;
        std::size_t Length;
    };

    void ApplyOptions(engine::sql::TPredicate& Predicate);
    void ApplyOptions(engine::sql::TOperand& Column, engine::sql::TOperand& Literal);

    std::vector<engine::FLDDesc> FFields;
    engine::sql::TSelect FSelect;
    std::vector<TPrefix> FPrefixes;
    TFilterOptions FOptions;
};

} // namespace fw
