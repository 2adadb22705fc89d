// TStringGrid: a grid that keeps a string and an object per cell and draws the string. Cols[i]
// and Rows[i] show one column or row as a TStrings; moving a column or row moves its cells.
// Cells are stored per row and only as far as they were written, so a large empty grid is cheap.
#pragma once

#include "framework/core/strings.h"
#include "framework/grids/draw_grid.h"

#include <memory>
#include <vector>

namespace fw {

class TStringGrid;

// One column or row of a string grid as a list of its cells' strings and objects. It has as
// many entries as the grid has rows or columns: Add fills the first empty cell, Insert and
// Delete are not possible.
class TStringGridStrings : public TStrings {
    FW_CLASS(TStringGridStrings, TStrings)

public:
    TStringGridStrings(TStringGrid* AGrid, bool IsColumn, int Index);

    void Assign(TPersistent* Source) override;
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    String Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const String& S) override;
    void PutObject(int Index, TObject* AObject) override;

private:
    // The column and row of an entry.
    int ColOf(int Index) const { return FIsColumn ? FIndex : Index; }
    int RowOf(int Index) const { return FIsColumn ? Index : FIndex; }

    TStringGrid* FGrid;
    bool FIsColumn;
    int FIndex;
};

class TStringGrid : public TDrawGrid {
    FW_CLASS(TStringGrid, TDrawGrid)

public:
    explicit TStringGrid(TComponent* AOwner);

    const std::string& Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    // The column or row as a list; the grid keeps it.
    TStrings* Cols(int Index);
    void SetCols(int Index, TStrings* Value) { Cols(Index)->Assign(Value); }
    TStrings* Rows(int Index);
    void SetRows(int Index, TStrings* Value) { Rows(Index)->Assign(Value); }

protected:
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;

private:
    struct TCell {
        std::string Text;
        TObject* Object = nullptr;
    };
    using TRowCells = std::vector<TCell>;

    const TCell* Find(int ACol, int ARow) const;
    TCell& Ensure(int ACol, int ARow);
    void CellChanged(int ACol, int ARow);
    TStrings* Lines(std::vector<std::unique_ptr<TStringGridStrings>>& Lists, bool IsColumn, int Index,
                    int Count);

    std::vector<TRowCells> FCells;
    std::vector<std::unique_ptr<TStringGridStrings>> FColLists;
    std::vector<std::unique_ptr<TStringGridStrings>> FRowLists;
    // Set while the editor writes a cell, so the write does not reload the editor.
    bool FEditUpdate = false;
};

} // namespace fw
