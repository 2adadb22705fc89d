/*
 * Draws one image out of a strip and lays it out with a caption. Draw measures both, resolves the
 * automatic margin and spacing along the layout's axis, centres across it, and hands the picture
 * to DrawImage. DrawImage picks the image for the state, skips transparent pixels, and embosses
 * the up image when no disabled one exists. The object owns its bitmap from constructor to
 * destructor.
 */
#include "framework/stdctrls/button_glyph.h"

#include <algorithm>

namespace fw {

TButtonGlyph::TButtonGlyph() : FGlyph(new TBitmap) {}

TButtonGlyph::~TButtonGlyph() {
    delete FGlyph;
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
    // ImageSize divides by this count, so it must never be 0; the upper limit matches the four
    // states.
    FNumGlyphs = std::clamp(Value, 1, 4);
}

TSize TButtonGlyph::ImageSize() const {
    if (Empty()) return {0, 0};
    // Whole division: a strip 32 wide with 2 images gives 16 each, and a width of 33 leaves the
    // last column unused.
    return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

void TButtonGlyph::DrawImage(TCanvas* Canvas, int X, int Y, TButtonState State) const {
    if (Empty()) return;
    const TSize size = ImageSize();
    // One pixel of the first image decides for the whole strip, so the other images must use the
    // same background.
    const TColor transparent = FGlyph->Canvas()->Pixels(0, FGlyph->Height() - 1);
    int index = State;
    // A state without its own image borrows one. With 3 images, bsExclusive (3) uses the down
    // image (2); with 1 or 2, it and bsDown use the up image (0).
    if (index >= FNumGlyphs) index = State == bsExclusive && FNumGlyphs > 2 ? bsDown : 0;
    const bool emboss = State == bsDisabled && index == 0;
    // An embossed image: the dark pixels of the up image, in highlight then shadow one pixel up.
    for (int pass = emboss ? 0 : 1; pass < 2; ++pass) {
        // A plain image runs only the second pass, unshifted. Embossing runs both, highlight
        // first, so that the shadow covers it where they overlap.
        const int shift = emboss && pass == 0 ? 1 : 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const TColor c = FGlyph->Canvas()->Pixels(index * size.cx + x, y);
                if (c == transparent) continue;
                if (!emboss) {
                    Canvas->SetPixels(X + x, Y + y, c);
                    continue;
                }
                const int luminance = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
                // Light pixels are left out of the embossing: pure red gives 76 and is drawn, a
                // grey of 192 in all three parts gives 192 and is not.
                if (luminance < 192)
                    Canvas->SetPixels(X + x + shift, Y + y + shift,
                                      ColorToRGB(pass == 0 ? clBtnHighlight : clBtnShadow));
            }
    }
}

void TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const std::string& Caption,
                        TButtonLayout Layout, int Margin, int Spacing, TButtonState State,
                        bool Enabled) const {
    const TSize glyph = ImageSize();
    TRect textRect = Rect(0, 0, 0, 0);
    if (!Caption.empty()) {
        textRect.Right = Client.Width();
        Canvas->DrawText(Caption, textRect, DT_CALCRECT | DT_SINGLELINE);
    }
    const TSize text{textRect.Width(), textRect.Height()};
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    const int clientSize = horizontal ? Client.Width() : Client.Height();
    const int glyphSize = horizontal ? glyph.cx : glyph.cy;
    const int textSize = horizontal ? text.cx : text.cy;
    // With only one part there is nothing to keep apart. Clearing a spacing of -1 also sends the
    // lone part to the centring formula below.
    if (Caption.empty() || glyphSize == 0) Spacing = 0;
    if (Margin == -1) {
        if (Spacing == -1) {
            // Three equal gaps: 90 wide with a glyph of 16 and a text of 29 gives (90 - 16 - 29) /
            // 3 = 15 for both.
            Margin = (clientSize - glyphSize - textSize) / 3;
            Spacing = Margin;
        } else {
            // The pair is centred as one block, an odd pixel going before it: 91 - (16 + 4 + 40) =
            // 31 gives a margin of 16.
            Margin = (clientSize - (glyphSize + Spacing + textSize) + 1) / 2;
        }
    } else if (Spacing == -1) {
        // The caption is centred in what the fixed margin and the glyph leave.
        Spacing = (clientSize - (Margin + glyphSize) - textSize) / 2;
    }
    // Both parts start centred both ways; the switch then replaces only the coordinate along the
    // layout's axis.
    TPoint glyphPos{(Client.Width() - glyph.cx + 1) / 2, (Client.Height() - glyph.cy + 1) / 2};
    TPoint textPos{(Client.Width() - text.cx + 1) / 2, (Client.Height() - text.cy + 1) / 2};
    switch (Layout) {
    case blGlyphLeft:
        glyphPos.X = Margin;
        textPos.X = glyphPos.X + glyph.cx + Spacing;
        break;
    case blGlyphRight:
        glyphPos.X = Client.Width() - Margin - glyph.cx;
        textPos.X = glyphPos.X - Spacing - text.cx;
        break;
    case blGlyphTop:
        glyphPos.Y = Margin;
        textPos.Y = glyphPos.Y + glyph.cy + Spacing;
        break;
    case blGlyphBottom:
        glyphPos.Y = Client.Height() - Margin - glyph.cy;
        textPos.Y = glyphPos.Y - Spacing - text.cy;
        break;
    }
    const int x0 = Client.Left + Offset.X;
    const int y0 = Client.Top + Offset.Y;
    // Enabled overrides State, so a disabled button shows the disabled image even when held down.
    DrawImage(Canvas, x0 + glyphPos.X, y0 + glyphPos.Y, Enabled ? State : bsDisabled);
    if (Caption.empty()) return;
    TRect r = Bounds(x0 + textPos.X, y0 + textPos.Y, text.cx, text.cy);
    Canvas->Brush()->SetStyle(bsClear);
    if (!Enabled) {
        const TColor color = Canvas->Font()->Color();
        TRect shifted = OffsetRect(r, 1, 1);
        Canvas->Font()->SetColor(clBtnHighlight);
        Canvas->DrawText(Caption, shifted, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Canvas->Font()->SetColor(clBtnShadow);
        Canvas->DrawText(Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Canvas->Font()->SetColor(color);
        return;
    }
    Canvas->DrawText(Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace fw
