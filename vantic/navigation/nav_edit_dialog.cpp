/*
 * Keeps one shared dialog factory in a function-local static, so it can be installed even during
 * static initialisation.
 */
#include "vantic/navigation/nav_edit_dialog.h"

namespace vantic {

namespace {
TxkNavEditDialogFactory& Factory() {
    static TxkNavEditDialogFactory factory;
    return factory;
}
} // namespace

void SetNavEditDialogFactory(TxkNavEditDialogFactory Value) {
    Factory() = std::move(Value);
}

const TxkNavEditDialogFactory& NavEditDialogFactory() {
    return Factory();
}

} // namespace vantic
