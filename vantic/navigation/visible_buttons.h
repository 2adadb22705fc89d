// The navigator's button set: the seventeen buttons in bar order, the set of them, the event
// that hears a click before its action, and TVisibleButtons, the persistent object with one
// published Boolean per button that the navigator, the record edit dialog and the meta grid share.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/persistent.h"
#include "framework/core/properties.h"
#include "framework/core/set.h"

#include <functional>

namespace vantic {

FW_ENUM(TxkButton, fw::Byte,
        {
            bFirst,
            bPrior,
            bPageUp, // back by RecsPerPage records
            bPageDn, // on by RecsPerPage records
            bNext,
            bLast,
            bInsert,
            bDelete,
            bEdit,
            bPost,
            bCancel,
            bRefresh,
            bBookMark,   // keeps a bookmark while down, goes back to it when released
            bEditDialog, // the record edit dialog is open while down
            bPack,
            bZap, // empties the table
            bDupeRec,
        })
using TxkButtons = fw::TSet<TxkButton>;
inline constexpr int xkButtonCount = bDupeRec + 1;

// The buttons as OnClick names them, in the same order.
FW_ENUM(TxkEventButton, fw::Byte,
        {
            xnbFirst,
            xnbPrior,
            xnbPageUp,
            xnbPageDn,
            xnbNext,
            xnbLast,
            xnbInsert,
            xnbDelete,
            xnbEdit,
            xnbPost,
            xnbCancel,
            xnbRefresh,
            xnbBookMark,
            xnbEditDialog,
            xnbPack,
            xnbZap,
            xnbDupeRec,
        })

FW_ENUM(TxkOrientation, fw::Byte,
        {
            xnboHorizontal,
            xnboVertical,
        })

// Hears a button's click before its action; clearing bContinue stops the action.
using EXkNavClick = std::function<void(fw::TObject* Sender, TxkEventButton Button, bool& bContinue)>;

// Sent to the owner control when one button's visibility changes (the framework's user base + 300).
inline constexpr fw::Cardinal XKItemChanged = 0x0400 + 300;

// The buttons shown unless told otherwise: all but page up and down, pack, zap and duplicate.
extern const TxkButtons xkDefaultVisibleButtons;

class TVisibleButtons : public fw::TPersistent {
    FW_CLASS(TVisibleButtons, fw::TPersistent)

public:
    // Owner (may be none) hears XKItemChanged for each change made outside an update.
    explicit TVisibleButtons(fw::TControl* Owner);
    // The set its owner starts with (xkDefaultVisibleButtons unless told): a form file holds the
    // buttons that differ from it.
    TxkButtons Defaults() const { return FDefaults; }
    void SetDefaults(TxkButtons Value) { FDefaults = Value; }
    static void Published(fw::TPublisher<TVisibleButtons>& P);

    bool getButton(int Index) const { return FButtons.Contains(static_cast<TxkButton>(Index)); }
    void setButton(int Index, bool Value);
    TxkButtons getButtons() const { return FButtons; }
    // One change per member, in button order.
    void setButtons(TxkButtons Value);
    void beginupdate() { FUpdating = true; }
    void endupdate() { FUpdating = false; }
    void Assign(fw::TPersistent* Source) override;

private:
    TxkButtons FButtons;
    TxkButtons FDefaults;
    fw::TControl* FOwner;
    bool FUpdating = false;
};

} // namespace vantic
