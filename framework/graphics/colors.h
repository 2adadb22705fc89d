// TColor: 32-bit colour values. 0x00BBGGRR for RGB colours; system colours are negative (the
// system-colour flag 0x80000000 plus an index), so they store as negative integers.
#pragma once

#include "framework/core/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fw {

using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

// System colours: the flag plus the classic colour index.
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// Not a colour: "nothing" and "whatever the owner's default is".
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGB(Byte R, Byte G, Byte B) {
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}
constexpr Byte GetRValue(TColor Color) {
    return static_cast<Byte>(Color & 0xFF);
}
constexpr Byte GetGValue(TColor Color) {
    return static_cast<Byte>((Color >> 8) & 0xFF);
}
constexpr Byte GetBValue(TColor Color) {
    return static_cast<Byte>((Color >> 16) & 0xFF);
}

// The colour of a system-colour index in the classic light scheme.
TColor GetSysColor(int Index);
// A system colour resolved to its RGB value; RGB colours pass through (without their high byte).
TColor ColorToRGB(TColor Color);

// "clBtnFace" and the like; nothing for a colour without a name.
std::optional<String> ColorToIdent(TColor Color);
std::optional<TColor> IdentToColor(const String& Ident);
// An identifier where the colour has one, otherwise "$00BBGGRR".
String ColorToString(TColor Color);
// Accepts an identifier (any case), "$hex" or a decimal integer; raises EConvertError otherwise.
TColor StringToColor(const String& Value);

// The sixteen colours of the VGA palette, in the order of a 16-colour bitmap's default palette.
std::span<const TColor, 16> VgaColors();

// The colour depth of the display device: 4 (the 16-colour VGA palette), 8 (the 20 static
// colours of a 256-colour palette device) or anything above 8 for true colour (the default).
int DeviceColorDepth();
void SetDeviceColorDepth(int BitsPerPixel);
// A logical palette: the colours an indexed image was made with. HPALETTE 0 is no palette.
struct TPaletteEntries {
    std::vector<TColor> Colors;
};
using HPALETTE = const TPaletteEntries*;

// The nearest colour the device shows solid; a brush whose colour differs from it is dithered.
// A palette device also shows the colours of the realised palette solid.
TColor GetNearestColor(TColor Color, HPALETTE Palette = nullptr);

} // namespace fw
