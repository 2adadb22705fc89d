// A full repaint of a 1920 x 1080 surface with grid-like content: 50 rows of 10 cells, each
// filled, framed by grid lines and holding a line of text drawn as the grid does.
#include "framework/graphics/canvas.h"
#include "framework/graphics/device_context.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Rows = 50;
constexpr int Columns = 10;
constexpr int CellWidth = 1920 / Columns;
// Integer division gives 21, so the 50 rows cover 1050 pixels and the bottom 30 are left
// unpainted.
constexpr int CellHeight = 1080 / Rows;

// Each cell is filled first, then lined, then lettered, because a later fill would cover the lines
// and text.
void PaintGrid(fw::TCanvas& Canvas, const char (&Texts)[Rows][Columns][32]) {
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const fw::TRect cell = fw::Bounds(column * CellWidth, row * CellHeight, CellWidth, CellHeight);
            // A single cell takes the highlight colours; the others alternate by row.
            const bool selected = row == 7 && column == 3;
            Canvas.Brush()->SetColor(selected ? fw::clHighlight : row % 2 ? fw::clWindow : fw::clInfoBk);
            Canvas.Font()->SetColor(selected ? fw::clHighlightText : fw::clWindowText);
            Canvas.FillRect(cell);
            Canvas.Pen()->SetColor(fw::clBtnShadow);
            // The right edge, then the bottom edge: the first cell goes from (191, 0) to (191, 20)
            // and on to (-1, 20), one pixel past its left side so that column 0 is reached.
            Canvas.MoveTo(cell.Right - 1, cell.Top);
            Canvas.LineTo(cell.Right - 1, cell.Bottom - 1);
            Canvas.LineTo(cell.Left - 1, cell.Bottom - 1);
            // Keeps the text off the grid lines: the first cell's text lies in 2..190 by 1..20,
            // with the lines at x = 191 and y = 20.
            fw::TRect text = fw::InflateRect(cell, -2, -1);
            // Columns 1, 4 and 7 hold the numbers and align right.
            const unsigned align = column % 3 == 1 ? fw::DT_RIGHT : fw::DT_LEFT;
            fw::DrawText(&Canvas, Texts[row][column], -1, text,
                         align | fw::DT_SINGLELINE | fw::DT_VCENTER | fw::DT_NOPREFIX);
        }
}

void BM_GridRepaint(benchmark::State& State) {
    fw::TSurface surface(1920, 1080);
    fw::TCanvas canvas(&surface);
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-11);
    static char texts[Rows][Columns][32];
    // Row 2 gives "75.01" in column 1 and "Customer 74, field 0" in column 0; the longest texts
    // fit the 32 bytes.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            std::snprintf(texts[row][column], sizeof texts[row][column],
                          column % 3 == 1 ? "%d.%02d" : "Customer %d, field %d", row * 37 + column, column);
    PaintGrid(canvas, texts); // warms the glyph cache
    for (auto _ : State) {
        PaintGrid(canvas, texts);
        benchmark::DoNotOptimize(surface.Bits());
    }
    // The 500 cells are one iteration's work; the library multiplies them by the iterations before
    // dividing by time.
    State.counters["cells"] =
        benchmark::Counter(Rows * Columns, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMillisecond);

} // namespace
