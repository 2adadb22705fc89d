/*
 * Walks a dataset's fields in their own order and returns the first whose type is accepted; a
 * missing source or dataset gives nullptr, as no match does.
 */
#include "vantic/controls/design_binding.h"

#include <algorithm>

namespace vantic {

fw::TField* xkFirstFieldOfType(const fw::TDataSource* Source, std::initializer_list<fw::TFieldType> Types) {
    const fw::TDataSet* dataset = Source ? Source->DataSet() : nullptr;
    if (!dataset) return nullptr;
    for (int i = 0; i < dataset->FieldCount(); ++i) {
        fw::TField* field = dataset->Fields(i);
        if (std::find(Types.begin(), Types.end(), field->DataType()) != Types.end()) return field;
    }
    return nullptr;
}

} // namespace vantic
