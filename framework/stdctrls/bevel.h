// TBevel: a lowered or raised box, frame or line, drawn in the button shadow and highlight
// colours; it paints nothing else, so what lies under it shows through.
#pragma once

#include "framework/controls/custom_controls.h"

namespace fw {

enum TBevelShape : Byte {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer, // draws nothing; takes room
};
FW_ENUM_INFO(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
             "bsSpacer")

enum TBevelStyle : Byte {
    bsLowered,
    bsRaised,
};
FW_ENUM_INFO(TBevelStyle, "bsLowered", "bsRaised")

class TBevel : public TGraphicControl {
    FW_CLASS(TBevel, TGraphicControl)

public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

    static void Published(TPublisher<TBevel>& P);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

} // namespace fw
