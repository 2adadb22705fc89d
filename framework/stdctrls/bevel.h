// TBevel: a lowered or raised box, frame or line, drawn in the button shadow and highlight
// colours; it paints nothing else, so what lies under it shows through.
#pragma once

#include "framework/controls/custom_controls.h"

namespace fw {

FW_ENUM(TBevelShape, Byte,
        {
            bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine,
            bsSpacer, // draws nothing; takes room
        })

FW_ENUM(TBevelStyle, Byte,
        {
            bsLowered,
            bsRaised,
        })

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
