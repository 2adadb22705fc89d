#include "framework/graphics/text_render.h"

#include "framework/graphics/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

TFontFace& FaceOf(const TFont& Font) {
    return TFontFace::For(Font.LogFont());
}

// Walks the run: Visit(glyph, pen) with each glyph's pen position along the baseline, kerning
// applied. Returns the run's width.
template <class TVisit> int Layout(TFontFace& Face, std::string_view Text, TVisit&& Visit) {
    int pen = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const Byte ch = static_cast<Byte>(Text[i]);
        if (i > 0) pen += Face.Kerning(static_cast<Byte>(Text[i - 1]), ch);
        const TGlyph& glyph = Face.Glyph(ch);
        Visit(glyph, pen);
        pen += glyph.Advance;
    }
    return pen;
}

// Blends one coverage value onto a pixel: the colour in proportion to the coverage, the rest of
// what was there. Two colour channels go through one multiply.
inline std::uint32_t Blend(std::uint32_t Under, std::uint32_t Colour, unsigned Coverage) {
    const unsigned a = Coverage + (Coverage >> 7); // 0..256
    const unsigned keep = 256 - a;
    const std::uint32_t rb = ((Under & 0xFF00FF) * keep + (Colour & 0xFF00FF) * a) >> 8;
    const std::uint32_t g = ((Under & 0x00FF00) * keep + (Colour & 0x00FF00) * a) >> 8;
    const std::uint32_t alpha = (Under >> 24) + ((((255 - (Under >> 24)) * a) >> 8));
    return (alpha << 24) | (rb & 0xFF00FF) | (g & 0x00FF00);
}

// Blends Count coverage values onto as many pixels; four at a time where SSE2 is there, with
// the same arithmetic as Blend, so the results do not depend on how a row is split.
void BlendRow(std::uint32_t* Dst, const Byte* Src, int Count, std::uint32_t Colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i solid = _mm_set1_epi32(static_cast<int>(Colour));
    const __m128i colour = _mm_unpacklo_epi8(solid, zero); // two pixels, a channel per 16-bit lane
    const __m128i whole = _mm_set1_epi16(256);
    auto mix = [&](__m128i under, __m128i cover) {
        cover = _mm_add_epi16(cover, _mm_srli_epi16(cover, 7));
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(whole, cover)),
                                          _mm_mullo_epi16(colour, cover));
        return _mm_srli_epi16(sum, 8);
    };
    for (; i + 4 <= Count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, Src + i, sizeof four);
        auto* at = reinterpret_cast<__m128i*>(Dst + i);
        if (four == 0) continue;
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(at, solid);
            continue;
        }
        __m128i cover = _mm_cvtsi32_si128(static_cast<int>(four));
        cover = _mm_unpacklo_epi8(cover, cover);
        cover = _mm_unpacklo_epi16(cover, cover); // each coverage byte four times
        const __m128i under = _mm_loadu_si128(at);
        const __m128i low = mix(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(cover, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(cover, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < Count; ++i) {
        if (Src[i] == 255)
            Dst[i] = Colour;
        else if (Src[i])
            Dst[i] = Blend(Dst[i], Colour, Src[i]);
    }
}

// Blends a Width x Rows coverage map with its top-left pixel at (Left, Top), inside Clip.
void BlendCoverage(TSurface& Surface, const TRect& Clip, int Left, int Top, const Byte* Coverage, int Width,
                   int Rows, std::uint32_t Colour) {
    const int x0 = std::max(Left, Clip.Left);
    const int x1 = std::min(Left + Width, Clip.Right);
    const int y0 = std::max(Top, Clip.Top);
    const int y1 = std::min(Top + Rows, Clip.Bottom);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        BlendRow(Surface.Scanline(y) + x0,
                 Coverage + static_cast<std::ptrdiff_t>(y - Top) * Width + (x0 - Left), x1 - x0, Colour);
}

// Maps a point of the run's own space (x along the baseline, y down from the top of the cell) to
// the surface, turning counter-clockwise around the origin (X, Y).
struct TRunSpace {
    double X, Y, Cos, Sin;
    double ScreenX(double DX, double DY) const { return X + DX * Cos + DY * Sin; }
    double ScreenY(double DX, double DY) const { return Y - DX * Sin + DY * Cos; }
};

// The pixels a rectangle of the run's space touches once turned onto the surface.
TRect TurnedBounds(const TRunSpace& Space, const TRect& Local) {
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const TPoint corner : {Local.TopLeft(), Point(Local.Right, Local.Top),
                                Point(Local.Left, Local.Bottom), Local.BottomRight()}) {
        const double sx = Space.ScreenX(corner.X, corner.Y), sy = Space.ScreenY(corner.X, corner.Y);
        minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy),
        maxY = std::max(maxY, sy);
    }
    constexpr double slack = 1e-6; // keeps exact corners from spilling into the next pixel
    return Rect(static_cast<int>(std::floor(minX + slack)), static_cast<int>(std::floor(minY + slack)),
                static_cast<int>(std::ceil(maxX - slack)), static_cast<int>(std::ceil(maxY - slack)));
}

