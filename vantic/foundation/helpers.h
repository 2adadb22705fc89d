// The library's free routines that need no dataset: value matching and trimming, component naming,
// the per-user directory, the minimum edit height, the button-face painter and the avoidance step.
// They keep no state of their own.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/component.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "vantic/foundation/types.h"

#include <string>

namespace vantic {

// True when one of the ';'-separated items of List (blanks around each dropped) equals Value,
// without case.
bool xkValueMatch(const std::string& List, const std::string& Value);
// S without leading and trailing blanks (character 32 only); empty when nothing else is left.
std::string xkAllTrim(const std::string& S);
// True when no component owned by Owner has that name (without case).
bool TryName(const std::string& Name, fw::TComponent* Owner);
// The first free name of the class name without its leading "T", followed by 1, 2, 3 ...
std::string UniqueName(fw::TComponent* Component);
// The directory bare INI names resolve in, with a trailing separator.
std::string xkWinDir();
// The edit height for Font: its character height plus a quarter of the smaller of it and the
// system font's. The system font is the screen's default font, the one a screen device context
// (fw::GetDC(0)) carries: read from it rather than assumed, so edits size themselves by the
// same face the platform measures with.
int GetMinFontHeight(fw::TFont* Font);
// Paints a button face on Client and answers the rectangle inside its bevels (moved by one pixel
// down and right when IsDown).
fw::TRect xkDrawButtonFace(fw::TCanvas* Canvas, const fw::TRect& Client, int BevelWidth, TxkButtonStyle Style,
                           bool IsRounded, bool IsDown, bool IsFocused);
// Nudges Control one pixel away from the point (X, Y) of its own coordinates.
void xkCheckAvoidance(fw::TControl* Control, int X, int Y);

} // namespace vantic
