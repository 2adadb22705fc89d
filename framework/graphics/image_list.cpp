/*
 * Stores each image as its own 32-bit surface with the mask folded into the alpha byte, so drawing
 * needs only an alpha blend. Both ways of adding reduce to a test for masked pixels, handed to one
 * routine that cuts the bitmap into tiles. Stored surfaces must match the list's current size,
 * which is why a new size discards them.
 */
#include "framework/graphics/image_list.h"

#include "framework/core/class_impl.h"

namespace fw {

FW_IMPLEMENT_CLASS(TImageList)

void TImageList::Published(TPublisher<TImageList>& P) {
    P.Int("Width", &TImageList::Width, &TImageList::SetWidth, 0);
    P.Int("Height", &TImageList::Height, &TImageList::SetHeight, 0);
    P.Event("OnChange", &TImageList::OnChange);
}

TImageList::TImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner) {
    SetSize(AWidth, AHeight);
}

void TImageList::SetSize(int AWidth, int AHeight) {
    // Set before the early return, so that asking for the size the list already has still stops
    // the first added image from choosing it.
    FSized = true;
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    FImages.clear();
    Changed();
}

void TImageList::Changed() {
    if (OnChange) OnChange(this);
}

void TImageList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation("Invalid image list index " + std::to_string(Index));
}

template <class Masked> int TImageList::AddImages(TBitmap* Image, Masked IsMasked) {
    if (!Image || Image->Empty()) throw EInvalidOperation("Invalid image");
    if (!FSized && FImages.empty()) {
        FWidth = Image->Width();
        FHeight = Image->Height();
    }
    if (FWidth == 0 || FHeight == 0) throw EInvalidOperation("Invalid image size");
    const int first = Count();
    // Only whole tiles count, but at least one is made: with FWidth 16, a bitmap 40 wide gives 2
    // images and its last 8 columns are dropped, while one 10 wide gives 1 image whose last 6
    // columns stay transparent.
    const int count = std::max(1, Image->Width() / FWidth);
    const TSurface& source = Image->Surface();
    for (int i = 0; i < count; ++i) {
        TSurface image(FWidth, FHeight, 0);
        for (int y = 0; y < std::min(FHeight, source.Height()); ++y)
            for (int x = 0; x < FWidth && i * FWidth + x < source.Width(); ++x) {
                const int sx = i * FWidth + x;
                const std::uint32_t p = source.Pixel(sx, y) & 0xFFFFFF;
                image.SetPixel(x, y, IsMasked(sx, y, p) ? p : 0xFF000000u | p);
            }
        FImages.push_back(std::move(image));
    }
    Changed();
    return first;
}

int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
    // X and Y are positions in the whole bitmap, not in a tile, so one mask spans all the tiles.
    // Pixels beyond a smaller mask are kept.
    return AddImages(Image, [Mask](int X, int Y, std::uint32_t) {
        return Mask && Mask->Surface().Contains(X, Y) && (Mask->Surface().Pixel(X, Y) & 0xFFFFFF) == 0xFFFFFF;
    });
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    // A null Image skips the lookup here and is then rejected by AddImages.
    const TColor color = MaskColor == clDefault && Image ? Image->TransparentColor() : MaskColor;
    const std::uint32_t key = ColorToARGB(color) & 0xFFFFFF;
    return AddImages(Image, [key](int, int, std::uint32_t Pixel) { return Pixel == key; });
}

void TImageList::Delete(int Index) {
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    Changed();
}

void TImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Changed();
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    CheckIndex(Index);
    const TSurface& image = FImages[static_cast<std::size_t>(Index)];
    const TRect size = image.BoundsRect();
    if (Enabled) {
        Canvas->DrawSurface(Bounds(X, Y, FWidth, FHeight), image, size, sbAlpha);
        return;
    }
    // The shape is every unmasked pixel that is not white.
    auto emboss = [&](TColor Color, int DX) {
        TSurface shape(FWidth, FHeight, 0);
        const std::uint32_t pixel = ColorToARGB(Color);
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                const std::uint32_t p = image.Pixel(x, y);
                if (p >> 24 != 0 && (p & 0xFFFFFF) != 0xFFFFFF) shape.SetPixel(x, y, pixel);
            }
        Canvas->DrawSurface(Bounds(X + DX, Y + DX, FWidth, FHeight), shape, size, sbAlpha);
    };
    // The order matters: the shadow is drawn over the highlight, which stays visible only where
    // its shift of one pixel right and down leaves it uncovered.
    emboss(clBtnHighlight, 1);
    emboss(clBtnShadow, 0);
}

void TImageList::Assign(TPersistent* Source) {
    if (auto* list = dynamic_cast<TImageList*>(Source)) {
        FWidth = list->FWidth;
        FHeight = list->FHeight;
        // Copied too, so that after assigning an empty, unsized list the next image added sets the
        // size again.
        FSized = list->FSized;
        FImages = list->FImages;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

} // namespace fw
