// TCanvas::DrawText: splits text into lines (line breaks, word wrap), strips the accelerator
// prefixes and expands tabs, then places each line in the rectangle by the DT_ format.
#include "framework/graphics/canvas.h"

#include "framework/graphics/text_render.h"

namespace fw {

namespace {

constexpr int TabColumns = 8;

struct TLine {
    std::size_t Start = 0; // in the prefix-free text
    std::size_t Length = 0;
    int Width = 0;
};

// Removes accelerator prefixes: "&x" underlines x and "&&" is one literal "&".
std::string StripPrefixes(std::string_view Text, std::vector<std::size_t>& Underlined) {
    std::string result;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '&' && i + 1 < Text.size()) {
            ++i;
            if (Text[i] != '&') Underlined.push_back(result.size());
        } else if (Text[i] == '&') {
            continue;
        }
        result += Text[i];
    }
    return result;
}

// The width of a line whose tabs stop every TabWidth pixels (0: tabs are plain characters).
int LineWidth(const TFont& Font, std::string_view Text, int TabWidth) {
    if (TabWidth <= 0) return TextWidth(Font, Text);
    int x = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = Text.find('\t', start);
        x += TextWidth(Font, Text.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return x;
        x = (x / TabWidth + 1) * TabWidth;
        start = tab + 1;
    }
}

bool IsBlank(char C) {
    return C == ' ';
}

// Breaks one paragraph into lines no wider than Width where there are spaces to break at; a word
// wider than Width stays whole on its own line. The spaces at a break belong to no line.
void WrapParagraph(const TFont& Font, const std::string& Text, std::size_t Start, std::size_t End, int Width,
                   int TabWidth, std::vector<TLine>& Lines) {
    std::size_t lineStart = Start;
    while (true) {
        std::size_t lineEnd = lineStart; // the end of the last word that fits
        std::size_t scan = lineStart;
        while (scan < End) {
            std::size_t wordEnd = scan;
            while (wordEnd < End && IsBlank(Text[wordEnd])) ++wordEnd;
            while (wordEnd < End && !IsBlank(Text[wordEnd])) ++wordEnd;
            const std::string_view candidate(Text.data() + lineStart, wordEnd - lineStart);
            if (lineEnd > lineStart && LineWidth(Font, candidate, TabWidth) > Width) break;
            lineEnd = wordEnd;
            scan = wordEnd;
        }
        const std::string_view line(Text.data() + lineStart, lineEnd - lineStart);
        Lines.push_back({lineStart, lineEnd - lineStart, LineWidth(Font, line, TabWidth)});
        lineStart = lineEnd;
        while (lineStart < End && IsBlank(Text[lineStart])) ++lineStart;
        if (lineStart >= End) return;
    }
}

} // namespace

void TCanvas::DrawTextLine(int X, int Y, std::string_view Text, const std::vector<std::size_t>& Underlined,
                           int TabWidth, const TRect* Limit) {
    const bool opaque = FState.BkMode == OPAQUE;
    int x = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = TabWidth > 0 ? Text.find('\t', start) : std::string_view::npos;
        const std::size_t end = tab == std::string_view::npos ? Text.size() : tab;
        const std::string_view segment = Text.substr(start, end - start);
        DrawRun(X + x, Y, segment, opaque, Limit);
        for (std::size_t u : Underlined) {
            if (u < start || u >= end) continue;
            const std::vector<int> extents = TextPartialExtents(*FFont, segment);
            const TTextLines bars = GetTextLines(*FFont);
            const std::size_t i = u - start;
            const int left = i == 0 ? 0 : extents[i - 1];
            const TPoint at = ToSurface(X + x + left, Y + bars.UnderlineTop);
            FillLimited({at.X, at.Y, at.X + extents[i] - left, at.Y + bars.UnderlineThickness}, Limit,
                        ColorToARGB(FState.TextColor));
        }
        if (tab == std::string_view::npos) return;
        x = ((x + fw::TextWidth(*FFont, segment)) / TabWidth + 1) * TabWidth;
        start = tab + 1;
    }
}

int TCanvas::DrawText(std::string_view Text, TRect& Rect, unsigned Format) {
    std::vector<std::size_t> underlined;
    const std::string text = Format & DT_NOPREFIX ? std::string(Text) : StripPrefixes(Text, underlined);
    const TTextMetric metrics = GetTextMetrics(*FFont);
    const int lineHeight = metrics.tmHeight + (Format & DT_EXTERNALLEADING ? metrics.tmExternalLeading : 0);
    const int tabWidth = Format & DT_EXPANDTABS ? TabColumns * metrics.tmAveCharWidth : 0;
    const bool single = Format & DT_SINGLELINE;
    // Left-aligned lines are drawn without being measured.
    const bool measured = Format & (DT_CENTER | DT_RIGHT | DT_CALCRECT);

    // Paragraphs end at CR, LF or CR LF; a break at the very end starts no line.
    std::vector<TLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = single ? text.size() : text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view paragraph(text.data() + start, end - start);
        if (Format & DT_WORDBREAK && !single)
            WrapParagraph(*FFont, text, start, end, Rect.Width(), tabWidth, lines);
        else
            lines.push_back({start, end - start, measured ? LineWidth(*FFont, paragraph, tabWidth) : 0});
        start = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    }

    const int height = static_cast<int>(lines.size()) * lineHeight;
    int top = Rect.Top;
    if (single && Format & DT_VCENTER)
        top = Rect.Top + (Rect.Height() - lineHeight) / 2;
    else if (single && Format & DT_BOTTOM)
        top = Rect.Bottom - lineHeight;

    if (Format & DT_CALCRECT) {
        int widest = 0;
        for (const TLine& l : lines) widest = std::max(widest, l.Width);
        Rect.Right = Rect.Left + widest;
        Rect.Bottom = Rect.Top + height;
        return height;
    }

    if (FSurface) {
        Changing();
        const TRect limit = ToSurface(Rect);
        int y = top;
        for (const TLine& l : lines) {
            int x = Rect.Left;
            if (Format & DT_CENTER)
                x = Rect.Left + (Rect.Width() - l.Width) / 2;
            else if (Format & DT_RIGHT)
                x = Rect.Right - l.Width;
            std::vector<std::size_t> marks;
            for (std::size_t u : underlined)
                if (u >= l.Start && u < l.Start + l.Length) marks.push_back(u - l.Start);
            DrawTextLine(x, y, std::string_view(text).substr(l.Start, l.Length), marks, tabWidth,
                         Format & DT_NOCLIP ? nullptr : &limit);
            y += lineHeight;
        }
        Changed();
    }
    return top - Rect.Top + height;
}

} // namespace fw
