#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "barcode/Code39Check.h"
#include "barcode/FullAscii.h"
#include "barcode/StandardBars.h"
#include "barcode/StandardSymbol.h"
#include "tests/support/AlphanumericCodes.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/DotImage.h"
#include "tests/support/ModuleRow.h"
#include "tests/support/TempFolder.h"

namespace {

// The codes' symbols one below the other at whole pixels, each with quiet zones of ten
// narrow elements around it, as a writer would leave them.
DotImage DrawSymbols(const std::vector<std::string>& codes, const StandardOptions& options,
                     int narrow, double ratio) {
    const ElementWidths widths = WholeElementWidths(narrow, ratio);
    const int quiet = 10 * narrow;
    const int height = 30;
    std::vector<SymbolBars> laid;
    int width = 0;
    for (const std::string& code : codes) {
        const StandardEncoding encoding = EncodeStandard(code, options);
        if (!encoding.symbol) {
            throw std::invalid_argument(encoding.refusal);
        }
        laid.push_back(LayStandardBars(encoding.symbol->Characters(), widths));
        width = std::max(width, static_cast<int>(laid.back().width));
    }
    const auto count = static_cast<int>(codes.size());
    DotImage image(width + 2 * quiet, count * (height + quiet) + quiet);
    for (int i = 0; i < count; ++i) {
        const std::string row = ModuleRow(laid[static_cast<std::size_t>(i)]);
        const int top = quiet + i * (height + quiet);
        for (int y = top; y < top + height; ++y) {
            for (std::size_t x = 0; x < row.size(); ++x) {
                image.Set(quiet + static_cast<int>(x), y, row[x] == '1');
            }
        }
    }
    return image;
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// What a reader that decodes neither Full ASCII nor the check character gives for each
// code: its data characters (Full ASCII pairs where asked), then the check character where
// asked. The decoder below checks that check character on its own.
std::vector<std::string> DataCharacters(const std::vector<std::string>& codes,
                                        const StandardOptions& options) {
    std::vector<std::string> reads;
    for (const std::string& code : codes) {
        std::string data;
        for (const char c : code) {
            data += options.fullAscii ? FullAsciiCharacters(c) : std::string_view(&c, 1);
        }
        if (options.checkCharacter) {
            data += Code39CheckCharacter(data).value();
        }
        reads.push_back(data);
    }
    return Sorted(reads);
}

// zxing-cpp's library, the decoder of ZXingReader: its command line (version 1.4) has no
// switch for Full ASCII or the check character, the library has both. Asked to, it
// decodes the pairs to the original text, and checks the modulo 43 character and takes it
// off.
std::vector<std::string> ZxingDecodes(const DotImage& image, bool fullAscii, bool check) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39)
        .setTryRotate(false)
        .setTryDownscale(false) // as ZXingReader -noscale in BarcodeReaders
        .setTryCode39ExtendedMode(fullAscii)
        .setValidateCode39CheckSum(check)
        .setMaxNumberOfSymbols(255);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width()) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            pixels.push_back(image.Dark(x, y) ? 0 : 255);
        }
    }
    const ZXing::ImageView view(pixels.data(), image.Width(), image.Height(),
                                ZXing::ImageFormat::Lum);
    std::vector<std::string> texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        texts.push_back(result.text());
    }
    return Sorted(texts);
}

struct Setting {
    int narrow; // pixels
    double ratio;
    bool check;
};

std::ostream& operator<<(std::ostream& os, const Setting& s) {
    return os << s.narrow << "px_ratio" << s.ratio << (s.check ? "_check" : "");
}

std::string SettingName(const testing::TestParamInfo<Setting>& info) {
    const Setting& s = info.param;
    return std::to_string(s.narrow) + "px_ratio" + std::to_string(static_cast<int>(s.ratio * 10)) +
           (s.check ? "_check" : "");
}

std::vector<Setting> Settings(const std::vector<std::tuple<int, double>>& sizes) {
    std::vector<Setting> settings;
    for (const auto& [narrow, ratio] : sizes) {
        for (const bool check : {false, true}) {
            settings.push_back({narrow, ratio, check});
        }
    }
    return settings;
}

class StandardPeersTest : public testing::TestWithParam<Setting> {};

TEST_P(StandardPeersTest, ReadTheCodesBackExactly) {
    const Setting& s = GetParam();
    const std::vector<std::string> codes = Alphanumeric();
    const StandardOptions options{.checkCharacter = s.check};
    const DotImage image = DrawSymbols(codes, options, s.narrow, s.ratio);
    TempFolder folder;
    const std::string file = folder / "codes.png";
    image.WritePng(file);

    EXPECT_EQ(ReadBarcodes(std::vector<std::filesystem::path>{file}),
              BothReadSorted(DataCharacters(codes, options)));
    // Asked to check the check character, the decoder takes it off again.
    EXPECT_EQ(ZxingDecodes(image, false, s.check), Sorted(codes));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StandardPeersTest,
                         testing::ValuesIn(Settings({{1, 2.0},
                                                     {1, 2.5},
                                                     {1, 3.0},
                                                     {2, 2.0},
                                                     {2, 2.5},
                                                     {2, 3.0},
                                                     {3, 2.0},
                                                     {3, 2.5},
                                                     {3, 3.0}})),
                         SettingName);

// All 128 ASCII characters, and text as people write it.
std::vector<std::string> FullAsciiCodes() {
    std::string low;
    std::string high;
    for (int c = 0; c < 64; ++c) {
        low += static_cast<char>(c);
        high += static_cast<char>(c + 64);
    }
    return {low, high, "it-00042", "Hello, World!", "a", "~"};
}

class FullAsciiPeersTest : public testing::TestWithParam<Setting> {};

TEST_P(FullAsciiPeersTest, ReadThePairsAndDecodeThemToTheText) {
    const Setting& s = GetParam();
    const std::vector<std::string> codes = FullAsciiCodes();
    const StandardOptions options{.checkCharacter = s.check, .fullAscii = true};
    const DotImage image = DrawSymbols(codes, options, s.narrow, s.ratio);
    TempFolder folder;
    const std::string file = folder / "codes.png";
    image.WritePng(file);

    // Neither command decodes Full ASCII: both give the pairs.
    EXPECT_EQ(ReadBarcodes(std::vector<std::filesystem::path>{file}),
              BothReadSorted(DataCharacters(codes, options)));
    // The decoder that does gives each code back as it was given, control characters too.
    EXPECT_EQ(ZxingDecodes(image, true, s.check), Sorted(codes));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullAsciiPeersTest,
                         testing::ValuesIn(Settings({{1, 2.0}, {2, 2.5}, {3, 3.0}})), SettingName);

} // namespace
