// TCanvas: pixel-exact, non-antialiased drawing onto a TSurface the canvas does not own (a
// bitmap's or a window's). Rectangles exclude their right and bottom edges and lines their end
// point. The canvas is also the device context of the text and drawing calls that take a handle
// (HDC is the canvas itself): it holds the text alignment, the background mode and colours, the
// clip rectangles and the origin, which SaveDC/RestoreDC keep and give back.
//
// Coordinates are logical; a surface pixel is logical - WindowOrg + ViewportOrg. The controls
// layer places a control with the viewport origin and the device clip, which the control's own
// clipping calls (and resetting them) cannot widen.
#pragma once

#include "framework/core/events.h"
#include "framework/graphics/font.h"
#include "framework/graphics/pen_brush.h"
#include "framework/graphics/surface.h"

#include <span>
#include <string_view>
#include <vector>

namespace fw {

class TCanvas;
class TGraphic;
using HDC = TCanvas*;

// Raster operations of CopyRect: truth tables over brush, source and destination.
using TCopyMode = std::uint32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment: where the reference point of TextOut and ExtTextOut lies on the text cell.
inline constexpr unsigned TA_NOUPDATECP = 0;
inline constexpr unsigned TA_UPDATECP = 1; // start at the pen position and move it past the text
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr unsigned ETO_OPAQUE = 2;  // fills the rectangle with the background colour
inline constexpr unsigned ETO_CLIPPED = 4; // keeps the text inside the rectangle

// DrawText formats.
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004; // single lines only, as DT_BOTTOM
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_EXPANDTABS = 0x0040;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x0200;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// How DrawSurface puts source pixels down.
enum TSurfaceBlend : Byte {
    sbCopyMode,         // through the canvas's CopyMode
    sbTransparentColor, // pixels of the transparent colour are left out
    sbAlpha,            // blended by their alpha
};

class TCanvas : public TPersistent {
    FW_CLASS(TCanvas, TPersistent)

public:
    explicit TCanvas(TSurface* Surface = nullptr);
    ~TCanvas() override;

    TSurface* Surface() const { return FSurface; }
    // A new surface resets the origin, the clipping and the saved states.
    void SetSurface(TSurface* Value);
    HDC Handle() { return this; }
    bool HandleAllocated() const { return FSurface != nullptr; }

    TFont* Font() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* Pen() const { return FPen; }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* Brush() const { return FBrush; }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

    // Pixels outside the surface or the clip read as -1 and ignore writes.
    TColor Pixels(int X, int Y) const;
    void SetPixels(int X, int Y, TColor Value);

    void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
    void LineTo(int X, int Y);
    void Polyline(std::span<const TPoint> Points);
    void Polygon(std::span<const TPoint> Points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void FillRect(const TRect& Rect);
    // A one-pixel border in the brush colour.
    void FrameRect(const TRect& Rect);
    // Inverts every other pixel of the border, so drawing it twice restores the pixels.
    void DrawFocusRect(const TRect& Rect);

    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Stretches Source of another canvas into Dest (nearest pixel) through CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // The one routine that puts a raster down: graphics, image lists and CopyRect use it.
    void DrawSurface(const TRect& Dest, const TSurface& Source, const TRect& SourceRect,
                     TSurfaceBlend Blend = sbCopyMode, std::uint32_t TransparentPixel = 0);

    // Text in the canvas font, in the text colour. TextOut places the text by the text alignment
    // and moves the pen past it; TextRect draws it with its cell at (X, Y), clipped to Rect and
    // on the brush unless the brush is clear. The background mode decides whether the text cell
    // is filled with the background colour.
    void TextOut(int X, int Y, std::string_view Text);
    void TextRect(const TRect& Rect, int X, int Y, std::string_view Text);
    // ETO_OPAQUE fills Rect with the background colour, ETO_CLIPPED clips the text to it.
    void ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text);
    TSize TextExtent(std::string_view Text) const;
    int TextWidth(std::string_view Text) const { return TextExtent(Text).cx; }
    int TextHeight(std::string_view Text) const { return TextExtent(Text).cy; }
    // Lays out and draws text in Rect by the DT_ format; answers the height of the text. With
    // DT_CALCRECT nothing is drawn and Rect is sized to the text.
    int DrawText(std::string_view Text, TRect& Rect, unsigned Format);

