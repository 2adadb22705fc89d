// TCustomDBGrid: the data link, the selected rows, construction, layout, the current column and
// editing. Keyboard, mouse and scroll bar: db_grid_input.cpp; painting: db_grid_paint.cpp.
#include "framework/dbctrls/db_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dbctrls/db_grid_inplace_edit.h"
#include "framework/grids/inplace_edit.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TGridDataLink)
FW_IMPLEMENT_CLASS(TCustomDBGrid)
FW_IMPLEMENT_CLASS(TDBGrid)

namespace {

const bool Registered = (RegisterClasses({TDBGrid::StaticClass()}), true);

constexpr int IndicatorWidth = 11;

} // namespace

// TGridDataLink

void TGridDataLink::ActiveChanged() {
    // Whatever the editor held belonged to the previous state of the dataset and must not be
    // written later.
    FModified = false;
    FGrid->LinkActive(Active());
}

void TGridDataLink::DataSetChanged() {
    FModified = false;
    FGrid->DataChanged();
}

void TGridDataLink::DataSetScrolled(Integer Distance) {
    FGrid->Scroll(Distance);
}

void TGridDataLink::EditingChanged() {
    FGrid->EditingChanged();
}

void TGridDataLink::FocusControl(TField*& Field) {
    // The first column showing the field takes the focus, and Field is then set to null, so a
    // later receiver of the same reference stops at this test. Without focus or a matching column,
    // Field is left as it came.
    if (!Field || !FGrid->CanFocus()) return;
    for (int i = 0; i < FGrid->Columns()->Count(); ++i)
        if (FGrid->Columns()->Items(i)->Field() == Field) {
            FGrid->SetFocus();
            FGrid->SetSelectedIndex(i);
            Field = nullptr;
            return;
        }
}

void TGridDataLink::LayoutChanged() {
    FGrid->LayoutChanged();
}

void TGridDataLink::RecordChanged(TField* Field) {
    FGrid->RecordChanged(Field);
}

void TGridDataLink::UpdateData() {
    FGrid->UpdateData();
}

// TBookmarkList

bool TBookmarkList::Find(const TBookmark& Bookmark, int& Index) const {
    // The binary search relies on the list being sorted by CompareBookmarks. When the bookmark is
    // missing, Index is where it belongs: looking for C in {B, D} gives 1 and false. Callers check
    // DataActive first, so there is a dataset to compare with.
    TDataSet* dataSet = FGrid->DataSetOrNull();
    const auto at = std::lower_bound(
        FList.begin(), FList.end(), Bookmark,
        [dataSet](const TBookmark& A, const TBookmark& B) { return dataSet->CompareBookmarks(A, B) < 0; });
    Index = static_cast<int>(at - FList.begin());
    return at != FList.end() && dataSet->CompareBookmarks(*at, Bookmark) == 0;
}

bool TBookmarkList::CurrentRowSelected() const {
    if (!FGrid->DataActive() || FList.empty()) return false;
    const TBookmark current = FGrid->DataSetOrNull()->GetBookmark();
    int index = 0;
    return !current.empty() && Find(current, index);
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
    if (!FGrid->DataActive()) return;
    const TBookmark current = FGrid->DataSetOrNull()->GetBookmark();
    if (current.empty()) return;
    int index = 0;
    const bool found = Find(current, index);
    // Leaving when nothing changes also keeps duplicates out. Past this point the same index
    // serves both cases, as the insertion place or as the entry to erase.
    if (found == Value) return;
    if (Value)
        FList.insert(FList.begin() + index, current);
    else
        FList.erase(FList.begin() + index);
    FGrid->InvalidateRow(FGrid->Row());
}

void TBookmarkList::Clear() {
    if (FList.empty()) return;
    FList.clear();
    FGrid->Invalidate();
}

// TCustomDBGrid: construction and the data link

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FDataLink(new TGridDataLink(this)), FTitleFont(new TFont) {
    // The font is copied before OnChange is hooked up, so this first assignment does not start a
    // layout during construction.
    FTitleFont->Assign(Font());
    FTitleFont->OnChange = [this](TObject*) { FontsChanged(); };
    // The columns hold the widths, and the row height follows the fonts.
    FSaveCellExtents = false;
    // FOptions already holds the defaults, so titles and indicator compare equal and no layout
    // follows. That matters because a layout would call Columns, and CreateColumns would not reach
    // a subclass's override from this constructor.
    SetOptions(DefaultDBGridOptions);
    // The columns wait for their first use; until then the grid has none.
    SizeCells(0);
    UpdateRowCount();
}

