// The search for a data source to bind to: the data sources of a form in component order, then
// those of the screen's data modules in the screen's order.
#pragma once

#include "framework/data/data.h"

#include <functional>

namespace vantic {

// The first data source of the form, or nullptr when Component is not a form or there is none.
fw::TDataSource* xkFirstDataSource(fw::TComponent* Component);
// The Index-th data source (from 0) of the form and then of the data modules; past the last one,
// the last one; nullptr when there is none.
fw::TDataSource* xkNextDataSource(fw::TComponent* Form, int Index);

// From the form's first data source on, the first one InUse says no other component uses; the
// last one when all are used; nullptr when there is none.
fw::TDataSource* xkUnusedDataSource(fw::TComponent* Form, const std::function<bool(fw::TDataSource*)>& InUse);
// The same where in use means: another component of class T owned by Form has it as its
// DataSource. A grid, navigator or control dropped on a form takes a source its kind leaves free.
template <class T> fw::TDataSource* xkUnusedDataSource(fw::TComponent* Form, const T* Self) {
    return xkUnusedDataSource(Form, [&](fw::TDataSource* Source) {
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            const auto* other = dynamic_cast<const T*>(Form->Components(i));
            if (other && other != Self && other->DataSource() == Source) return true;
        }
        return false;
    });
}

} // namespace vantic
