/*
 * Opens installed faces with FreeType at the size a logical font asks for, derives their text
 * metrics and line positions, and renders single-byte characters to 8-bit coverage. TFontFace::For
 * is the way in: it returns a cached face or constructs one. The constructor gets the files from
 * FindFace, tries an exact bitmap strike for raster faces, and otherwise sets up an outline.
 * Glyphs and kerning pairs are worked out on first request and then kept in the face. A reference
 * from For lasts only until the cache is emptied, which a later call may do.
 */
#include "framework/graphics/glyph_cache.h"

#include "framework/core/exceptions.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>

namespace fw {

namespace {

// Holds just the attributes that change the glyphs or metrics. Underline, strike-out, character
// set and orientation are left out, and the weight is reduced to bold or not, so fonts that differ
// only there share one face. The defaulted ordering is what std::map sorts by.
struct TFaceKey {
    std::string Name;
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    bool Bold = false;
    bool Italic = false;
    Byte PitchAndFamily = 0;
    auto operator<=>(const TFaceKey&) const = default;
};

int NormalAngle(int Tenths) {
    // The remainder keeps the sign of its operand, so negative angles need a full turn added: -900
    // becomes 2700, and 4500 becomes 900.
    const int e = Tenths % 3600;
    return e < 0 ? e + 3600 : e;
}

TFaceKey KeyOf(const TLogFont& LogFont) {
    return {LogFont.FaceName,          LogFont.Height, LogFont.Width,         NormalAngle(LogFont.Escapement),
            LogFont.Weight >= FW_BOLD, LogFont.Italic, LogFont.PitchAndFamily};
}

// The FreeType library and every opened face; the faces go first when the program ends.
struct TFaceCache {
    static constexpr std::size_t Capacity = 64;

    FT_Library Library = nullptr;
    std::map<TFaceKey, std::unique_ptr<TFontFace>> Faces;
    TFaceKey LastKey;
    // A shortcut for repeated requests with the same key. It points into Faces, so it has to be
    // renewed whenever Faces is cleared.
    TFontFace* Last = nullptr;

