// TPortableNetworkGraphic: a PNG picture. It keeps the image's alpha channel and blends it when
// drawn; it reads and writes PNG streams and files.
#pragma once

#include "framework/graphics/graphic.h"
#include "framework/graphics/surface.h"

namespace fw {

class TPortableNetworkGraphic : public TGraphic {
    FW_CLASS(TPortableNetworkGraphic, TGraphic)

public:
    bool Empty() const override { return FSurface.Width() == 0 || FSurface.Height() == 0; }
    int Width() const override { return FSurface.Width(); }
    void SetWidth(int Value) override { SetSize(Value, Height()); }
    int Height() const override { return FSurface.Height(); }
    void SetHeight(int Value) override { SetSize(Width(), Value); }
    // Keeps the pixels that still fit; new ones are fully transparent.
    void SetSize(int AWidth, int AHeight);

    TSurface& Surface() { return FSurface; }
    const TSurface& Surface() const { return FSurface; }

    // From another PNG image, or any graphic drawn onto a transparent image of its size.
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    TSurface FSurface;
};

} // namespace fw
