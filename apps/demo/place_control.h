// How the demo pages built in code place a control: owned by the page, on a parent, named and
// bounded in one call.
#pragma once

#include "framework/controls/controls.h"

#include <string>

namespace demo {

template <class T>
T* Put(fw::TComponent* Owner, fw::TWinControl* Parent, const std::string& Name, fw::TRect Bounds) {
    T* control = new T(Owner);
    control->SetName(Name);
    control->SetParent(Parent);
    control->SetBoundsRect(Bounds);
    return control;
}

} // namespace demo
