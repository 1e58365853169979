/*
 * Writes a PDF straight into an OutputFile, with pages made of 1-bit images that are stored once
 * and painted by reference. The constructor writes the header and reserves the first object
 * numbers; Stencil writes an image at once and returns an index, which Paint takes on this page or
 * a later one. Paint only gathers drawing operators in memory, and EndPage writes them with the
 * page's object. Finish comes last and writes the page tree and a table of object offsets, which
 * are right only while m_written counts every byte sent to the file.
 */
#include "StencilPdf.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "output/files/OutputFile.h"
#include "output/images/EncodeError.h"
#include "output/labels/Utf8.h"

namespace {

// Appends a number as PDF writes it: at most 4 decimals, no exponent, no trailing zeros.
void AppendNumber(std::string& out, double value) {
    // Such a value would round to zero, and a negative one would come out as "-0": -0.00003 prints
    // as "-0.0000".
    if (std::abs(value) < 5e-5) {
        out += '0';
        return;
    }
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string_view number(text, error == std::errc() ? end : text);
    // The fixed four decimals guarantee a point, so the zeros of a whole number stay: "12.5000"
    // becomes "12.5", and "100.0000" becomes "100." and then "100".
    number = number.substr(0, number.find_last_not_of('0') + 1);
    if (!number.empty() && number.back() == '.') {
        number.remove_suffix(1);
    }
    out += number;
}

// The same as a string of its own.
std::string Number(double value) {
    std::string number;
    AppendNumber(number, value);
    return number;
}

// A text string of the document's information: UTF-16BE with its byte-order mark, in hex,
// which holds any character without escapes.
std::string TextString(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<FEFF";
    const auto unit = [&](unsigned value) {
        for (const int shift : {12, 8, 4, 0}) {
            hex.push_back(kHex[(value >> shift) & 0xf]);
        }
    };
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::optional<Utf8Character> character = FirstCharacter(rest);
        // A byte that starts no valid character becomes U+FFFD and is skipped alone, so the rest
        // of the title is still read.
        const char32_t value = character ? character->value : U'\uFFFD';
        rest.remove_prefix(character ? character->length : 1);
        if (value >= 0x10000) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
            // whose lower ten give DE00.
            unit(0xD800 + ((value - 0x10000) >> 10));
            unit(0xDC00 + ((value - 0x10000) & 0x3ff));
        } else {
            unit(value);
        }
    }
    return hex + ">";
}

} // namespace

// The compressor of the PDF's streams (zlib format, as FlateDecode reads it), made once for
// the document: making one takes more than compressing a stencil.
struct StencilPdf::Deflater {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::vector<std::uint8_t> out;