TCustomDBGrid::~TCustomDBGrid() = default;

void TCustomDBGrid::Destroy() {
    // Never released again: while the source is detached and the base torn down, the layout, row
    // count and data change methods return at once.
    ++FLayoutLock;
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
    // Freed only after the base's teardown, which can still reach overrides that read the link;
    // Notification tests the pointer for null.
    FDataLink->Free();
    FDataLink = nullptr;
    if (FColumns) FColumns->Free();
    FTitleFont->Free();
}

TDBGridColumns* TCustomDBGrid::Columns() const {
    // Creation waits for the first call so that the virtual CreateColumns runs on the complete
    // object. FColumns is mutable, but CreateColumns is not const, hence the cast.
    if (!FColumns) FColumns = const_cast<TCustomDBGrid*>(this)->CreateColumns();
    return FColumns;
}

TDBGridColumns* TCustomDBGrid::CreateColumns() {
    return new TDBGridColumns(this, TColumn::StaticClass());
}

void TCustomDBGrid::SetDataSource(TDataSource* Value) {
    if (Value == FDataLink->DataSource()) return;
    // The selected rows are bookmarks of the old dataset and mean nothing in the next one.
    ClearSelection();
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    // Called directly so that the grid is laid out again even when the old and the new source are
    // both active.
    LinkActive(FDataLink->Active());
}

void TCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A data source freed before the grid is dropped here, which SetDataSource arranged with
    // FreeNotification.
    if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
}

bool TCustomDBGrid::DataActive() const {
    return FDataLink->Active() && FDataLink->DataSet();
}

void TCustomDBGrid::LinkActive(bool Value) {
    if (!Value) HideEditor();
    ClearSelection();
    LayoutChanged();
    UpdateScrollBar();
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value) {
    // Row selection rules out editing. The flags are removed from the stored value too, so Options
    // reads back without them.
    if (Value.Contains(dgRowSelect)) Value -= TDBGridOptions{dgEditing, dgAlwaysShowEditor};
    TGridOptions grid;
    if (Value.Contains(dgColLines)) grid += TGridOptions{goFixedVertLine, goVertLine};
    if (Value.Contains(dgRowLines)) grid += TGridOptions{goFixedHorzLine, goHorzLine};
    if (Value.Contains(dgColumnResize)) grid += TGridOptions{goColSizing, goColMoving};
    if (Value.Contains(dgTabs)) grid += goTabs;
    if (Value.Contains(dgRowSelect)) grid += goRowSelect;
    if (Value.Contains(dgEditing)) grid += goEditing;
    if (Value.Contains(dgAlwaysShowEditor)) grid += goAlwaysShowEditor;
    const TDBGridOptions layout{dgTitles, dgIndicator};
    // Only titles and indicator change the number of fixed cells, so only they need a layout;
    // toggling dgTabs leaves both intersections equal.
    const bool relayout = (Value * layout) != (FOptions * layout);
    // Stored before the calls below, because the title and indicator offsets used by the layout
    // are read from FOptions.
    FOptions = Value;
    if (!Value.Contains(dgMultiSelect)) ClearSelection();
    TCustomGrid::SetOptions(grid);
    if (relayout) LayoutChanged();
}

// Layout

void TCustomDBGrid::LayoutChanged() {
    // Requests made while the form loads are dropped; Loaded makes up for them with one layout at
    // the end.
    if (FLayoutLock > 0 || ComponentState().Contains(csLoading)) return;
    // Setting widths and heights calls back into ColWidthsChanged and RowHeightsChanged. The lock
    // stops half-set grid widths from being written into the columns and keeps the layout from
    // starting again inside itself.
    ++FLayoutLock;
    try {
        TDBGridColumns* columns = Columns();
        // Default columns are built anew from the dataset; customised ones are kept as they are.
        if (columns->State() == csDefault) columns->RebuildColumns();
        SizeCells(columns->Count());
        SetColumnAttributes();
    } catch (...) {
        --FLayoutLock;
        throw;
    }
    // Must be released before UpdateRowCount, which does nothing while the lock is held.
    --FLayoutLock;
    UpdateRowCount();
    UpdateScrollBar();
    InvalidateEditor();
    Invalidate();
}

