#include "PwgRaster.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr std::size_t kHeaderSize = 1796;

// CUPS's numbers of the colour spaces a label printer is sent.
constexpr std::uint32_t kBlack = 3;  // 0 white, the highest value black
constexpr std::uint32_t kSGray = 18; // 0 black, the highest value white

std::uint32_t Word(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    return std::uint32_t{byte(0)} << 24 | std::uint32_t{byte(1)} << 16 |
           std::uint32_t{byte(2)} << 8 | byte(3);
}

} // namespace

std::vector<PwgPage> DecodePwg(std::string_view stream) {
    if (!stream.starts_with("RaS2")) {
        throw PwgError("no PWG raster: the stream does not begin with RaS2");
    }
    std::size_t at = 4;
    std::vector<PwgPage> pages;
    while (at < stream.size()) {
        const std::string where = "page " + std::to_string(pages.size() + 1);
        if (stream.size() - at < kHeaderSize) {
            throw PwgError(where + ": the header is cut short");
        }
        const std::string_view header = stream.substr(at, kHeaderSize);
        at += kHeaderSize;
        PwgPage page;
        page.dpiAcross = static_cast<int>(Word(header, 276));
        page.dpiDown = static_cast<int>(Word(header, 280));
        const std::uint32_t width = Word(header, 372);
        const std::uint32_t height = Word(header, 376);
        const std::uint32_t bitsPerColor = Word(header, 384);
        const std::uint32_t bitsPerPixel = Word(header, 388);
        const std::uint32_t bytesPerLine = Word(header, 392);
        const std::uint32_t space = Word(header, 400);
        if ((space != kBlack && space != kSGray) || bitsPerColor != bitsPerPixel ||
            (bitsPerPixel != 1 && bitsPerPixel != 8) ||
            bytesPerLine != (width * bitsPerPixel + 7) / 8 || width > 100000 || height > 100000) {
            throw PwgError(where + ": a page of colour space " + std::to_string(space) + ", " +
                           std::to_string(bitsPerPixel) + " bits a pixel, " +
                           std::to_string(width) + " x " + std::to_string(height) +
                           " is not one this decoder takes");
        }
        const std::uint8_t white = space == kSGray ? 0xFF : 0x00;
        // The compression's unit: a pixel of 8 bits, or a byte of 8 one-bit pixels.
        page.dots = DotImage(static_cast<int>(width), static_cast<int>(height));
        std::vector<std::uint8_t> line(bytesPerLine);
        const auto next = [&]() -> std::uint8_t {
            if (at >= stream.size()) {
                throw PwgError(where + ": the lines are cut short");
            }
            return static_cast<std::uint8_t>(stream[at++]);
        };
        for (std::uint32_t y = 0; y < height;) {
            const std::uint32_t repeat = next() + 1u;
            std::size_t filled = 0;
            while (filled < line.size()) {
                const std::uint8_t run = next();
                if (run == 128) {
                    std::fill(line.begin() + static_cast<std::ptrdiff_t>(filled), line.end(),
                              white);
                    filled = line.size();
                } else if (run < 128) {
                    const std::uint8_t value = next();
                    for (int i = 0; i <= run; ++i) {
                        if (filled == line.size()) {
                            throw PwgError(where + ": a run goes past the end of line " +
                                           std::to_string(y + 1));
                        }
                        line[filled++] = value;
                    }
                } else {
                    for (int i = 0; i < 257 - run; ++i) {
                        if (filled == line.size()) {
                            throw PwgError(where + ": a run goes past the end of line " +
                                           std::to_string(y + 1));
                        }
                        line[filled++] = next();
                    }
                }
            }
            for (std::uint32_t r = 0; r < repeat && y < height; ++r, ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    bool dark = false;
                    if (bitsPerPixel == 1) {
                        dark = ((line[x / 8] >> (7 - x % 8)) & 1) != 0;
                    } else {
                        dark = space == kSGray ? line[x] < 128 : line[x] >= 128;
                    }
                    page.dots.Set(static_cast<int>(x), static_cast<int>(y), dark);
                }
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<PwgPage> DecodePwgFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw PwgError(path + ": cannot be read");
    }
    const std::string stream{std::istreambuf_iterator<char>(in), {}};
    try {
        return DecodePwg(stream);
    } catch (const PwgError& error) {
        throw PwgError(path + ": " + error.what());
    }
}
