// orvane-cli's standard symbol in every format, read back by the independent readers:
// batches of codes of 1 to 80 characters that hold every one of Code 39's 43 characters, at
// ratios 2.0, 2.5 and 3.0, narrow bars of 1, 2 and 3 pixels, with and without the check
// character, as BMP and PNG files and as SVG and PDF files rendered by rsvg-convert and
// pdftoppm: zbarimg and ZXingReader return exactly each code (with its check character
// where asked). The PNG's bars and spaces measure exactly their pixels; Full ASCII codes come
// back as their pairs, and as the text given where the reader decodes Full ASCII; the text
// of a PDF is text, in DejaVu Sans embedded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/Code39Check.h"
#include "barcode/FullAscii.h"
#include "barcode/StandardBars.h"
#include "barcode/StandardSymbol.h"
#include "tests/support/AlphanumericCodes.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/Bytes.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/ModuleRow.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// What the readers give for each code: its data characters (Full ASCII pairs where asked),
// then the check character where asked.
std::vector<std::string> DataOf(const std::vector<std::string>& codes, bool check, bool fullAscii) {
    std::vector<std::string> data;
    for (const std::string& code : codes) {
        std::string characters;
        for (const char c : code) {
            characters += fullAscii ? FullAsciiCharacters(c) : std::string_view(&c, 1);
        }
        if (check) {
            characters += Code39CheckCharacter(characters).value();
        }
        data.push_back(characters);
    }
    return data;
}

// A list of the codes, each in double quotes so that its blanks stay part of it.
void WriteQuotedList(const fs::path& list, const std::vector<std::string>& codes) {
    std::ofstream out(list);
    for (const std::string& code : codes) {
        out << '"' << code << "\"\n";
    }
}

// A batch's files rendered to PNG where they are vectors, at 100 dpi; in list order.
std::vector<fs::path> Rendered(const fs::path& folder, std::size_t count,
                               const std::string& format) {
    std::vector<fs::path> images;
    for (std::size_t line = 1; line <= count; ++line) {
        const fs::path file = folder / (std::to_string(line) + "." + format);
        const fs::path png = folder / (std::to_string(line) + "-rendered.png");
        if (format == "svg") {
            EXPECT_EQ(RenderSvg(file, png, 100).exitCode, 0);
        } else if (format == "pdf") {
            EXPECT_EQ(
                RenderPdfPage(file, png.parent_path() / png.stem(), 100, PagePixels::Png).exitCode,
                0);
        } else {
            images.push_back(file);
            continue;
        }
        images.push_back(png);
    }
    return images;
}

struct Setting {
    const char* format;
    int narrow; // pixels
    double ratio;
    bool check;
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.format << " " << s.narrow << " px ratio " << s.ratio << (s.check ? " check" : "");
}

std::vector<Setting> Settings(const char* format,
                              const std::vector<std::pair<int, double>>& sizes) {
    std::vector<Setting> settings;
    for (const auto& [narrow, ratio] : sizes) {
        for (const bool check : {false, true}) {
            settings.push_back({format, narrow, ratio, check});
        }
    }
    return settings;
}

// Every size and ratio as PNG, with and without the check character; the other formats
// each ratio at one size, the check character in turn.
std::vector<Setting> AllSettings() {
    std::vector<Setting> settings = Settings(
        "png",
        {{1, 2.0}, {1, 2.5}, {1, 3.0}, {2, 2.0}, {2, 2.5}, {2, 3.0}, {3, 2.0}, {3, 2.5}, {3, 3.0}});
    bool check = false;
    for (const char* format : {"bmp", "svg", "pdf"}) {
        for (const auto& [narrow, ratio] : {std::pair{1, 2.0}, {2, 2.5}, {3, 3.0}}) {
            settings.push_back({format, narrow, ratio, check});
            check = !check;
        }
    }
    return settings;
}

