// TCustomDBGrid and TDBGrid: a grid over a dataset. Each data row shows one record of the grid
// data link's window, whose buffer count is the number of rows that fit; painting sets the link's
// active record to the row being drawn and restores it. The current row is always the dataset's
// current record: the keys, the mouse and the scroll bar move the dataset and the grid follows.
// The first fixed column is the indicator (current, editing, inserting), the fixed row the
// titles. Editing happens in the grid's in-place editor: its text is the field's edit text and it
// is written into the field when the grid's record is updated. The vertical thumb stands at the
// record's number where the dataset is sequenced, else only at the ends. With dgMultiSelect the
// selected rows are a list of bookmarks, highlighted and marked in the indicator.
//
// Sections of the implementation: db_grid.cpp (link, layout, columns, editing), db_grid_input.cpp
// (keyboard, mouse, leaving the grid, scroll bar), db_grid_paint.cpp (drawing).
#pragma once

#include "framework/data/data_link.h"
#include "framework/dbctrls/db_grid_columns.h"
#include "framework/grids/custom_grid.h"
#include "framework/stdctrls/published_controls.h"

#include <functional>
#include <vector>

namespace fw {

class TCustomDBGrid;

FW_ENUM(TDBGridOption, Byte,
        {
            dgEditing,
            dgAlwaysShowEditor,
            dgTitles,
            dgIndicator,
            dgColumnResize,
            dgColLines,
            dgRowLines,
            dgTabs,
            dgRowSelect,
            dgAlwaysShowSelection,
            dgConfirmDelete,
            dgCancelOnExit,
            dgMultiSelect,
        })
using TDBGridOptions = TSet<TDBGridOption>;
inline const TDBGridOptions DefaultDBGridOptions{dgEditing,      dgTitles,        dgIndicator,
                                                 dgColumnResize, dgColLines,      dgRowLines,
                                                 dgTabs,         dgConfirmDelete, dgCancelOnExit};

using TDrawDataCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent = std::function<void(TObject* Sender, const TRect& Rect, int DataCol,
                                                TColumn* Column, TGridDrawState State)>;
using TDBGridMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// The link through which the grid sees its dataset.
class TGridDataLink : public TDataLink {
    FW_CLASS(TGridDataLink, TDataLink)

public:
    explicit TGridDataLink(TCustomDBGrid* Grid) : FGrid(Grid) {}
    TCustomDBGrid* Grid() const { return FGrid; }
    // The editor holds text the record does not have yet.
    bool Modified() const { return FModified; }
    void Modified(bool Value) { FModified = Value; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(Integer Distance) override;
    void EditingChanged() override;
    void FocusControl(TField*& Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    TCustomDBGrid* FGrid;
    bool FModified = false;
};

// The bookmarks of the rows a multi-select grid has selected, kept in bookmark order.
class TBookmarkList {
public:
    explicit TBookmarkList(TCustomDBGrid* Grid) : FGrid(Grid) {}
    int Count() const { return static_cast<int>(FList.size()); }
    const TBookmark& Items(int Index) const { return FList.at(Index); }
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    void Clear();

private:
    // Where the bookmark is or would go, and whether it is there.
    bool Find(const TBookmark& Bookmark, int& Index) const;

    TCustomDBGrid* FGrid;
    std::vector<TBookmark> FList;
};

// Makes field values come from one buffered row of a link while it lives (and puts the link's
// active record back however the scope ends).
class TActiveRecordScope {
public:
    TActiveRecordScope(TDataLink* Link, Integer Row) : FLink(Link), FSaved(Link->ActiveRecord()) {
        Link->SetActiveRecord(Row);
    }
    ~TActiveRecordScope() { FLink->SetActiveRecord(FSaved); }
    TActiveRecordScope(const TActiveRecordScope&) = delete;
    TActiveRecordScope& operator=(const TActiveRecordScope&) = delete;

private:
    TDataLink* FLink;
    Integer FSaved;
};

class TCustomDBGrid : public TCustomGrid {
    FW_CLASS(TCustomDBGrid, TCustomGrid)

public:
    explicit TCustomDBGrid(TComponent* AOwner);
    void Destroy() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TGridDataLink* DataLink() const { return FDataLink; }
    // Made by CreateColumns on first use, so a subclass's override makes them.
    TDBGridColumns* Columns() const;
    void SetColumns(TDBGridColumns* Value) { Columns()->Assign(Value); }
    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TFont* TitleFont() const { return FTitleFont; }
    void SetTitleFont(TFont* Value) { FTitleFont->Assign(Value); }
    // The column of the current cell, 0 for the first data column.
    int SelectedIndex() const;
    void SetSelectedIndex(int Value);
    TField* SelectedField() const;
    void SetSelectedField(TField* Value);
    TBookmarkList& SelectedRows() { return FBookmarks; }
    int FieldCount() const { return Columns()->Count(); }
    TField* Fields(int Index) const;
    // Rebuilds the columns and sizes from the dataset now, as a layout change does.
    void LayoutChanged();
    void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);

    using TCustomGrid::EditorMode;
    using TCustomGrid::Row;
    using TCustomGrid::VisibleRowCount;

    TDrawDataCellEvent OnDrawDataCell;
    TDrawColumnCellEvent OnDrawColumnCell;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    TNotifyEvent OnEditButtonClick;
    TDBGridMovedEvent OnColumnMoved;

protected:
    ~TCustomDBGrid() override;

    // ---- what subclasses override
    virtual TDBGridColumns* CreateColumns();
    virtual void LinkActive(bool Value);
    // The link's window moved Distance rows (0: the current record moved within it).
    virtual void Scroll(int Distance);
    // Gives the grid the columns' widths; runs after every layout change.
    virtual void SetColumnAttributes();
    virtual bool HighlightCell(int DataCol, int DataRow, const String& Value, TGridDrawState AState);
    virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    virtual void ColEnter();
    virtual void ColExit();
    virtual void EditButtonClick();
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void RecordChanged(TField* Field);
    // Writes the editor's text into the selected field.
    virtual void UpdateData();
    // Sets the vertical thumb for the current record; runs after every layout change, scroll and
    // data change, so a grid with its own thumb rule replaces it here.
    virtual void UpdateScrollBar();

    // ---- the grid's calls
    bool CanEditAcceptKey(Char Key) override;
    bool CanEditModify() override;
    bool CanEditShow() override;
    TInplaceEdit* CreateEditor() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditMask(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    int GetEditLimit() override;
    bool SelectCell(int ACol, int ARow) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WMSize(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // A notch of the wheel moves to the next or the prior record.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

    void CreateWnd() override;

    // The data column of a grid column (the indicator is -1), and back.
    int RawToDataColumn(int ACol) const { return ACol - IndicatorOffset(); }
    int DataToRawColumn(int ACol) const { return ACol + IndicatorOffset(); }
    int IndicatorOffset() const { return FOptions.Contains(dgIndicator) ? 1 : 0; }
    int TitleOffset() const { return FOptions.Contains(dgTitles) ? 1 : 0; }
    // Moves the current cell to a grid column, writing the edit and firing the column events.
    void MoveCol(int RawCol);
    // Writes Text in a cell the way the grid's text cells are written: opaque, two pixels in.
    void WriteText(const TRect& Rect, TAlignment Alignment, const String& Text);
    // Held while the grid moves in steps whose in-between states need not show.
    void BeginUpdate();
    void EndUpdate();
    int UpdateLock() const { return FUpdateLock; }

private:
    friend class TGridDataLink;
    friend class TBookmarkList;
    friend class TColumn;
    friend class TDBGridColumns;
    friend class TDBGridInplaceEdit;

    bool DataActive() const;
    // The column (and its field) of a data column; null past the columns.
    TColumn* ColumnAt(int DataCol) const;
    TField* FieldAt(int DataCol) const;
    static bool IsEditState(TDataSetState State) { return State == dsEdit || State == dsInsert; }
    TDataSet* DataSetOrNull() const { return FDataLink->DataSet(); }
    // The grid's columns and row height for that many data columns.
    void SizeCells(int ColumnCount);
    void UpdateRowCount();
    void UpdateActive();
    // Moves the dataset to where the vertical thumb was let go.
    void ThumbMoved(TDataSet* DataSet, int Pos);
    void DrawIndicator(const TRect& Rect, int DataRow);
    void DrawTitle(const TRect& Rect, TColumn* Column);
    // Up or down a record, appending past the end and dropping an untouched append going back.
    void MoveRecord(int Distance, TShiftState Shift);
    void DeleteRecord();
    // MoveBy, extending the multi-select selection with Shift and dropping it otherwise.
    void MoveSelecting(int Distance, TShiftState Shift);
    void ClearSelection();
    // Whether a buffered row's record is among the selected rows.
    bool RowSelected(int DataRow) const;
    void FontsChanged();

    TGridDataLink* FDataLink;
    mutable TDBGridColumns* FColumns = nullptr;
    TFont* FTitleFont;
    TBookmarkList FBookmarks{this};
    TDBGridOptions FOptions = DefaultDBGridOptions;
    bool FReadOnly = false;
    String FEditText;
    int FLayoutLock = 0;
    int FUpdateLock = 0;
    // Shift+arrow selecting goes on from the row it started at.
    bool FSelecting = false;
    TBookmark FSelectionAnchor;
    bool FInColExit = false;
};

class TDBGrid : public TCustomDBGrid {
    FW_CLASS(TDBGrid, TCustomDBGrid)

public:
    explicit TDBGrid(TComponent* AOwner) : TCustomDBGrid(AOwner) {}
    static void Published(TPublisher<TDBGrid>& P);
};

// The published set of a data grid, for TDBGrid and the grids built on TCustomDBGrid.
template <class C> void PublishDBGrid(TPublisher<C>& P) {
    // Default columns come from the dataset again when the form loads.
    P.Object("Columns", &TCustomDBGrid::Columns, &TCustomDBGrid::SetColumns).StoredIf([](const C& Grid) {
        return Grid.Columns()->State() == csCustomized;
    });
    P.Component("DataSource", &TCustomDBGrid::DataSource, &TCustomDBGrid::SetDataSource);
    P.Set("Options", &TCustomDBGrid::Options, &TCustomDBGrid::SetOptions, DefaultDBGridOptions);
    P.Bool("ReadOnly", &TCustomDBGrid::ReadOnly, &TCustomDBGrid::SetReadOnly, false);
    P.Object("TitleFont", &TCustomDBGrid::TitleFont, &TCustomDBGrid::SetTitleFont);
    P.Bool("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing, true);
    P.Color("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor, clBtnFace);
    P.Enum("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle, bsSingle);
    PublishWinControl(P, clWindow, true);
    P.Event("OnColEnter", &TCustomDBGrid::OnColEnter);
    P.Event("OnColExit", &TCustomDBGrid::OnColExit);
    P.Event("OnColumnMoved", &TCustomDBGrid::OnColumnMoved);
    P.Event("OnDrawColumnCell", &TCustomDBGrid::OnDrawColumnCell);
    P.Event("OnDrawDataCell", &TCustomDBGrid::OnDrawDataCell);
    P.Event("OnEditButtonClick", &TCustomDBGrid::OnEditButtonClick);
}

} // namespace fw
