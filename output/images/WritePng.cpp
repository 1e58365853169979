#include "WritePng.h"

#include <png.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "BarcodeImage.h"
#include "EncodeError.h"
#include "output/files/OutputFile.h"

namespace {

// What the libpng callbacks reach: the image and where its file is gathered.
struct PngJob {
    const BarcodeImage& image;
    png_color palette[2];
    std::optional<int> dpi;
    std::vector<std::uint8_t> bytes;
    bool outOfMemory = false;
    char message[160] = "";
};

// libpng reports an error by calling this, which must not return: it keeps the message
// and jumps back to the setjmp of EncodePng.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto& job = *static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job.message, sizeof job.message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Gathers the file in memory; it goes to the OutputFile whole once libpng is done, so
// that no exception of a file ever has to cross libpng's C frames.
void GatherPngBytes(png_structp png, png_bytep data, std::size_t size) {
    auto& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        job.bytes.insert(job.bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) {
        job.outOfMemory = true;
        png_error(png, "out of memory");
    }
}

// Pixels per metre for a resolution in dots per inch.
png_uint_32 PixelsPerMetre(int dpi) {
    return static_cast<png_uint_32>(static_cast<double>(dpi) * 10000.0 / 254.0 + 0.5);
}

// Every libpng call that can fail, in one function with no C++ object of its own: a
// libpng error jumps back to the setjmp here, and this returns false.
bool EncodePng(png_structp png, png_infop info, PngJob& job) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const BarcodeImage& image = job.image;
    png_set_write_fn(png, &job, GatherPngBytes, nullptr);
    // Most rows repeat the row above, which the fastest deflate level finds as well as the
    // default one, in less time. zlib's memory and window are left as libpng sizes them for
    // the image (bench/README.md, PNG files).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, job.palette, 2);
    if (job.dpi) {
        png_set_pHYs(png, info, PixelsPerMetre(*job.dpi), PixelsPerMetre(*job.dpi),
                     PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    // The image's rows are bottom-up, a PNG's top-down; both put the leftmost pixel in the
    // top bit.
    for (std::int32_t k = image.Height() - 1; k >= 0; --k) {
        png_write_row(png, image.Row(k));
    }
    png_write_end(png, info);
    return true;
}

} // namespace

void WritePng(OutputFile& file, const BarcodeImage& image, BarColor color, std::optional<int> dpi) {
    const PaletteEntry bar = PaletteEntryOf(color);
    PngJob job{image, {{bar.red, bar.green, bar.blue}, {255, 255, 255}}, dpi, {}};
    job.bytes.reserve(image.Size() / 8 + 256);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (png == nullptr) {
        throw std::bad_alloc();
    }
    png_infop info = png_create_info_struct(png);
    const bool haveInfo = info != nullptr;
    const bool encoded = haveInfo && EncodePng(png, info, job);
    png_destroy_write_struct(&png, &info);
    if (!haveInfo || job.outOfMemory) {
        throw std::bad_alloc();
    }
    if (!encoded) {
        throw EncodeError(std::string("libpng: ") + job.message);
    }
    file.Write(job.bytes.data(), job.bytes.size());
}
