#include "WriteMonoBmp.h"

#include <array>

#include "BarcodeImage.h"
#include "OutputFile.h"
#include "barcode/MonoBits.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

// The file of width x height pixels whose rows, bottom-up and padded to 4 bytes, are the
// `size` bytes at `rows`.
void WriteBmp(OutputFile& file, std::int32_t width, std::int32_t height, const std::uint8_t* rows,
              std::size_t size, BarColor color) {
    std::array<std::uint8_t, kFileHeaderSize> fileHeader{'B', 'M'};
    Put32(&fileHeader[2], static_cast<std::uint32_t>(kBmpHeadersSize + size)); // bfSize
    Put32(&fileHeader[10], kBmpHeadersSize);                                   // bfOffBits

    std::array<std::uint8_t, kInfoHeaderSize> infoHeader{};
    Put32(&infoHeader[0], kInfoHeaderSize);                    // biSize
    Put32(&infoHeader[4], static_cast<std::uint32_t>(width));  // biWidth
    Put32(&infoHeader[8], static_cast<std::uint32_t>(height)); // biHeight, bottom-up
    Put16(&infoHeader[12], 1);                                 // biPlanes
    Put16(&infoHeader[14], 1);                                 // biBitCount
    Put32(&infoHeader[32], 2);                                 // biClrUsed

    const PaletteEntry bar = PaletteEntryOf(color);
    const std::array<std::uint8_t, 8> colorTable{bar.blue, bar.green, bar.red, bar.reserved,
                                                 255,      255,       255,     0};

    file.Write(fileHeader.data(), fileHeader.size());
    file.Write(infoHeader.data(), infoHeader.size());
    file.Write(colorTable.data(), colorTable.size());
    file.Write(rows, size);
}

} // namespace

void WriteMonoBmp(OutputFile& file, const MonoBits& bits, BarColor color) {
    WriteBmp(file, bits.Width(), bits.Height(), bits.Bits(), bits.Size(), color);
}

void WriteMonoBmp(OutputFile& file, const BarcodeImage& image, BarColor color) {
    WriteBmp(file, image.Width(), image.Height(), image.Bits(), image.Size(), color);
}
