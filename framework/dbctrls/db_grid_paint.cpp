// TCustomDBGrid: painting the titles, the indicator and the data cells.
#include "framework/dbctrls/db_grid.h"

namespace fw {

bool TCustomDBGrid::HighlightCell(int, int, const String&, TGridDrawState AState) {
    // Called with the painted row's record active, so the current-row test asks about that row.
    if (FOptions.Contains(dgMultiSelect) && DataActive() && FBookmarks.CurrentRowSelected()) return true;
    // A cell outside the multi-selection is highlighted when it is the selected one and the grid
    // has the focus or dgAlwaysShowSelection is on. During a MoveRecord lock only dgRowSelect
    // keeps this highlight.
    return AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
           (FUpdateLock == 0 || FOptions.Contains(dgRowSelect));
}

bool TCustomDBGrid::RowSelected(int DataRow) const {
    if (!FOptions.Contains(dgMultiSelect) || FBookmarks.Count() == 0) return false;
    // The bookmark test asks about the active record, so the row in question has to be made active
    // first. The early return above spares that switch when nothing is selected.
    const TActiveRecordScope row(FDataLink, DataRow);
    return FBookmarks.CurrentRowSelected();
}

void TCustomDBGrid::WriteText(const TRect& Rect, TAlignment Alignment, const String& Text) {
    TCanvas* canvas = Canvas();
    // An opaque TextRect fills the whole cell as it writes.
    canvas->Brush()->SetStyle(bsSolid);
    // The width is measured with the canvas font, so callers set the font, and the brush colour
    // for the background, before calling. In a cell from 0 to 100, a text 30 wide starts at 67
    // when right-aligned and at 35 when centred. A centred text 120 wide starts at -10 and loses
    // both ends.
    const int width = canvas->TextWidth(Text);
    int x = Rect.Left + 2;
    if (Alignment == taRightJustify)
        x = Rect.Right - 3 - width;
    else if (Alignment == taCenter)
        x = Rect.Left + (Rect.Right - Rect.Left - width) / 2;
    canvas->TextRect(Rect, x, Rect.Top + 2, Text);
}

void TCustomDBGrid::DrawTitle(const TRect& Rect, TColumn* Column) {
    TCanvas* canvas = Canvas();
    canvas->SetFont(Column->Title()->Font());
    canvas->Brush()->SetColor(Column->Title()->Color());
    WriteText(Rect, Column->Title()->Alignment(), Column->Title()->Caption());
}

void TCustomDBGrid::DrawIndicator(const TRect& Rect, int DataRow) {
    if (!DataActive() || DataRow >= FDataLink->RecordCount()) return;
    const bool current = DataRow == FDataLink->ActiveRecord();
    const bool selected = RowSelected(DataRow);
    if (!current && !selected) return;
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetColor(clBlack);
    const int cx = (Rect.Left + Rect.Right) / 2;
    const int cy = (Rect.Top + Rect.Bottom) / 2;
    // Ellipse leaves out its right and bottom edges, so these bounds give a dot five pixels
    // across, centred on X.
    auto dot = [&](int X) { canvas->Ellipse(X - 2, cy - 2, X + 3, cy + 3); };
    if (!current) {
        dot(cx);
        return;
    }
    // While the current record is edited or inserted, its state mark is shown without a selection
    // dot, even if the row is selected.
    switch (FDataLink->DataSet()->State()) {
    case dsEdit: // an I-beam
        canvas->MoveTo(cx, cy - 4);
        // LineTo does not draw its end point, so ending at cy + 5 paints down to cy + 4. The other
        // strokes here also go one pixel further than they show.
        canvas->LineTo(cx, cy + 5);
        canvas->MoveTo(cx - 2, cy - 4);
        canvas->LineTo(cx + 3, cy - 4);
        canvas->MoveTo(cx - 2, cy + 4);
        canvas->LineTo(cx + 3, cy + 4);
        break;
    case dsInsert: // an asterisk
        canvas->MoveTo(cx, cy - 3);
        canvas->LineTo(cx, cy + 4);
        canvas->MoveTo(cx - 3, cy);
        canvas->LineTo(cx + 4, cy);
        canvas->MoveTo(cx - 2, cy - 2);
        canvas->LineTo(cx + 3, cy + 3);
        canvas->MoveTo(cx + 2, cy - 2);
        canvas->LineTo(cx - 3, cy + 3);
        break;
    default: { // a triangle pointing at the record, behind a dot when the row is selected
        // With both marks, the dot covers cx - 5 to cx - 1 and the triangle cx to cx + 4, so they
        // sit side by side without overlapping.
        const int x = selected ? cx + 2 : cx;
        if (selected) dot(cx - 3);
        const TPoint points[] = {{x - 2, cy - 4}, {x + 2, cy}, {x - 2, cy + 4}};
        canvas->Polygon(points);
    }
    }
}

void TCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    const int dataCol = RawToDataColumn(ACol);
    const int dataRow = ARow - FixedRows();
    // A negative data column is the indicator and a negative data row the titles; where both are
    // negative nothing is drawn here.
    if (dataCol < 0) {
        if (dataRow >= 0) DrawIndicator(ARect, dataRow);
        return;
    }
    TColumn* column = ColumnAt(dataCol);
    if (!column) return;
    if (dataRow < 0) {
        DrawTitle(ARect, column);
        return;
    }
    TCanvas* canvas = Canvas();
    // Rows below the last buffered record have no data to read, so they get the column's colour
    // and no draw events.
    if (!DataActive() || dataRow >= FDataLink->RecordCount()) {
        canvas->Brush()->SetColor(column->Color());
        canvas->FillRect(ARect);
        return;
    }
    // Stays in scope to the end of the method, so the field text, HighlightCell and the draw
    // events all read the painted row instead of the current one.
    const TActiveRecordScope row(FDataLink, dataRow);
    TField* field = column->Field();
    const String text = field ? field->DisplayText() : String();
    canvas->SetFont(column->Font());
    if (HighlightCell(dataCol, dataRow, text, AState)) {
        canvas->Brush()->SetColor(clHighlight);
        // Has to follow SetFont, which would otherwise bring back the column's own text colour.
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(column->Color());
    }
    // With default drawing off, the font and brush are still prepared for the event handlers. The
    // events come after the text, so a handler can paint over it.
    if (DefaultDrawing()) WriteText(ARect, column->Alignment(), text);
    if (Columns()->State() == csDefault) DrawDataCell(ARect, field, AState);
    DrawColumnCell(ARect, dataCol, column, AState);
}

void TCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    if (OnDrawColumnCell) OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState) {
    if (Field) WriteText(Rect, Field->Alignment(), Field->DisplayText());
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int, TColumn* Column, TGridDrawState) {
    const TField* field = Column->Field();
    // A column without a field still passes an empty text, because WriteText is also what fills
    // the cell's background.
    WriteText(Rect, Column->Alignment(), field ? field->DisplayText() : String());
}

} // namespace fw
