#include "WriteMonoBmp.h"

#include <array>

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

} // namespace

void WriteMonoBmp(OutputFile& file, const MonoBits& bits, BarColor color) {
    std::array<std::uint8_t, kFileHeaderSize> fileHeader{'B', 'M'};
    Put32(&fileHeader[2], static_cast<std::uint32_t>(kBmpHeadersSize + bits.Size())); // bfSize
    Put32(&fileHeader[10], kBmpHeadersSize);                                            // bfOffBits

    std::array<std::uint8_t, kInfoHeaderSize> infoHeader{};
    Put32(&infoHeader[0], kInfoHeaderSize);                             // biSize
    Put32(&infoHeader[4], static_cast<std::uint32_t>(bits.Width()));    // biWidth
    Put32(&infoHeader[8], static_cast<std::uint32_t>(bits.Height()));   // biHeight, bottom-up
    Put16(&infoHeader[12], 1);                                          // biPlanes
    Put16(&infoHeader[14], 1);                                          // biBitCount
    Put32(&infoHeader[32], 2);                                          // biClrUsed

    const PaletteEntry bar = PaletteEntryOf(color);
    const std::array<std::uint8_t, 8> colorTable{bar.blue, bar.green, bar.red, bar.reserved,
                                                 255,      255,       255,     0};

    file.Write(fileHeader.data(), fileHeader.size());
    file.Write(infoHeader.data(), infoHeader.size());
    file.Write(colorTable.data(), colorTable.size());
    file.Write(bits.Bits(), bits.Size());
}