    Deflater() {
        if (compressor == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~Deflater() { libdeflate_free_compressor(compressor); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The result is the shared buffer, valid until the next call. It is sized for the worst case
    // first, then cut to what was written.
    const std::vector<std::uint8_t>& Deflate(const std::uint8_t* data, std::size_t size) {
        out.resize(libdeflate_zlib_compress_bound(compressor, size));
        const std::size_t written =
            libdeflate_zlib_compress(compressor, data, size, out.data(), out.size());
        if (written == 0) {
            throw EncodeError("the PDF's data cannot be compressed");
        }
        out.resize(written);
        return out;
    }
};

StencilPdf::StencilPdf(OutputFile& file, const std::string& title)
    : m_file(file), m_deflater(std::make_unique<Deflater>()) {
    // Objects 1 and 2, the catalogue and the page tree, are written at the end.
    NewObject();
    // EndPage names object 2 as each page's parent before it is written, so these must be the
    // first two numbers taken.
    NewObject();
    // The bytes above 127 in the second line mark the file as binary for programs that transfer
    // it.
    Write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    m_info = NewObject();
    StartObject(m_info);
    Write("<< /Title " + TextString(title) + " /Creator (Orvane) /Producer (Orvane) >>\nendobj\n");
}

StencilPdf::~StencilPdf() = default;

// Numbers count from 1, so object n has its offset at index n - 1. The offset stays 0 until
// StartObject, which must run for each number before Finish.
std::size_t StencilPdf::NewObject() {
    m_offsets.push_back(0);
    return m_offsets.size();
}

void StencilPdf::StartObject(std::size_t object) {
    m_offsets[object - 1] = m_written;
    Write(std::to_string(object) + " 0 obj\n");
}

void StencilPdf::Write(const std::string& text) {
    m_file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    m_written += text.size();
}

void StencilPdf::WriteStream(const std::string& dictionary, const std::uint8_t* data,
                             std::size_t size) {
    // Compressing in memory first gives the length that the dictionary must state ahead of the
    // data. The line break before "endstream" is not part of that length.
    const std::vector<std::uint8_t>& deflated = m_deflater->Deflate(data, size);
    Write("<< " + dictionary + " /Filter /FlateDecode /Length " + std::to_string(deflated.size()) +
          " >>\nstream\n");
    m_file.Write(deflated.data(), deflated.size());
    m_written += deflated.size();
    Write("\nendstream\nendobj\n");
}

void StencilPdf::StartPage(double widthPt, double heightPt) {
    m_pageWidth = widthPt;
    m_pageHeight = heightPt;
    m_content.clear();
    m_pageUses.clear();
    m_usedOnPage.clear();
}

std::size_t StencilPdf::Stencil(const std::uint8_t* rows, long width, long height,
                                std::size_t stride) {
    const std::size_t object = NewObject();
    // PDF starts each row on a byte boundary without further padding, so the stride's spare bytes
    // are dropped: a row 70 pixels wide keeps 9 bytes of a stride of 12.
    const auto rowBytes = static_cast<std::size_t>((width + 7) / 8);
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(height));
    for (long row = 0; row < height; ++row) {
        std::copy_n(rows + static_cast<std::size_t>(row) * stride, rowBytes,
                    packed.begin() + static_cast<std::ptrdiff_t>(rowBytes * row));
    }
    StartObject(object);
    // 1 paints: an image mask paints where its samples decode to 0.
    WriteStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                    std::to_string(height) +
                    " /ImageMask true /BitsPerComponent 1 /Decode [1 0] /Interpolate false",
                packed.data(), packed.size());
    m_stencils.push_back(object);
    return m_stencils.size() - 1;
}

void StencilPdf::Paint(std::size_t stencil, double x, double y, double width, double height) {
    // Only the first use on a page is listed, so its resources name each stencil once.
    if (m_usedOnPage.insert(stencil).second) {
        m_pageUses.push_back(stencil);
    }
    // Appended in place: a page of labels paints thousands.
    m_content += "q ";
    AppendNumber(m_content, width);
    m_content += " 0 0 ";
    AppendNumber(m_content, height);
    m_content += ' ';
    AppendNumber(m_content, x);
    m_content += ' ';
    // PDF measures upwards from the bottom edge, y here downwards from the top: on a page 800
    // high, an image 50 high at y 100 goes to 650.
    AppendNumber(m_content, m_pageHeight - y - height);
    m_content += " cm /S";
    char number[24];
    m_content.append(number, std::to_chars(number, number + sizeof number, stencil).ptr);
    m_content += " Do Q\n";
}

void StencilPdf::EndPage() {
    const std::size_t contents = NewObject();
    StartObject(contents);
    WriteStream("", reinterpret_cast<const std::uint8_t*>(m_content.data()), m_content.size());
    const std::size_t page = NewObject();
    StartObject(page);
    std::string resources = "<< /XObject <<";
    for (const std::size_t stencil : m_pageUses) {
        resources +=
            " /S" + std::to_string(stencil) + " " + std::to_string(m_stencils[stencil]) + " 0 R";
    }
    resources += " >> >>";
    Write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(m_pageWidth) + " " +
          Number(m_pageHeight) + "] /Resources " + resources + " /Contents " +
          std::to_string(contents) + " 0 R >>\nendobj\n");
    m_pages.push_back(page);
    m_content.clear();
    m_pageUses.clear();
    m_usedOnPage.clear();
}

void StencilPdf::Finish() {
    StartObject(1);
    Write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    StartObject(2);
    std::string kids;
    for (const std::size_t page : m_pages) {
        kids += std::to_string(page) + " 0 R ";
    }
    Write("<< /Type /Pages /Count " + std::to_string(m_pages.size()) + " /Kids [ " + kids +
          "] >>\nendobj\n");
    // Taken before the table is written, since the end of the file must point at the word "xref".
    const std::size_t xref = m_written;
    std::string table =
        "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    // Written in parts: a long run's table would otherwise take memory for every object.
    constexpr std::size_t kTablePart = 64 * 1024;
    for (const std::size_t offset : m_offsets) {
        // Readers find an entry by its position, so each must be exactly 20 bytes, the space
        // before the line break included.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        table += entry;
        if (table.size() >= kTablePart) {
            Write(table);
            table.clear();
        }
    }
    Write(table);
    Write("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root 1 0 R /Info " +
          std::to_string(m_info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}