class StandardFilesTest : public testing::TestWithParam<Setting> {
protected:
    // orvane-cli makes the codes' files in the setting: DIR/1.FORMAT, DIR/2.FORMAT, ...
    void Make(const std::vector<std::string>& codes, const std::vector<std::string>& more = {}) {
        const Setting& s = GetParam();
        const fs::path list = folder / "codes.txt";
        WriteQuotedList(list, codes);
        std::vector<std::string> run{
            ORVANE_CLI,     "--style",     "standard", "--ratio", std::to_string(s.ratio),
            "--quiet-zone", "10",          "--column", "1",       "--name",
            "{line}",       "-f",          s.format,   "-b",      list,
            "-d",           folder / "out"};
        if (std::string_view(s.format) == "png" || std::string_view(s.format) == "bmp") {
            run.insert(run.end(), {"--scale", std::to_string(s.narrow)});
        } else {
            // 0.254 mm is one pixel at the 100 dpi they are rendered at.
            run.insert(run.end(), {"--xdim", std::to_string(0.254 * s.narrow)});
        }
        if (s.check) {
            run.push_back("--check");
        }
        run.insert(run.end(), more.begin(), more.end());
        const ProcessResult made = RunProcess(run);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    TempFolder folder;
};

TEST_P(StandardFilesTest, BothReadersReadEveryCodeExactly) {
    const Setting& s = GetParam();
    const std::vector<std::string> codes = Alphanumeric();
    ASSERT_NO_FATAL_FAILURE(Make(codes));
    EXPECT_EQ(ReadBarcodes(Rendered(folder / "out", codes.size(), s.format)),
              BothReadSorted(DataOf(codes, s.check, false)));
}

INSTANTIATE_TEST_SUITE_P(Formats, StandardFilesTest, testing::ValuesIn(AllSettings()),
                         [](const auto& info) {
                             const Setting& s = info.param;
                             return std::string(s.format) + "_" + std::to_string(s.narrow) +
                                    "px_ratio" + std::to_string(static_cast<int>(s.ratio * 10)) +
                                    (s.check ? "_check" : "");
                         });

// The PNG's row through the bars, as 1s (dark) and 0s: each bar and space exactly its whole
// pixels, the wide ones as near the ratio as whole pixels allow, between quiet zones of 10
// narrow bars.
class StandardPngWidthsTest : public StandardFilesTest {};

TEST_P(StandardPngWidthsTest, EveryBarAndSpaceIsItsWholePixels) {
    const Setting& s = GetParam();
    const std::string code = kAll43;
    ASSERT_NO_FATAL_FAILURE(Make({code}));
    const RgbImage image = DecodePng(ReadBytes(fs::path(folder / "out") / "1.png"));
    std::string row;
    for (int x = 0; x < image.width; ++x) {
        row.push_back(image.At(x, 0) == 0x000000 ? '1' : '0');
    }
    const StandardEncoding encoding = EncodeStandard(code, {.checkCharacter = s.check});
    ASSERT_TRUE(encoding.symbol);
    const std::string quiet(static_cast<std::size_t>(10 * s.narrow), '0');
    EXPECT_EQ(row, quiet +
                       ModuleRow(LayStandardBars(encoding.symbol->Characters(),
                                                 WholeElementWidths(s.narrow, s.ratio))) +
                       quiet);
}

INSTANTIATE_TEST_SUITE_P(Pixels, StandardPngWidthsTest,
                         testing::ValuesIn(Settings(
                             "png", {{1, 2.0}, {1, 2.5}, {2, 2.5}, {3, 2.5}, {3, 2.2}, {2, 3.0}})),
                         [](const auto& info) {
                             const Setting& s = info.param;
                             return std::to_string(s.narrow) + "px_ratio" +
                                    std::to_string(static_cast<int>(s.ratio * 10)) +
                                    (s.check ? "_check" : "");
                         });

// The ASCII characters but NUL, which no command line holds, and text as people write it.
std::vector<std::string> FullAsciiCodes() {
    std::string low;
    std::string high;
    for (int c = 1; c < 64; ++c) {
        low += static_cast<char>(c);
    }
    for (int c = 64; c < 128; ++c) {
        high += static_cast<char>(c);
    }
    return {low, high, "it-00042", "Hello, World!", "a", "~"};
}

// The pixels of a PNG as luminance, for zxing-cpp's library.
std::vector<std::uint8_t> Luminance(const RgbImage& image) {
    std::vector<std::uint8_t> pixels;
    for (const std::uint32_t rgb : image.pixels) {
        pixels.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
    }
    return pixels;
}

// Full ASCII in every format, with the check character: both readers give each code's
// pairs; zxing-cpp's library, asked to, decodes the pairs to the text given and takes off
// the check character. The SVG, whose line of text holds every character, is well-formed.
class StandardFullAsciiFilesTest : public testing::TestWithParam<std::string> {};

TEST_P(StandardFullAsciiFilesTest, PairsForTheReadersTextForTheDecoderThatKnowsFullAscii) {
    const std::string& format = GetParam();
    TempFolder folder;
    const fs::path out = folder / "out";
    fs::create_directory(out);
    const std::vector<std::string> codes = FullAsciiCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const fs::path file = out / (std::to_string(i + 1) + "." + format);
        // Two pixels a narrow bar; 0.508 mm is two at the 100 dpi vectors are rendered at.
        const bool raster = format == "png" || format == "bmp";
        const ProcessResult made =
            RunProcess({ORVANE_CLI, "--style", "standard", "--full-ascii", "--check",
                        raster ? "--scale" : "--xdim", raster ? "2" : "0.508", "--quiet-zone", "10",
                        "-o", file, codes[i]});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.err, "") << "no note on lower case letters with --full-ascii";
        if (format == "svg") {
            const ProcessResult lint = RunProcess({"xmllint", "--noout", file});
            EXPECT_EQ(lint.exitCode, 0) << lint.err;
        }
    }
    const std::vector<fs::path> images = Rendered(out, codes.size(), format);
    EXPECT_EQ(ReadBarcodes(images), BothReadSorted(DataOf(codes, true, true)));

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39)
        .setTryRotate(false)
        .setTryDownscale(false)
        .setTryCode39ExtendedMode(true)
        .setValidateCode39CheckSum(true);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::vector<std::uint8_t> bytes = ReadBytes(images[i]);
        const RgbImage image = format == "bmp" ? DecodeMonoBmp(bytes) : DecodePng(bytes);
        const std::vector<std::uint8_t> pixels = Luminance(image);
        const ZXing::ImageView view(pixels.data(), image.width, image.height,
                                    ZXing::ImageFormat::Lum);
        EXPECT_EQ(ZXing::ReadBarcode(view, hints).text(), codes[i]) << "code " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, StandardFullAsciiFilesTest,
                         testing::Values("png", "bmp", "svg", "pdf"),
                         [](const auto& info) { return info.param; });

