#include "framework/core/persistent.h"

#include "framework/core/class_impl.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPersistent)

void TPersistent::Assign(TPersistent* Source) {
    if (!Source) throw EConvertError("Cannot assign a nil to a " + ClassName());
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    const std::string from = ClassName();
    const std::string to = Dest ? Dest->ClassName() : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + to);
}

} // namespace fw
