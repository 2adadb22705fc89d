// Design-time binding of the data controls: a control dropped on a form in the designer takes a
// data source, and some also take the first field of a fitting type.
#pragma once

#include "framework/data/data.h"
#include "vantic/foundation/data_sources.h"

#include <initializer_list>

namespace vantic {

// For a control built on a framework data control: in the designer, the form's first data source
// and no field.
template <class C> void xkBindToFirstDataSource(C* Control, fw::TComponent* AOwner) {
    if (Control->ComponentState().Contains(fw::csDesigning))
        Control->SetDataSource(xkFirstDataSource(AOwner));
}

// The first field of the source's dataset whose type is one of Types; nullptr without one.
fw::TField* xkFirstFieldOfType(const fw::TDataSource* Source, std::initializer_list<fw::TFieldType> Types);

} // namespace vantic
