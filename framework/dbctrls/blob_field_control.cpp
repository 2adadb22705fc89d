/*
 * Decides at each data change whether a blob control shows its content or a placeholder. ShowField
 * and Load raise FShowingField while the derived class fills the control, and FLoaded records
 * whether the content is in.
 */
#include "framework/dbctrls/blob_field_control.h"

#include <utility>

namespace fw {

namespace {
// Marks a flag for the length of a scope, also when the scope is left by an error.
class TFlagScope {
public:
    // Restores the earlier value, not false, so a nested scope leaves the flag up until the outer
    // one ends.
    explicit TFlagScope(bool& Flag) : FFlag(Flag), FWas(std::exchange(Flag, true)) {}
    ~TFlagScope() { FFlag = FWas; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FWas;
};
} // namespace

TBlobFieldControl::TBlobFieldControl(TComponent* Control)
    : TFieldControl(
          Control, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }),
      FControl(Control) {}

void TBlobFieldControl::SetAutoDisplay(bool Value) {
    if (FAutoDisplay == Value) return;
    FAutoDisplay = Value;
    if (Value) Load();
}

void TBlobFieldControl::Load() {
    const TField* F = Field();
    if (FLoaded || !F || !F->IsBlob()) return;
    TFlagScope Showing(FShowingField);
    LoadContent();
    // Set only after LoadContent returns: a load that throws leaves the content unloaded, and a
    // later Load tries again.
    FLoaded = true;
}

void TBlobFieldControl::ShowField() {
    // Worked out before FLoaded is cleared, because the answer depends on it. The clearing is
    // needed too, as Load returns at once while FLoaded is set.
    const bool Content = FAutoDisplay || (FLoaded && FDataLink->Editing());
    FLoaded = false;
    if (Content && Field() && Field()->IsBlob()) {
        Load();
    } else {
        TFlagScope Showing(FShowingField);
        ShowPlaceholder();
    }
}

String TBlobFieldControl::Placeholder() const {
    if (const TField* F = Field()) return "(" + F->DisplayLabel() + ")";
    return FControl->ComponentState().Contains(csDesigning) ? FControl->Name() : String();
}

} // namespace fw
