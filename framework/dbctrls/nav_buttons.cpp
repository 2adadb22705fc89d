/*
 * Takes the snapshot that the enabling rules read and picks the hint for a button.
 */
#include "framework/dbctrls/nav_buttons.h"

namespace fw {

TNavigatorState TNavigatorState::Of(bool Enabled, const TDataLink& Link) {
    TNavigatorState state;
    state.DataSet = Link.DataSet();
    state.Active = Enabled && Link.Active();
    // Leaving here keeps the flags false and avoids reading a dataset that may be null.
    if (!state.Active) return state;
    state.Bof = state.DataSet->Bof();
    state.Eof = state.DataSet->Eof();
    state.CanModify = state.DataSet->CanModify();
    state.Editing = Link.Editing();
    return state;
}

String NavButtonHint(std::span<const TNavButtonRow> Rows, int Index, const TStrings* Hints) {
    // Index must be a valid row, but Hints may be null or shorter.
    const String own = Hints && Index < Hints->Count() ? Hints->Strings(Index) : String();
    return own.empty() ? String(Rows[Index].Hint) : own;
}

} // namespace fw
