// The handle-based drawing calls. A device context (HDC) is a canvas; these are the classic calls
// the library makes on Canvas.Handle, each the canvas operation of the same meaning.
#pragma once

#include "framework/graphics/canvas.h"
#include "framework/graphics/edges.h"
#include "framework/graphics/text_render.h"

#include <string_view>

namespace fw {

// Clipping results.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Count -1 takes the whole of Text.
int DrawText(HDC DC, std::string_view Text, int Count, TRect& Rect, unsigned Format);
bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text);
bool TextOut(HDC DC, int X, int Y, std::string_view Text);
bool GetTextMetrics(HDC DC, TTextMetric& Metric);
bool GetTextExtentPoint32(HDC DC, std::string_view Text, TSize& Size);

unsigned SetTextAlign(HDC DC, unsigned Flags);
unsigned GetTextAlign(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
TColor SetBkColor(HDC DC, TColor Color);
TColor GetBkColor(HDC DC);
TColor SetTextColor(HDC DC, TColor Color);
TColor GetTextColor(HDC DC);

bool DrawFocusRect(HDC DC, const TRect& Rect);
// The nearest colour the device shows solid; with a palette selected on a palette device, the
// nearest of the palette's colours and the static ones.
TColor GetNearestColor(HDC DC, TColor Color);

// Answer the kind of clip left (NULLREGION, SIMPLEREGION or COMPLEXREGION).
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
// Clip is nullptr to remove the clipping, or a rectangle to clip to.
int SelectClipRect(HDC DC, const TRect* Clip);
int GetClipBox(HDC DC, TRect& Rect);
bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous);
bool GetWindowOrgEx(HDC DC, TPoint& Origin);
bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous);
int SaveDC(HDC DC);
bool RestoreDC(HDC DC, int SavedDC);

// Palettes take effect on palette devices (DeviceColorDepth() <= 8) only.
HPALETTE SelectPalette(HDC DC, HPALETTE Palette, bool ForceBackground);
// The number of palette entries mapped into the device.
unsigned RealizePalette(HDC DC);

} // namespace fw