// The human-readable line of a PDF is text, between the asterisks that stand for the start
// and stop characters, the check character before the closing one; its font is embedded as
// a subset. Without it, the PDF has no font at all.
TEST(StandardPdfTextTest, TheLineIsTextInDejaVuSansEmbedded) {
    TempFolder folder;
    const fs::path pdf = folder / "tag.pdf";
    ProcessResult made =
        RunProcess({ORVANE_CLI, "--style", "standard", "--check", "-o", pdf, "CODE39"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // CODE39's check character is W: its values 12 + 24 + 13 + 14 + 3 + 9 are 75, 32
    // modulo 43, the value of W.
    EXPECT_THAT(RunProcess({"pdftotext", pdf, "-"}).out, HasSubstr("*CODE39W*"));
    const std::string fonts = RunProcess({"pdffonts", pdf}).out;
    EXPECT_THAT(fonts, testing::ContainsRegex("[A-Z]{6}\\+DejaVuSans +TrueType.* yes +yes +yes"));

    made = RunProcess({ORVANE_CLI, "--style", "standard", "--no-text", "-o", pdf, "CODE39"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(RunProcess({"pdftotext", pdf, "-"}).out.find("CODE39"), std::string::npos);
    EXPECT_THAT(RunProcess({"pdffonts", pdf}).out, Not(HasSubstr("DejaVu")));
}

} // namespace
