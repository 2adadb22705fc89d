// The search for a data source to bind to: the data sources of a form in component order, then
// those of the screen's data modules in the screen's order.
#pragma once

#include "framework/data/data.h"

namespace vantic {

// The first data source of the form, or nullptr when Component is not a form or there is none.
fw::TDataSource* xkFirstDataSource(fw::TComponent* Component);
// The Index-th data source (from 0) of the form and then of the data modules; past the last one,
// the last one; nullptr when there is none.
fw::TDataSource* xkNextDataSource(fw::TComponent* Form, int Index);

} // namespace vantic