// A bar of the run's space, [Left, Right) x [Top, Bottom): filled directly when the run is not
// turned, else with its coverage sampled 4 x 4 per pixel.
void FillBar(TSurface& Surface, const TRect& Clip, const TRunSpace& Space, bool Turned, TRect Bar,
             std::uint32_t Colour) {
    if (Bar.IsEmpty()) return;
    if (!Turned) {
        const TRect r =
            IntersectRect(OffsetRect(Bar, static_cast<int>(Space.X), static_cast<int>(Space.Y)), Clip);
        for (int y = r.Top; y < r.Bottom; ++y) std::fill_n(Surface.Scanline(y) + r.Left, r.Width(), Colour);
        return;
    }
    const TRect area = IntersectRect(TurnedBounds(Space, Bar), Clip);
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            unsigned inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4 - Space.X, py = y + (sy + 0.5) / 4 - Space.Y;
                    const double dx = px * Space.Cos - py * Space.Sin, dy = px * Space.Sin + py * Space.Cos;
                    inside += dx >= Bar.Left && dx < Bar.Right && dy >= Bar.Top && dy < Bar.Bottom;
                }
            if (inside) Surface.Scanline(y)[x] = Blend(Surface.Scanline(y)[x], Colour, inside * 255 / 16);
        }
}

} // namespace

TTextMetric GetTextMetrics(const TFont& Font) {
    TTextMetric tm = FaceOf(Font).Metric();
    tm.tmWeight = Font.LogFont().Weight;
    tm.tmUnderlined = Font.LogFont().Underline;
    tm.tmStruckOut = Font.LogFont().StrikeOut;
    return tm;
}

TTextLines GetTextLines(const TFont& Font) {
    return FaceOf(Font).Lines();
}

TSize TextExtent(const TFont& Font, std::string_view Text) {
    TFontFace& face = FaceOf(Font);
    return {Layout(face, Text, [](const TGlyph&, int) {}), face.Metric().tmHeight};
}

int TextWidth(const TFont& Font, std::string_view Text) {
    return TextExtent(Font, Text).cx;
}

std::vector<int> TextPartialExtents(const TFont& Font, std::string_view Text) {
    std::vector<int> extents;
    extents.reserve(Text.size());
    Layout(FaceOf(Font), Text, [&](const TGlyph& glyph, int pen) { extents.push_back(pen + glyph.Advance); });
    return extents;
}

void DrawTextRun(TSurface& Surface, const TRect& Clip, int X, int Y, std::string_view Text, const TFont& Font,
                 std::uint32_t Argb) {
    const TRect clip = IntersectRect(Clip, Surface.BoundsRect());
    if (clip.IsEmpty() || Text.empty()) return;
    TFontFace& face = FaceOf(Font);
    const TTextMetric& tm = face.Metric();
    const std::uint32_t colour = Argb | 0xFF000000u;
    const TRunSpace space{static_cast<double>(X), static_cast<double>(Y), face.Cos(), face.Sin()};
    int width = 0;
    if (!face.Turned()) {
        const int baseline = Y + tm.tmAscent;
        width = Layout(face, Text, [&](const TGlyph& glyph, int pen) {
            BlendCoverage(Surface, clip, X + pen + glyph.Left, baseline + glyph.Top, glyph.Coverage.data(),
                          glyph.Width, glyph.Rows, colour);
        });
    } else {
        width = Layout(face, Text, [&](const TGlyph& glyph, int pen) {
            const int ox = static_cast<int>(std::lround(space.ScreenX(pen, tm.tmAscent)));
            const int oy = static_cast<int>(std::lround(space.ScreenY(pen, tm.tmAscent)));
            BlendCoverage(Surface, clip, ox + glyph.Left, oy + glyph.Top, glyph.Coverage.data(), glyph.Width,
                          glyph.Rows, colour);
        });
    }
    const TTextLines& lines = face.Lines();
    if (Font.LogFont().Underline)
        FillBar(Surface, clip, space, face.Turned(),
                Rect(0, lines.UnderlineTop, width, lines.UnderlineTop + lines.UnderlineThickness), colour);
    if (Font.LogFont().StrikeOut)
        FillBar(Surface, clip, space, face.Turned(),
                Rect(0, lines.StrikeOutTop, width, lines.StrikeOutTop + lines.StrikeOutThickness), colour);
}

TRect TextRunBounds(const TFont& Font, int X, int Y, std::string_view Text) {
    const TSize extent = TextExtent(Font, Text);
    TFontFace& face = FaceOf(Font);
    return TurnedBounds({static_cast<double>(X), static_cast<double>(Y), face.Cos(), face.Sin()},
                        Rect(0, 0, extent.cx, extent.cy));
}

} // namespace fw
