// TxkDBEdit: the framework's data-aware edit with the run-time move, resize and INI mechanism (a
// windowed copy whose drag step also runs while resizing), bound at design time to the form's
// first data source.
#pragma once

#include "framework/dbctrls/db_edit.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/foundation/types.h"

namespace vantic {

class TxkDBEdit : public fw::TDBEdit, public TxkRunTimeLayout {
    FW_CLASS(TxkDBEdit, fw::TDBEdit)

public:
    // The edits' differences in the run-time mechanism.
    static const TxkLayoutOptions LayoutOptions;

    explicit TxkDBEdit(fw::TComponent* AOwner);
    void Destroy() override;

    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    // Fired at the release that ends a resize by the grip (OnResize follows each step).
    TComponentResizeEvent OnSizeChanged;

    static void Published(fw::TPublisher<TxkDBEdit>& P);
    // The run-time mechanism's properties and events, as every published edit adds them.

protected:
    ~TxkDBEdit() override = default;
    void Loaded() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

private:
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

} // namespace vantic
