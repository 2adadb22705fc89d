#include "vantic/foundation/data_sources.h"

#include "framework/forms/data_module.h"
#include "framework/forms/screen.h"

#include <cstring>

namespace vantic {

namespace {

// Walks the data sources owned by Owner, counting them in Counted; true when the Index-th one was
// reached (left in Last).
bool Count(fw::TComponent* Owner, int Index, int& Counted, fw::TDataSource*& Last) {
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        auto* source = dynamic_cast<fw::TDataSource*>(Owner->Components(i));
        if (!source) continue;
        Last = source;
        if (Counted++ == Index) return true;
    }
    return false;
}

// By the class records: the form and the data headers cannot meet in one unit while both declare
// the framework's TAlignment.
bool IsForm(const fw::TComponent* Component) {
    for (fw::TClass c = Component ? Component->ClassType() : nullptr; c; c = c->Parent)
        if (std::strcmp(c->Name, "TCustomForm") == 0) return true;
    return false;
}

} // namespace

fw::TDataSource* xkFirstDataSource(fw::TComponent* Component) {
    return IsForm(Component) ? xkNextDataSource(Component, 0) : nullptr;
}

fw::TDataSource* xkNextDataSource(fw::TComponent* Form, int Index) {
    int counted = 0;
    fw::TDataSource* last = nullptr;
    if (Count(Form, Index, counted, last)) return last;
    fw::TScreen* screen = fw::Screen();
    for (int m = 0; m < screen->DataModuleCount(); ++m)
        if (Count(screen->DataModules(m), Index, counted, last)) return last;
    return last;
}

} // namespace vantic
