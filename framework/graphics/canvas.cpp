// TCanvas: state, clipping and the raster primitives. Text drawing is in canvas_text.cpp.
#include "framework/graphics/canvas.h"

#include "framework/core/class_impl.h"
#include "framework/graphics/graphic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace fw {

// Draws by filling, plotting or copying pixels inside a cached list of visible surface rectangles.
// Public calls take logical coordinates, shift them by FOffset and end in FillSurfaceRect,
// PlotSurface or DrawSurface, which write only within FVisible. Both caches derive from FState and
// the surface, so a change to an origin, a clip or the surface has to be followed by StateChanged
// before anything is drawn. Drawing calls run between Changing and Changed, and those that find
// nothing to do return before either notification.
FW_IMPLEMENT_CLASS(TCanvas)

namespace {

// A quarter of the int range leaves room to add an origin to these edges without overflow.
constexpr TRect Unbounded = {INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// The on/off runs of the styled one-pixel pens.
struct TDashPattern {
    int Count;
    int Runs[6];
};
// Indexed directly by pen style, so the order must match the enum. The empty psSolid entry must
// not reach PatternOn, where its zero length would be a divisor; StrokeLine asks only for psDash
// to psDashDotDot.
constexpr TDashPattern DashPatterns[] = {
    {0, {}},                 // psSolid
    {2, {18, 6}},            // psDash
    {2, {3, 3}},             // psDot
    {4, {9, 6, 3, 6}},       // psDashDot
    {6, {9, 3, 3, 3, 3, 3}}, // psDashDotDot
};

// Whether the pattern draws at PatternPos (an "on" run) or leaves a gap.
bool PatternOn(TPenStyle Style, int PatternPos) {
    const TDashPattern& p = DashPatterns[Style];
    int length = 0;
    for (int i = 0; i < p.Count; ++i) length += p.Runs[i];
    // Wraps the position, then walks the runs; even indexes are drawn and odd ones are gaps. For
    // psDash the length is 24, so position 44 wraps to 20, passes the run of 18 and lands 2 into
    // the gap.
    int at = PatternPos % length;
    for (int i = 0; i < p.Count; ++i) {
        if (at < p.Runs[i]) return i % 2 == 0;
        at -= p.Runs[i];
    }
    return false;
}

// The border of R as up to four disjoint rectangles.
int RingRects(const TRect& R, TRect (&Out)[4]) {
    if (R.IsEmpty()) return 0;
    int n = 0;
    // The parts must not overlap, because an inverting mode would undo a pixel it met twice. {0,
    // 0, 4, 3} gives rows 0 and 2 in full, then row 1 at x 0 and x 3. One row gives one part, and
    // a single column has no right side.
    Out[n++] = {R.Left, R.Top, R.Right, R.Top + 1};
    if (R.Bottom - 1 > R.Top) Out[n++] = {R.Left, R.Bottom - 1, R.Right, R.Bottom};
    if (R.Bottom - 1 > R.Top + 1) {
        Out[n++] = {R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1};
        if (R.Right - 1 > R.Left) Out[n++] = {R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1};
    }
    return n;
}

TRect Normalized(int X1, int Y1, int X2, int Y2) {
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// A three-operand raster operation on the colour bits of brush P, source S and destination D.
std::uint32_t ApplyRop3(TCopyMode Rop, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
    // Bits 16 to 23 are the truth table, indexed by P * 4 + S * 2 + D. cmSrcAnd has 0x88, bits 3
    // and 7: S and D are both set and P may be either, which is S & D.
    const unsigned table = (Rop >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (table & (1u << i)) result |= (i & 4 ? P : ~P) & (i & 2 ? S : ~S) & (i & 1 ? D : ~D);
    // The complements above also set the top byte, so it is cut off here and callers put in their
    // own alpha.
    return result & 0xFFFFFF;
}

std::uint32_t AlphaBlend(std::uint32_t Source, std::uint32_t Dest) {
    // Source channels are not premultiplied; they are scaled by alpha here. Adding 127 rounds to
    // nearest: source 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
    const std::uint32_t a = Source >> 24;
    auto channel = [&](int Shift) {
        const std::uint32_t s = (Source >> Shift) & 0xFF;
        const std::uint32_t d = (Dest >> Shift) & 0xFF;
        return ((s * a + d * (255 - a) + 127) / 255) << Shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

} // namespace

TCanvas::TCanvas(TSurface* Surface) : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {
    FBrush->OnChange = [this](TObject* Sender) { FollowBrush(Sender); };
    FFont->OnChange = [this](TObject*) { FState.TextColor = FFont->Color(); };
    // The handler above runs only on later changes, so the first text colour is copied by hand.
    FState.TextColor = FFont->Color();
    SetSurface(Surface);
}

TCanvas::~TCanvas() {
    delete FFont;
    delete FPen;
    delete FBrush;
}

void TCanvas::SetSurface(TSurface* Value) {
    FSurface = Value;
    // Saved states hold clips and origins meant for the old surface. Colours, background mode,
    // text alignment and the palette in FState are left as they are.
    FSaved.clear();
    const TState fresh;
    FState.WindowOrg = fresh.WindowOrg;
    FState.ViewportOrg = fresh.ViewportOrg;
    FState.DeviceClip = Unbounded;
    FState.Clipped = false;
    FState.ClipRects.clear();
    StateChanged();
}

void TCanvas::FollowBrush(TObject*) {
    // Overwrites whatever SetBkColor and SetBkMode chose, so those calls belong after the brush
    // change.
    FState.BkColor = FBrush->Color();
    FState.BkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE;
}

void TCanvas::StateChanged() {
    // With ViewportOrg (10, 20) and WindowOrg (3, 0) the offset is (7, 20), where logical (0, 0)
    // lands.
    FOffset = {FState.ViewportOrg.X - FState.WindowOrg.X, FState.ViewportOrg.Y - FState.WindowOrg.Y};
    FVisible.clear();
    // FVisible stays empty without a surface. That is what keeps the drawing loops from using a
    // null FSurface, as they do not test it themselves.
    if (!FSurface) return;
    // The surface's bounds are baked into FVisible here, so a surface that changes size needs this
    // run again before the next drawing.
    const TRect limit = IntersectRect(FState.DeviceClip, FSurface->BoundsRect());
    // Clipped tells "no clip set" from "a clip with nothing left": an empty ClipRects shows
    // everything in the first case and nothing in the second.
    if (!FState.Clipped) {
        if (!limit.IsEmpty()) FVisible.push_back(limit);
        return;
    }
    // The results are cut to the limit but ClipRects itself is not, so a device clip that widens
    // later uncovers the rest of the clip again.
    for (const TRect& r : FState.ClipRects) {
        const TRect v = IntersectRect(r, limit);
        if (!v.IsEmpty()) FVisible.push_back(v);
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

int TCanvas::SetBkMode(int Mode) {
    // Hands back the previous mode so that a caller can restore it.
    return std::exchange(FState.BkMode, Mode);
}

TColor TCanvas::SetBkColor(TColor Color) {
    return std::exchange(FState.BkColor, Color);
}

// --- clipping and origins -------------------------------------------------------------------

TRect TCanvas::ClipRect() const {
    TRect bounds;
    // This is the bounding box of the visible parts, so it can cover areas that ExcludeClipRect
    // removed; PtVisible gives the exact answer.
    for (const TRect& r : FVisible) bounds = UnionRect(bounds, r);
    if (bounds.IsEmpty()) return {};
    return OffsetRect(bounds, -FOffset.X, -FOffset.Y);
}

void TCanvas::IntersectClipRect(const TRect& Rect) {
    // Clips are stored in surface coordinates, so moving the origin afterwards does not move them.
    const TRect r = ToSurface(Rect);
    if (!FState.Clipped) {
        FState.Clipped = true;
        FState.ClipRects = {IntersectRect(r, Unbounded)};
    } else {
        for (TRect& c : FState.ClipRects) c = IntersectRect(c, r);
    }
    // If nothing survives, the list is empty while Clipped stays true, and all drawing is hidden.
    std::erase_if(FState.ClipRects, [](const TRect& c) { return c.IsEmpty(); });
    StateChanged();
}

void TCanvas::ExcludeClipRect(const TRect& Rect) {
    const TRect x = ToSurface(Rect);
    if (!FState.Clipped) {
        FState.Clipped = true;
        // Cutting a hole needs an area to cut from. Starting at Unbounded rather than the present
        // device clip keeps the result right if that clip changes later.
        FState.ClipRects = {Unbounded};
    }
    std::vector<TRect> pieces;
    for (const TRect& c : FState.ClipRects) {
        const TRect cut = IntersectRect(c, x);
        if (cut.IsEmpty()) {
            pieces.push_back(c);
            continue;
        }
        // Full-width strips above and below the hole, then the pieces beside it, so no two
        // overlap. Cutting {2, 3, 5, 6} from {0, 0, 10, 10} leaves {0, 0, 10, 3}, {0, 6, 10, 10},
        // {0, 3, 2, 6} and {5, 3, 10, 6}.
        const TRect parts[] = {{c.Left, c.Top, c.Right, cut.Top},
                               {c.Left, cut.Bottom, c.Right, c.Bottom},
                               {c.Left, cut.Top, cut.Left, cut.Bottom},
                               {cut.Right, cut.Top, c.Right, cut.Bottom}};
        for (const TRect& p : parts)
            if (!p.IsEmpty()) pieces.push_back(p);
    }
    FState.ClipRects = std::move(pieces);
    StateChanged();
}

void TCanvas::SelectClipRect(const TRect& Rect) {
    // Replaces the earlier clip instead of narrowing it; StateChanged still cuts the result to the
    // device clip.
    FState.Clipped = true;
    FState.ClipRects = {ToSurface(Rect)};
    StateChanged();
}

void TCanvas::ResetClip() {
    FState.Clipped = false;
    FState.ClipRects.clear();
    StateChanged();
}

bool TCanvas::PtVisible(int X, int Y) const {
    const TPoint p = ToSurface(X, Y);
    return std::any_of(FVisible.begin(), FVisible.end(), [&](const TRect& r) { return r.Contains(p); });
}

TRect TCanvas::DeviceClip() const {
    return FSurface ? IntersectRect(FState.DeviceClip, FSurface->BoundsRect()) : TRect{};
}

void TCanvas::SetDeviceClip(const TRect& SurfaceRect) {
    // The device clip is part of FState: RestoreDC brings back the one that was saved, and
    // SetSurface drops it, so it has to be set after the surface.
    FState.DeviceClip = SurfaceRect;
    StateChanged();
}

void TCanvas::SetWindowOrg(TPoint Value) {
    FState.WindowOrg = Value;
    StateChanged();
}

void TCanvas::SetViewportOrg(TPoint Value) {
    FState.ViewportOrg = Value;
    StateChanged();
}

HPALETTE TCanvas::SelectPalette(HPALETTE Value) {
    return std::exchange(FState.Palette, Value);
}

int TCanvas::SaveDC() {
    FSaved.push_back(FState);
    // The answer is the depth of the stack, so the first saved state is number 1 and 0 is never a
    // valid number.
    return static_cast<int>(FSaved.size());
}

bool TCanvas::RestoreDC(int SavedDC) {
    const int count = static_cast<int>(FSaved.size());
    // With three states saved, -1 gives index 2 and 1 gives index 0. Zero gives -1 and is refused
    // below.
    const int index = SavedDC < 0 ? count + SavedDC : SavedDC - 1;
    if (index < 0 || index >= count) return false;
    FState = FSaved[static_cast<std::size_t>(index)];
    // Drops the restored state and those saved after it, so their numbers are free for the next
    // SaveDC.
    FSaved.resize(static_cast<std::size_t>(index));
    StateChanged();
    return true;
}

// --- pixels -----------------------------------------------------------------------------------

void TCanvas::FillSurfaceRect(const TRect& SurfaceRect, std::uint32_t Pixel, TPenMode Mode) {
    if (Mode == pmNop) return;
    // The visible rectangles are disjoint, so a mode that combines with the old pixel is applied
    // once per pixel.
    for (const TRect& v : FVisible) {
        const TRect r = IntersectRect(SurfaceRect, v);
        for (int y = r.Top; y < r.Bottom; ++y) {
            std::uint32_t* row = FSurface->Scanline(y);
            if (Mode == pmCopy) {
                std::fill(row + r.Left, row + r.Right, 0xFF000000u | Pixel);
            } else {
                for (int x = r.Left; x < r.Right; ++x)
                    row[x] = 0xFF000000u | ApplyPenMode(Mode, Pixel, row[x]);
            }
        }
    }
}

void TCanvas::PlotSurface(int X, int Y, std::uint32_t Pixel, TPenMode Mode) {
    const TPoint p{X, Y};
    for (const TRect& v : FVisible) {
        if (!v.Contains(p)) continue;
        std::uint32_t& d = FSurface->Scanline(Y)[X];
        d = 0xFF000000u | (Mode == pmCopy ? Pixel : ApplyPenMode(Mode, Pixel, d));
        return;
    }
}

TColor TCanvas::Pixels(int X, int Y) const {
    // Also covers a canvas without a surface, where no point is visible, before FSurface is used
    // below.
    if (!PtVisible(X, Y)) return -1;
    const TPoint p = ToSurface(X, Y);
    return ARGBToColor(FSurface->Pixel(p.X, p.Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    Changing();
    const TPoint p = ToSurface(X, Y);
    PlotSurface(p.X, p.Y, ColorToARGB(Value), pmCopy);
    Changed();
}

// --- lines ------------------------------------------------------------------------------------

void TCanvas::StrokeStamp(int X, int Y, std::uint32_t Pixel, TPenMode Mode, int Width) {
    if (Width == 1) {
        PlotSurface(X, Y, Pixel, Mode);
        return;
    }
    // Centres the square on the point. Width 3 covers X - 1 to X + 1; an even width leans to the
    // top left, so 4 covers X - 2 to X + 1.
    const int from = -(Width / 2);
    FillSurfaceRect({X + from, Y + from, X + from + Width, Y + from + Width}, Pixel, Mode);
}

// Bresenham from From up to, not including, To (surface coordinates). Styled one-pixel pens
// continue their pattern across the segments of one figure and fill its gaps with the
// background colour when the background is opaque.
void TCanvas::StrokeLine(TPoint From, TPoint To, int& PatternPos) {
    const TPenStyle style = FPen->Style();
    if (style == psClear) return;
    const int width = FPen->Width();
    // Only one-pixel pens are dashed; a wider pen of the same style is drawn solid.
    const bool styled = width == 1 && style >= psDash && style <= psDashDotDot;
    const std::uint32_t pen = ColorToARGB(FPen->Color()) & 0xFFFFFF;
    const std::uint32_t gap = ColorToARGB(FState.BkColor) & 0xFFFFFF;
    const TPenMode mode = FPen->Mode();
    if (!styled && width == 1 && (From.X == To.X || From.Y == To.Y)) {
        // Straight lines, the grid's, are spans.
        const TRect span = Normalized(From.X, From.Y, To.X, To.Y);
        // Shifts the span by one so that the end point, not the start, is left out. From (5, 2) to
        // (2, 2) the span is 2 to 5, and with back = 1 it fills pixels 3, 4 and 5.
        const int back = From.X > To.X || From.Y > To.Y; // the end point is at the low end
        FillSurfaceRect(From.X == To.X ? TRect{span.Left, span.Top + back, span.Left + 1, span.Bottom + back}
                                       : TRect{span.Left + back, span.Top, span.Right + back, span.Top + 1},
                        pen, mode);
        return;
    }
    const int dx = std::abs(To.X - From.X), sx = From.X < To.X ? 1 : -1;
    const int dy = -std::abs(To.Y - From.Y), sy = From.Y < To.Y ? 1 : -1;
    // dy is negative, so error weighs both axes in one sum. From (0, 0) to (3, 1) it starts at 3 -
    // 1 = 2 and the loop plots (0, 0), (1, 0) and (2, 1), stopping on reaching (3, 1).
    int error = dx + dy;
    int x = From.X, y = From.Y;
    while (x != To.X || y != To.Y) {
        if (!styled)
            StrokeStamp(x, y, pen, mode, width);
        else if (PatternOn(style, PatternPos))
            PlotSurface(x, y, pen, mode);
        else if (FState.BkMode == OPAQUE)
            PlotSurface(x, y, gap, mode);
        // Counts gaps and clipped pixels too, so the dashes stay in place whatever part of the
        // line is visible.
        ++PatternPos;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void TCanvas::LineTo(int X, int Y) {
    Changing();
    // Each call starts the dash pattern anew; Polyline and Polygon share one counter across their
    // segments.
    int pattern = 0;
    StrokeLine(ToSurface(FPenPos.X, FPenPos.Y), ToSurface(X, Y), pattern);
    // The end point was not drawn. A following LineTo starts on it and draws it.
    FPenPos = {X, Y};
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
    Changing();
    int pattern = 0;
    // Fewer than two points draw nothing, and the pen position is neither used nor moved.
    for (std::size_t i = 1; i < Points.size(); ++i)
        StrokeLine(ToSurface(Points[i - 1].X, Points[i - 1].Y), ToSurface(Points[i].X, Points[i].Y), pattern);
    Changed();
}

// --- filled shapes ----------------------------------------------------------------------------

// Even-odd fill of the pixels whose centres lie inside the polygon.
void TCanvas::FillPolygonInterior(std::span<const TPoint> Points) {
    if (FBrush->Style() == bsClear || Points.size() < 3) return;
    const std::uint32_t brush = ColorToARGB(FBrush->Color()) & 0xFFFFFF;
    int top = INT_MAX, bottom = INT_MIN;
    for (const TPoint& p : Points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    // Only the rows the clip shows.
    const TRect visible = ClipRect();
    // ClipRect is in logical coordinates like the points. When nothing is visible it is all zeros,
    // which makes top at least 0 and bottom at most 0, so no row runs.
    top = std::max(top, visible.Top);
    bottom = std::min(bottom, visible.Bottom);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        // Vertices have whole coordinates, so a row sampled at its half never passes through one
        // and no corner is counted twice.
        const double cy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < Points.size(); ++i) {
            const TPoint a = Points[i];
            const TPoint b = Points[(i + 1) % Points.size()];
            // Skips edges with both ends on the same side of the row. Horizontal edges always are,
            // so the division below never has a zero divisor.
            if ((a.Y <= cy) == (b.Y <= cy)) continue;
            crossings.push_back(a.X + (cy - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Picks the first pixel whose centre is at or right of the crossing. Crossings 2.3 and
            // 7.6 give 2 and 8, filling pixels 2 to 7. A shared edge rounds the same way for both
            // neighbours, leaving no gap or overlap.
            const int left = static_cast<int>(std::ceil(crossings[i] - 0.5));
            const int right = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            FillSurfaceRect(ToSurface(TRect{left, y, right, y + 1}), brush, FPen->Mode());
        }
    }
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
    if (Points.empty()) return;
    Changing();
    // The interior goes first so that the outline lies on top of it.
    FillPolygonInterior(Points);
    int pattern = 0;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const TPoint a = Points[i];
        const TPoint b = Points[(i + 1) % Points.size()];
        StrokeLine(ToSurface(a.X, a.Y), ToSurface(b.X, b.Y), pattern);
    }
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    const TRect r = ToSurface(Normalized(X1, Y1, X2, Y2));
    if (r.IsEmpty()) return;
    Changing();
    const TPenMode mode = FPen->Mode();
    const TPenStyle style = FPen->Style();
    const bool fill = FBrush->Style() != bsClear;
    const std::uint32_t brush = ColorToARGB(FBrush->Color()) & 0xFFFFFF;
    if (style == psClear) {
        // Without an outline the fill is one pixel smaller on the right and at the bottom.
        if (fill) FillSurfaceRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, brush, mode);
    } else if (FPen->Width() == 1 && style != psSolid && style != psInsideFrame) {
        // The fill stays off the border, so with a transparent background the gaps of the dashes
        // show what was there before.
        if (fill) FillSurfaceRect(InflateRect(r, -1, -1), brush, mode);
        // Corners are on the last pixels inside the rectangle. Each side omits its end, which the
        // next side draws as its start.
        const TPoint corners[] = {
            {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
        int pattern = 0;
        for (int i = 0; i < 4; ++i) StrokeLine(corners[i], corners[(i + 1) % 4], pattern);
    } else {
        // A wide outline is centred on the edge, or kept inside it for psInsideFrame.
        const int width = FPen->Width();
        // Width 3 puts rings at +1, 0 and -1 around the edge and the fill at -2. With
        // psInsideFrame the rings are at 0, -1 and -2 and the fill at -3. The fill begins where
        // the innermost ring ends, so the two do not overlap.
        const int outside = style == psInsideFrame ? 0 : (width - 1) / 2;
        const std::uint32_t pen = ColorToARGB(FPen->Color()) & 0xFFFFFF;
        if (fill) FillSurfaceRect(InflateRect(r, outside - width, outside - width), brush, mode);
        for (int ring = 0; ring < width; ++ring) {
            TRect parts[4];
            const int count = RingRects(InflateRect(r, outside - ring, outside - ring), parts);
            for (int i = 0; i < count; ++i) FillSurfaceRect(parts[i], pen, mode);
        }
    }
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    const TRect r = ToSurface(Normalized(X1, Y1, X2, Y2));
    if (r.IsEmpty()) return;
    Changing();
    // One span per row, from the ellipse through the centres of the edge pixels.
    const double cx = (r.Left + r.Right - 1) / 2.0, cy = (r.Top + r.Bottom - 1) / 2.0;
    // Each radius comes to half the full size. For a 10 by 5 box at (0, 0), cx is 4.5, rx 5 and ry
    // 2.5: the middle row spans pixels 0 to 9, and the top row, with t = -0.8 and half = 3, spans
    // 2 to 7.
    const double rx = (r.Width() - 1) / 2.0 + 0.5, ry = (r.Height() - 1) / 2.0 + 0.5;
    std::vector<std::pair<int, int>> spans;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const double t = (y - cy) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1 - t * t));
        spans.emplace_back(static_cast<int>(std::ceil(cx - half)),
                           static_cast<int>(std::floor(cx + half)) + 1);
    }
    const bool outline = FPen->Style() != psClear;
    const std::uint32_t pen = ColorToARGB(FPen->Color()) & 0xFFFFFF;
    const std::uint32_t brush = ColorToARGB(FBrush->Color()) & 0xFFFFFF;
    for (int i = 0; i < static_cast<int>(spans.size()); ++i) {
        const int y = r.Top + i;
        const auto [left, right] = spans[static_cast<std::size_t>(i)];
        // The {0, 0} used for a missing neighbour contains no x, so the whole first and last rows
        // count as edge.
        const auto above = i > 0 ? spans[static_cast<std::size_t>(i - 1)] : std::pair{0, 0};
        const auto below =
            i + 1 < static_cast<int>(spans.size()) ? spans[static_cast<std::size_t>(i + 1)] : std::pair{0, 0};
        for (int x = left; x < right; ++x) {
            // Besides the ends of the span, a pixel is edge when the row above or below does not
            // reach it. This closes the outline where the curve is flat and neighbouring rows
            // differ by several pixels.
            const bool edge = x == left || x == right - 1 || x < above.first || x >= above.second ||
                              x < below.first || x >= below.second;
            if (edge && outline)
                PlotSurface(x, y, pen, FPen->Mode());
            else if (FBrush->Style() != bsClear)
                PlotSurface(x, y, brush, FPen->Mode());
        }
    }
    Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
    if (FBrush->Style() == bsClear) return;
    Changing();
    // Copies the brush colour whatever the pen mode is, unlike the fills of Rectangle, Ellipse and
    // Polygon.
    FillSurfaceRect(ToSurface(Rect), ColorToARGB(FBrush->Color()) & 0xFFFFFF);
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    if (FBrush->Style() == bsClear) return;
    Changing();
    TRect parts[4];
    const int count = RingRects(ToSurface(Rect), parts);
    for (int i = 0; i < count; ++i) FillSurfaceRect(parts[i], ColorToARGB(FBrush->Color()) & 0xFFFFFF);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
    Changing();
    TRect parts[4];
    const int count = RingRects(ToSurface(Rect), parts);
    // The chequer follows surface coordinates, not the rectangle's corner, so a second call hits
    // the same pixels even if the origin has moved in between. Disjoint parts keep a corner from
    // being inverted twice in one call.
    for (int i = 0; i < count; ++i)
        for (int y = parts[i].Top; y < parts[i].Bottom; ++y)
            for (int x = parts[i].Left; x < parts[i].Right; ++x)
                if (((x + y) & 1) == 0) PlotSurface(x, y, 0, pmNot);
    Changed();
}

// --- rasters ----------------------------------------------------------------------------------

void TCanvas::DrawSurface(const TRect& Dest, const TSurface& Source, const TRect& SourceRect,
                          TSurfaceBlend Blend, std::uint32_t TransparentPixel) {
    const TRect d = ToSurface(Dest);
    const int sw = SourceRect.Width(), sh = SourceRect.Height();
    if (d.IsEmpty() || sw <= 0 || sh <= 0) return;
    Changing();
    const std::uint32_t brush = ColorToARGB(FBrush->Color()) & 0xFFFFFF;
    std::vector<int> columns;
    for (const TRect& v : FVisible) {
        const TRect r = IntersectRect(d, v);
        if (r.IsEmpty()) continue;
        // Source columns are worked out once per visible rectangle and reused for each of its
        // rows.
        columns.resize(static_cast<std::size_t>(r.Width()));
        // Measures from d.Left, not from the clipped r.Left, so a partial repaint picks the same
        // source pixels as a full one. Stretching 4 columns to 10, offset 7 takes column 7 * 4 /
        // 10 = 2. The 64-bit product cannot overflow.
        for (int x = r.Left; x < r.Right; ++x)
            columns[static_cast<std::size_t>(x - r.Left)] =
                SourceRect.Left + static_cast<int>(std::int64_t(x - d.Left) * sw / d.Width());
        for (int y = r.Top; y < r.Bottom; ++y) {
            const int sy = SourceRect.Top + static_cast<int>(std::int64_t(y - d.Top) * sh / d.Height());
            // SourceRect may reach past the source; destination pixels that map there are left
            // untouched.
            if (sy < 0 || sy >= Source.Height()) continue;
            const std::uint32_t* src = Source.Scanline(sy);
            std::uint32_t* dst = FSurface->Scanline(y);
            for (int x = r.Left; x < r.Right; ++x) {
                const int sx = columns[static_cast<std::size_t>(x - r.Left)];
                if (sx < 0 || sx >= Source.Width()) continue;
                const std::uint32_t s = src[sx];
                std::uint32_t& t = dst[x];
                switch (Blend) {
                case sbCopyMode:
                    // Plain copying skips the bit-by-bit ApplyRop3. Either way the result is made
                    // opaque, whatever alpha the source had.
                    t = FCopyMode == cmSrcCopy ? 0xFF000000u | s
                                               : 0xFF000000u | ApplyRop3(FCopyMode, brush, s, t);
                    break;
                case sbTransparentColor:
                    // Compares colour bits only, so the alpha of either value does not affect the
                    // match.
                    if (((s ^ TransparentPixel) & 0xFFFFFF) != 0) t = 0xFF000000u | s;
                    break;
                case sbAlpha:
                    // Opaque pixels are copied whole and fully clear ones leave the target alone;
                    // only those between need AlphaBlend.
                    if (s >> 24 == 0xFF)
                        t = s;
                    else if (s >> 24 != 0)
                        t = AlphaBlend(s, t);
                    break;
                }
            }
        }
    }
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas || !Canvas->FSurface) return;
    // Source is read through the other canvas's own origin, but its clip is not consulted.
    DrawSurface(Dest, *Canvas->FSurface, Canvas->ToSurface(Source), sbCopyMode);
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    // The graphic puts itself down at its own size. StretchDraw makes the same call with the
    // caller's rectangle.
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Graphic->Draw(this, Rect);
}

} // namespace fw
