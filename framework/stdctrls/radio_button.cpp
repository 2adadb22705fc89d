/*
 * Keeps one radio button checked among those sharing a parent and paints its round mark pixel by
 * pixel from character tables. Toggle and code both go through SetChecked, which updates this
 * button, then unchecks its siblings, then raises Click.
 */
#include "framework/stdctrls/radio_button.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace fw {

FW_IMPLEMENT_CLASS(TRadioButton)

namespace {
const bool Registered = (RegisterClasses({TRadioButton::StaticClass()}), true);

// Rows of the 12 x 12 round mark: outer shadow ring, inner dark ring, highlight rings, the face.
// 'a' shadow, 'b' dark shadow, 'c' light, 'd' highlight, 'w' the well; '.' is left alone.
constexpr const char* Ring[] = {
    "....aaaa....", "..aabbbbaa..", ".abbwwwwbbd.", ".abwwwwwwcd.", "abwwwwwwwwcd", "abwwwwwwwwcd",
    "abwwwwwwwwcd", "abwwwwwwwwcd", ".abwwwwwwcd.", ".accwwwwccd.", "..ddccccdd..", "....dddd....",
};
// Four pixels square, centred in the 12-pixel ring by an offset of (12 - 4) / 2 = 4.
constexpr const char* Dot[] = {".##.", "####", "####", ".##."};
} // namespace

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    // Stored before the siblings are visited. Their SetChecked(false) returns before the loop, so
    // the recursion is one level deep.
    FChecked = Value;
    // The tab stop follows the check, so Tab reaches the checked button rather than each one in
    // turn.
    SetTabStop(Value);
    Invalidate();
    if (!Value) return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->SetChecked(false);
    // Comes last, so a handler already sees the siblings unchecked.
    Click();
}

void TRadioButton::PaintMark(const TRect& Rect) {
    TCanvas* c = Canvas();
    // A disabled or pressed button shows its well in the face colour.
    const TColor well = Enabled() && !Pressed() ? clWindow : clBtnFace;
    const int left = Rect.Left;
    const int top = Rect.Top;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            TColor color;
            switch (Ring[y][x]) {
            case 'a':
                color = clBtnShadow;
                break;
            case 'b':
                color = cl3DDkShadow;
                break;
            case 'c':
                color = cl3DLight;
                break;
            case 'd':
                color = clBtnHighlight;
                break;
            case 'w':
                color = well;
                break;
            default:
                // Goes on to the next pixel, so SetPixels is never reached with color unset.
                continue;
            }
            c->SetPixels(left + x, top + y, color);
        }
    if (!FChecked) return;
    const TColor dot = Enabled() ? clWindowText : clGrayText;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (Dot[y][x] == '#') c->SetPixels(left + 4 + x, top + 4 + y, dot);
}

void TRadioButton::Published(TPublisher<TRadioButton>& P) {
    PublishButtonControl(P);
    P.Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
}

} // namespace fw
