/*
 * Converts colours between three forms: a TColor value, its identifier or hexadecimal text, and
 * the RGB value finally shown. Negative values refer to entries of a fixed system scheme and are
 * resolved by ColorToRGB before any colour matching. One name table serves lookups in both
 * directions as well as the registration done at program start. Matching to what a device can show
 * depends on a process-wide colour depth, which selects between a 16-colour palette, a static
 * palette extended by the caller's, and no reduction at all.
 */
#include "framework/graphics/colors.h"

#include "framework/core/exceptions.h"
#include "framework/core/properties.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <strings.h>

namespace fw {

namespace {

// The classic light scheme, by system-colour index.
constexpr std::array<TColor, 25> ClassicScheme = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application work space
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(192, 192, 192), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
};

struct TColorIdent {
    TColor Value;
    const char* Name;
};

// Streaming writes the first name of a value, so clSilver wins over clLtGray.
constexpr TColorIdent ColorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

// The order is visible to callers through VgaColors, and it decides ties in Nearest, where the
// earlier entry wins.
constexpr TColor VgaPalette[] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                                 clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// The static colours a palette device always shows: the VGA colours and four more.
constexpr TColor StaticPalette[] = {clBlack,
                                    clMaroon,
                                    clGreen,
                                    clOlive,
                                    clNavy,
                                    clPurple,
                                    clTeal,
                                    clSilver,
                                    RGB(192, 220, 192),
                                    RGB(166, 202, 240),
                                    RGB(255, 251, 240),
                                    RGB(160, 160, 164),
                                    clGray,
                                    clRed,
                                    clLime,
                                    clYellow,
                                    clBlue,
                                    clFuchsia,
                                    clAqua,
                                    clWhite};

// Streaming and the designer write colour properties by these names.
const bool ColorIdentsRegistered = [] {
    // Runs during static initialisation, with the bool existing only to trigger it. The name table
    // is constexpr, so it is ready by then whatever the initialisation order.
    std::vector<TIdentMapEntry> map;
    for (const TColorIdent& i : ColorIdents) map.push_back({i.Value, i.Name});
    RegisterIntegerConsts("TColor", std::move(map));
    return true;
}();

// Shared by the whole process and changed through SetDeviceColorDepth; GetNearestColor reads it on
// each call.
int GDeviceColorDepth = 32;

// The palette must not be empty, as its first entry is read at once. Both sides must be plain RGB
// values, because the channels are extracted without resolving system colours.
TColor Nearest(std::span<const TColor> Palette, TColor Color) {
    TColor best = Palette.front();
    long bestDistance = -1;
    for (TColor c : Palette) {
        const long dr = GetRValue(c) - GetRValue(Color);
        const long dg = GetGValue(c) - GetGValue(Color);
        const long db = GetBValue(c) - GetBValue(Color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

std::span<const TColor, 16> VgaColors() {
    return VgaPalette;
}

TColor GetSysColor(int Index) {
    if (Index < 0 || Index >= static_cast<int>(ClassicScheme.size())) return clBlack;
    return ClassicScheme[static_cast<std::size_t>(Index)];
}

// A set top bit makes the value negative and marks a system colour whose index is the low byte:
// 0x8000000F is index 15, button face, which resolves to RGB(192, 192, 192). For other values the
// top byte is dropped.
TColor ColorToRGB(TColor Color) {
    if (Color < 0) return GetSysColor(Color & 0xFF);
    return Color & 0xFFFFFF;
}

// Compares the value exactly, without resolving system colours, so a system colour keeps its own
// name even if its RGB value equals that of a named colour.
std::optional<String> ColorToIdent(TColor Color) {
    for (const TColorIdent& i : ColorIdents)
        if (i.Value == Color) return String(i.Name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const String& Ident) {
    for (const TColorIdent& i : ColorIdents)
        if (strcasecmp(i.Name, Ident.c_str()) == 0) return i.Value;
    return std::nullopt;
}

String ColorToString(TColor Color) {
    if (auto ident = ColorToIdent(Color)) return *ident;
    char text[16];
    // Colours without a name become eight hexadecimal digits with blue before green before red, so
    // RGB(255, 251, 240) is written as $00F0FBFF. StringToColor reads this form back to the same
    // value.
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(Color));
    return text;
}

// Tries the names first, ignoring case, then a number: hexadecimal after a dollar sign, otherwise
// decimal.
TColor StringToColor(const String& Value) {
    if (auto color = IdentToColor(Value)) return *color;
    const bool hex = !Value.empty() && Value[0] == '$';
    const String digits = hex ? Value.substr(1) : Value;
    // strtoll skips leading white space by itself, so it is refused here. An empty string or a
    // lone dollar sign also falls through to the exception.
    if (!digits.empty() && !std::isspace(static_cast<unsigned char>(digits[0]))) {
        char* end = nullptr;
        const long long number = std::strtoll(digits.c_str(), &end, hex ? 16 : 10);
        // Hexadecimal covers the full unsigned 32 bits because system colours have the top bit
        // set: $8000000F passes and the cast makes it negative. Decimal text has to give that
        // colour as the signed number -2147483633.
        const bool inRange =
            hex ? number >= 0 && number <= 0xFFFFFFFFLL : number >= INT32_MIN && number <= INT32_MAX;
        // The end test refuses trailing characters, so 12x is an error rather than 12.
        if (*end == '\0' && inRange) return static_cast<TColor>(static_cast<std::uint32_t>(number));
    }
    throw EConvertError("'" + Value + "' is not a valid integer value");
}

int DeviceColorDepth() {
    return GDeviceColorDepth;
}

void SetDeviceColorDepth(int BitsPerPixel) {
    GDeviceColorDepth = BitsPerPixel;
}

// Up to 4 bits the choice is among the VGA colours and Palette is ignored; above 8 bits the colour
// is returned resolved but otherwise unchanged. Depths in between use the static colours plus
// those of Palette, if given.
TColor GetNearestColor(TColor Color, HPALETTE Palette) {
    const TColor rgb = ColorToRGB(Color);
    if (GDeviceColorDepth <= 4) return Nearest(VgaPalette, rgb);
    if (GDeviceColorDepth > 8) return rgb;
    // The static colours come first, so they win a tie against the caller's entries, and the list
    // is never empty when Nearest reads it.
    std::vector<TColor> shown(std::begin(StaticPalette), std::end(StaticPalette));
    if (Palette)
        for (TColor c : Palette->Colors) shown.push_back(ColorToRGB(c));
    return Nearest(shown, rgb);
}

} // namespace fw
