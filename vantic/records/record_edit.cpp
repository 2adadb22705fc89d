/*
 * Turns the visible fields of an open dataset into a column of labelled edits and keeps that
 * column up to date. Dataset changes arrive through the link's ActiveChanged, and layout and font
 * changes through Rebuild; both lead to AssignEdits, which frees outdated edits and creates the
 * missing ones. FForce is the switch between them: clear, it lets matching edits survive; set, it
 * discards them all. No list of edits is stored, so each pass finds them again among the child
 * controls. Scrolling moves the edits, after which their labels are placed again.
 */
#include "vantic/records/record_edit.h"
#include "vantic/base/layout_publishing.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/data/dataset.h"
#include "framework/stdctrls/paint_box.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/helpers.h"
#include "vantic/records/label_edit.h"

#include <algorithm>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkRecordEditLink)
FW_IMPLEMENT_CLASS(TxkDBRecordEdit)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBRecordEdit::StaticClass()}), true);

// The label column of the first build, before any label has been measured.
constexpr int FirstLabelColumn = 100;
// Space between the widest label and the edits.
constexpr int LabelGap = 10;
} // namespace

void TxkRecordEditLink::ActiveChanged() {
    // Edits stored with a form are still being read at this stage, so generating more now could
    // duplicate them.
    if (!FEditor->ComponentState().Contains(fw::csLoading)) FEditor->AssignEdits();
}

const TxkLayoutOptions TxkDBRecordEdit::LayoutOptions = [] {
    TxkLayoutOptions options;
    options.HasAvoidance = false;
    return options;
}();

// Edits are created with AOwner as owner and this box as parent. The layout base receives the
// address of OnSizeChanged before that member is constructed, so its constructor may store the
// address but must not call through it.
TxkDBRecordEdit::TxkDBRecordEdit(fw::TComponent* AOwner)
    : fw::TScrollBox(AOwner), TxkRunTimeLayout(*this, LayoutOptions, &OnResize, &OnSizeChanged),
      FEditOwner(AOwner), FDataLink(new TxkRecordEditLink(this)), FEditFont(new fw::TFont),
      FLabelFont(new fw::TFont) {
    // Any change to either font rebuilds the edits, including one made directly on the object that
    // Font() or LabelFont() returns.
    FEditFont->OnChange = [this](fw::TObject* Sender) { FontChanged(Sender); };
    FLabelFont->OnChange = [this](fw::TObject* Sender) { FontChanged(Sender); };
    SetHeight(200);
    SetWidth(350);
    if (ComponentState().Contains(fw::csDesigning))
        FDataLink->SetDataSource(xkUnusedDataSource(AOwner, this));
}

TxkDBRecordEdit::~TxkDBRecordEdit() {
    delete FDataLink;
    delete FEditFont;
    delete FLabelFont;
}

// The link keeps a plain pointer back to this editor, so it is detached from its source while the
// editor is still whole; the destructor deletes it later.
void TxkDBRecordEdit::Destroy() {
    LayoutDestroying();
    // No regeneration while the link lets go of its source.
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

void TxkDBRecordEdit::Loaded() {
    inherited::Loaded();
    LayoutLoaded();
}

void TxkDBRecordEdit::SetDataSource(fw::TDataSource* Value) {
    if (Value == FDataLink->DataSource()) return;
    // Nothing is generated here directly: the link reacts to the new source and calls back.
    FDataLink->SetDataSource(Value);
}

void TxkDBRecordEdit::SetLayout(int& Setting, int Value) {
    if (Setting == Value) return;
    // Setting refers to one of the layout fields. It is written before the rebuild because
    // CreateEdit and EditWidth read the fields, not Value.
    Setting = Value;
    Rebuild();
}

void TxkDBRecordEdit::SetEditBoxLeft(int Value) {
    SetLayout(FEditBoxLeft, Value);
}

void TxkDBRecordEdit::SetFirstBoxTop(int Value) {
    SetLayout(FFirstBoxTop, Value);
}

void TxkDBRecordEdit::SetVerticalInterval(int Value) {
    SetLayout(FVerticalInterval, Value);
}

void TxkDBRecordEdit::SetCharWidth(int Value) {
    SetLayout(FCharWidth, Value);
}

void TxkDBRecordEdit::SetMaxWidth(int Value) {
    SetLayout(FMaxWidth, Value);
}

void TxkDBRecordEdit::SetLabelTextStyle(TTextStyle Value) {
    if (Value == FLabelTextStyle) return;
    FLabelTextStyle = Value;
    Rebuild();
}

void TxkDBRecordEdit::FontChanged(fw::TObject* Sender) {
    if (fw::Is<fw::TFont>(Sender)) Rebuild();
}

void TxkDBRecordEdit::CMFontChanged(fw::TMessage& Message) {
    inherited::CMFontChanged(Message);
    Rebuild();
}

void TxkDBRecordEdit::Rebuild() {
    // Has to be cleared on failure too. If it stayed set, the next opening of the dataset would
    // throw away edits that should be kept.
    FForce = true;
    try {
        AssignEdits();
    } catch (...) {
        FForce = false;
        throw;
    }
    FForce = false;
}

std::vector<TxkDBLabelEdit*> TxkDBRecordEdit::Edits() const {
    std::vector<TxkDBLabelEdit*> edits;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* edit = dynamic_cast<TxkDBLabelEdit*>(Controls(i))) edits.push_back(edit);
    return edits;
}