void TCustomDBGrid::SizeCells(int ColumnCount) {
    const int offset = IndicatorOffset();
    // At least one data column remains even when there are none to show: with the indicator, 0
    // columns give 2 grid columns, leaving one beside the fixed one.
    SetColCount(std::max(ColumnCount, 1) + offset);
    SetFixedCols(offset);
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    // The sample has a tall capital and a descender. The larger of the cell and title fonts
    // decides for every row: heights of 13 and 16 give rows of 20.
    int height = canvas->TextExtent("Wg").cy;
    if (FOptions.Contains(dgTitles)) {
        canvas->SetFont(FTitleFont);
        height = std::max(height, canvas->TextExtent("Wg").cy);
    }
    SetDefaultRowHeight(height + 4);
}

void TCustomDBGrid::SetColumnAttributes() {
    const int offset = IndicatorOffset();
    if (offset > 0) SetColWidths(0, IndicatorWidth);
    for (int i = 0; i < Columns()->Count(); ++i) SetColWidths(i + offset, Columns()->Items(i)->Width());
}

void TCustomDBGrid::ColWidthsChanged() {
    inherited::ColWidthsChanged();
    // Streamed widths are the columns' own, which the layout gives the grid once loaded.
    if (FLayoutLock > 0 || ComponentState().Contains(csLoading)) return;
    // A column the user sized keeps its width; that alone does not customise the columns.
    TDBGridColumns* columns = Columns();
    columns->FInternal = true;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumn* column = columns->Items(i);
        // Grid columns are offset by the indicator, so data column 0 reads its width from grid
        // column 1 when the indicator is shown.
        const int width = ColWidths(DataToRawColumn(i));
        if (width != column->Width()) column->SetWidth(width);
    }
    columns->FInternal = false;
}

void TCustomDBGrid::RowHeightsChanged() {
    inherited::RowHeightsChanged();
    // Other row heights change how many records fit. During a layout this is skipped, since
    // LayoutChanged counts the rows itself afterwards.
    if (FLayoutLock == 0) UpdateRowCount();
}

void TCustomDBGrid::UpdateRowCount() {
    if (FLayoutLock > 0) return;
    ++FLayoutLock;
    try {
        const int titles = TitleOffset();
        // Makes room for a data row first, so that the fixed rows never equal the whole row count.
        if (RowCount() <= titles) SetRowCount(titles + 1);
        SetFixedRows(titles);
        // Without records one blank data row stays below the titles.
        if (!DataActive() || FDataLink->DataSet()->IsEmpty()) {
            SetRowCount(titles + 1);
        } else {
            // As many records as whole rows fit.
            SetRowCount(titles + 1000);
            MoveTopLeft(LeftCol(), titles);
            FDataLink->SetBufferCount(VisibleRowCount());
            SetRowCount(titles + std::max(1, static_cast<int>(FDataLink->RecordCount())));
        }
    } catch (...) {
        --FLayoutLock;
        throw;
    }
    --FLayoutLock;
    UpdateActive();
}

void TCustomDBGrid::UpdateActive() {
    if (!DataActive()) return;
    // The link counts records from 0 within its window, so active record 3 under a title row is
    // grid row 4.
    const int row = FixedRows() + FDataLink->ActiveRecord();
    if (row < RowCount() && row != Row()) MoveColRow(Col(), row, false, false);
}

void TCustomDBGrid::UpdateScrollBar() {
    TDataSet* dataSet = DataActive() ? FDataLink->DataSet() : nullptr;
    if (dataSet && dataSet->IsSequenced()) {
        // The thumb stands at the record's place in the table; its length is the rows shown.
        SetScrollRange(SB_VERT, 1, std::max(1, static_cast<int>(dataSet->RecordCount())));
        SetScrollPage(SB_VERT, VisibleRowCount());
        // A record being inserted has no settled place in the table yet, so the thumb stays where
        // it was.
        if (dataSet->State() != dsInsert) SetScrollPos(SB_VERT, dataSet->RecNo());
        return;
    }
    // Without record numbers the thumb tells only the ends.
    SetScrollRange(SB_VERT, 0, 4);
    SetScrollPage(SB_VERT, 0);
    // 0 is the start, 4 the end and 2 anywhere between. Bof is tested first, so a dataset at both
    // ends shows 0.
    SetScrollPos(SB_VERT, !dataSet || dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2);
}

void TCustomDBGrid::FontsChanged() {
    LayoutChanged();
}

