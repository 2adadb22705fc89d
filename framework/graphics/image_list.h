// TImageList: a list of equally sized images, each with a mask, drawn transparently through it.
// Unless the list was sized, the first image added gives the size; a wider bitmap adds as many
// images as fit side by side.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"
#include "framework/graphics/bitmap.h"

#include <vector>

namespace fw {

class TImageList : public TComponent {
    FW_CLASS(TImageList, TComponent)

public:
    explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
    // A list of the given image size.
    TImageList(TComponent* AOwner, int AWidth, int AHeight);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Mask pixels that are white leave the image pixel out; no mask keeps every pixel.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Pixels of MaskColor are left out; clDefault takes the bitmap's transparent colour.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Delete(int Index);
    void Clear();

    // Draws image Index at (X, Y) through its mask; a disabled image is drawn embossed in the
    // button highlight and shadow colours.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);

    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;

    static void Published(TPublisher<TImageList>& P);

protected:
    ~TImageList() override = default;

private:
    template <class Masked> int AddImages(TBitmap* Image, Masked IsMasked);
    void CheckIndex(int Index) const;
    void Changed();

    int FWidth = 0;
    int FHeight = 0;
    bool FSized = false;
    // Masked pixels have alpha 0, the others 0xFF.
    std::vector<TSurface> FImages;
};

} // namespace fw
