/*
 * Free functions that pass classic handle calls on to the canvas behind the handle and hold no
 * state themselves: font, colours, clip, origins and palette stay with the canvas. The calls that
 * alter the clip change the canvas first and then classify its visible rectangles, so their result
 * describes the new clip. DC must point to a live canvas, since every call goes through it.
 */
#include "framework/graphics/device_context.h"

namespace fw {

namespace {

// Classifies by the number of visible rectangles; an L-shaped remainder needs at least two, so it
// counts as COMPLEXREGION.
int RegionKind(HDC DC) {
    const std::size_t count = DC->VisibleRects().size();
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int DrawText(HDC DC, std::string_view Text, int Count, TRect& Rect, unsigned Format) {
    // A negative Count, or one beyond the end, leaves Text whole; Count 3 on "Hello" passes on
    // "Hel". With DT_CALCRECT the canvas writes the measured size into Rect and draws nothing.
    if (Count >= 0 && static_cast<std::size_t>(Count) < Text.size()) Text = Text.substr(0, Count);
    return DC->DrawText(Text, Rect, Format);
}

bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text) {
    DC->ExtTextOut(X, Y, Options, Rect, Text);
    return true;
}

bool TextOut(HDC DC, int X, int Y, std::string_view Text) {
    return ExtTextOut(DC, X, Y, 0, nullptr, Text);
}

bool GetTextMetrics(HDC DC, TTextMetric& Metric) {
    Metric = GetTextMetrics(*DC->Font());
    return true;
}

bool GetTextExtentPoint32(HDC DC, std::string_view Text, TSize& Size) {
    Size = DC->TextExtent(Text);
    return true;
}

unsigned SetTextAlign(HDC DC, unsigned Flags) {
    return DC->SetTextAlign(Flags);
}
unsigned GetTextAlign(HDC DC) {
    return DC->TextAlign();
}
int SetBkMode(HDC DC, int Mode) {
    return DC->SetBkMode(Mode);
}
int GetBkMode(HDC DC) {
    return DC->BkMode();
}
TColor SetBkColor(HDC DC, TColor Color) {
    return DC->SetBkColor(Color);
}
TColor GetBkColor(HDC DC) {
    return DC->BkColor();
}
TColor SetTextColor(HDC DC, TColor Color) {
    return DC->SetTextColor(Color);
}
TColor GetTextColor(HDC DC) {
    return DC->TextColor();
}

bool DrawFocusRect(HDC DC, const TRect& Rect) {
    DC->DrawFocusRect(Rect);
    return true;
}

TColor GetNearestColor(HDC DC, TColor Color) {
    return GetNearestColor(Color, DC->Palette());
}

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    DC->IntersectClipRect({Left, Top, Right, Bottom});
    return RegionKind(DC);
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
    DC->ExcludeClipRect({Left, Top, Right, Bottom});
    return RegionKind(DC);
}

int SelectClipRect(HDC DC, const TRect* Clip) {
    if (Clip)
        DC->SelectClipRect(*Clip);
    else
        DC->ResetClip();
    return RegionKind(DC);
}

int GetClipBox(HDC DC, TRect& Rect) {
    Rect = DC->ClipRect();
    return RegionKind(DC);
}

bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
    // Must be read before the new origin is set, or Previous would receive the new one.
    if (Previous) *Previous = DC->WindowOrg();
    DC->SetWindowOrg({X, Y});
    return true;
}

bool GetWindowOrgEx(HDC DC, TPoint& Origin) {
    Origin = DC->WindowOrg();
    return true;
}

bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous) {
    if (Previous) *Previous = DC->ViewportOrg();
    DC->SetViewportOrg({X, Y});
    return true;
}

int SaveDC(HDC DC) {
    return DC->SaveDC();
}

bool RestoreDC(HDC DC, int SavedDC) {
    return DC->RestoreDC(SavedDC);
}

HPALETTE SelectPalette(HDC DC, HPALETTE Palette, bool ForceBackground) {
    return DC->SelectPalette(Palette);
}

// Only reports a count and changes nothing: 0 above 8 bits per pixel or with no palette selected,
// otherwise the palette's size, so 16 colours on an 8-bit device give 16.
unsigned RealizePalette(HDC DC) {
    if (DeviceColorDepth() > 8 || !DC->Palette()) return 0;
    return static_cast<unsigned>(DC->Palette()->Colors.size());
}

} // namespace fw
