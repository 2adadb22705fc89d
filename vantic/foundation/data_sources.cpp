/*
 * Walks a form's data sources and then those of the screen's data modules under one running index,
 * so a caller can step through them by number and recognise the end when an answer repeats.
 */
#include "vantic/foundation/data_sources.h"

#include "framework/forms/data_module.h"
#include "framework/forms/form.h"
#include "framework/forms/screen.h"

namespace vantic {

namespace {

// Walks the data sources owned by Owner, counting them in Counted; true when the Index-th one was
// reached (left in Last).
bool Count(fw::TComponent* Owner, int Index, int& Counted, fw::TDataSource*& Last) {
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        auto* source = dynamic_cast<fw::TDataSource*>(Owner->Components(i));
        if (!source) continue;
        Last = source;
        // Counted runs on from owner to owner: with two sources on the form, Index 2 is the first
        // source found in the data modules.
        if (Counted++ == Index) return true;
    }
    return false;
}

} // namespace

fw::TDataSource* xkFirstDataSource(fw::TComponent* Component) {
    return fw::Is<fw::TCustomForm>(Component) ? xkNextDataSource(Component, 0) : nullptr;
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

fw::TDataSource* xkUnusedDataSource(fw::TComponent* Form,
                                    const std::function<bool(fw::TDataSource*)>& InUse) {
    fw::TDataSource* source = xkFirstDataSource(Form);
    for (int index = 1; source && InUse(source); ++index) {
        fw::TDataSource* next = xkNextDataSource(Form, index);
        // Past the end xkNextDataSource answers the last source again, which ends the walk: with A
        // and B both in use, index 2 gives B once more and B is returned.
        if (next == source) break;
        source = next;
    }
    return source;
}

} // namespace vantic
