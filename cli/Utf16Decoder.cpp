#include "Utf16Decoder.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

iconv_t Converter(void* converter) { return static_cast<iconv_t>(converter); }

} // namespace

Utf16Decoder::Utf16Decoder(ByteOrder order)
    : m_converter(
          ::iconv_open("UTF-8", order == ByteOrder::LittleEndian ? "UTF-16LE" : "UTF-16BE")) {
    if (m_converter == reinterpret_cast<void*>(-1)) {
        throw std::runtime_error("no conversion from UTF-16 to UTF-8");
    }
}

Utf16Decoder::~Utf16Decoder() { ::iconv_close(Converter(m_converter)); }

std::size_t Utf16Decoder::Decode(const char* in, std::size_t size, char* out) {
    m_pending.append(in, size);
    char* input = m_pending.data();
    std::size_t inputLeft = m_pending.size();
    char* output = out;
    std::size_t outputLeft = MaxOutput(size); // with the few bytes pending, no more
    while (inputLeft > 0) {
        if (::iconv(Converter(m_converter), &input, &inputLeft, &output, &outputLeft) !=
            static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == EINVAL) {
            break; // a character not yet whole: kept for the next piece
        }
        // A surrogate without its pair: the one unit stands for an unknown character.
        *output++ = kNoCharacter;
        --outputLeft;
        const std::size_t skipped = inputLeft < 2 ? inputLeft : 2;
        input += skipped;
        inputLeft -= skipped;
    }
    m_pending.erase(0, m_pending.size() - inputLeft);
    return static_cast<std::size_t>(output - out);
}

std::size_t Utf16Decoder::Finish(char* out) {
    if (m_pending.empty()) {
        return 0;
    }
    m_pending.clear();
    *out = kNoCharacter;
    return 1;
}
