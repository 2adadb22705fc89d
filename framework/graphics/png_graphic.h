// TPortableNetworkGraphic: a PNG picture. It keeps the image's alpha channel and blends it when
// drawn; it reads and writes PNG streams and files.
#pragma once

#include "framework/graphics/graphic.h"
#include "framework/graphics/surface.h"

namespace fw {

class TPortableNetworkGraphic : public TRasterGraphic {
    FW_CLASS(TPortableNetworkGraphic, TRasterGraphic)

public:
    // Keeps the pixels that still fit; new ones are fully transparent.
    void SetSize(int AWidth, int AHeight) override;

    // From another PNG image, or any graphic drawn onto a transparent image of its size.
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
};

} // namespace fw
