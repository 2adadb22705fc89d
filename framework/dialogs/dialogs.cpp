/*
 * Builds message boxes at run time, shows them modally and returns the modal result.
 * CreateMessageDialog measures the text, sizes the form around it and adds the buttons asked for;
 * MessageDlg and ShowMessage show that form as it is. MessageBox first translates its flag bits
 * into a type and a button set, then replaces the caption and the default button. Both ways end in
 * ShowModalAndFree, which owns the form from then on. During static initialization MessageBox is
 * also installed as the box for exceptions that nothing handled.
 */
#include "framework/dialogs/dialogs.h"

#include "framework/backends/backend.h"
#include "framework/controls/custom_controls.h"
#include "framework/core/class_impl.h"
#include "framework/forms/application.h"
#include "framework/forms/screen.h"
#include "framework/stdctrls/button.h"

#include <algorithm>
#include <array>

namespace fw {

namespace {

struct TButtonInfo {
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

// Indexed by TMsgDlgBtn, so the rows must keep the order of that enumeration. The same order
// places the buttons from left to right, whatever order the caller lists them in. Help has mrNone,
// so it gives no result to end the box with.
constexpr std::array<TButtonInfo, 11> ButtonInfos{{
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
}};

// The nullptr for other types makes CreateMessageDialog fall back to the application's title.
const char* CaptionOf(TMsgDlgType Type) {
    switch (Type) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    default:
        return nullptr;
    }
}

// The dialog's text, word-wrapped in its bounds.
class TMessageText : public TGraphicControl {
    FW_CLASS(TMessageText, TGraphicControl)

public:
    explicit TMessageText(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
    // Font and wrapping flags must match the measurement in CreateMessageDialog, or lines could
    // break elsewhere and be cut off. DT_NOPREFIX shows an '&' in the message as it is.
    void Paint() override {
        TRect r = ClientRect();
        Canvas()->Font()->Assign(Font());
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->DrawText(Caption(), r, DT_WORDBREAK | DT_NOPREFIX);
    }
};

// The dialog's icon: a round sign in the type's colour with its mark.
class TMessageIcon : public TGraphicControl {
    FW_CLASS(TMessageIcon, TGraphicControl)

public:
    TMessageIcon(TComponent* AOwner, TMsgDlgType Type) : TGraphicControl(AOwner), FType(Type) {}

protected:
    void Paint() override {
        // Both arrays are indexed by the type and have four entries, so mtCustom must not get
        // here; CreateMessageDialog makes no icon for it.
        static constexpr TColor colours[] = {clYellow, clRed, clBlue, clBlue};
        static constexpr const char* marks[] = {"!", "X", "i", "?"};
        TCanvas* c = Canvas();
        c->Brush()->SetColor(colours[FType]);
        c->Pen()->SetColor(clBlack);
        c->Ellipse(ClientRect());
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-20);
        c->Font()->SetStyle({fsBold});
        c->Font()->SetColor(FType == mtWarning ? clBlack : clWhite);
        c->Brush()->SetStyle(bsClear);
        TRect r = ClientRect();
        c->DrawText(marks[FType], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

private:
    TMsgDlgType FType;
};

FW_IMPLEMENT_CLASS(TMessageText)
FW_IMPLEMENT_CLASS(TMessageIcon)

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonSpacing = 8;
constexpr int Margin = 12;
constexpr int IconSize = 32;

} // namespace

// The caller must free the returned form, though the application owns it. If building fails
// halfway, the form is freed here and the exception passed on.
TCustomForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    auto* form = new TForm(Application());
    try {
        form->SetBorderStyle(bsDialog);
        form->SetBorderIcons({biSystemMenu});
        form->SetPosition(poScreenCenter);
        form->SetName("MessageDialog");
        const char* caption = CaptionOf(DlgType);
        form->SetCaption(caption ? caption : Application()->Title());
        form->Font()->SetName("MS Sans Serif");
        form->Font()->SetHeight(-11);

        auto* text = new TMessageText(form);
        text->SetName("Message");
        text->SetParent(form);
        text->SetCaption(Msg);
        text->Font()->Assign(form->Font());
        // The text may take half the screen's width, but at least 200: 512 on a screen 1024 wide.
        // DT_CALCRECT draws nothing and fits the rectangle to the wrapped text, so the canvas
        // needs the message font beforehand.
        TRect measured = Rect(0, 0, std::max(Screen()->Width() / 2, 200), 0);
        form->Canvas()->Font()->Assign(form->Font());
        form->Canvas()->DrawText(Msg, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);

        int textLeft = Margin;
        if (DlgType != mtCustom) {
            auto* icon = new TMessageIcon(form, DlgType);
            icon->SetName("Image");
            icon->SetParent(form);
            icon->SetBounds(Margin, Margin, IconSize, IconSize);
            // The text starts at 12 without an icon and at 12 + 32 + 12 = 56 with one.
            textLeft += IconSize + Margin;
        }
        text->SetBounds(textLeft, Margin, measured.Width(), measured.Height());

        int count = 0;
        for (std::size_t i = 0; i < ButtonInfos.size(); ++i)
            if (Buttons.Contains(static_cast<TMsgDlgBtn>(i))) ++count;
        // Three buttons take 3 * 75 + 2 * 8 = 241. An empty set gives -8, and the text then
        // decides the width below.
        const int buttonsWidth = count * ButtonWidth + (count - 1) * ButtonSpacing;
        // The icon keeps the content at least 32 high, so a one-line text does not bring the
        // buttons up against it.
        const int contentHeight = std::max(measured.Height(), DlgType != mtCustom ? IconSize : 0);
        const int width = std::max(textLeft + measured.Width() + Margin, buttonsWidth + 2 * Margin);
        form->SetClientSize(width, Margin + contentHeight + Margin + ButtonHeight + Margin);

        // If none of the three is in the set, no button equals defaultButton in the loop below and
        // none becomes the default.
        const TMsgDlgBtn defaultButton = Buttons.Contains(mbOK)    ? mbOK
                                         : Buttons.Contains(mbYes) ? mbYes
                                                                   : mbRetry;
        // A lone OK is both default and cancel button, so Escape closes the box too. Abort, Retry
        // and Ignore together have no cancel button.
        const TMsgDlgBtn cancelButton = Buttons.Contains(mbCancel) ? mbCancel
                                        : Buttons.Contains(mbNo)   ? mbNo
                                                                   : mbOK;
        int x = (width - buttonsWidth) / 2;
        for (std::size_t i = 0; i < ButtonInfos.size(); ++i) {
            const auto b = static_cast<TMsgDlgBtn>(i);
            if (!Buttons.Contains(b)) continue;
            auto* button = new TButton(form);
            button->SetName(ButtonInfos[i].Name);
            button->SetParent(form);
            button->SetCaption(ButtonInfos[i].Caption);
            button->SetModalResult(ButtonInfos[i].Result);
            button->SetBounds(x, Margin + contentHeight + Margin, ButtonWidth, ButtonHeight);
            if (b == defaultButton) {
                button->SetDefault(true);
                form->SetActiveControl(button);
            }
            if (b == cancelButton) button->SetCancel(true);
            x += ButtonWidth + ButtonSpacing;
        }
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

namespace {

// Shows a dialog modally and frees it, also when the loop fails.
int ShowModalAndFree(TCustomForm* Form) {
    try {
        const int result = Form->ShowModal();
        Form->Free();
        return result;
    } catch (...) {
        Form->Free();
        throw;
    }
}

} // namespace

// The application shows what nothing handled in a box with the stop icon.
const bool ExceptionBoxInstalled = (SetExceptionBox([](const std::string& Text, const std::string& Title) {
                                        // The lambda builds the box only when it is called, so
                                        // nothing is shown or created at start-up. MB_ICONSTOP has
                                        // the value of MB_ICONHAND and thus gives the error type.
                                        MessageBox(Text, Title, MB_OK | MB_ICONSTOP);
                                    }),
                                    true);

// The last argument is accepted and ignored.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    return ShowModalAndFree(CreateMessageDialog(Msg, DlgType, Buttons));
}

void ShowMessage(const std::string& Msg) {
    MessageDlg(Msg, mtCustom, {mbOK}, 0);
}

int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    // Indexed by the low four bits of the flags, from MB_OK (0) to MB_RETRYCANCEL (5); higher
    // values fall back to a single OK. MB_YESNO | MB_ICONQUESTION is 0x24, so the set is 4 and the
    // icon bits are 0x20.
    static const TMsgDlgButtons buttonSets[] = {
        {mbOK},        {mbOK, mbCancel},    {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel},
        {mbYes, mbNo}, {mbRetry, mbCancel},
    };
    const unsigned set = Flags & 0x0F;
    const TMsgDlgButtons buttons = set < std::size(buttonSets) ? buttonSets[set] : TMsgDlgButtons{mbOK};
    const unsigned icon = Flags & 0xF0;
    const TMsgDlgType type = icon == MB_ICONHAND          ? mtError
                             : icon == MB_ICONQUESTION    ? mtConfirmation
                             : icon == MB_ICONEXCLAMATION ? mtWarning
                             : icon == MB_ICONASTERISK    ? mtInformation
                                                          : mtCustom;
    TCustomForm* form = CreateMessageDialog(Text, type, buttons);
    try {
        form->SetCaption(Caption);
        // The default button is the one the flags name, counted from the left.
        const unsigned defaultIndex = (Flags >> 8) & 0x0F;
        // MB_DEFBUTTON2 is 0x100 and gives index 1. Counting from the left relies on the form
        // returning its buttons in the order in which they were added.
        std::vector<TButton*> shown;
        for (int i = 0; i < form->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(form->Controls(i))) shown.push_back(b);
        if (defaultIndex < shown.size()) {
            // Also takes the default away from the button CreateMessageDialog chose. An index
            // beyond the last button skips this and keeps that choice.
            for (TButton* b : shown) b->SetDefault(b == shown[defaultIndex]);
            form->SetActiveControl(shown[defaultIndex]);
        }
        MessageBeep(icon);
    } catch (...) {
        form->Free();
        throw;
    }
    // Stays outside the try block because ShowModalAndFree frees the form even on failure; inside,
    // the handler would free it a second time.
    return ShowModalAndFree(form);
}

} // namespace fw
