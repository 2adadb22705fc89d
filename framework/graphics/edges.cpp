/*
 * Paints edges and controls as one-pixel rings, filled rectangles and small glyphs. DrawEdge
 * builds its relief from nested rings, and DrawFrameControl uses it for the border before adding
 * the face, tick or arrow. The helpers recolour the canvas brush freely, because both public
 * functions hold a TBrushKeeper that puts it back on return. Frame3D stands apart: it draws with
 * the pen and saves nothing.
 */
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

namespace {

// One ring on the chosen sides of R; the bottom and right lines take the far corners.
void Ring(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight, unsigned Sides) {
    // The top and left lines stop one pixel short, leaving the far corners to the second colour.
    // For {0, 0, 10, 10} the top line covers x 0 to 8 and the right line takes x 9 from y 0 to 9.
    if (R.IsEmpty()) return;
    TBrush* brush = Canvas->Brush();
    brush->SetColor(TopLeft);
    if (Sides & BF_TOP) Canvas->FillRect({R.Left, R.Top, R.Right - 1, R.Top + 1});
    if (Sides & BF_LEFT) Canvas->FillRect({R.Left, R.Top, R.Left + 1, R.Bottom - 1});
    brush->SetColor(BottomRight);
    if (Sides & BF_RIGHT) Canvas->FillRect({R.Right - 1, R.Top, R.Right, R.Bottom});
    if (Sides & BF_BOTTOM) Canvas->FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom});
}

// Moves in only the sides that were drawn, so on an omitted side the next ring still reaches the
// original border.
TRect Shrink(const TRect& R, unsigned Sides) {
    return {R.Left + (Sides & BF_LEFT ? 1 : 0), R.Top + (Sides & BF_TOP ? 1 : 0),
            R.Right - (Sides & BF_RIGHT ? 1 : 0), R.Bottom - (Sides & BF_BOTTOM ? 1 : 0)};
}

// Keeps the canvas brush as the caller left it.
class TBrushKeeper {
public:
    // Takes a copy of the brush settings and writes them back on destruction, so the canvas must
    // outlive this object. Keepers may nest, as when ButtonFace calls DrawEdge under
    // DrawFrameControl's own keeper.
    explicit TBrushKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FSaved.Assign(Canvas->Brush()); }
    ~TBrushKeeper() { FCanvas->Brush()->Assign(&FSaved); }

private:
    TCanvas* FCanvas;
    TBrush FSaved;
};

// A filled triangle of Size lines pointing in Direction (DFCS_SCROLLUP ... DFCS_SCROLLRIGHT),
// centred in R.
void Arrow(TCanvas* Canvas, const TRect& R, int Size, unsigned Direction, TColor Color, int Offset) {
    const int size = Size;
    const int cx = R.Left + R.Width() / 2 + Offset;
    const int cy = R.Top + R.Height() / 2 + Offset;
    Canvas->Brush()->SetColor(Color);
    for (int i = 0; i < size; ++i) {
        // Line widths are 2 * half + 1, so size 3 gives 5, 3 and 1 pixels. Each direction starts
        // at the base and steps one pixel towards the tip.
        const int half = size - 1 - i; // the widest line first
        switch (Direction) {
        case DFCS_SCROLLUP:
            Canvas->FillRect({cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1});
            break;
        case DFCS_SCROLLDOWN:
            Canvas->FillRect({cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1});
            break;
        case DFCS_SCROLLLEFT:
            Canvas->FillRect({cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1});
            break;
        default:
            Canvas->FillRect({cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1});
        }
    }
}