void TxkDBRecordEdit::AssignEdits() {
    if (ComponentState().Contains(fw::csLoading) || ComponentState().Contains(fw::csDestroying)) return;
    fw::TDataSource* source = FDataLink->DataSource();
    fw::TDataSet* dataSet = FDataLink->DataSet();
    // Collected first: each edit takes its label with it, so the child list shrinks unevenly.
    for (TxkDBLabelEdit* edit : Edits())
        if (FForce || edit->DataSource() != source) edit->Free();
    // When a dataset merely closes, its edits remain because their source is unchanged. A forced
    // rebuild on a closed dataset leaves the box without edits until it opens.
    if (!dataSet || !dataSet->Active()) return;
    const int labelColumn = LabelColumnWidth(dataSet);
    // Read again because the loop above may have freed some of the children.
    const std::vector<TxkDBLabelEdit*> kept = Edits();
    int index = 0;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        fw::TField* field = dataSet->Fields(i);
        if (!field->Visible()) continue;
        auto shown = std::find_if(kept.begin(), kept.end(), [&](TxkDBLabelEdit* edit) {
            // Names are matched without regard to case. A match keeps its position and settings
            // and is only redrawn, so an edit the user has moved stays put when the dataset
            // reopens.
            return fw::SameText(edit->DataField(), field->FieldName());
        });
        if (shown != kept.end())
            (*shown)->Invalidate();
        else
            CreateEdit(field, index, labelColumn);
        // Kept edits use up a row too, and hidden fields don't. With A visible, B hidden and C
        // visible, C gets row 1 whether or not A was already there.
        ++index;
    }
    Refresh();
}

int TxkDBRecordEdit::LabelColumnWidth(fw::TDataSet* DataSet) {
    // The first build on an open dataset uses the fixed column; later ones measure. A widest label
    // of 72 pixels then gives 82, and no labels at all gives 10.
    if (FFirstBuild) {
        FFirstBuild = false;
        return FirstLabelColumn;
    }
    // A throwaway control, parented here to obtain a canvas on which text can be measured in the
    // label font. It is freed before any edit is created.
    auto* box = new fw::TPaintBox(nullptr);
    box->SetParent(this);
    box->Canvas()->SetFont(FLabelFont);
    int widest = 0;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        fw::TField* field = DataSet->Fields(i);
        if (field->Visible() && !field->DisplayLabel().empty())
            widest = std::max(widest, box->Canvas()->TextWidth(field->DisplayLabel()));
    }
    box->Free();
    return widest + LabelGap;
}

int TxkDBRecordEdit::EditWidth(int DisplayWidth) const {
    // Very short fields get double room: with FCharWidth 10, a display width of 2 gives 40 pixels.
    // Longer ones are capped at FMaxWidth characters, so 25 gives 250 and 100 gives 400.
    if (DisplayWidth <= 3) return DisplayWidth * 2 * FCharWidth;
    return std::min(DisplayWidth, FMaxWidth) * FCharWidth;
}

