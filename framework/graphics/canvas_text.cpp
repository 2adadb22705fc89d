// TCanvas: text runs placed by the text alignment, and measuring.
#include "framework/graphics/canvas.h"

#include "framework/graphics/text_render.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace fw {

namespace {

// Exact halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. ExtTextOut uses it
// for both the start of the run and the pen movement.
int RoundToEven(double Value) {
    return static_cast<int>(std::nearbyint(Value)); // the default rounding mode: halves to even
}

} // namespace

unsigned TCanvas::SetTextAlign(unsigned Flags) {
    return std::exchange(FState.TextAlign, Flags);
}

TColor TCanvas::SetTextColor(TColor Color) {
    return std::exchange(FState.TextColor, Color);
}

TSize TCanvas::TextExtent(std::string_view Text) const {
    return fw::TextExtent(*FFont, Text);
}

void TCanvas::FillLimited(const TRect& SurfaceRect, const TRect* Limit, std::uint32_t Pixel) {
    FillSurfaceRect(Limit ? IntersectRect(SurfaceRect, *Limit) : SurfaceRect, Pixel & 0xFFFFFF);
}

// The opaque background is filled once for the whole run, before any glyph, because filling it
// inside the loop would paint over glyphs already drawn. The glyphs are then drawn once per
// visible rectangle, each pass clipped to that rectangle and to Limit when there is one.
void TCanvas::DrawRun(int X, int Y, std::string_view Text, bool Opaque, const TRect* Limit) {
    const TPoint at = ToSurface(X, Y);
    if (Opaque) FillLimited(TextRunBounds(*FFont, at.X, at.Y, Text), Limit, ColorToARGB(FState.BkColor));
    const std::uint32_t color = ColorToARGB(FState.TextColor);
    for (const TRect& v : FVisible) {
        const TRect clip = Limit ? IntersectRect(v, *Limit) : v;
        if (!clip.IsEmpty()) DrawTextRun(*FSurface, clip, at.X, at.Y, Text, *FFont, color);
    }
}

void TCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text) {
    if (!FSurface) return;
    Changing();
    TRect limit;
    if (Rect) {
        limit = ToSurface(*Rect);
        if (Options & ETO_OPAQUE) FillLimited(limit, nullptr, ColorToARGB(FState.BkColor));
    }
    const unsigned align = FState.TextAlign;
    // With TA_UPDATECP the pen position is the anchor and X and Y are ignored.
    const TPoint anchor = align & TA_UPDATECP ? FPenPos : TPoint{X, Y};
    const int width = fw::TextExtent(*FFont, Text).cx;
    int along = 0;
    // TA_CENTER contains the TA_RIGHT bit, as TA_BASELINE contains the TA_BOTTOM bit, so the wider
    // value must be compared in full first.
    if ((align & TA_CENTER) == TA_CENTER)
        along = width / 2;
    else if (align & TA_RIGHT)
        along = width;
    int down = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = GetTextMetrics(*FFont).tmAscent;
    else if (align & TA_BOTTOM)
        down = GetTextMetrics(*FFont).tmHeight;
    // The cell turns with the escapement: "along" follows the baseline, "down" is across it.
    const double angle = FFont->Orientation() / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Surface Y grows downwards, hence the opposite signs. Unrotated text gives left = X - along
    // and top = Y - down. At 90 degrees, a right-aligned run 40 wide starts 40 pixels below the
    // anchor and reads up to it.
    const int left = anchor.X - RoundToEven(along * c + down * s);
    const int top = anchor.Y + RoundToEven(along * s - down * c);
    DrawRun(left, top, Text, FState.BkMode == OPAQUE, Rect && (Options & ETO_CLIPPED) ? &limit : nullptr);
    // Centred text leaves the pen where it was. Right-aligned text moves it back by the width,
    // along the rotated baseline.
    if (align & TA_UPDATECP && (align & TA_CENTER) != TA_CENTER) {
        const int advance = align & TA_RIGHT ? -width : width;
        FPenPos = {anchor.X + RoundToEven(advance * c), anchor.Y - RoundToEven(advance * s)};
    }
    Changed();
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
    ExtTextOut(X, Y, 0, nullptr, Text);
    MoveTo(X + TextWidth(Text), Y);
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, std::string_view Text) {
    const unsigned options = ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0);
    ExtTextOut(X, Y, options, &Rect, Text);
}

} // namespace fw
