// Feeds arbitrary bytes to orvane-cli's batch list reading as a list file: the reader's
// records as lines and as CSV cells (line feeds, CRLF, carriage returns alone, quotes,
// records too long, a UTF-8 byte-order mark, UTF-16 of either byte order after its mark),
// each record taken as a code of the glyphs or of the standard symbol (with or without
// Full ASCII), with --column and --skip-header as the first bytes choose, and the file
// names --name makes; on labels, a line of --text filled in from the record's cells and
// --copies-column's count. Besides what the sanitizers catch, it checks what the reader
// gives: records no longer than a record may be, in the order of the lines they start on,
// the bytes read never going back nor beyond the list, a list without carriage returns
// given back line by line as it is, cells that a writer of RFC 4180 quoted given back as
// they were, the decoder giving the same UTF-8 whatever pieces the text comes in, every
// code taken one that its symbol encodes as it is, its lines of text UTF-8 with the
// running number's places inside them, and its count of labels one that a run can make.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "barcode/StandardSymbol.h"
#include "cli/BatchList.h"
#include "cli/CliOptions.h"
#include "cli/ListCodes.h"
#include "cli/ListReader.h"
#include "cli/Utf16Decoder.h"
#include "output/labels/LabelSheet.h"
#include "output/labels/Utf8.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The text decoded in one piece, and in pieces of the sizes that `seed` draws: mostly a
// few bytes, so that characters are split every way.
void CheckDecoderPieces(const std::string& text, Utf16Decoder::ByteOrder order,
                        std::uint32_t seed) {
    std::string whole(Utf16Decoder::MaxOutput(text.size()) + Utf16Decoder::MaxOutput(0), '\0');
    Utf16Decoder once(order);
    std::size_t made = once.Decode(text.data(), text.size(), whole.data());
    made += once.Finish(whole.data() + made);
    whole.resize(made);

    std::string pieces;
    Utf16Decoder inPieces(order);
    std::minstd_rand cuts(seed);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = std::min<std::size_t>(cuts() % 10, text.size() - at);
        std::string out(Utf16Decoder::MaxOutput(size), '\0');
        out.resize(inPieces.Decode(text.data() + at, size, out.data()));
        pieces += out;
        at += size;
    }
    std::string end(Utf16Decoder::MaxOutput(0), '\0');
    end.resize(inPieces.Finish(end.data()));
    pieces += end;
    Check(pieces == whole);
}

// A record as the reader gave it.
struct Read {
    ListReader::Result result;
    ListRecord record;
};

// What the reader gives of `list`, the list as a file, up to its end or the record where
// it cannot be read further.
std::vector<Read> ReadList(const std::string& list, ListReader::Layout layout) {
    std::vector<Read> read;
    const int fd = ::memfd_create("list", MFD_CLOEXEC);
    Check(fd >= 0);
    Check(::write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size()));
    Check(::lseek(fd, 0, SEEK_SET) == 0);
    ListReader reader(fd, layout);
    std::uint64_t before = 0;
    long line = 0;
    for (;;) {
        ListRecord record;
        const ListReader::Result result = reader.Next(record);
        Check(reader.BytesRead() >= before && reader.BytesRead() <= list.size());
        before = reader.BytesRead();
        Check(result != ListReader::Result::Error && result != ListReader::Result::NeedsInput);
        if (result == ListReader::Result::End) {
            break;
        }
        Check(record.line > line);
        line = record.line;
        Check(record.text.size() <= ListReader::kMaxRecordBytes + 1);
        for (const std::string& cell : record.cells) {
            Check(cell.size() <= ListReader::kMaxRecordBytes);
        }
        read.push_back({result, std::move(record)});
        if (result == ListReader::Result::Unreadable) {
            break;
        }
    }
    ::close(fd);
    return read;
}

// The lines of a text without carriage returns that are not blank, and their numbers.
std::vector<std::pair<long, std::string>> LinesOf(const std::string& text) {
    std::vector<std::pair<long, std::string>> lines;
    long number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const std::string line =
            text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        ++number;
        if (line.find_first_not_of(" \t\v\f") != std::string::npos) {
            lines.emplace_back(number, line);
        }
        start = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

// Cells written as RFC 4180 has it, every cell in quotes and a quote in a cell doubled,
// separated by `separator`, each record ending with `lineEnd`.
std::string Quoted(const std::vector<std::vector<std::string>>& records, char separator,
                   const std::string& lineEnd) {
    std::string list;
    for (const std::vector<std::string>& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            list += i > 0 ? std::string(1, separator) : "";
            list += '"';
            for (const char c : record[i]) {
                list += c == '"' ? "\"\"" : std::string(1, c);
            }
            list += '"';
        }
        list += lineEnd;
    }
    return list;
}