void TxkDBRecordEdit::CreateEdit(fw::TField* Field, int Index, int LabelColumn) {
    auto* edit = new TxkDBLabelEdit(FEditOwner);
    // The parent comes first so that the label moves onto this box together with its edit.
    edit->SetParent(this);
    // Names have to be unique within an owner, so an edit without one stays unnamed.
    if (FEditOwner) edit->SetName(UniqueName(edit));
    const int top = FFirstBoxTop >= 0 ? FFirstBoxTop : FVerticalInterval;
    edit->SetLeft(FEditBoxLeft >= 0 ? FEditBoxLeft : LabelColumn);
    // A negative FFirstBoxTop means automatic. With the default interval of 3 and edits 21 high,
    // row 0 starts at 3 + 3 = 6 and row 1 at 6 + 24 = 30.
    edit->SetTop(top + FVerticalInterval + Index * (edit->Height() + FVerticalInterval));
    // Set before the field, because SetDataField takes the label's caption from this source's
    // dataset.
    edit->SetDataSource(FDataLink->DataSource());
    edit->SetDataField(Field->FieldName());
    edit->SetAllowDrag(AllowDrag());
    edit->SetAllowResize(AllowResize());
    edit->SetIniFileName(GetIniFileName());
    edit->SetIniAutoLoad(GetIniAutoLoad());
    edit->SetIniAutoSave(GetIniAutoSave());
    edit->SetLabelFont(FLabelFont);
    edit->SetLabelTextStyle(FLabelTextStyle);
    // The qualified call runs TControl's version even if a class in between declares its own
    // SetFont.
    edit->fw::TControl::SetFont(FEditFont);
    edit->SetWidth(EditWidth(Field->DisplayWidth()));
    edit->FreeNotification(this);
    edit->SetTag(Index);
    edit->Invalidate();
}

void TxkDBRecordEdit::ReplaceLabels(bool Vertical) {
    for (TxkDBLabelEdit* edit : Edits()) {
        if (Vertical) {
            const int adjust = edit->LabelYAdjust();
            // The setter ignores an unchanged value, so the offset is nudged by one and put back,
            // for example -3, -2, -3. Each step places the label, and the second leaves it right
            // for the edit's new position.
            edit->SetYAdjust(adjust + 1);
            edit->SetYAdjust(adjust);
        } else {
            const int adjust = edit->LabelXAdjust();
            edit->SetXAdjust(adjust + 1);
            edit->SetXAdjust(adjust);
        }
    }
}

void TxkDBRecordEdit::WMVScroll(fw::TMessage& Message) {
    const int before = VertScrollBar()->Position();
    inherited::WMVScroll(Message);
    // Nothing is done when the scroll had no effect, or when there are too few children for an
    // edit and its label.
    if (VertScrollBar()->Position() != before && ControlCount() >= 2) ReplaceLabels(true);
}

void TxkDBRecordEdit::WMHScroll(fw::TMessage& Message) {
    const int before = HorzScrollBar()->Position();
    inherited::WMHScroll(Message);
    if (HorzScrollBar()->Position() != before && ControlCount() >= 2) ReplaceLabels(false);
}

void TxkDBRecordEdit::Dispatch(fw::TMessage& Message) {
    if (Message.Msg == fw::CM_GETDATALINK) {
        // The caller gets the link's address as a number, and the message ends here. The editor
        // still owns the link.
        Message.Result = reinterpret_cast<fw::LRESULT>(FDataLink);
        return;
    }
    inherited::Dispatch(Message);
}

void TxkDBRecordEdit::CMExit(fw::TMessage& Message) {
    // Text still being edited goes to the record before the inherited exit handling runs.
    FDataLink->UpdateRecord();
    inherited::CMExit(Message);
}

void TxkDBRecordEdit::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The layout code receives the inherited handler as a callback. It captures the arguments by
    // reference, so it must be called before this method returns and not be stored.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkDBRecordEdit::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkDBRecordEdit::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

void TxkDBRecordEdit::Published(fw::TPublisher<TxkDBRecordEdit>& P) {
    using C = TxkDBRecordEdit;
    P.Component("DataSource", &C::DataSource, &C::SetDataSource);
    // Here and for FirstBoxTop, -1 stands for automatic placement. The defaults in this list
    // repeat the initializers in the header and have to change with them.
    P.Int("EditBoxLeft", &C::EditBoxLeft, &C::SetEditBoxLeft, -1);
    P.Int("FirstBoxTop", &C::FirstBoxTop, &C::SetFirstBoxTop, -1);
    P.Int("VerticalInterval", &C::VerticalInterval, &C::SetVerticalInterval, 3);
    P.Int("CharWidth", &C::CharWidth, &C::SetCharWidth, 10);
    P.Int("MaxWidth", &C::MaxWidth, &C::SetMaxWidth, 40);
    P.Object("Font", &C::Font, &C::SetFont);
    P.Object("LabelFont", &C::LabelFont, &C::SetLabelFont);
    P.Enum("LabelTextStyle", &C::LabelTextStyle, &C::SetLabelTextStyle, tsRaised);
    // Avoidance is left out to match LayoutOptions, where HasAvoidance is off.
    PublishWindowedLayout(P, {.Avoidance = false});
}

} // namespace vantic
