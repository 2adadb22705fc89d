// The form the round trip places its components on: it publishes one do-nothing handler for each
// event type the published classes use, so that any event can be bound, written and read back.
// A class with an event of a new type fails the round trip until a line for it is added here.
#pragma once

#include "framework/dbctrls/db_grid.h"
#include "framework/dbctrls/db_lookup.h"
#include "framework/dbctrls/db_navigator.h"
#include "framework/forms/forms.h"
#include "framework/grids/draw_grid.h"
#include "framework/stdctrls/list_box.h"
#include "vantic/navigation/visible_buttons.h"

namespace vantic::test {

class TRoundTripForm : public fw::TForm {
    FW_CLASS(TRoundTripForm, fw::TForm)

public:
    using fw::TForm::TForm;

private:
    template <class... A> void Handle(A...) {}

    static void Published(fw::TPublisher<TRoundTripForm>& P) {
        using namespace fw;
        using F = TRoundTripForm;
        P.Method("Notify", &F::Handle<TObject*>);
        P.Method("Mouse", &F::Handle<TObject*, TMouseButton, TShiftState, int, int>);
        P.Method("MouseMove", &F::Handle<TObject*, TShiftState, int, int>);
        P.Method("Key", &F::Handle<TObject*, Word&, TShiftState>);
        P.Method("KeyPress", &F::Handle<TObject*, Char&>);
        P.Method("DragDrop", &F::Handle<TObject*, TObject*, int, int>);
        P.Method("DragOver", &F::Handle<TObject*, TObject*, int, int, TDragState, bool&>);
        P.Method("EndDrag", &F::Handle<TObject*, TObject*, int, int>);
        P.Method("StartDrag", &F::Handle<TObject*, TDragObject*&>);
        P.Method("DrawItem", &F::Handle<TWinControl*, int, TRect, TOwnerDrawState>);
        P.Method("MeasureItem", &F::Handle<TWinControl*, int, int&>);
        P.Method("DrawCell", &F::Handle<TObject*, int, int, const TRect&, TGridDrawState>);
        P.Method("SelectCell", &F::Handle<TObject*, int, int, bool&>);
        P.Method("GetEdit", &F::Handle<TObject*, int, int, std::string&>);
        P.Method("SetEdit", &F::Handle<TObject*, int, int, const std::string&>);
        P.Method("Moved", &F::Handle<TObject*, int, int>);
        P.Method("DrawDataCell", &F::Handle<TObject*, const TRect&, TField*, TGridDrawState>);
        P.Method("DrawColumnCell", &F::Handle<TObject*, const TRect&, int, TColumn*, TGridDrawState>);
        P.Method("NavClick", &F::Handle<TObject*, TNavigateBtn>);
        P.Method("CloseUp", &F::Handle<TObject*, bool>);
        P.Method("HeaderClick", &F::Handle<TObject*, TColumn*>);
        P.Method("XkNavClick", &F::Handle<TObject*, vantic::TxkEventButton, bool&>);
    }
};

} // namespace vantic::test
