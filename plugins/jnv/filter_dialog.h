// The filter dialog of jn_FilterDlg: a modal form that builds a dBASE condition over the current
// table's fields. A field, a comparison and a value make a term, which Add joins to the expression
// with the chosen AND or OR; the expression can also be typed. OK checks the expression with the
// compiler the filter uses and refuses a bad one with its message; the index list, when shown,
// lets the user choose the order the filtered table runs in.
//
// Controls by name: FieldBox, OperatorBox, ValueEdit, JoinBox, AddButton, IndexList, ExpressionEdit,
// OK, Cancel.
#pragma once

#include "plugins/jnv/work_areas.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jnv {

struct TFilterChoice {
    std::string Expression;
    int Order = -1; // the order chosen in the index list; -1 when none was
};

// Shows the dialog over the window Parent (0 for none); nothing when cancelled.
std::optional<TFilterChoice> RunFilterDialog(TWorkArea& Area, std::uintptr_t Parent,
                                             const std::string& Expression, const std::string& Caption,
                                             bool HasIndexList);

// The term a field, comparison and value make: text values quoted, dates as DTOS() text, logicals
// as .T./.F., $ as "value contained in the field".
std::string FilterTerm(const engine::FLDDesc& Field, const std::string& Operator, const std::string& Value);

} // namespace jnv
