// TxkCustomDBGrid and TxkDBGrid: the library's data grid. The framework's data grid with a second,
// parallel column collection (VanticColumns, matched to the framework columns by field name
// without regard to case) that gives each column a kind: each kind paints its cells and picks its
// in-place editor through its row of the column-kind table (column_kinds.h). The grid also keeps
// a vertical thumb of 100 positions that stands for the record's place in the table by table
// kind, orders a table by a clicked title, and carries the run-time move, resize and INI
// mechanism, whose INI file also holds the column layout:
//
//   [<Name>Column<i>]   Fieldname=, Width=, Title=, Color=, TitleColor=   (i = 0, 1, 2 ...)
//
// beside the four bound sections. The typed columns stream with the form as the defined
// property "VanticColumnsList".
//
// Sections of the implementation: db_grid.cpp (columns, streaming, INI, published), grid_paint.cpp
// (cells and titles, ordering), grid_editing.cpp (the editor selector's side of the grid),
// grid_scroll.cpp (thumb, scroll bar, mouse and keys).
#pragma once

#include "framework/dbctrls/db_grid.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/image_list.h"
#include "framework/graphics/picture.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/grid/column_kinds.h"
#include "vantic/grid/vantic_column.h"

#include <functional>

namespace vantic {

class TxkEditorSelector;

using TxkHeaderClickEvent = std::function<void(fw::TObject* Sender, fw::TColumn* AValue)>;

class TxkCustomDBGrid : public fw::TCustomDBGrid, public TxkRunTimeLayout {
    FW_CLASS(TxkCustomDBGrid, fw::TCustomDBGrid)

public:
    // The grid's differences in the run-time mechanism: no avoidance.
    static const TxkLayoutOptions LayoutOptions;
    // The thumb's positions.
    static constexpr int ThumbMax = 99;

    explicit TxkCustomDBGrid(fw::TComponent* AOwner);
    void Destroy() override;

    TVanticColumnsList* VanticColumnsList() const { return FVanticColumns; }
    void SetVanticColumnsList(TVanticColumnsList* Value) { FVanticColumns->Assign(Value); }
    // The typed column of a field, or null.
    TVanticColumn* VanticColumnOf(const fw::TField* Field) const;
    // The seven check and LED images, in TxkCheckImage order.
    fw::TImageList* CheckImages() const { return FCheckImages; }
    // Stored and answered; the grid shows one fixed column (the indicator) whatever it is.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    // The row height the grid keeps, whatever the fonts ask for.
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    bool HeaderClick() const { return FHeaderClick; }
    void SetHeaderClick(bool Value) { FHeaderClick = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }
    // The design-time handle of the column designer; the string itself carries nothing.
    std::string VanticColumns() const { return {}; }
    void SetVanticColumns(const std::string&) {}

    // The column layout and the bounds from IniFileName; false when the file is in neither place.
    bool LoadFromIni();
    bool LoadFromIni(const std::string& FileName) override;
    // Writes the columns and the bounds; a failure raises to the caller.
    bool SaveToIni(const std::string& FileName) override;
    // Orders the table by the column's field through an index that starts with it (flipping the
    // direction on a second click on an extended-engine table); false when there is none.
    virtual bool OrderByColumn(fw::TColumn* Column);
    // Puts the grid into editor mode on the current cell, with the editor its column kind asks
    // for (the check box, the memo or the text editor).
    void ShEditor();
    // Whether a cell of the field may be changed now: the grid, its options, its link, the
    // column and the field all allow it.
    bool CanModifyField(fw::TField* Field) const;
    TxkEditorSelector* EditorSelector() const { return FSelector; }

    TxkHeaderClickEvent OnHeaderClick;

protected:
    ~TxkCustomDBGrid() override = default;

    void DefineProperties(fw::TFiler* Filer) override;
    void Loaded() override;
    fw::TInplaceEdit* CreateEditor() override;
    void DrawCell(int ACol, int ARow, const fw::TRect& ARect, fw::TGridDrawState AState) override;
    void LinkActive(bool Value) override;
    void Scroll(int Distance) override;
    void SetColumnAttributes() override;
    void UpdateScrollBar() override;
    void UpdateData() override;
    // The thumb position (0 to 99) by table kind.
    virtual int BrimexScroll(fw::TTable* Table);
    virtual int DefaultScroll();
    virtual int ParadoxScroll(fw::TBDEDataSet* DataSet);
    // The grid's own handling of a left press on a cell.
    virtual void CustomDBGridMouseDown(fw::TShiftState Shift, int X, int Y);
    virtual void DoHeaderClick(fw::TColumn* Column);

    void ColEnter() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowHeightsChanged() override;
    void WMVScroll(fw::TMessage& Message) override;
    bool CanEditAcceptKey(fw::Char Key) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    bool CanStartDrag(int X, int Y) override;

private:
    friend class TxkEditorSelector;
    friend class TxkGridCheckBox;
    friend class TxkGridMemo;

    // Streaming of the typed columns.
    void ReadColumns(fw::TReader* Reader);
    void WriteColumns(fw::TWriter* Writer);
    // Painting (grid_paint.cpp).
    void DrawDataCell(int DataCol, int DataRow, const fw::TRect& ARect, fw::TGridDrawState AState);
    void TitlePressed(int X, int Y);
    void TitleReleased(int X, int Y);
    // Scrolling (grid_scroll.cpp).
    void ThumbReleased(int Pos);
    void ParadoxThumb(fw::TTable* Table, int Pos);
    void dBaseThumb(fw::TTable* Table, int Pos);
    void BrimexThumb(fw::TTable* Table, int Pos);
    void DefaultThumb(int Pos);
    void LineUp();
    void LineDown();
    // The Boolean field of a check-box column in the current cell, when it may be changed; null
    // otherwise.
    fw::TField* ToggleField() const;
    // A check-box or memo cell that becomes current shows its editor at once.
    void ShowKindEditor();
    fw::TTable* DataTable() const;
    // The painters of the kinds reach the work picture, the bitmap and the text cell.
    friend bool PaintCheckCell(const TxkCellContext& Cell);
    friend bool PaintGraphicCell(const TxkCellContext& Cell);
    friend bool PaintMemoCell(const TxkCellContext& Cell);

    TVanticColumnsList* FVanticColumns;
    fw::TImageList* FCheckImages;
    fw::TPicture* FPicture;
    fw::TBitmap* FCellBitmap;
    TxkEditorSelector* FSelector = nullptr;
    int FFixedCols = 1;
    int FRowHeight = 17;
    bool FHeaderClick = false;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
    // A press on a title is to be drawn sunken, has been, and the release is to be drawn raised.
    bool FTitlePressed = false;
    bool FTitleDown = false;
    bool FTitleReleased = false;
    fw::TGridCoord FTitleCell{-1, -1};
};

class TxkDBGrid : public TxkCustomDBGrid {
    FW_CLASS(TxkDBGrid, TxkCustomDBGrid)

public:
    explicit TxkDBGrid(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBGrid>& P);

protected:
    ~TxkDBGrid() override = default;
};

} // namespace vantic
