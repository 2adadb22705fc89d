// TxkDBMetaGrid: a ready-made browse panel. A grid fills it, a navigator runs along one edge and a
// status bar along the bottom, all three on one data source; the meta grid publishes their
// settings under its own names and passes their events on. The navigator pages by as many records
// as the grid shows rows.
#pragma once

#include "vantic/base/panel.h"
#include "vantic/grid/db_grid.h"
#include "vantic/navigation/db_navigator.h"
#include "vantic/navigation/db_status_panel.h"

namespace vantic {

FW_ENUM(TxkNavAlign, fw::Byte,
        {
            naTop,
            naBottom,
            naLeft,
            naRight,
        })

class TxkDBMetaGrid : public TxkCustomPanel {
    FW_CLASS(TxkDBMetaGrid, TxkCustomPanel)

public:
    static constexpr int DefaultNavSize = 25;

    // Created in the form designer on a form, it takes the first data source no other meta grid
    // of the form uses.
    explicit TxkDBMetaGrid(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBMetaGrid>& P);

    TxkDBGrid* Grid() const { return FGrid; }
    TxkDBNavigator* Navigator() const { return FNavigator; }
    TxkDBStatusPanel* StatusPanel() const { return FStatusPanel; }

    // Given to the status panel, the grid and the navigator; read from the grid.
    fw::TDataSource* DataSource() const { return FGrid->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    fw::TDBGridColumns* Columns() const { return FGrid->Columns(); }
    void SetColumns(fw::TDBGridColumns* Value) { FGrid->SetColumns(Value); }
    std::string VanticColumns() const { return FGrid->VanticColumns(); }
    void SetVanticColumns(const std::string& Value) { FGrid->SetVanticColumns(Value); }
    TVanticColumnsList* VanticColumnsList() const { return FGrid->VanticColumnsList(); }
    void SetVanticColumnsList(TVanticColumnsList* Value) { FGrid->SetVanticColumnsList(Value); }
    fw::TColor GridColor() const { return FGrid->Color(); }
    void SetGridColor(fw::TColor Value) { FGrid->SetColor(Value); }
    fw::TFont* GridFont() const { return FGrid->Font(); }
    void SetGridFont(fw::TFont* Value) { FGrid->SetFont(Value); }
    fw::TFont* GridTitleFont() const { return FGrid->TitleFont(); }
    void SetGridTitleFont(fw::TFont* Value) { FGrid->SetTitleFont(Value); }
    fw::TDBGridOptions GridOptions() const { return FGrid->Options(); }
    void SetGridOptions(fw::TDBGridOptions Value) { FGrid->SetOptions(Value); }
    bool HeaderClick() const { return FHeaderClick; }
    void SetHeaderClick(bool Value);
    int RowHeight() const { return FGrid->RowHeight(); }
    // Also pages the navigator by the rows the grid now shows.
    void SetRowHeight(int Value);

    TxkNavAlign NavAlign() const { return FNavAlign; }
    void SetNavAlign(TxkNavAlign Value);
    // The navigator's height along the top or bottom, its width along a side.
    int NavSize() const { return FNavSize; }
    void SetNavSize(int Value);
    bool NavFlat() const { return FNavigator->Flat(); }
    void SetNavFlat(bool Value) { FNavigator->SetFlat(Value); }
    fw::TStrings* NavHints() const { return FNavigator->Hints(); }
    void SetNavHints(fw::TStrings* Value) { FNavigator->SetHints(Value); }
    bool ShowNavHints() const { return FNavigator->ShowHint(); }
    void SetShowNavHints(bool Value) { FNavigator->SetShowHint(Value); }
    bool ShowNavigator() const { return FNavigator->Visible(); }
    void SetShowNavigator(bool Value) { FNavigator->SetVisible(Value); }
    TVisibleButtons* VisibleButtons() const { return FNavigator->VisibleButtons(); }
    void SetVisibleButtons(TVisibleButtons* Value) { FNavigator->SetVisibleButtons(Value); }

    bool ShowStatusPanel() const { return FStatusPanel->Visible(); }
    void SetShowStatusPanel(bool Value) { FStatusPanel->SetVisible(Value); }
    std::string StatusPanelCaption() const { return FStatusPanel->GetCaption(); }
    void SetStatusPanelCaption(const std::string& Value) { FStatusPanel->SetCaption(Value); }
    std::string StateCaption() const { return FStatusPanel->GetStateCaption(); }
    void SetStateCaption(const std::string& Value) { FStatusPanel->SetStateCaption(Value); }
    fw::TStrings* StateStrings() const { return FStatusPanel->GetStateStrings(); }
    void SetStateStrings(fw::TStrings* Value) { FStatusPanel->SetStateStrings(Value); }
    TTextStyle StateTextStyle() const { return FStatusPanel->GetStateTextStyle(); }
    void SetStateTextStyle(TTextStyle Value) { FStatusPanel->SetStateTextStyle(Value); }
    std::string RecPosCaption() const { return FStatusPanel->GetRecPosCaption(); }
    void SetRecPosCaption(const std::string& Value) { FStatusPanel->SetRecPosCaption(Value); }
    TTextStyle RecPosTextStyle() const { return FStatusPanel->GetRecPosTextStyle(); }
    void SetRecPosTextStyle(TTextStyle Value) { FStatusPanel->SetRecPosTextStyle(Value); }
    fw::Char Separator() const { return FStatusPanel->GetSeparator(); }
    void SetSeparator(fw::Char Value) { FStatusPanel->SetSeparator(Value); }
    bool ShowRecCount() const { return FStatusPanel->GetShowRecCount(); }
    void SetShowRecCount(bool Value) { FStatusPanel->SetShowRecCount(Value); }
    bool ShowTableName() const { return FStatusPanel->ShowTableName(); }
    void SetShowTableName(bool Value) { FStatusPanel->SetShowTableName(Value); }
    bool ShowTablePath() const { return FStatusPanel->ShowTablePath(); }
    void SetShowTablePath(bool Value) { FStatusPanel->SetShowTablePath(Value); }
    bool ShowTableExt() const { return FStatusPanel->ShowTableExt(); }
    void SetShowTableExt(bool Value) { FStatusPanel->SetShowTableExt(Value); }

    // The caption style is the status panel's.
    fw::TColor GetHighlightColor() const { return FStatusPanel->HighlightColor(); }
    void SetHighlightColor(fw::TColor Value) override { FStatusPanel->SetHighlightColor(Value); }
    int GetTextOffset() const { return FStatusPanel->TextOffset(); }
    void SetTextOffset(int Value) override { FStatusPanel->SetTextOffset(Value); }
    fw::TColor GetShadowColor() const { return FStatusPanel->ShadowColor(); }
    void SetShadowColor(fw::TColor Value) override { FStatusPanel->SetShadowColor(Value); }
    virtual TTextStyle GetTextStyle() const { return FStatusPanel->TextStyle(); }
    void SetTextStyle(TTextStyle Value) override { FStatusPanel->SetTextStyle(Value); }

    // The parts are the meta grid's own: a stream holds none of them.
    void GetChildren(fw::TGetChildProc, fw::TComponent*) override {}

    EXkNavClick OnNavClick;
    fw::TNotifyEvent OnColEnter;
    fw::TNotifyEvent OnColExit;
    // Hears the grid's title clicks; not published.
    TxkHeaderClickEvent OnHeaderClick;

protected:
    ~TxkDBMetaGrid() override = default;
    void CreateWindowHandle(const fw::TCreateParams& Params) override;
    // Each new layout of the parts pages the navigator by the rows the grid now shows.
    void AlignControls(fw::TControl* AControl, fw::TRect& Rect) override;

private:
    // The navigator pages by the rows the grid shows; nothing before the parts exist or with no
    // row height.
    void UpdateRecsPerPage();
    void ApplyNavSize();

    TxkDBGrid* FGrid = nullptr;
    TxkDBStatusPanel* FStatusPanel = nullptr;
    TxkDBNavigator* FNavigator = nullptr;
    int FNavSize = DefaultNavSize;
    // Kept here, so that making the window applies what a form file set.
    TxkNavAlign FNavAlign = naTop;
    bool FHeaderClick = false;
};

} // namespace vantic
