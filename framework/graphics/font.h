// TFont: the logical font a canvas draws text with, and raw font handles.
//
// A font is a set of attributes (face name, height, style, pitch, character set, escapement); it
// names no installed file. Text measuring and drawing (framework/graphics/text_render.h) resolve
// the attributes to an installed face when they need one. A raw font handle (HFONT) is a value
// naming such a set of attributes, made by CreateFont and released by DeleteObject, as in the
// classic API; assigning one to a TFont makes the font take its attributes.
#pragma once

#include "framework/core/events.h"
#include "framework/core/persistent.h"
#include "framework/core/properties.h"
#include "framework/core/set.h"
#include "framework/core/types.h"
#include "framework/graphics/colors.h"

#include <cstdint>
#include <string>

namespace fw {

FW_ENUM(TFontStyle, Byte,
        {
            fsBold,
            fsItalic,
            fsUnderline,
            fsStrikeOut,
        })
using TFontStyles = TSet<TFontStyle>;

FW_ENUM(TFontPitch, Byte,
        {
            fpDefault,
            fpVariable,
            fpFixed,
        })

using TFontCharset = Byte;
using TFontName = std::string;

// CreateFont's arguments, with the classic values.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr Byte OUT_DEFAULT_PRECIS = 0;
inline constexpr Byte CLIP_DEFAULT_PRECIS = 0;
inline constexpr Byte DEFAULT_QUALITY = 0;
// The low two bits of the pitch-and-family argument.
inline constexpr Byte DEFAULT_PITCH = 0;
inline constexpr Byte FIXED_PITCH = 1;
inline constexpr Byte VARIABLE_PITCH = 2;

// Everything a font handle names. Height follows the font's rule (negative: character height in
// pixels; positive: cell height; 0: the default height). Width 0 keeps the face's proportions;
// otherwise it is the average character width the text is stretched to. Angles are in tenths of a
// degree, counter-clockwise.
struct TLogFont {
    int Height = -11;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TFontCharset CharSet = DEFAULT_CHARSET;
    Byte PitchAndFamily = DEFAULT_PITCH;
    TFontName FaceName = "MS Sans Serif";
    bool operator==(const TLogFont&) const = default;
};

// An opaque font-handle value; 0 is no font.
using HFONT = std::uintptr_t;

// A new handle for these attributes (Width 0 keeps the face's proportions). The caller releases it
// with DeleteObject, unless it gives the handle to a TFont, which then owns it.
HFONT CreateFont(int Height, int Width, int Escapement, int Orientation, int Weight, bool Italic,
                 bool Underline, bool StrikeOut, TFontCharset CharSet, Byte OutPrecision, Byte ClipPrecision,
                 Byte Quality, Byte PitchAndFamily, const std::string& FaceName);
HFONT CreateFontIndirect(const TLogFont& LogFont);
// Releases a handle; false when Handle names no live font.
bool DeleteObject(HFONT Handle);
// The attributes of a live handle; false (and LogFont untouched) when Handle names none.
bool GetLogFont(HFONT Handle, TLogFont& LogFont);

class TFont : public TPersistent {
    FW_CLASS(TFont, TPersistent)

public:
    // The pixel density Size is measured against.
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    ~TFont() override;

    // Streamed as the classic font is: every attribute always, the pitch unless default, and
    // Size never (Height says it).
    static void Published(TPublisher<TFont>& P);

    // Copies another TFont's attributes (colour included) and fires OnChange once when anything
    // differs; other sources go through TPersistent's rules.
    void Assign(TPersistent* Source) override;

    const TFontName& Name() const { return FData.FaceName; }
    void SetName(const TFontName& Value);
    // Negative: character height in pixels (the em size); positive: cell height.
    int Height() const { return FData.Height; }
    void SetHeight(int Value);
    // Points at PixelsPerInch: -Height * 72 / 96, rounded halves to even.
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch Value);
    TFontCharset Charset() const { return FData.CharSet; }
    void SetCharset(TFontCharset Value);
    // Escapement of the text in tenths of a degree, counter-clockwise.
    int Orientation() const { return FData.Escapement; }
    void SetOrientation(int Value);

    // A handle naming the font's current attributes, owned by the font and valid until the next
    // change. Setting a handle makes the font take that handle's attributes and own the handle.
    HFONT Handle() const;
    void SetHandle(HFONT Value);

    // The whole attribute record (what Handle names); the colour is not part of it.
    const TLogFont& LogFont() const { return FData; }

    // Fired once for every change of an attribute or the colour; never for a write of the same value.
    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    void SetData(const TLogFont& Value, TColor Color);
    template <class T> void SetField(T TLogFont::*Field, const T& Value) {
        TLogFont lf = FData;
        lf.*Field = Value;
        SetData(lf, FColor);
    }
    void ReleaseHandle() const;

    TLogFont FData;
    TColor FColor = clWindowText;
    mutable HFONT FHandle = 0;
};

} // namespace fw
