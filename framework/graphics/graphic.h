// TGraphic: the abstract picture kind (bitmap, PNG image) that a canvas draws and a TPicture
// holds. Graphics read and write their own file format through streams; a malformed one raises
// EInvalidGraphic.
#pragma once

#include "framework/core/events.h"
#include "framework/core/geometry.h"
#include "framework/core/persistent.h"
#include "framework/core/streams.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/surface.h"

#include <vector>

namespace fw {

class TCanvas;

class TGraphic : public TPersistent {
    FW_CLASS(TGraphic, TPersistent)

public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int Value) = 0;
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    virtual HPALETTE Palette() const { return nullptr; }

    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    TNotifyEvent OnChange;

protected:
    // A graphic published as a property streams its bytes as the binary property "Data".
    void DefineProperties(TFiler* Filer) override;
    // Draws the graphic stretched into Rect.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void Changed(TObject* Sender);
    friend class TCanvas;

private:
    bool FTransparent = false;
    bool FModified = false;
};

// A graphic held as a 32-bit raster.
class TRasterGraphic : public TGraphic {
    FW_CLASS(TRasterGraphic, TGraphic)

public:
    bool Empty() const override { return FSurface.Width() == 0 || FSurface.Height() == 0; }
    int Width() const override { return FSurface.Width(); }
    void SetWidth(int Value) override { SetSize(Value, Height()); }
    int Height() const override { return FSurface.Height(); }
    void SetHeight(int Value) override { SetSize(Width(), Value); }
    // Keeps the pixels that still fit.
    virtual void SetSize(int AWidth, int AHeight) = 0;

    TSurface& Surface() { return FSurface; }
    const TSurface& Surface() const { return FSurface; }

protected:
    TSurface FSurface;
};

} // namespace fw
