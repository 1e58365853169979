#pragma once

#include <cstddef>
#include <string>

// Turns UTF-16 text into UTF-8 as it comes, in pieces of any size: a character split
// between two pieces is finished by the second. What is no UTF-16 (a surrogate without its
// pair, an odd byte at the end) becomes kNoCharacter.
class Utf16Decoder {
public:
    // The byte that stands for each piece of the text that is no UTF-16: 0xFF, which no
    // UTF-8 text holds.
    static constexpr char kNoCharacter = '\xFF';

    enum class ByteOrder { LittleEndian, BigEndian };

    // The most UTF-8 bytes that Decode makes of `size` bytes.
    static constexpr std::size_t MaxOutput(std::size_t size) { return size / 2 * 3 + 6; }

    explicit Utf16Decoder(ByteOrder order);
    ~Utf16Decoder();
    Utf16Decoder(const Utf16Decoder&) = delete;
    Utf16Decoder& operator=(const Utf16Decoder&) = delete;

    // Writes the UTF-8 of the next `size` bytes of the text to `out`, which has room for
    // MaxOutput(size) bytes; the number of bytes written. A piece of a character at the
    // end waits for the next call.
    std::size_t Decode(const char* in, std::size_t size, char* out);

    // The end of the text: writes what is left of a character (kNoCharacter) to `out`, which has
    // room for MaxOutput(0) bytes; the number of bytes written.
    std::size_t Finish(char* out);

private:
    void* m_converter;     // iconv_t
    std::string m_pending; // the bytes of a character not yet whole
};