// Cells quoted and read back: the same cells, a record too long refused as such.
void CheckQuotedCells(FuzzedDataProvider& input) {
    std::vector<std::vector<std::string>> records(input.ConsumeIntegralInRange(1, 4));
    for (std::vector<std::string>& record : records) {
        record.resize(input.ConsumeIntegralInRange(1, 4));
        for (std::string& cell : record) {
            cell = input.ConsumeRandomLengthString(64);
            // A carriage return alone may end the lines of a list: none in its cells here.
            std::erase(cell, '\r');
        }
    }
    const char separator = "\t;,"[input.ConsumeIntegralInRange(0, 2)];
    const std::string lineEnd = input.ConsumeBool() ? "\r\n" : "\n";
    const std::string list = Quoted(records, separator, lineEnd);
    const std::vector<Read> read = ReadList(list, ListReader::Layout::Cells);
    Check(read.size() == records.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::size_t bytes = Quoted({records[i]}, separator, "").size();
        if (bytes > ListReader::kMaxRecordBytes) {
            Check(read[i].result == ListReader::Result::TooLong);
        } else {
            Check(read[i].result == ListReader::Result::Record);
            Check(read[i].record.cells == records[i]);
        }
    }
}

// The text of a UTF-16 list after its byte-order mark, decoded in one piece.
std::string Decoded(const std::string& list, Utf16Decoder::ByteOrder order) {
    std::string text(Utf16Decoder::MaxOutput(list.size()) + Utf16Decoder::MaxOutput(0), '\0');
    Utf16Decoder decoder(order);
    std::size_t made = decoder.Decode(list.data() + 2, list.size() - 2, text.data());
    made += decoder.Finish(text.data() + made);
    text.resize(made);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CliOptions options;
    options.asterisk = input.ConsumeBool();
    options.skipHeader = input.ConsumeBool();
    options.column = input.ConsumeIntegralInRange(0, 4);
    const bool standard = input.ConsumeBool();
    options.style = standard ? BarcodeStyle::Standard : BarcodeStyle::Glyphs;
    options.standard.fullAscii = standard && input.ConsumeBool();
    const auto mark = input.ConsumeIntegralInRange(0, 3); // none, UTF-8, UTF-16 LE, BE
    const auto cutSeed = input.ConsumeIntegral<std::uint32_t>();
    const std::string pattern = input.ConsumeRandomLengthString(24);
    const std::string body = input.ConsumeRandomLengthString(size);
    const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    const std::string list = marks[mark] + body;
    // Labels, from what the list leaves of the input (so that the seeds keep their meaning).
    if (input.ConsumeBool()) {
        LabelOptions labels;
        TextPattern::Parsed text = TextPattern::Parse(input.ConsumeRandomLengthString(24));
        if (text.pattern) {
            labels.text.push_back(std::move(*text.pattern));
        }
        labels.copiesColumn = input.ConsumeIntegralInRange(0, 3);
        options.labels = std::move(labels);
    }

    const ListReader::Layout layout = ListCodes::LayoutFor(options);
    const std::vector<Read> read = ReadList(list, layout);
    const bool utf16 = list.starts_with("\xFF\xFE") || list.starts_with("\xFE\xFF");
    const auto order = list.starts_with("\xFF\xFE") ? Utf16Decoder::ByteOrder::LittleEndian
                                                    : Utf16Decoder::ByteOrder::BigEndian;
    // A list of lines without carriage returns is given back line by line, the blank ones
    // left out, when none is too long.
    std::string text = utf16 ? Decoded(list, order) : list;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    const std::vector<std::pair<long, std::string>> lines = LinesOf(text);
    if (layout == ListReader::Layout::Lines && text.find('\r') == std::string::npos &&
        std::ranges::all_of(lines, [](const auto& line) {
            return line.second.size() <= ListReader::kMaxRecordBytes;
        })) {
        Check(read.size() == lines.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            Check(read[i].result == ListReader::Result::Record);
            Check(read[i].record.line == lines[i].first && read[i].record.text == lines[i].second);
        }
    }

    const NamePattern::Parsed name = NamePattern::Parse(pattern);
    ListCodes codes(options);
    for (const Read& record : read) {
        if (record.result != ListReader::Result::Record) {
            continue;
        }
        const ListEntry entry = codes.Take(record.record);
        if (entry.kind == ListEntry::Kind::Code) {
            if (standard) {
                const StandardEncoding encoding = EncodeStandard(entry.text, options.standard);
                Check(encoding.symbol && encoding.symbol->Code() == entry.text);
            } else {
                Check(entry.text.size() <= 18);
                Check(entry.text.find_first_not_of("0123456789") == std::string::npos);
            }
            if (name.pattern) {
                const FieldResult file =
                    name.pattern->FileName(entry.text, record.record.line, ".png", 255);
                Check(!file.field ||
                      (file.field->find('/') == std::string::npos && file.field->size() <= 255));
            }
            if (options.labels) {
                Check(entry.lines.size() == options.labels->text.size());
                for (const LabelLine& line : entry.lines) {
                    Check(IsUtf8(line.text));
                    Check(std::is_sorted(line.numberAt.begin(), line.numberAt.end()));
                    Check(line.numberAt.empty() || line.numberAt.back() <= line.text.size());
                }
                Check(entry.copies >= 1 && entry.copies <= kMaxRunLabels);
            }
        }
    }

    if (utf16) {
        CheckDecoderPieces(list.substr(2), order, cutSeed);
    }
    CheckQuotedCells(input);
    return 0;
}
