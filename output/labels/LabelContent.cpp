#include "LabelContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "LabelBarcodes.h"
#include "LabelTexts.h"
#include "barcode/ComposeMonoBits.h"
#include "barcode/Geometry.h"
#include "barcode/MonoBits.h"
#include "output/images/Units.h"
#include "output/images/VectorBarcode.h"

namespace {

// The dark pixels of a character's glyph cell as rectangles, in pixels of the cell.
std::vector<BarRect> CellRects(char character) {
    const char text[2] = {character, '\0'};
    CCode39Symbol symbol;
    symbol.SetText(text);
    MonoBits bits;
    if (!bits.Allocate(1)) {
        throw std::bad_alloc();
    }
    ComposeMonoBits(symbol, bits);
    return MergedBarRects(bits);
}

// The rectangles of every character's cell, made once.
const std::vector<BarRect>& CellRectsOf(char character) {
    static const std::array<std::vector<BarRect>, 256> cells = [] {
        std::array<std::vector<BarRect>, 256> all;
        for (int c = 0; c < 256; ++c) {
            all[static_cast<std::size_t>(c)] = CellRects(static_cast<char>(c));
        }
        return all;
    }();
    return cells[static_cast<unsigned char>(character)];
}

// The glyphs' rows, each pixel `unit` wide and high, from (left, top): as the rectangles of
// the whole symbol or, `byCharacter`, cell by cell (the cells lie side by side, so their
// rectangles cover exactly the same pixels).
LabelContent GlyphContent(std::string_view characters, double left, double top, double unit,
                          bool byCharacter) {
    LabelContent content;
    const auto length = static_cast<int>(characters.size());
    if (byCharacter) {
        for (int i = 0; i < length; ++i) {
            const std::vector<BarRect>& cell = CellRectsOf(characters[static_cast<std::size_t>(i)]);
            for (const BarRect& pixels : cell) {
                content.bars.push_back(
                    {pixels.x + i * kCellWidth, pixels.y, pixels.width, pixels.height});
            }
            content.characterBars.push_back(cell.size());
        }
    } else {
        MonoBits bits;
        if (!bits.Allocate(length)) {
            throw std::bad_alloc();
        }
        ComposeMonoBits(characters, bits);
        content.bars = MergedBarRects(bits);
    }
    for (BarRect& bar : content.bars) {
        bar = {left + bar.x * unit, top + bar.y * unit, bar.width * unit, bar.height * unit};
    }
    content.box = {left, top, length * kCellWidth * unit, kGlyphHeight * unit};
    return content;
}

// The glyphs centred on `area`.
LabelContent LayGlyphs(const LabelPlan& plan, std::string_view characters, const LabelRect& area) {
    const BarcodeFit fit = SymbolFit(plan, characters.size());
    if (fit.dpi > 0) {
        const DotRect where = BarcodeDotRect(area, fit);
        // In dots, as one image: the whole symbol's rectangles, its bars each one.
        return GlyphContent(characters,
                            static_cast<double>(where.x + plan.quietZone * fit.xdimDots),
                            static_cast<double>(where.y), fit.xdimDots, false);
    }
    const LabelRect where = BarcodeRect(area, fit);
    return GlyphContent(characters, where.x + plan.quietZone * fit.xdim, where.y, fit.xdim, true);
}

// The standard symbol centred on `area`.
LabelContent LayStandard(const LabelPlan& plan, const LabelSymbol& symbol, const StandardLook& look,
                         const LabelRect& area) {
    const BarcodeFit& fit = plan.fit;
    const bool dots = fit.dpi > 0;
    const double narrow = dots ? fit.xdimDots : fit.xdim;
    const ElementWidths widths = dots ? WholeElementWidths(fit.xdimDots, look.ratio)
                                      : ElementWidths{fit.xdim, look.ratio * fit.xdim};
    const double barHeight = dots ? static_cast<double>(fit.barHeightDots) : fit.barHeight;
    const double quietZone = plan.quietZone * narrow;
    VectorBarcode drawing = DrawStandardSymbol(symbol.characters, look.text ? symbol.text : "",
                                               widths, barHeight, quietZone);

    // Centred on the area; on a printer's dots, its corner on the nearest dot.
    const LabelRect& rect = area;
    const double unitMm = dots ? DotsToMm(1, fit.dpi) : 1;
    double left = rect.x + (rect.width - drawing.width * unitMm) / 2;
    double top = rect.y + (rect.height - drawing.height * unitMm) / 2;
    if (dots) {
        left = std::round(MmToDots(left, fit.dpi));
        top = std::round(MmToDots(top, fit.dpi));
    }
    LabelContent content;
    content.characterBars.assign(symbol.characters.size(), kBarsPerCharacter);
    content.bars = std::move(drawing.bars);
    content.texts = std::move(drawing.texts);
    Shift(content, left, top);
    content.box = {left + quietZone, top, drawing.width - 2 * quietZone, drawing.height};
    return content;
}

// The label's barcode: centred on the label, or on what its lines of text leave of it.
LabelContent LayBarcode(const LabelPlan& plan, const LabelSymbol& symbol,
                        const PlacedLabel& label) {
    LabelRect area = label.rect;
    if (plan.text.lines > 0) {
        const double textMm =
            plan.fit.dpi > 0 ? DotsToMm(plan.text.Height(), plan.fit.dpi) : plan.text.Height();
        area.height -= textMm;
        area.y += plan.text.below ? 0 : textMm;
    }
    if (plan.style == SymbolStyle::Standard) {
        return LayStandard(plan, symbol, plan.look, area);
    }
    return symbol.characters.empty() ? LabelContent{} : LayGlyphs(plan, symbol.characters, area);
}

// The label's lines of text beside its barcode, laid in `content`, whose box then takes in
// the whole label.
void LayLines(const LabelPlan& plan, const LabelTexts& lines, const PlacedLabel& label,
              LabelContent& content) {
    const TextBlock& block = plan.text;
    const bool dots = plan.fit.dpi > 0;
    const auto unit = [&](double mm) { return dots ? MmToDots(mm, plan.fit.dpi) : mm; };
    const LabelRect& rect = label.rect;
    const double centreX = unit(rect.x + rect.width / 2);
    // The first line's top: above the barcode, or below it past the gap.
    const BarRect barcode = content.box;
    const double top =
        block.below ? barcode.y + barcode.height + block.gap : barcode.y - block.Height();
    for (std::size_t i = 0; i < block.lines; ++i) {
        const std::string text = LineText(lines.Line(label.code, i), label.number);
        if (text.empty()) {
            continue;
        }
        FittedLine fitted = FitTextLine(text, block, plan.font, dots, lines.Measure());
        if (fitted.cut) {
            lines.ReportCut(label.code, i, fitted.text);
        }
        if (!fitted.text.empty()) {
            // Its box: its room across the label, so that no mark stacked high or low
            // reaches the barcode or the next line.
            const double lineTop = top + static_cast<double>(i) * block.pitch;
            const BarRect box{unit(rect.x), lineTop, unit(rect.x + rect.width) - unit(rect.x),
                              block.pitch};
            content.texts.push_back({std::move(fitted.text), centreX, lineTop + block.ascent,
                                     fitted.size, plan.font, true, box});
        }
    }
    // The whole label, in whole dots on a printer's.
    double left = unit(rect.x);
    double right = unit(rect.x + rect.width);
    double upper = unit(rect.y);
    double lower = unit(rect.y + rect.height);
    if (dots) {
        left = std::floor(left);
        upper = std::floor(upper);
        right = std::ceil(right);
        lower = std::ceil(lower);
    }
    if (barcode.width > 0 && barcode.height > 0) {
        left = std::min(left, barcode.x);
        upper = std::min(upper, barcode.y);
        right = std::max(right, barcode.x + barcode.width);
        lower = std::max(lower, barcode.y + barcode.height);
    }
    content.box = {left, upper, right - left, lower - upper};
}

} // namespace

LabelContent LayLabel(const LabelPlan& plan, const LabelSymbol& symbol, const PlacedLabel& label,
                      const LabelTexts* lines) {
    LabelContent content = LayBarcode(plan, symbol, label);
    if (plan.text.lines > 0) {
        if (lines == nullptr) {
            throw std::invalid_argument("the labels' lines of text are missing");
        }
        LayLines(plan, *lines, label, content);
    }
    if (!plan.font.empty()) {
        for (TextRun& run : content.texts) {
            run.font = plan.font;
        }
    }
    return content;
}
