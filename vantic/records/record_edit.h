// TxkDBRecordEdit: a scroll box that generates one labelled edit for every visible field of the
// dataset behind its data source, stacked in a column with the display labels to their left. It
// generates them when the dataset opens or the data source changes (keeping edits that already
// show a field), rebuilds them all when a layout setting or font changes, and hands its drag,
// resize and INI settings on to every edit it makes. The edits belong to the editor's owner, so a
// designed form stores them.
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/scroll_box.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/foundation/types.h"

namespace vantic {

class TxkDBRecordEdit;
class TxkDBLabelEdit;

// The editor's link: a dataset opened or closed, or the data source replaced, regenerates its
// edits.
class TxkRecordEditLink : public fw::TDataLink {
    FW_CLASS(TxkRecordEditLink, fw::TDataLink)

public:
    explicit TxkRecordEditLink(TxkDBRecordEdit* Editor) : FEditor(Editor) {}

protected:
    void ActiveChanged() override;

private:
    TxkDBRecordEdit* FEditor;
};

class TxkDBRecordEdit : public fw::TScrollBox, public TxkRunTimeLayout {
    FW_CLASS(TxkDBRecordEdit, fw::TScrollBox)

public:
    static const TxkLayoutOptions LayoutOptions;

    explicit TxkDBRecordEdit(fw::TComponent* AOwner);
    void Destroy() override;

    fw::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    int EditBoxLeft() const { return FEditBoxLeft; }
    void SetEditBoxLeft(int Value);
    int FirstBoxTop() const { return FFirstBoxTop; }
    void SetFirstBoxTop(int Value);
    int VerticalInterval() const { return FVerticalInterval; }
    void SetVerticalInterval(int Value);
    int CharWidth() const { return FCharWidth; }
    void SetCharWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    // The edits' font and their labels' font, the editor's own (not the scroll box's).
    fw::TFont* Font() const { return FEditFont; }
    void SetFont(fw::TFont* Value) { FEditFont->Assign(Value); }
    fw::TFont* LabelFont() const { return FLabelFont; }
    void SetLabelFont(fw::TFont* Value) { FLabelFont->Assign(Value); }
    TTextStyle LabelTextStyle() const { return FLabelTextStyle; }
    void SetLabelTextStyle(TTextStyle Value);
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    // Generates, keeps and removes the edits for the current dataset.
    void AssignEdits();
    // Frees every edit and generates them again with the current settings.
    void Rebuild();
    void FontChanged(fw::TObject* Sender);
    // The generated edits among the children, in child order.
    std::vector<TxkDBLabelEdit*> Edits() const;

    TComponentResizeEvent OnSizeChanged;

    static void Published(fw::TPublisher<TxkDBRecordEdit>& P);

protected:
    ~TxkDBRecordEdit() override;
    void Loaded() override;
    void Dispatch(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    void CMFontChanged(fw::TMessage& Message) override;
    void WMVScroll(fw::TMessage& Message) override;
    void WMHScroll(fw::TMessage& Message) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

private:
    // The label column's width: the widest display label of the visible fields, plus a gap.
    int LabelColumnWidth(fw::TDataSet* DataSet);
    void CreateEdit(fw::TField* Field, int Index, int LabelColumn);
    int EditWidth(int DisplayWidth) const;
    // Sets an integer layout setting and rebuilds when it changed.
    void SetLayout(int& Setting, int Value);
    // Each label placed again after the edits moved by a scroll.
    void ReplaceLabels(bool Vertical);

    fw::TComponent* FEditOwner;
    TxkRecordEditLink* FDataLink;
    fw::TFont* FEditFont;
    fw::TFont* FLabelFont;
    bool FForce = false;
    bool FFirstBuild = true;
    int FVerticalInterval = 3;
    int FCharWidth = 10;
    int FMaxWidth = 40;
    int FEditBoxLeft = -1;
    int FFirstBoxTop = -1;
    TTextStyle FLabelTextStyle = tsRaised;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

} // namespace vantic
