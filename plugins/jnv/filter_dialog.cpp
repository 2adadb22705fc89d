/*
 * Builds a modal dialog in which a filter expression is typed or put together from field,
 * comparison and value, and turns each such choice into dBASE syntax. RunFilterDialog creates the
 * controls and keeps them in a TFilterForm, which the button handlers work on while the dialog is
 * shown. Add appends the text of FilterTerm to the expression; OK lets the dialog close only if
 * the expression compiles against the fields of the work area. The caller gets the expression and,
 * if orders were listed, the chosen one; nothing is applied to the area here.
 */
#include "plugins/jnv/filter_dialog.h"

#include "engine/index/syntax.h"
#include "framework/controls/control.h"
#include "framework/controls/window_manager.h"
#include "framework/core/sysutils.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/application.h"
#include "framework/stdctrls/button.h"
#include "framework/stdctrls/combo_box.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/list_box.h"
#include "plugins/jnv/orders.h"

#include <memory>

namespace jnv {

using namespace engine;

namespace {

// OperatorBox is filled from this array in order, and AddTerm uses the box's index to look the
// operator up here.
constexpr const char* Operators[] = {"=", "<>", "<", "<=", ">", ">=", "$"};

// Picks a delimiter the text does not contain: Eve gives 'Eve', It's gives "It's", and text with
// both kinds of quote goes into brackets.
std::string Quoted(const std::string& Text) {
    if (Text.find('\'') == std::string::npos) return "'" + Text + "'";
    if (Text.find('"') == std::string::npos) return "\"" + Text + "\"";
    return "[" + Text + "]";
}

// Case and outer spaces do not matter, so " yes " is true. Everything not listed, an empty value
// included, counts as false.
bool IsTrue(const std::string& Value) {
    const std::string Upper = fw::UpperCase(fw::Trim(Value));
    return Upper == "T" || Upper == "Y" || Upper == ".T." || Upper == "TRUE" || Upper == "YES";
}

// The fields a condition can name (blob fields take no part in expressions).
std::vector<const FLDDesc*> FilterFields(const TWorkArea& Area) {
    // The pointers refer to Area.Fields, which must not change while the dialog is open. Leaving
    // out fields without a kind is what lets FilterTerm dereference KindOfField unchecked.
    std::vector<const FLDDesc*> Fields;
    for (const FLDDesc& Field : Area.Fields)
        if (index::KindOfField(Field)) Fields.push_back(&Field);
    return Fields;
}

template <class T> T* Place(fw::TForm* Form, const char* Name, int Left, int Top, int Width, int Height) {
    auto* Control = new T(Form);
    Control->SetName(Name);
    Control->SetParent(Form);
    // The cast makes the call use the SetBounds declared for TControl, whatever T itself declares
    // under that name.
    static_cast<fw::TControl*>(Control)->SetBounds(Left, Top, Width, Height);
    return Control;
}

void Caption(fw::TForm* Form, const char* Text, int Left, int Top) {
    auto* Label = new fw::TLabel(Form);
    Label->SetParent(Form);
    Label->SetCaption(Text);
    Label->SetBounds(Left, Top, 120, 14);
}

// Over the middle of the parent window, or of the screen without one.
void CentreOver(fw::TForm* Form, const fw::TWinControl* Parent) {
    if (!Parent) {
        Form->SetPosition(fw::poScreenCenter);
        return;
    }
    // Uses the form's width and height, so the form must have its size before this is called.
    const fw::TPoint Middle = Parent->ClientToScreen({Parent->ClientWidth() / 2, Parent->ClientHeight() / 2});
    Form->SetLeft(Middle.X - Form->Width() / 2);
    Form->SetTop(Middle.Y - Form->Height() / 2);
}

// The form and what its handlers need; freed with the dialog.
struct TFilterForm {
    fw::TForm* Form = nullptr;
    // Parallel to the items of FieldBox: the box's index selects the field.
    std::vector<const FLDDesc*> Fields;
    fw::TComboBox* FieldBox = nullptr;
    fw::TComboBox* OperatorBox = nullptr;
    fw::TEdit* ValueEdit = nullptr;
    fw::TComboBox* JoinBox = nullptr;
    // Stays null when the caller wants no index list, which is how RunFilterDialog knows whether
    // to read an order.
    fw::TListBox* IndexList = nullptr;
    fw::TEdit* ExpressionEdit = nullptr;

