#include "WriteSvg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EncodeError.h"
#include "Units.h"
#include "VectorBarcode.h"
#include "output/files/OutputFile.h"

namespace {

// A length in the drawing's units: a whole number as such ("44"), any other to four
// decimals without trailing zeros ("2.5", "13.3333"). Returns the end of what it wrote; a
// length that does not fit before `end` (no page holds one) is refused.
char* PutNumber(char* at, char* end, double value) {
    constexpr double kLargestWhole = 1e15;
    if (value == std::floor(value) && std::abs(value) < kLargestWhole) {
        return std::to_chars(at, end, static_cast<std::int64_t>(value)).ptr;
    }
    char* last = PutDecimals(at, end, value, 4);
    if (last == nullptr || !std::isfinite(value)) {
        throw EncodeError("the SVG document cannot hold a length of " + FormatMm(value));
    }
    return last;
}

// The most characters PutNumber writes for a length that fits a page.
constexpr std::size_t kLongestNumber = 24;

void AppendNumber(std::string& out, double value) {
    char digits[kLongestNumber + 8];
    out.append(digits, PutNumber(digits, digits + sizeof digits, value));
}

// Millimetres to a tenth of a micrometre, without trailing zeros: "53.25", "13.3125", "25".
// A length too long to write (no page is) is refused rather than written half.
void AppendMillimetres(std::string& out, double mm) {
    char digits[32];
    const char* end = PutDecimals(digits, digits + sizeof digits, mm, 4);
    if (end == nullptr || !std::isfinite(mm)) {
        throw EncodeError("the SVG document cannot hold a length of " + FormatMm(mm) + " mm");
    }
    out.append(digits, static_cast<std::size_t>(end - digits));
    out.append("mm");
}

void AppendHexByte(std::string& out, std::uint8_t value) {
    constexpr std::string_view kHex = "0123456789abcdef";
    out.push_back(kHex[value >> 4]);
    out.push_back(kHex[value & 15]);
}

// The title as XML text: markup characters escaped; bytes outside printable ASCII, which
// would not make valid UTF-8 or XML for certain, shown as '?'.
void AppendText(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        default:
            out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
        }
    }
}

// Appends one `<rect x=".." y=".." width=".." height=".."/>` line per rectangle, written
// straight into room made for the longest possible lines.
void AppendRects(std::string& out, const std::vector<BarRect>& rects) {
    constexpr std::string_view kParts[] = {"<rect x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    constexpr std::string_view kEnd = "\"/>\n";
    constexpr std::size_t kLongest = 9 + 5 + 9 + 10 + 4 + 4 * kLongestNumber; // parts, end, numbers
    const std::size_t start = out.size();
    out.resize(start + rects.size() * kLongest);
    char* at = out.data() + start;
    char* const end = out.data() + out.size();
    for (const BarRect& rect : rects) {
        const double numbers[] = {rect.x, rect.y, rect.width, rect.height};
        for (int i = 0; i < 4; ++i) {
            at = std::copy(kParts[i].begin(), kParts[i].end(), at);
            at = PutNumber(at, end, numbers[i]);
        }
        at = std::copy(kEnd.begin(), kEnd.end(), at);
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

// Appends a `<text>` element per line of text: centred on its point of the baseline, in
// DejaVu Sans, its blanks kept.
void AppendTexts(std::string& out, const std::vector<TextRun>& texts) {
    for (const TextRun& run : texts) {
        out.append("<text x=\"");
        AppendNumber(out, run.centreX);
        out.append("\" y=\"");
        AppendNumber(out, run.baseline);
        out.append("\" font-family=\"DejaVu Sans\" font-size=\"");
        AppendNumber(out, run.size);
        out.append("\" text-anchor=\"middle\" xml:space=\"preserve\">");
        AppendText(out, run.text);
        out.append("</text>\n");
    }
}

} // namespace

void WriteSvg(OutputFile& file, const VectorBarcode& barcode) {
    std::string svg;
    svg.reserve(400 + barcode.bars.size() * 81 + barcode.title.size() * 5);
    svg.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    AppendMillimetres(svg, barcode.WidthMm());
    svg.append("\" height=\"");
    AppendMillimetres(svg, barcode.HeightMm());
    svg.append("\" viewBox=\"0 0 ");
    AppendNumber(svg, barcode.width);
    svg.push_back(' ');
    AppendNumber(svg, barcode.height);
    // Edges on whole pixels, never blurred by anti-aliasing.
    svg.append("\" shape-rendering=\"crispEdges\">\n");
    if (!barcode.title.empty()) {
        svg.append("<title>");
        AppendText(svg, barcode.title);
        svg.append("</title>\n");
    }
    // A white page under the bars: quiet zones and gaps must stay light wherever the image
    // goes, and converters such as rsvg-convert otherwise leave them transparent, which
    // readers then take for black.
    svg.append("<rect width=\"");
    AppendNumber(svg, barcode.width);
    svg.append("\" height=\"");
    AppendNumber(svg, barcode.height);
    svg.append("\" fill=\"#ffffff\"/>\n");
    const PaletteEntry bar = PaletteEntryOf(barcode.color);
    svg.append("<g fill=\"#");
    AppendHexByte(svg, bar.red);
    AppendHexByte(svg, bar.green);
    AppendHexByte(svg, bar.blue);
    svg.append("\">\n");
    AppendRects(svg, barcode.bars);
    AppendTexts(svg, barcode.texts);
    svg.append("</g>\n</svg>\n");
    file.Write(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size());
}