void TCustomDBGrid::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    LayoutChanged();
}

void TCustomDBGrid::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    if (FLayoutLock > 0) return;
    // A new size changes only how many records fit; the columns keep their widths, so no full
    // layout is needed.
    UpdateRowCount();
    UpdateScrollBar();
    Invalidate();
}

void TCustomDBGrid::CreateWnd() {
    inherited::CreateWnd();
    LayoutChanged();
}

void TCustomDBGrid::Loaded() {
    inherited::Loaded();
    // Runs after the base has finished loading, as LayoutChanged ignores calls made before that.
    LayoutChanged();
}

// What the link reports

void TCustomDBGrid::DataChanged() {
    if (FLayoutLock > 0) return;
    // Comes before the row moves, so that text typed for one record cannot end up in another.
    DiscardEditText();
    UpdateRowCount();
    UpdateScrollBar();
    InvalidateEditor();
    Invalidate();
}

void TCustomDBGrid::Scroll(int Distance) {
    if (FLayoutLock > 0) return;
    DiscardEditText();
    const int oldRow = Row();
    // The rows are counted again only when the number of buffered records no longer matches the
    // grid, as after scrolling into a window that was not full; otherwise moving the current row
    // is enough.
    if (RowCount() != TitleOffset() + std::max(1, static_cast<int>(FDataLink->RecordCount())))
        UpdateRowCount();
    else
        UpdateActive();
    UpdateScrollBar();
    // With the window unmoved only the current record changed, so the row left and the row entered
    // are all that need painting. Row() gives the new one because UpdateActive has run.
    if (Distance == 0) {
        InvalidateRow(oldRow);
        InvalidateRow(Row());
    } else {
        Invalidate();
    }
    InvalidateEditor();
}

void TCustomDBGrid::EditingChanged() {
    // Without the indicator, column 0 is a data column and has no state to show.
    if (FOptions.Contains(dgIndicator)) InvalidateCell(0, Row());
}

void TCustomDBGrid::RecordChanged(TField* Field) {
    if (FLayoutLock > 0) return;
    InvalidateRow(Row());
    const TField* selected = SelectedField();
    TInplaceEdit* editor = InplaceEditor();
    if (!selected || !editor || !editor->Visible()) return;
    // A lookup shows another record's text when one of its key fields changes.
    const auto shows = [&](const TField* Changed) {
        if (!Changed || Changed == selected) return true;
        if (!selected->Lookup()) return false;
        const std::vector<TField*> keys = DataSetOrNull()->GetFieldList(selected->KeyFields());
        return std::find(keys.begin(), keys.end(), Changed) != keys.end();
    };
    // A null field stands for a change to any of them. Equal texts leave the editor alone, so
    // writing its own text into the field does not reload it; when they differ, the field's value
    // replaces the pending edit.
    if (shows(Field) && editor->Text() != selected->Text()) {
        FDataLink->Modified(false);
        InvalidateEditor();
    }
}

void TCustomDBGrid::UpdateData() {
    // Has to precede the test, because it is SetEditText, storing the editor's text, that raises
    // Modified.
    UpdateText();
    if (!FDataLink->Modified()) return;
    // Still modified when the field refuses the text, so the next update tries it again.
    if (TField* field = SelectedField()) field->SetText(FEditText);
    FDataLink->Modified(false);
}

// Columns and the current cell

int TCustomDBGrid::SelectedIndex() const {
    return RawToDataColumn(Col());
}

void TCustomDBGrid::SetSelectedIndex(int Value) {
    MoveCol(DataToRawColumn(Value));
}

TField* TCustomDBGrid::SelectedField() const {
    return FieldAt(SelectedIndex());
}

void TCustomDBGrid::SetSelectedField(TField* Value) {
    for (int i = 0; i < Columns()->Count(); ++i)
        if (Value && Columns()->Items(i)->Field() == Value) SetSelectedIndex(i);
}

TColumn* TCustomDBGrid::ColumnAt(int DataCol) const {
    TDBGridColumns* columns = Columns();
    return DataCol >= 0 && DataCol < columns->Count() ? columns->Items(DataCol) : nullptr;
}

TField* TCustomDBGrid::FieldAt(int DataCol) const {
    const TColumn* column = ColumnAt(DataCol);
    return column ? column->Field() : nullptr;
}

TField* TCustomDBGrid::Fields(int Index) const {
    return Columns()->Items(Index)->Field();
}

