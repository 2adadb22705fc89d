// The cells of the kinds that draw their own: check box, graphic and memo.
#include "framework/core/streams.h"
#include "framework/data/blob_stream.h"
#include "framework/graphics/graphic.h"
#include "vantic/foundation/helpers.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/grid/column_kinds.h"
#include "vantic/grid/db_grid.h"

namespace vantic {

namespace {

// The most characters a memo cell shows, and the bytes that many may take.
constexpr std::size_t MemoCellChars = 255;
constexpr std::size_t MemoCellBytes = MemoCellChars * 4;

void Fill(const TxkCellContext& Cell) {
    Cell.Canvas->Brush()->SetStyle(fw::bsSolid);
    Cell.Canvas->FillRect(Cell.Rect);
}

// The check image the field's value chooses; -1 for a field that is neither text nor Boolean.
int CheckImageOf(const TxkCellContext& Cell) {
    const TVanticColumn* column = Cell.Column;
    if (Cell.Field->DataType() == fw::ftBoolean)
        return Cell.Field->AsBoolean() ? column->CheckOnImage() : column->CheckOffImage();
    if (Cell.Field->DataType() != fw::ftString) return -1;
    const std::string text = Cell.Field->AsString();
    if (xkValueMatch(column->CheckOnValue(), text)) return column->CheckOnImage();
    if (xkValueMatch(column->CheckOffValue(), text)) return column->CheckOffImage();
    return column->CheckGrayImage();
}

// The memo of the current record read through the record buffer, so an unposted edit shows.
std::string EditedMemo(fw::TField* Field) {
    fw::TBlobStream* stream = Field->DataSet()->CreateBlobStream(Field, fw::bmRead);
    std::string bytes(MemoCellBytes, '\0');
    try {
        bytes.resize(
            static_cast<std::size_t>(stream->Read(bytes.data(), static_cast<fw::Int64>(bytes.size()))));
    } catch (...) {
        stream->Free();
        throw;
    }
    stream->Free();
    return FirstCharacters(bytes, MemoCellChars);
}

} // namespace

bool PaintCheckCell(const TxkCellContext& Cell) {
    Fill(Cell);
    const int image = CheckImageOf(Cell);
    if (image < 0) return true;
    fw::TImageList* images = Cell.Grid->CheckImages();
    const int columnWidth = Cell.GridColumn->Width();
    const int x = static_cast<int>((columnWidth - images->Width()) * 0.5) + (Cell.Rect.Right - columnWidth);
    const int y = (Cell.Rect.Top + Cell.Rect.Bottom - images->Height()) / 2;
    images->Draw(Cell.Canvas, x, y, image);
    return true;
}

bool PaintGraphicCell(const TxkCellContext& Cell) {
    if (!Cell.Field->IsBlob()) return true;
    TxkCustomDBGrid* grid = Cell.Grid;
    fw::TPicture* picture = grid->FPicture;
    try {
        fw::TMemoryStream bytes;
        static_cast<fw::TBlobField*>(Cell.Field)->SaveToStream(&bytes);
        bytes.SetPosition(0);
        if (bytes.Size() == 0)
            picture->SetGraphic(nullptr);
        else
            picture->LoadFromStream(&bytes);
    } catch (const fw::Exception&) {
        // Not a picture: the cell shows the field's text, as a memo that cannot be read does.
        grid->WriteText(Cell.Rect, Cell.GridColumn->Alignment(), Cell.Value);
        return true;
    }
    Fill(Cell);
    fw::TGraphic* graphic = picture->Graphic();
    if (!graphic || graphic->Empty()) return true;
    const TxkDrawStyle style = Cell.Column->DrawStyle();
    if (style == dsStretch) {
        Cell.Canvas->StretchDraw(Cell.Rect, graphic);
        return true;
    }
    // Centred or as is, cut to the cell through a cell-sized work bitmap.
    fw::TBitmap* work = grid->FCellBitmap;
    const int width = Cell.Rect.Right - Cell.Rect.Left;
    const int height = Cell.Rect.Bottom - Cell.Rect.Top;
    work->SetSize(width, height);
    fw::TCanvas* surface = work->Canvas();
    surface->Brush()->Assign(Cell.Canvas->Brush());
    surface->FillRect(fw::Rect(0, 0, width, height));
    const int x = style == dsCenter ? (width - picture->Width()) / 2 : 0;
    const int y = style == dsCenter ? (height - picture->Height()) / 2 : 0;
    surface->Draw(x, y, graphic);
    Cell.Canvas->Draw(Cell.Rect.Left, Cell.Rect.Top, work);
    return true;
}

bool PaintMemoCell(const TxkCellContext& Cell) {
    if (Cell.Field->DataType() != fw::ftMemo) return true;
    fw::TDataSet* dataSet = Cell.Field->DataSet();
    const fw::TDataSetState state = dataSet->State();
    std::string text;
    if (Cell.CurrentRecord && (state == fw::dsBrowse || state == fw::dsEdit || state == fw::dsInsert)) {
        try {
            text = EditedMemo(Cell.Field);
        } catch (const fw::Exception&) {
            Cell.Grid->WriteText(Cell.Rect, Cell.GridColumn->Alignment(), Cell.Value);
            return true;
        }
    } else {
        text = xkGetMemoDisplay(Cell.Field);
    }
    Fill(Cell);
    fw::TRect inner = Cell.Rect;
    inner = fw::Rect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
    Cell.Canvas->Brush()->SetStyle(fw::bsClear);
    Cell.Canvas->DrawText(text, inner, fw::DT_WORDBREAK | fw::DT_NOPREFIX);
    Cell.Canvas->Brush()->SetStyle(fw::bsSolid);
    return true;
}

} // namespace vantic