    TFaceCache() {
        if (FT_Init_FreeType(&Library)) throw EInvalidOperation("The font rasteriser cannot start");
    }
    ~TFaceCache() {
        // Members are destroyed after this body, so without the explicit clear the faces would be
        // closed after the library they belong to.
        Faces.clear();
        FT_Done_FreeType(Library);
    }
};

TFaceCache& Cache() {
    static TFaceCache cache;
    return cache;
}

FT_Face OpenFace(const TFaceFile& File) {
    FT_Face face = nullptr;
    // FreeType calls return zero for success, so a true result is an error here and in the tests
    // below.
    if (FT_New_Face(Cache().Library, File.Path.c_str(), File.Index, &face))
        throw EInvalidOperation("The font file " + File.Path + " cannot be opened");
    // Rasterise looks glyphs up by Unicode code point, which needs this character map selected.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return face;
}

// The height a face is opened at: 0 asks for the default, and heights beyond what can be
// rasterised in memory draw at the largest that can.
constexpr int MaxPixels = 2048;
int RequestedHeight(const TLogFont& LogFont) {
    if (LogFont.Height == 0) return TLogFont().Height;
    return std::clamp(LogFont.Height, -MaxPixels, MaxPixels);
}
int RequestedWidth(const TLogFont& LogFont) {
    // The smallest int is handled apart because its absolute value does not fit an int. Otherwise
    // the sign is ignored, and 0 passes through to mean the face's own proportions.
    return LogFont.Width == INT_MIN ? MaxPixels : std::min(std::abs(LogFont.Width), MaxPixels);
}

int Ceil(double Value) {
    // The small allowance keeps floating-point noise from adding a pixel: 12.0000001 gives 12, not
    // 13.
    return static_cast<int>(std::ceil(Value - 1e-6));
}
int Nearest(double Value) {
    return static_cast<int>(std::lround(Value));
}

// An 8-bit copy of a rendered bitmap, whatever its pixel mode.
void CopyCoverage(const FT_Bitmap& Bitmap, TGlyph& Glyph) {
    Glyph.Width = static_cast<int>(Bitmap.width);
    Glyph.Rows = static_cast<int>(Bitmap.rows);
    Glyph.Coverage.assign(static_cast<std::size_t>(Glyph.Width) * Glyph.Rows, 0);
    for (int y = 0; y < Glyph.Rows; ++y) {
        // Rows are stepped by the bitmap's pitch, not its width, because a row may carry padding
        // and a one-bit row packs eight pixels into a byte.
        const unsigned char* row = Bitmap.buffer + static_cast<std::ptrdiff_t>(y) * Bitmap.pitch;
        Byte* out = Glyph.Coverage.data() + static_cast<std::size_t>(y) * Glyph.Width;
        for (int x = 0; x < Glyph.Width; ++x) {
            // One-bit rows store the leftmost pixel in the highest bit: pixel 10 is in byte 1
            // under mask 0x20. Set bits become full coverage.
            if (Bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
}

// Bitmap strikes have no outlines to embolden or slant: widen by one pixel, or shift rows right
// the higher they stand (a quarter pixel per row, none at the bottom of the cell).
void WidenByOnePixel(TGlyph& Glyph) {
    // Each output pixel is the larger of the source pixel and its left neighbour, so a row 0 255 0
    // becomes 0 255 255 0. A second buffer is needed because the neighbour must be read unwidened.
    std::vector<Byte> wide(static_cast<std::size_t>(Glyph.Width + 1) * Glyph.Rows, 0);
    for (int y = 0; y < Glyph.Rows; ++y)
        for (int x = 0; x <= Glyph.Width; ++x) {
            const Byte* row = Glyph.Coverage.data() + static_cast<std::size_t>(y) * Glyph.Width;
            const Byte here = x < Glyph.Width ? row[x] : 0;
            const Byte left = x > 0 ? row[x - 1] : 0;
            wide[static_cast<std::size_t>(y) * (Glyph.Width + 1) + x] = std::max(here, left);
        }
    Glyph.Coverage = std::move(wide);
    Glyph.Width += 1;
}

void Slant(TGlyph& Glyph, int Descent) {
    // Top + row counts rows down from the baseline, and Descent - 1 is the lowest row of the cell.
    // With Descent 3 and Top -9, row 0 shifts by 11 / 4 = 2 pixels and the baseline row by 2 / 4 =
    // 0.
    auto shiftOf = [&](int row) { return std::max(0, (Descent - 1 - (Glyph.Top + row)) / 4); };
    if (Glyph.Rows == 0) return;
    // The top row shifts furthest, so its shift is all the extra width that any row needs.
    const int extra = shiftOf(0);
    const int width = Glyph.Width + extra;
    std::vector<Byte> slanted(static_cast<std::size_t>(width) * Glyph.Rows, 0);
    for (int y = 0; y < Glyph.Rows; ++y)
        std::copy_n(Glyph.Coverage.data() + static_cast<std::size_t>(y) * Glyph.Width, Glyph.Width,
                    slanted.data() + static_cast<std::size_t>(y) * width + shiftOf(y));
    Glyph.Coverage = std::move(slanted);
    Glyph.Width = width;
}

FT_Fixed Fixed(double Value) {
    // FreeType matrices use 16.16 fixed point, where 1.0 is 65536.
    return static_cast<FT_Fixed>(std::lround(Value * 65536.0));
}

} // namespace

unsigned CodePointOf(Byte Char) {
    static constexpr unsigned short High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only 0x80 to 0x9F go through the table; other bytes are their own code point. 0x85 reads
    // entry 5, 0x2026, and 0xE9 stays 0xE9.
    return Char >= 0x80 && Char < 0xA0 ? High[Char - 0x80] : Char;
}

void TFontFace::TCloser::operator()(FT_FaceRec_* Face) const {
    FT_Done_Face(Face);
}

TFontFace& TFontFace::For(const TLogFont& LogFont) {
    TFaceCache& cache = Cache();
    TFaceKey key = KeyOf(LogFont);
    if (cache.Last && key == cache.LastKey) return *cache.Last;
    auto it = cache.Faces.find(key);
    if (it == cache.Faces.end()) {
        // The new face is built before the cache is touched, so a constructor that throws leaves
        // the cached faces as they were.
        auto face = std::make_unique<TFontFace>(LogFont);
        // A full cache is emptied outright, which ends every face handed out before. Last is left
        // pointing at a destroyed face until it is reassigned below.
        if (cache.Faces.size() >= TFaceCache::Capacity) cache.Faces.clear();
        it = cache.Faces.emplace(key, std::move(face)).first;
    }
    cache.LastKey = std::move(key);
    cache.Last = it->second.get();
    return *cache.Last;
}

TFontFace::TFontFace(const TLogFont& LogFont) {
    const bool bold = LogFont.Weight >= FW_BOLD;
    TFaceChoice choice = FindFace(LogFont.FaceName, bold, LogFont.Italic, LogFont.PitchAndFamily);
    // A raster face comes out at the asked height: the heights its strikes lack are drawn scalable.
    if (!choice.Scalable && !OpenBitmap(choice, LogFont)) {
        choice = FindRasterStandIn(bold, LogFont.Italic);
        if (choice.Files.empty())
            throw EInvalidOperation("No usable bitmap strike for the face \"" + LogFont.FaceName + "\"");
    }
    FScalable = choice.Scalable;
    FSynthesizeBold = choice.SynthesizeBold;
    FSynthesizeItalic = choice.SynthesizeItalic;
    if (FScalable) OpenScalable(choice, LogFont);
    FKerning = FT_HAS_KERNING(FFace.get());

    Byte pitchAndFamily = choice.Family;
    // Despite its name, this bit is set for variable-pitch fonts in the classic text metrics,
    // hence the negation.
    if (!choice.FixedPitch) pitchAndFamily |= TMPF_FIXED_PITCH;
    if (choice.TrueType) pitchAndFamily |= TMPF_TRUETYPE | TMPF_VECTOR;
    FMetric.tmPitchAndFamily = pitchAndFamily;
    FMetric.tmItalic = LogFont.Italic;
    // Every byte is drawn through the Windows-1252 table, whatever character set was asked for.
    FMetric.tmCharSet = ANSI_CHARSET;
    const int angle = NormalAngle(LogFont.Escapement);
    // Raster faces, and the outline standing in for one, are drawn unturned whatever angle was
    // asked for, since both report TrueType as false.
    FTurned = choice.TrueType && angle != 0;
    // Quarter turns use exact values, because the sine and cosine of a rounded pi would not come
    // out as exactly 0. An angle of 2700 picks index 3.
    static constexpr double quarterCos[] = {1, 0, -1, 0};
    static constexpr double quarterSin[] = {0, 1, 0, -1};
    if (FTurned && angle % 900 == 0) {
        FCos = quarterCos[angle / 900];
        FSin = quarterSin[angle / 900];
    } else if (FTurned) {
        // The angle is in tenths of a degree, so 1800 of them make pi: 450 gives pi / 4.
        const double radians = angle * std::numbers::pi / 1800.0;
        FCos = std::cos(radians);
        FSin = std::sin(radians);
    }
    // This has to come last: measuring 'x' rasterises and keeps that glyph, so the face, the
    // synthesis flags and the turn must already be final.
    if (FMetric.tmAveCharWidth == 0) FMetric.tmAveCharWidth = Glyph('x').Advance;
}

TFontFace::~TFontFace() = default;

void TFontFace::OpenScalable(const TFaceChoice& Choice, const TLogFont& LogFont) {
    FFace.reset(OpenFace(Choice.Files.front()));
    FT_Face face = FFace.get();
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks an absent OS/2 table with this version number; clearing the pointer sends the
    // code below to its fallbacks.
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;

    const double upem = face->units_per_EM;
    const double ascent = os2 ? os2->usWinAscent : face->ascender;
    // FreeType's descender is negative below the baseline, while usWinDescent is positive, so only
    // the former is negated.
    const double descent = os2 ? os2->usWinDescent : -face->descender;
    const int height = RequestedHeight(LogFont);
    // The height that follows is turned into an em size. With 2000 units per em and ascent plus
    // descent of 2500, a cell height of 20 gives an em of 20 * 2000 / 2500 = 16 pixels.
    const int width = RequestedWidth(LogFont);
    // A positive height is the cell; a negative one the em.
    const double em = height < 0 ? -height : height * upem / (ascent + descent);
    // Scales horizontally so that the face's average character width becomes the asked one. A
    // width of 10 with 2048 units per em and an average of 1024 gives 20. Without a width or a
    // usable average, the proportions are kept.
    const double emX = width > 0 && os2 && os2->xAvgCharWidth > 0 ? width * upem / os2->xAvgCharWidth : em;
    // Sizes are passed in 64ths of a point, and at 72 dots per inch a point is one pixel.
    FT_Set_Char_Size(face, std::lround(emX * 64), std::lround(em * 64), 72, 72);
    const double scale = em / upem;
    const double scaleX = emX / upem;

    if (FSynthesizeBold) {
        // The strength is a 24th of the em in 64ths of a pixel, but at least half a pixel. An em
        // of 48 gives 128, two pixels, and the advance grows by the same 2.
        FBoldStrength = std::max(32L, std::lround(em * 64 / 24));
        FBoldAdvance = std::max(1, static_cast<int>((FBoldStrength + 32) / 64));
    }
    FMetric.tmHeight = Nearest((ascent + descent) * scale);
    // The ascent rounds up but is capped at the height, and the descent takes the rest, so the two
    // always add up to tmHeight. An ascent of 9.05 and descent of 2.12 give height 11, ascent 10
    // and descent 1.
    FMetric.tmAscent = std::min(FMetric.tmHeight, Ceil(ascent * scale));
    FMetric.tmDescent = FMetric.tmHeight - FMetric.tmAscent;
    FMetric.tmInternalLeading = FMetric.tmHeight - Nearest(em);
    if (hhea) {
        // The line gap is reduced by whatever the cell already has beyond the hhea height. A gap
        // of 100, a cell of 2300 and an hhea height of 2250 leave 50 units; a negative rest
        // becomes 0.
        const double gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        FMetric.tmExternalLeading = std::max(0, Nearest(gap * scale));
    }
    if (os2) FMetric.tmAveCharWidth = Nearest(os2->xAvgCharWidth * scaleX) + FBoldAdvance;
    FMetric.tmMaxCharWidth = Ceil(face->max_advance_width * scaleX) + FBoldAdvance;

    FLines.UnderlineThickness = std::max(1, Nearest(face->underline_thickness * scale));
    // The underline position is the centre of the bar, measured upwards, so half the thickness is
    // taken off to reach its top row. With ascent 10, position -1 and thickness 1, the top is row
    // 11.
    FLines.UnderlineTop =
        FMetric.tmAscent - Nearest(face->underline_position * scale) - FLines.UnderlineThickness / 2;
    if (os2) {
        FLines.StrikeOutThickness = std::max(1, Nearest(os2->yStrikeoutSize * scale));
        // The OS/2 position already names the top of the strike-out bar, so no half thickness is
        // subtracted.
        FLines.StrikeOutTop = FMetric.tmAscent - Nearest(os2->yStrikeoutPosition * scale);
    } else {
        FLines.StrikeOutThickness = FLines.UnderlineThickness;
        FLines.StrikeOutTop = FMetric.tmAscent - Nearest(em * 0.3);
    }
}

bool TFontFace::OpenBitmap(const TFaceChoice& Choice, const TLogFont& LogFont) {
    const int height = RequestedHeight(LogFont);
    int bestDistance = 0;
    int bestEm = 0;
    for (const TFaceFile& file : Choice.Files) {
        std::unique_ptr<FT_FaceRec_, TCloser> face(OpenFace(file));
        // A file without a strike, or whose first strike cannot be selected, is passed over, and
        // the local pointer closes it.
        if (face->num_fixed_sizes < 1 || FT_Select_Size(face.get(), 0)) continue;
        const FT_Size_Metrics& m = face->size->metrics;
        const int em = m.y_ppem;
        const int cell = static_cast<int>((m.ascender - m.descender) >> 6);
        // A negative height is compared with the em and a positive one with the cell. For -11, an
        // em of 11 is at distance 0 and an em of 13 at distance 2.
        const int distance = std::abs(height < 0 ? em + height : cell - height);
        // Between two strikes as near, the smaller one keeps the text inside its cell.
        if (!FFace || distance < bestDistance || (distance == bestDistance && em < bestEm)) {
            FFace = std::move(face);
            bestDistance = distance;
            bestEm = em;
        }
    }
    if (!FFace || bestDistance != 0) {
        FFace.reset();
        return false;
    }
    const FT_Size_Metrics& m = FFace->size->metrics;
    FBoldAdvance = FSynthesizeBold ? 1 : 0;
    FMetric.tmAscent = static_cast<int>(m.ascender >> 6);
    // The descender is negative and the shift rounds down, so part of a pixel counts as a whole
    // one: -160 shifts to -3 and gives a descent of 3.
    FMetric.tmDescent = static_cast<int>(-(m.descender >> 6));
    FMetric.tmHeight = FMetric.tmAscent + FMetric.tmDescent;
    FMetric.tmInternalLeading = FMetric.tmHeight - m.y_ppem;
    FMetric.tmMaxCharWidth = static_cast<int>(m.max_advance >> 6) + FBoldAdvance;
    // Raster fonts carry no bar positions: the underline one row below the baseline where the
    // descent leaves room, the strike-out through the middle of the lower-case letters.
    FLines.UnderlineTop = FMetric.tmAscent + (FMetric.tmDescent >= 2 ? 1 : 0);
    FLines.UnderlineThickness = 1;
    FLines.StrikeOutTop = FMetric.tmAscent - Nearest(m.y_ppem * 0.3);
    FLines.StrikeOutThickness = 1;
    return true;
}

const TGlyph& TFontFace::Glyph(Byte Char) {
    TGlyph& glyph = FGlyphs[Char];
    if (!glyph.Loaded) Rasterise(glyph, Char);
    return glyph;
}

void TFontFace::Rasterise(TGlyph& Glyph, Byte Char) {
    FT_Face face = FFace.get();
    // The slot is reused by every load on this face, so the rendered bitmap is copied out before
    // the next one.
    FT_GlyphSlot slot = face->glyph;
    // Set before anything can fail, so a character that cannot be loaded stays blank and is not
    // tried again.
    Glyph.Loaded = true;
    Glyph.Index = FT_Get_Char_Index(face, CodePointOf(Char));
    if (FScalable) {
        // Embedded bitmaps are refused because the steps below work on outlines.
        if (FT_Load_Glyph(face, Glyph.Index, FT_LOAD_NO_BITMAP) || slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return;
        // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 355 gives 387 >>
        // 6 = 6. The value is taken before any turn, so it stays a distance along the baseline.
        Glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FSynthesizeBold) {
            FT_Outline_Embolden(&slot->outline, FBoldStrength);
            Glyph.Advance += FBoldAdvance;
        }
        if (FSynthesizeItalic) {
            // The shear moves each point right by 0.2126 of its height, about 2 pixels at 10 above
            // the baseline. It must come before the turn, or it would lean the glyph along the
            // wrong axis.
            FT_Matrix shear{0x10000, Fixed(0.2126), 0, 0x10000}; // 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (FTurned) {
            // With y pointing up this turns counter-clockwise: at 900, the point (1, 0) moves to
            // (0, 1).
            FT_Matrix turn{Fixed(FCos), Fixed(-FSin), Fixed(FSin), Fixed(FCos)};
            FT_Outline_Transform(&slot->outline, &turn);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return;
        CopyCoverage(slot->bitmap, Glyph);
        Glyph.Left = slot->bitmap_left;
        // FreeType measures the top upwards from the baseline, while Top counts downwards, so 9
        // becomes -9.
        Glyph.Top = -slot->bitmap_top;
        return;
    }
    if (FT_Load_Glyph(face, Glyph.Index, FT_LOAD_DEFAULT) || slot->format != FT_GLYPH_FORMAT_BITMAP) return;
    Glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    CopyCoverage(slot->bitmap, Glyph);
    Glyph.Left = slot->bitmap_left;
    Glyph.Top = -slot->bitmap_top;
    if (FSynthesizeBold) {
        WidenByOnePixel(Glyph);
        Glyph.Advance += FBoldAdvance;
    }
    // Slant reads Glyph.Top, so it has to follow the assignment above.
    if (FSynthesizeItalic) Slant(Glyph, FMetric.tmDescent);
}

int TFontFace::Kerning(Byte Left, Byte Right) {
    if (!FKerning) return 0;
    // The table of every byte pair is allocated only when a face that has kerning is first asked
    // for a pair.
    if (FKerningPairs.empty()) FKerningPairs.assign(256 * 256, UnknownKerning);
    signed char& pair = FKerningPairs[Left * 256 + Right];
    if (pair == UnknownKerning) {
        const unsigned left = Glyph(Left).Index, right = Glyph(Right).Index;
        FT_Vector kern{};
        // Index 0 means the face lacks the character, and such a pair gets no kerning; neither
        // does one whose lookup fails.
        if (!left || !right || FT_Get_Kerning(FFace.get(), left, right, FT_KERNING_DEFAULT, &kern))
            kern.x = 0;
        // Rounds from 64ths to whole pixels, so -70 gives -38 >> 6 = -1, and the clamp makes the
        // result fit a signed char.
        pair = static_cast<signed char>(std::clamp<FT_Pos>((kern.x + 32) >> 6, -127, 127));
    }
    return pair;
}

} // namespace fw