    void AddTerm() {
        const int Field = FieldBox->ItemIndex(), Operator = OperatorBox->ItemIndex();
        // Without a selected field or operator there is nothing to add; a table with no usable
        // field leaves FieldBox unselected.
        if (Field < 0 || Operator < 0) return;
        const std::string Term =
            FilterTerm(*Fields[std::size_t(Field)], Operators[Operator], ValueEdit->Text());
        const std::string Current = fw::Trim(ExpressionEdit->Text());
        // Item 0 of JoinBox is AND and item 1 is OR. With "QTY > 5" present, adding NAME = Eve
        // gives "QTY > 5 .AND. TRIM(NAME) = 'Eve'". No brackets are added, so mixed joins follow
        // the precedence of the expression language.
        const char* Join = JoinBox->ItemIndex() == 1 ? " .OR. " : " .AND. ";
        ExpressionEdit->SetText(Current.empty() ? Term : Current + Join + Term);
    }

    void Confirm(const TWorkArea& Area) {
        const std::string Text = fw::Trim(ExpressionEdit->Text());
        // An empty expression skips the check and is accepted.
        if (!Text.empty()) {
            try {
                // Compiled only for its errors; the result is dropped. On an error no modal result
                // is set, so the dialog stays open with the text ready to correct.
                index::TExpression::CompileCondition(Text, Area.Fields);
            } catch (const index::TSyntaxError& Error) {
                fw::MessageDlg(Error.what(), fw::mtError, {fw::mbOK}, 0);
                ExpressionEdit->SetFocus();
                return;
            }
        }
        Form->SetModalResult(fw::mrOk);
    }
};

} // namespace

// Field must have a kind, as those from FilterFields do, because the result of KindOfField is
// dereferenced unchecked.
std::string FilterTerm(const FLDDesc& Field, const std::string& Operator, const std::string& Value) {
    const std::string Name = Field.szName;
    switch (*index::KindOfField(Field)) {
    case index::ekText:
        // "$" tests whether the left text occurs in the right one, so the value comes first: 'mit'
        // $ NAME.
        if (Operator == "$") return Quoted(Value) + " $ " + Name;
        // Trailing blanks are removed on both sides, so the padding of a fixed-width field does
        // not affect the comparison. Leading blanks of the value are kept.
        return "TRIM(" + Name + ") " + Operator + " " + Quoted(fw::TrimRight(Value));
    case index::ekNumber:
        // The value goes in as typed, without quotes; text that is no number is left for the
        // compile in Confirm to judge.
        return Name + " " + Operator + " " + fw::Trim(Value);
    case index::ekLogical:
        // Logical fields know only equal and unequal, so every operator but "<>" becomes "=":
        // choosing ">" with "yes" gives OK = .T.
        return Name + " " + (Operator == "<>" ? "<>" : "=") + (IsTrue(Value) ? " .T." : " .F.");
    default:
        // DTOS yields year, month and day as eight digits, which sort as text in date order. The
        // value is not converted, so it has to be typed in that form, as in DTOS(BORN) >=
        // '20200131'.
        return "DTOS(" + Name + ") " + Operator + " " + Quoted(fw::Trim(Value));
    }
}

std::optional<TFilterChoice> RunFilterDialog(TWorkArea& Area, std::uintptr_t Parent,
                                             const std::string& Expression, const std::string& Caption,
                                             bool HasIndexList) {
    TFilterForm Dialog;
    Dialog.Form = new fw::TForm(fw::Application());
    // Frees the form on every way out. Declared after Dialog, it is destroyed first, so the
    // TFilterForm that the handlers refer to still exists while the form is freed.
    std::unique_ptr<fw::TForm, void (*)(fw::TForm*)> Owned(Dialog.Form,
                                                           [](fw::TForm* Form) { Form->Free(); });
    fw::TForm* Form = Dialog.Form;
    Form->SetName("FilterDialog");
    Form->SetBorderStyle(fw::bsDialog);
    Form->SetCaption(Caption.empty() ? "Filter" : Caption);
    Form->SetClientSize(424, HasIndexList ? 292 : 180);
    CentreOver(Form, fw::FindControl(Parent));

    Dialog.Fields = FilterFields(Area);
    ::jnv::Caption(Form, "&Field", 8, 8);
    Dialog.FieldBox = Place<fw::TComboBox>(Form, "FieldBox", 8, 24, 128, 21);
    Dialog.FieldBox->SetStyle(fw::csDropDownList);
    for (const FLDDesc* Field : Dialog.Fields) Dialog.FieldBox->Items()->Add(Field->szName);
    if (!Dialog.Fields.empty()) Dialog.FieldBox->SetItemIndex(0);
    ::jnv::Caption(Form, "&Comparison", 144, 8);
    Dialog.OperatorBox = Place<fw::TComboBox>(Form, "OperatorBox", 144, 24, 56, 21);
    Dialog.OperatorBox->SetStyle(fw::csDropDownList);
    for (const char* Operator : Operators) Dialog.OperatorBox->Items()->Add(Operator);
    Dialog.OperatorBox->SetItemIndex(0);
    ::jnv::Caption(Form, "&Value", 208, 8);
    Dialog.ValueEdit = Place<fw::TEdit>(Form, "ValueEdit", 208, 24, 120, 21);
    Dialog.JoinBox = Place<fw::TComboBox>(Form, "JoinBox", 336, 24, 80, 21);
    Dialog.JoinBox->SetStyle(fw::csDropDownList);
    Dialog.JoinBox->Items()->Add("AND");
    Dialog.JoinBox->Items()->Add("OR");
    Dialog.JoinBox->SetItemIndex(0);
    auto* Add = Place<fw::TButton>(Form, "AddButton", 336, 56, 80, 25);
    Add->SetCaption("&Add");
    Add->OnClick = [&Dialog](fw::TObject*) { Dialog.AddTerm(); };

    ::jnv::Caption(Form, "&Expression", 8, 88);
    Dialog.ExpressionEdit = Place<fw::TEdit>(Form, "ExpressionEdit", 8, 104, 408, 21);
    Dialog.ExpressionEdit->SetText(Expression);

    int ButtonsTop = 140;
    if (HasIndexList) {
        ::jnv::Caption(Form, "&Index", 8, 136);
        Dialog.IndexList = Place<fw::TListBox>(Form, "IndexList", 8, 152, 408, 96);
        // Takes index 0, so that the orders that follow count from 1 and an item's index is the
        // order number CurrentOrder and SwitchOrder use.
        Dialog.IndexList->Items()->Add("(natural order)");
        for (const IDXDesc& Order : Orders(Area))
            Dialog.IndexList->Items()->Add(std::string(*Order.szTagName ? Order.szTagName : Order.szName) +
                                           ": " + (Order.bExpIdx ? Order.szKeyExp : ""));
        Dialog.IndexList->SetItemIndex(CurrentOrder(Area));
        ButtonsTop = 256;
    }
    auto* Ok = Place<fw::TButton>(Form, "OK", 256, ButtonsTop, 75, 25);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    // The button gets no modal result of its own; Confirm sets it once the expression passes.
    // Cancel carries mrCancel and so skips the check.
    Ok->OnClick = [&Dialog, &Area](fw::TObject*) { Dialog.Confirm(Area); };
    auto* Cancel = Place<fw::TButton>(Form, "Cancel", 341, ButtonsTop, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(fw::mrCancel);
    Form->SetActiveControl(Dialog.ExpressionEdit);

    // Closing the dialog in any way but an accepted OK gives no choice.
    if (Form->ShowModal() != fw::mrOk) return std::nullopt;
    TFilterChoice Choice;
    // Trimmed as in Confirm, so the caller gets exactly the text that was compiled. The controls
    // must be read here, before Owned frees them on return.
    Choice.Expression = fw::Trim(Dialog.ExpressionEdit->Text());
    if (Dialog.IndexList) Choice.Order = Dialog.IndexList->ItemIndex();
    return Choice;
}

} // namespace jnv
