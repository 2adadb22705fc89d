/*
 * Holds a picture as a 32-bit surface whose alpha channel survives loading, copying and drawing.
 * Streams pass through the PNG codec into or out of that surface, and other graphics enter it by
 * being drawn on a canvas. Each change to the picture ends with Changed.
 */
#include "framework/graphics/png_graphic.h"

#include "framework/core/class_impl.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/codecs/codecs.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPortableNetworkGraphic)

void TPortableNetworkGraphic::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // Compared after the clamp, so a negative size on an already empty image changes nothing.
    if (AWidth == Width() && AHeight == Height()) return;
    FSurface.Resize(AWidth, AHeight, 0);
    Changed(this);
}

void TPortableNetworkGraphic::Assign(TPersistent* Source) {
    // Tested before the general TGraphic case, because copying the surface keeps the exact pixels
    // and alpha.
    if (auto* png = dynamic_cast<TPortableNetworkGraphic*>(Source)) {
        if (png == this) return;
        FSurface = png->FSurface;
        SetTransparent(png->Transparent());
        Changed(this);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        FSurface.SetSize(graphic->Width(), graphic->Height(), 0);
        TCanvas canvas(&FSurface);
        canvas.Draw(0, 0, graphic);
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

void TPortableNetworkGraphic::LoadFromStream(TStream* Stream) {
    // An exception from ReadPng leaves the old picture in place.
    FSurface = ReadPng(ReadStreamBytes(Stream));
    bool alpha = false;
    // Stops at the first pixel that is not fully opaque.
    for (int y = 0; y < Height() && !alpha; ++y)
        for (int x = 0; x < Width() && !alpha; ++x) alpha = FSurface.Pixel(x, y) >> 24 != 0xFF;
    SetTransparent(alpha);
    Changed(this);
}

void TPortableNetworkGraphic::SaveToStream(TStream* Stream) {
    if (Empty()) return;
    WriteStreamBytes(Stream, WritePng(FSurface));
}

void TPortableNetworkGraphic::Draw(TCanvas* ACanvas, const TRect& Rect) {
    ACanvas->DrawSurface(Rect, FSurface, FSurface.BoundsRect(), sbAlpha);
}

} // namespace fw
