/*
 * Supplies the root class record, whose null Parent ends ancestor walks, and Free().
 */
#include "framework/core/object.h"

namespace fw {

TClass TObject::StaticClass() {
    static const TClassInfo info{"TObject", nullptr, nullptr, nullptr, nullptr};
    return &info;
}

void TObject::Free() {
    Destroy();
    delete this;
}

} // namespace fw