    unsigned TextAlign() const { return FState.TextAlign; }
    unsigned SetTextAlign(unsigned Flags);
    // Follows the font colour on every change of font.
    TColor TextColor() const { return FState.TextColor; }
    TColor SetTextColor(TColor Color);

    // The background behind text and in the gaps of styled lines. A change of brush sets both
    // from it (opaque for a solid brush, transparent for a clear one).
    int BkMode() const { return FState.BkMode; }
    int SetBkMode(int Mode);
    TColor BkColor() const { return FState.BkColor; }
    TColor SetBkColor(TColor Color);

    // Clipping, in logical coordinates at the time of the call.
    TRect ClipRect() const;
    void IntersectClipRect(const TRect& Rect);
    void ExcludeClipRect(const TRect& Rect);
    void SelectClipRect(const TRect& Rect);
    // Back to the device clip: the whole surface unless the controls layer narrowed it.
    void ResetClip();
    bool PtVisible(int X, int Y) const;
    // The clip as disjoint surface rectangles.
    const std::vector<TRect>& VisibleRects() const { return FVisible; }
    TRect DeviceClip() const;
    void SetDeviceClip(const TRect& SurfaceRect);

    TPoint WindowOrg() const { return FState.WindowOrg; }
    void SetWindowOrg(TPoint Value);
    // Moves the origin so that logical (0, 0) lands at (DX, DY) of the current coordinates.
    void MoveWindowOrg(int DX, int DY) { SetWindowOrg({FState.WindowOrg.X - DX, FState.WindowOrg.Y - DY}); }
    TPoint ViewportOrg() const { return FState.ViewportOrg; }
    void SetViewportOrg(TPoint Value);

    // Keeps the device-context state (origins, clipping, text and background settings) on a
    // stack; RestoreDC(-1) returns to the last one, RestoreDC(n) to the one SaveDC numbered n.
    int SaveDC();
    bool RestoreDC(int SavedDC);

    HPALETTE Palette() const { return FState.Palette; }
    HPALETTE SelectPalette(HPALETTE Value);

    // Pen, brush and font are read at every call, so nothing is ever stale to refresh.
    void Refresh() {}

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void Changing();
    void Changed();

    struct TState {
        TPoint WindowOrg;
        TPoint ViewportOrg;
        TRect DeviceClip;
        bool Clipped = false;
        std::vector<TRect> ClipRects;
        int BkMode = OPAQUE;
        TColor BkColor = clWhite;
        unsigned TextAlign = 0;
        TColor TextColor = clBlack;
        HPALETTE Palette = nullptr;
    };

    // Surface coordinates of a logical point.
    TPoint ToSurface(int X, int Y) const { return {X + FOffset.X, Y + FOffset.Y}; }
    TRect ToSurface(const TRect& R) const { return OffsetRect(R, FOffset.X, FOffset.Y); }
    // Fills a surface rectangle, within the clip, with a colour through a pen mode.
    void FillSurfaceRect(const TRect& SurfaceRect, std::uint32_t Pixel, TPenMode Mode = pmCopy);
    void PlotSurface(int X, int Y, std::uint32_t Pixel, TPenMode Mode);

private:
    void FollowBrush(TObject* Sender);
    // Draws one run with its cell's top-left corner at logical (X, Y), on the background when
    // Opaque, within the clip and, when given, the surface rectangle Limit.
    void DrawRun(int X, int Y, std::string_view Text, bool Opaque, const TRect* Limit);
    void FillLimited(const TRect& SurfaceRect, const TRect* Limit, std::uint32_t Pixel);
    // DrawText: one laid-out line drawn at logical (X, Y).
    void DrawTextLine(int X, int Y, std::string_view Text, const std::vector<std::size_t>& Underlined,
                      int TabWidth, const TRect* Limit);
    void StateChanged();
    void StrokeLine(TPoint From, TPoint To, int& PatternPos);
    void StrokeStamp(int X, int Y, std::uint32_t Pixel, TPenMode Mode, int Width);
    void FillPolygonInterior(std::span<const TPoint> Points);

    TSurface* FSurface = nullptr;
    TFont* FFont;
    TPen* FPen;
    TBrush* FBrush;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    TState FState;
    std::vector<TState> FSaved;
    TPoint FOffset;
    std::vector<TRect> FVisible;
};

} // namespace fw