void TCustomDBGrid::MoveCol(int RawCol) {
    // Out-of-range requests go to the nearest data column: with the indicator and 3 columns, data
    // index 7 becomes grid column 8 and is clamped to 3.
    RawCol = std::clamp(RawCol, FixedCols(), ColCount() - 1);
    if (RawCol == Col()) return;
    // An OnColExit handler may move the column itself; the flag lets that inner move go through
    // without firing the exit event again.
    if (!FInColExit) {
        FInColExit = true;
        try {
            ColExit();
        } catch (...) {
            FInColExit = false;
            throw;
        }
        FInColExit = false;
    }
    // Done while the old column is still current, since UpdateData writes to SelectedField. An
    // exception here leaves the cell where it was.
    if (DataActive()) FDataLink->UpdateRecord();
    MoveColRow(RawCol, Row(), true, true);
    ColEnter();
}

bool TCustomDBGrid::SelectCell(int ACol, int ARow) {
    // Rows follow the dataset; only the link moves the current row.
    return !DataActive() || ARow == FixedRows() + FDataLink->ActiveRecord();
}

void TCustomDBGrid::ColEnter() {
    if (OnColEnter) OnColEnter(this);
}

void TCustomDBGrid::ColExit() {
    if (OnColExit) OnColExit(this);
}

void TCustomDBGrid::EditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(this);
}

void TCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    // A move touching the indicator or the blank column of an empty grid matches no column, so the
    // layout is rebuilt from the columns instead.
    if (from < 0 || to < 0 || from >= Columns()->Count() || to >= Columns()->Count()) {
        LayoutChanged();
        return;
    }
    TField* fromField = Columns()->Items(from)->Field();
    TField* toField = Columns()->Items(to)->Field();
    // Default columns mirror the fields, so the field moves and the columns follow it.
    if (Columns()->State() == csDefault && fromField && toField)
        fromField->SetIndex(toField->Index());
    else
        Columns()->Items(from)->SetIndex(to);
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

// Editing

bool TCustomDBGrid::CanEditShow() {
    return FLayoutLock == 0 && DataActive() && inherited::CanEditShow();
}

TInplaceEdit* TCustomDBGrid::CreateEditor() {
    return new TDBGridInplaceEdit(this);
}

bool TCustomDBGrid::CanEditModify() {
    // Every refusal is tested before the final Edit call, because that call can put the dataset
    // into edit state.
    if (FReadOnly || !DataActive() || FDataLink->ReadOnly()) return false;
    const TColumn* column = ColumnAt(SelectedIndex());
    if (!column) return false;
    TField* field = column->Field();
    // A blob field is editable only when an OnSetText handler is there to take the text.
    if (!field || column->ReadOnly() || !field->CanModify() || (field->IsBlob() && !field->OnSetText))
        return false;
    return FDataLink->Edit();
}

bool TCustomDBGrid::CanEditAcceptKey(Char Key) {
    const TField* field = SelectedField();
    return DataActive() && field && field->IsValidChar(Key);
}

std::string TCustomDBGrid::GetEditMask(int ACol, int) {
    const int index = RawToDataColumn(ACol);
    const TField* field = FieldAt(index);
    return field ? field->EditMask() : std::string();
}

std::string TCustomDBGrid::GetEditText(int ACol, int) {
    const int index = RawToDataColumn(ACol);
    const TField* field = FieldAt(index);
    // Keeps a copy so that FEditText starts out equal to the field for the cell being opened.
    FEditText = field ? field->Text() : std::string();
    return FEditText;
}

void TCustomDBGrid::SetEditText(int ACol, int, const std::string& Value) {
    FEditText = Value;
    const int index = RawToDataColumn(ACol);
    const TField* field = FieldAt(index);
    // Opening the editor on an unchanged value must not count as an edit, so the flag needs both
    // an editing dataset and a text that differs from the field's.
    if (field && DataActive() && IsEditState(FDataLink->DataSet()->State()) && Value != field->Text())
        FDataLink->Modified(true);
}

int TCustomDBGrid::GetEditLimit() {
    const TField* field = SelectedField();
    // Only string fields limit the editor: one of size 20 gives 20, while other types or no field
    // give 0.
    return field && field->DataType() == ftString ? field->Size() : 0;
}

// TDBGrid

void TDBGrid::Published(TPublisher<TDBGrid>& P) {
    PublishDBGrid(P);
}

} // namespace fw
