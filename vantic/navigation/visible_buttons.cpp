/*
 * Holds which navigator buttons are shown, publishes each as a Boolean property, and sends the
 * owner control a message when one is set outside an update. Changes to the whole set go through
 * setButton one by one.
 */
#include "vantic/navigation/visible_buttons.h"

#include "framework/core/class_impl.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TVisibleButtons)

const TxkButtons xkDefaultVisibleButtons = [] {
    TxkButtons set;
    for (int i = 0; i < xkButtonCount; ++i) set.Include(static_cast<TxkButton>(i));
    return set - bPageUp - bPageDn - bPack - bZap - bDupeRec;
}();

void TVisibleButtons::Published(fw::TPublisher<TVisibleButtons>& P) {
    // Names come from TxkEventButton and values from TxkButton through the same index, so the two
    // enumerations must keep the same order.
    for (int i = 0; i < xkButtonCount; ++i)
        P.Bool(fw::GetEnumName(static_cast<TxkEventButton>(i)).c_str(),
               fw::Indexed(i, &TVisibleButtons::getButton, &TVisibleButtons::setButton),
               xkDefaultVisibleButtons.Contains(static_cast<TxkButton>(i)))
            .NoDefault()
            .StoredIf([i](const TVisibleButtons& c) {
                // Compares with the defaults of this object, not the general set, so an owner with
                // its own defaults streams just its differences.
                return c.getButton(i) != c.Defaults().Contains(static_cast<TxkButton>(i));
            });
}

TVisibleButtons::TVisibleButtons(fw::TControl* Owner) : FDefaults(xkDefaultVisibleButtons), FOwner(Owner) {
    for (int i = 0; i < xkButtonCount; ++i) FButtons.Include(static_cast<TxkButton>(i));
    // Keeps the owner, which may still be under construction, from receiving messages while the
    // initial set is built.
    beginupdate();
    for (int i = 0; i < xkButtonCount; ++i)
        setButton(i, xkDefaultVisibleButtons.Contains(static_cast<TxkButton>(i)));
    endupdate();
}

void TVisibleButtons::setButton(int Index, bool Value) {
    const auto button = static_cast<TxkButton>(Index);
    if (Value)
        FButtons.Include(button);
    else
        FButtons.Exclude(button);
    if (!FUpdating && FOwner) FOwner->Perform(XKItemChanged, 0, 0);
}

void TVisibleButtons::setButtons(TxkButtons Value) {
    FButtons = {};
    for (int i = 0; i < xkButtonCount; ++i)
        if (Value.Contains(static_cast<TxkButton>(i))) setButton(i, true);
}

void TVisibleButtons::Assign(fw::TPersistent* Source) {
    if (auto* other = dynamic_cast<TVisibleButtons*>(Source))
        setButtons(other->getButtons());
    else
        inherited::Assign(Source);
}

} // namespace vantic
