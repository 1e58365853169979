#include "WritePng.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "BarcodeImage.h"
#include "EncodeError.h"
#include "output/files/OutputFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The widest and tallest image written, as most PNG readers (libpng among them) take no
// side of more than a million pixels.
constexpr std::int32_t kMaxSide = 1'000'000;

// A chunk holds at most 2^31 - 1 bytes of data: the largest image's scanlines, and so
// their compressed stream, fit in one.
static_assert(BarcodeImage::kMaxPixels / 8 + 2 * kMaxSide < 0x7FFF'FFFF / 2);

// Scanlines up to this many bytes (those of a code of up to 20 characters in the glyphs at
// scale 1 take 6 KiB) are compressed at the fastest level: the fixed cost of compressing is
// most of the time of an image so small, and slower levels make its file hardly smaller.
// Larger images, scaled or drawn at a resolution, are compressed at the default level,
// which finds the rows that repeat rows further up and makes their files less than half as
// large as the fastest level does.
constexpr std::size_t kSmallImage = 16 << 10;
constexpr int kSmallImageLevel = 1;
constexpr int kLargeImageLevel = 6;

struct FreeCompressor {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
using CompressorPointer = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

// The thread's compressor for scanlines of `size` bytes, made at its first use and kept for
// the next images: making one costs more than compressing a small image.
libdeflate_compressor& Compressor(std::size_t size) {
    thread_local CompressorPointer small;
    thread_local CompressorPointer large;
    const bool isSmall = size <= kSmallImage;
    CompressorPointer& compressor = isSmall ? small : large;
    if (!compressor) {
        compressor.reset(
            libdeflate_alloc_compressor(isSmall ? kSmallImageLevel : kLargeImageLevel));
        if (!compressor) {
            throw std::bad_alloc();
        }
    }
    return *compressor;
}

void PutBe32(Bytes& bytes, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Ends the chunk whose length field starts at `start`: its length, then the CRC of its type
// and data.
void EndChunk(Bytes& bytes, std::size_t start) {
    const std::size_t length = bytes.size() - start - 8;
    for (int i = 0; i < 4; ++i) {
        bytes[start + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(length >> (24 - 8 * i));
    }
    PutBe32(bytes, libdeflate_crc32(0, bytes.data() + start + 4, length + 4));
}

// Starts a chunk of `type`, its length filled in by EndChunk; returns where it starts.
std::size_t StartChunk(Bytes& bytes, std::string_view type) {
    const std::size_t start = bytes.size();
    PutBe32(bytes, 0);
    bytes.insert(bytes.end(), type.begin(), type.end());
    return start;
}

// Pixels per metre for a resolution in dots per inch.
std::uint32_t PixelsPerMetre(int dpi) {
    return static_cast<std::uint32_t>(static_cast<double>(dpi) * 10000.0 / 254.0 + 0.5);
}

// The image's rows as a PNG's scanlines: top-down (the image's rows are bottom-up), each
// after its filter type, 0 (none); both put the leftmost pixel in the top bit.
Bytes Scanlines(const BarcodeImage& image) {
    const auto rowBytes = (static_cast<std::size_t>(image.Width()) + 7) / 8;
    Bytes lines((rowBytes + 1) * static_cast<std::size_t>(image.Height()));
    std::uint8_t* at = lines.data();
    for (std::int32_t k = image.Height() - 1; k >= 0; --k) {
        *at++ = 0;
        std::memcpy(at, image.Row(k), rowBytes);
        at += rowBytes;
    }
    return lines;
}

// Appends the scanlines compressed as a zlib stream, in one IDAT chunk; `bound` is the
// compressor's bound for them.
void PutImageData(Bytes& bytes, libdeflate_compressor& compressor, const Bytes& lines,
                  std::size_t bound) {
    const std::size_t start = StartChunk(bytes, "IDAT");
    const std::size_t at = bytes.size();
    bytes.resize(at + bound);
    const std::size_t size =
        libdeflate_zlib_compress(&compressor, lines.data(), lines.size(), bytes.data() + at, bound);
    if (size == 0) {
        throw EncodeError("libdeflate cannot compress the image's " + std::to_string(lines.size()) +
                          " bytes");
    }
    bytes.resize(at + size);
    EndChunk(bytes, start);
}

} // namespace

void WritePng(OutputFile& file, const BarcodeImage& image, BarColor color, std::optional<int> dpi) {
    if (image.Width() > kMaxSide || image.Height() > kMaxSide) {
        throw EncodeError("a PNG image of " + std::to_string(image.Width()) + " x " +
                          std::to_string(image.Height()) +
                          " pixels has a side over a million pixels, more than readers take");
    }
    const Bytes lines = Scanlines(image);
    libdeflate_compressor& compressor = Compressor(lines.size());
    const std::size_t bound = libdeflate_zlib_compress_bound(&compressor, lines.size());
    // The signature, then IHDR, PLTE and pHYs, IDAT and IEND: 12 bytes a chunk and its data.
    Bytes bytes;
    bytes.reserve(8 + (12 + 13) + (12 + 6) + (12 + 9) + (12 + bound) + 12);
    bytes.insert(bytes.end(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

    std::size_t start = StartChunk(bytes, "IHDR");
    PutBe32(bytes, static_cast<std::uint32_t>(image.Width()));
    PutBe32(bytes, static_cast<std::uint32_t>(image.Height()));
    bytes.insert(bytes.end(), {1, 3, 0, 0, 0}); // 1-bit indexed, deflate, no interlacing
    EndChunk(bytes, start);

    const PaletteEntry bar = PaletteEntryOf(color);
    start = StartChunk(bytes, "PLTE");
    bytes.insert(bytes.end(), {bar.red, bar.green, bar.blue, 255, 255, 255});
    EndChunk(bytes, start);

    if (dpi) {
        start = StartChunk(bytes, "pHYs");
        PutBe32(bytes, PixelsPerMetre(*dpi));
        PutBe32(bytes, PixelsPerMetre(*dpi));
        bytes.push_back(1); // the unit: the metre
        EndChunk(bytes, start);
    }
    PutImageData(bytes, compressor, lines, bound);
    EndChunk(bytes, StartChunk(bytes, "IEND"));
    file.Write(bytes.data(), bytes.size());
}
