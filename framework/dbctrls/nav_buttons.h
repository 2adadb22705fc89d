// A navigator's buttons as rows: each button is one row (its name, default hint, glyph, whether it
// repeats while held, and the rule that enables it), so a bar is a table of rows read by one loop.
// TDBNavigator has ten rows; a bar with more buttons declares its own rows and reuses the state,
// the rules and the hint rule here.
#pragma once

#include "framework/core/strings.h"
#include "framework/data/data_link.h"

#include <span>

namespace fw {

// What the enabling rules read. Active: the bar is enabled and its link active; the positions and
// states are the dataset's (Editing the link's), false while not active; DataSet may be null.
struct TNavigatorState {
    bool Active = false;
    bool Bof = false;
    bool Eof = false;
    bool CanModify = false;
    bool Editing = false;
    const TDataSet* DataSet = nullptr;

    static TNavigatorState Of(bool Enabled, const TDataLink& Link);
};

// Which notice a rule follows: the dataset's data (moves, changes) or the link's editing state.
enum TNavRuleTrigger : Byte {
    ntDataChange,
    ntEditingChange,
};

struct TNavEnablingRule {
    bool (*Enabled)(const TNavigatorState& State);
    TNavRuleTrigger Trigger;
};

// The rules of the ten common buttons.
namespace NavRules {
inline constexpr TNavEnablingRule NotAtStart{[](const TNavigatorState& S) { return S.Active && !S.Bof; },
                                             ntDataChange};
inline constexpr TNavEnablingRule NotAtEnd{[](const TNavigatorState& S) { return S.Active && !S.Eof; },
                                           ntDataChange};
// A record to delete in a dataset that can change.
inline constexpr TNavEnablingRule CanDelete{
    [](const TNavigatorState& S) { return S.Active && S.CanModify && !(S.Bof && S.Eof); }, ntDataChange};
inline constexpr TNavEnablingRule CanInsert{[](const TNavigatorState& S) { return S.Active && S.CanModify; },
                                            ntEditingChange};
inline constexpr TNavEnablingRule CanEdit{
    [](const TNavigatorState& S) { return S.Active && S.CanModify && !S.Editing; }, ntEditingChange};
// Post and cancel: an edit is under way.
inline constexpr TNavEnablingRule InEdit{
    [](const TNavigatorState& S) { return S.Active && S.CanModify && S.Editing; }, ntEditingChange};
inline constexpr TNavEnablingRule WhileActive{[](const TNavigatorState& S) { return S.Active; },
                                              ntEditingChange};
} // namespace NavRules

struct TNavButtonRow {
    const char* Name;  // the button's component name, its action ("First", "Post", ...)
    const char* Hint;  // shown unless the bar's Hints give the button a line of its own
    const char* Glyph; // the name of its picture
    bool Repeats;      // clicks again and again while held down
    TNavEnablingRule Enabling;
};

// The hint of the Index-th row: line Index of Hints when there is one and it is not empty, the
// row's own otherwise.
String NavButtonHint(std::span<const TNavButtonRow> Rows, int Index, const TStrings* Hints);

} // namespace fw
