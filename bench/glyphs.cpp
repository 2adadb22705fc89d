// Glyphs drawn per second at 8 points (height -11), from the glyph cache: the cost a grid repaint
// pays for each character of its cells.
#include "framework/graphics/text_render.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace fw;

// 35 characters, spaces included; that length is the glyph count of one run in the counters below.
const std::string CellText = "Invoice 10482 - Smith & Sons, 14.95";

void DrawGlyphs(benchmark::State& State, const char* FaceName, TFontStyles Style, int Orientation) {
    TFont font;
    font.SetName(FaceName);
    font.SetHeight(-11);
    font.SetStyle(Style);
    font.SetOrientation(Orientation);
    TSurface surface(1920, 1080);
    DrawTextRun(surface, surface.BoundsRect(), 0, 0, CellText, font, 0xFF000000); // fills the cache
    int row = 0;
    for (auto _ : State) {
        // Orientation is in tenths of a degree, so 900 is a quarter turn. A turned run starts at y
        // = 200 instead of 0, which leaves room on the surface above its starting point.
        const int x = 2, y = 0 + 200 * (Orientation != 0);
        DrawTextRun(surface, surface.BoundsRect(), x, y, CellText, font, 0xFF000000);
        ++row;
        benchmark::DoNotOptimize(surface.Bits());
    }
    // The count covers the timed runs only, not the one that filled the cache: 1000 iterations
    // make 35,000 glyphs, which kIsRate divides by the elapsed time.
    State.counters["glyphs"] = benchmark::Counter(static_cast<double>(State.iterations() * CellText.size()),
                                                  benchmark::Counter::kIsRate);
}

// Measures the extent without a surface or any drawing. No height is set, so the font keeps its
// default size, and nothing is measured before the loop.
void MeasureText(benchmark::State& State) {
    TFont font;
    font.SetName("Arial");
    for (auto _ : State) benchmark::DoNotOptimize(TextExtent(font, CellText));
    State.counters["glyphs"] = benchmark::Counter(static_cast<double>(State.iterations() * CellText.size()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(DrawGlyphs, Arial, "Arial", TFontStyles{}, 0);
BENCHMARK_CAPTURE(DrawGlyphs, ArialBold, "Arial", TFontStyles{fsBold}, 0);
BENCHMARK_CAPTURE(DrawGlyphs, MSSansSerif, "MS Sans Serif", TFontStyles{}, 0);
BENCHMARK_CAPTURE(DrawGlyphs, ArialTurned90, "Arial", TFontStyles{}, 900);
BENCHMARK(MeasureText);

} // namespace
