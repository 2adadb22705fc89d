/*
 * Independent routines that compare and trim text, find free component names, measure edit
 * heights, paint a button face and push a control away from a point. They share no state and work
 * from their arguments and what the framework reports. The painter and the avoidance step act on
 * the canvas or control they are given, while the others answer a value.
 */
#include "vantic/foundation/helpers.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"
#include "framework/graphics/edges.h"
#include "framework/graphics/text_render.h"

#include <algorithm>
#include <array>

namespace vantic {

bool xkValueMatch(const std::string& List, const std::string& Value) {
    int pos = 1;
    while (pos <= static_cast<int>(List.size())) {
        // ExtractFieldName moves pos, which counts from 1, past the item it returns; that is what
        // ends the loop. An empty List never enters it and answers false.
        if (fw::AnsiSameText(fw::ExtractFieldName(List, pos), Value)) return true;
    }
    return false;
}

std::string xkAllTrim(const std::string& S) {
    const auto first = S.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // With two blanks before "ab" and one after, first is 2 and the last non-blank is 3, so 2
    // characters are taken.
    return S.substr(first, S.find_last_not_of(' ') - first + 1);
}

bool TryName(const std::string& Name, fw::TComponent* Owner) {
    return Owner->FindComponent(Name) == nullptr;
}

std::string UniqueName(fw::TComponent* Component) {
    std::string base = Component->ClassName();
    if (!base.empty() && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    fw::TComponent* owner = Component->Owner();
    for (int number = 1;; ++number) {
        std::string name = base + std::to_string(number);
        // Without an owner no name can clash, so number 1 is taken at once; a TButton whose owner
        // already has Button1 gets Button2.
        if (!owner || TryName(name, owner)) return name;
    }
}

std::string xkWinDir() {
    return fw::IncludeTrailingPathDelimiter(fw::WindowsDirectory());
}

int GetMinFontHeight(fw::TFont* Font) {
    const fw::HDC screen = fw::GetDC(0);
    const int systemHeight = fw::GetTextMetrics(*screen->Font()).tmHeight;
    fw::ReleaseDC(0, screen);
    const int height = fw::GetTextMetrics(*Font).tmHeight;
    // Integer division: a font height of 20 against a system height of 16 gives 20 + 16 / 4 = 24.
    return height + std::min(systemHeight, height) / 4;
}

namespace {

void FramePair(fw::TCanvas* Canvas, fw::TRect& R, fw::TColor Outer1, fw::TColor Outer2, fw::TColor Inner1,
               fw::TColor Inner2) {
    fw::Frame3D(Canvas, R, Outer1, Outer2, 1);
    fw::Frame3D(Canvas, R, Inner1, Inner2, 1);
}

} // namespace

fw::TRect xkDrawButtonFace(fw::TCanvas* Canvas, const fw::TRect& Client, int BevelWidth, TxkButtonStyle Style,
                           bool IsRounded, bool IsDown, bool IsFocused) {
    fw::TRect R = Client;
    if (Style == bsWin32) {
        Canvas->Brush()->SetColor(fw::clBtnFace);
        Canvas->Brush()->SetStyle(fw::bsSolid);
        Canvas->FillRect(R);
        if (IsDown)
            FramePair(Canvas, R, fw::clBtnShadow, fw::clBtnHighlight, fw::clWindowFrame, fw::clBtnShadow);
        else
            FramePair(Canvas, R, fw::clBtnShadow, fw::clWindowFrame, fw::clBtnHighlight, fw::clBtnShadow);
    } else {
        Canvas->Pen()->SetColor(fw::clWindowFrame);
        Canvas->Brush()->SetColor(fw::clBtnFace);
        Canvas->Brush()->SetStyle(fw::bsSolid);
        Canvas->Rectangle(R);
        if (IsRounded) {
            Canvas->SetPixels(R.Left, R.Top, fw::clBtnFace);
            Canvas->SetPixels(R.Left, R.Bottom - 1, fw::clBtnFace);
            Canvas->SetPixels(R.Right - 1, R.Top, fw::clBtnFace);
            Canvas->SetPixels(R.Right - 1, R.Bottom - 1, fw::clBtnFace);
        }
        if (IsFocused) {
            R = fw::InflateRect(R, -1, -1);
            // The clear brush keeps the face already painted, so this adds just a second outline.
            Canvas->Brush()->SetStyle(fw::bsClear);
            Canvas->Rectangle(R);
        }
        R = fw::InflateRect(R, -1, -1);
        if (!IsDown) {
            fw::Frame3D(Canvas, R, fw::clBtnHighlight, fw::clBtnShadow, BevelWidth);
        } else {
            Canvas->Pen()->SetColor(fw::clBtnShadow);
            const std::array<fw::TPoint, 3> points = {fw::TPoint{R.Left, R.Bottom - 1},
                                                      fw::TPoint{R.Left, R.Top}, fw::TPoint{R.Right, R.Top}};
            Canvas->Polyline(points);
        }
    }
    // Measured from Client, not from R, so style and focus do not change it: a 75 by 25 face with
    // BevelWidth 2 gives (2, 2, 73, 23), or (3, 3, 74, 24) when down.
    fw::TRect inner = fw::InflateRect(Client, -BevelWidth, -BevelWidth);
    if (IsDown) inner = fw::OffsetRect(inner, 1, 1);
    return inner;
}

void xkCheckAvoidance(fw::TControl* Control, int X, int Y) {
    const int W = Control->Width();
    const int H = Control->Height();
    int dx = 0;
    int dy = 0;
    // For a width of 90 the middle column is 30 to 60. A point at the middle of an edge moves the
    // control straight off that edge; any other point, inner ones included, moves it diagonally.
    const bool middleColumn = W / 3 <= X && X <= W - W / 3;
    const bool middleRow = H / 3 <= Y && Y <= H - H / 3;
    if (middleColumn && Y == H - 1)
        dy = -1;
    else if (middleColumn && Y == 0)
        dy = 1;
    else if (X == 0 && middleRow)
        dx = 1;
    else if (X == W - 1 && middleRow)
        dx = -1;
    else {
        dx = X <= W / 2 ? 1 : -1;
        dy = Y <= H / 2 ? 1 : -1;
    }
    Control->SetBounds(Control->Left() + dx, Control->Top() + dy, W, H);
}

} // namespace vantic