// The inside of a button: relief by state, then the face.
TRect ButtonFace(TCanvas* Canvas, const TRect& Rect, unsigned State) {
    // BF_ADJUST shrinks this copy to the area within the border: one pixel a side for the mono,
    // flat and pushed looks, two for the raised one. DFCS_MONO wins over the other states.
    TRect inside = Rect;
    if (State & DFCS_MONO)
        DrawEdge(Canvas, inside, BDR_OUTER, BF_RECT | BF_MONO | BF_ADJUST);
    else if (State & DFCS_FLAT || (State & DFCS_PUSHED))
        DrawEdge(Canvas, inside, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    else
        DrawEdge(Canvas, inside, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // Set after DrawEdge, which restores the brush it found on entry.
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(inside);
    return inside;
}

void CheckBox(TCanvas* Canvas, const TRect& Rect, unsigned State) {
    TRect inside = Rect;
    if (State & (DFCS_FLAT | DFCS_MONO))
        DrawEdge(Canvas, inside, BDR_OUTER, BF_RECT | BF_ADJUST | (State & DFCS_MONO ? BF_MONO : BF_FLAT));
    else
        DrawEdge(Canvas, inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Canvas->Brush()->SetColor(State & (DFCS_INACTIVE | DFCS_PUSHED) ? clBtnFace : clWindow);
    Canvas->FillRect(inside);
    if (!(State & DFCS_CHECKED)) return;
    // The tick, seven pixels square, centred.
    static constexpr const char* Tick[] = {"......#", ".....##", "#...###", "##.###.",
                                           "#####..", ".###...", "..#...."};
    // In a 13-pixel sunken box the inside is 9 wide, so the tick starts (9 - 7) / 2 = 1 pixel in.
    const int left = inside.Left + (inside.Width() - 7) / 2;
    const int top = inside.Top + (inside.Height() - 7) / 2;
    const TColor color = State & DFCS_INACTIVE ? clGrayText : clWindowText;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (Tick[y][x] == '#') Canvas->SetPixels(left + x, top + y, color);
}

} // namespace

// Rect ends up as the area inside the frame: {0, 0, 10, 10} with Width 2 becomes {2, 2, 8, 8}. The
// pen is left at width 1, and in BottomColor once a ring is drawn; a Width of 0 draws no ring.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    TPen* pen = Canvas->Pen();
    pen->SetWidth(1);
    for (int i = 0; i < Width; ++i) {
        const int right = Rect.Right - 1, bottom = Rect.Bottom - 1;
        pen->SetColor(TopColor);
        const TPoint topLeft[] = {{Rect.Left, bottom}, {Rect.Left, Rect.Top}, {right, Rect.Top}};
        Canvas->Polyline(topLeft);
        // Drawn second so that BottomColor wins at the top right and bottom left corners, which
        // both lines touch.
        pen->SetColor(BottomColor);
        const TPoint bottomRight[] = {{right, Rect.Top}, {right, bottom}, {Rect.Left - 1, bottom}};
        Canvas->Polyline(bottomRight);
        Rect = InflateRect(Rect, -1, -1);
    }
}

// Draws the outer ring, then the inner one, then the optional middle. EDGE_RAISED with BF_RECT and
// BF_ADJUST turns {0, 0, 20, 20} into {2, 2, 18, 18}; without BF_ADJUST Rect stays as it was.
bool DrawEdge(HDC DC, TRect& Rect, unsigned Edge, unsigned Flags) {
    TBrushKeeper keep(DC);
    const unsigned sides = Flags & BF_RECT;
    TRect r = Rect;
    // Captures r by reference, so each ring lies just within the one before and r is always the
    // area still free.
    auto ring = [&](TColor TopLeft, TColor BottomRight) {
        Ring(DC, r, TopLeft, BottomRight, sides);
        r = Shrink(r, sides);
    };
    const bool mono = Flags & BF_MONO;
    const bool soft = Flags & BF_SOFT;
    if (Flags & (BF_FLAT | BF_MONO)) {
        if (Edge & BDR_OUTER) ring(mono ? clWindowFrame : clBtnShadow, mono ? clWindowFrame : clBtnShadow);
        if (Edge & BDR_INNER) ring(mono ? clWindow : clBtnFace, mono ? clWindow : clBtnFace);
    } else {
        // If both the raised and sunken bits of a ring are set, as in BDR_OUTER, raised wins.
        // BF_SOFT swaps the two light colours between the raised rings and leaves sunken ones
        // alone.
        if (Edge & BDR_RAISEDOUTER)
            ring(soft ? clBtnHighlight : cl3DLight, cl3DDkShadow);
        else if (Edge & BDR_SUNKENOUTER)
            ring(clBtnShadow, clBtnHighlight);
        if (Edge & BDR_RAISEDINNER)
            ring(soft ? cl3DLight : clBtnHighlight, clBtnShadow);
        else if (Edge & BDR_SUNKENINNER)
            ring(cl3DDkShadow, cl3DLight);
    }
    if (Flags & BF_MIDDLE) {
        DC->Brush()->SetColor(mono ? clWindow : clBtnFace);
        DC->FillRect(r);
    }
    if (Flags & BF_ADJUST) Rect = r;
    return true;
}

bool DrawFrameControl(HDC DC, TRect& Rect, unsigned Type, unsigned State) {
    TBrushKeeper keep(DC);
    // The low byte holds the kind and the higher bits the state. Kinds repeat between types, 0
    // being both a check box and an up arrow, so Type has to be tested too.
    const unsigned kind = State & 0xFF;
    if (Type == DFC_BUTTON && kind == DFCS_BUTTONCHECK) {
        CheckBox(DC, Rect, State);
    } else if (Type == DFC_BUTTON && kind == DFCS_BUTTONPUSH) {
        const TRect inside = ButtonFace(DC, Rect, State);
        if (State & DFCS_ADJUSTRECT) Rect = inside;
    } else if (Type == DFC_SCROLL && (kind <= DFCS_SCROLLRIGHT || kind == DFCS_SCROLLCOMBOBOX)) {
        const TRect inside = ButtonFace(DC, Rect, State);
        const unsigned direction = kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind;
        const int offset = State & DFCS_PUSHED ? 1 : 0;
        // Measured from Rect rather than inside, so the arrow keeps its size when pushing thins
        // the border. A 16-pixel button gets (16 - 1) / 4 = 3 lines, and a tiny one still gets 1.
        const int size = std::max(1, (std::min(Rect.Width(), Rect.Height()) - 1) / 4);
        if (State & DFCS_INACTIVE) {
            // The highlight copy, one pixel down and right, goes first so that the shadow arrow
            // covers it except along the edge, giving an engraved look.
            Arrow(DC, inside, size, direction, clBtnHighlight, offset + 1);
            Arrow(DC, inside, size, direction, clBtnShadow, offset);
        } else {
            Arrow(DC, inside, size, direction, clBtnText, offset);
        }
    } else {
        return false;
    }
    return true;
}

} // namespace fw
