#include "LabelXmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "output/labels/LabelError.h"

namespace {

// The line of the first start tag in `text` with more than `most` attributes; 0 when none
// has. A tag is taken as a well-formed one is written: '<' and a name, then attributes, each
// with a quoted value, up to the '>' outside quotes; a '<' ends it too, as no value holds
// one. A single pass, so that the check costs no more than reading the text.
long LineOfTagWithMoreAttributes(std::string_view text, int most) {
    long line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '\n') {
            ++line;
        }
        if (c != '<' || at == text.size() ||
            std::string_view("!?/").find(text[at]) != std::string_view::npos) {
            continue;
        }
        const long tagLine = line;
        int values = 0;
        while (at < text.size() && text[at] != '>' && text[at] != '<') {
            const char quote = text[at++];
            line += quote == '\n';
            if (quote != '"' && quote != '\'') {
                continue;
            }
            while (at < text.size() && text[at] != quote && text[at] != '<') {
                line += text[at++] == '\n';
            }
            at += at < text.size() && text[at] == quote;
            if (++values > most) {
                return tagLine;
            }
        }
    }
    return 0;
}

// An attribute's value as the parser hands it over when it substitutes no entities: with
// every '&' written as the character reference "&#38;".
std::string AttributeValue(const xmlChar* begin, const xmlChar* end) {
    constexpr std::string_view kAmpersand = "&#38;";
    std::string_view raw(reinterpret_cast<const char*>(begin),
                         static_cast<std::size_t>(end - begin));
    std::string value;
    value.reserve(raw.size());
    for (auto at = raw.find(kAmpersand); at != std::string_view::npos; at = raw.find(kAmpersand)) {
        value.append(raw.substr(0, at)).push_back('&');
        raw.remove_prefix(at + kAmpersand.size());
    }
    return value.append(raw);
}

// What a fault of the XML is called in messages: the parser's own words, but for the faults
// met most, which are said as they always have been.
std::string FaultText(const xmlError& error, bool atEndOfText) {
    if (atEndOfText) {
        return "Premature end of document.";
    }
    switch (error.code) {
    case XML_ERR_DOCUMENT_END:
        return "Extra content at end of document.";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "Opening and ending tag mismatch.";
    default:
        break;
    }
    std::string text = error.message != nullptr ? error.message : "";
    if (text.starts_with("Input is not proper UTF-8")) {
        return "Invalid UTF-8: a file is read as UTF-8 unless its XML declaration names another "
               "encoding.";
    }
    // The first line, without advice meant for programmers who call the parser.
    text.erase(std::min(text.find('\n'), text.find(" use XML_PARSE_HUGE option")));
    text.erase(text.find_last_not_of(" ") + 1);
    if (text.empty()) {
        text = "unreadable XML";
    }
    if (std::string_view(".!?").find(text.back()) == std::string_view::npos) {
        text.push_back('.');
    }
    return text;
}

// One document being read: the elements kept so far and the first fault found.
struct Reading {
    Reading(xmlParserCtxtPtr context, const std::string& file, std::string_view root,
            KeepXmlElement keep)
        : context(context), file(file), root(root), keep(keep) {}

    xmlParserCtxtPtr context;
    const std::string& file;
    std::string_view root;
    KeepXmlElement keep;

    std::optional<LabelXmlElement> document;
    std::vector<LabelXmlElement*> open; // the kept elements not yet ended, innermost last
    int depth = 0;                      // elements not yet ended, the root's depth being 0
    int passedOverFrom = 0;             // the depth of an element not kept, 0 when none is open
    bool otherRoot = false;
    std::string fault;         // "FILE:LINE: ..."
    std::string unplacedFault; // a fault found without a line, waiting for one
    std::exception_ptr thrown;

    long Line() const { return xmlSAX2GetLineNumber(context); }
    void Stop(std::string what) {
        if (fault.empty()) {
            fault = file + ":" + std::to_string(Line()) + ": " + what;
        }
        xmlStopParser(context);
    }
};

Reading& ReadingOf(void* data) { return *static_cast<Reading*>(data); }

void OnStartElement(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                    const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
    Reading& reading = ReadingOf(data);
    const int depth = reading.depth++;
    const std::string_view name = reinterpret_cast<const char*>(localName);
    if (reading.passedOverFrom != 0 || reading.otherRoot) {
        return;
    }
    if (depth == 0 && name != reading.root) {
        reading.otherRoot = true;
        xmlStopParser(reading.context);
        return;
    }
    if (depth > 0 && !reading.keep(depth, name)) {
        reading.passedOverFrom = depth;
        return;
    }
    try {
        // Each attribute comes as five pointers: local name, prefix, URI, value, value's end.
        std::map<std::string, std::string> byName;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar* const* attribute = attributes + 5 * i;
            byName.emplace(reinterpret_cast<const char*>(attribute[0]),
                           AttributeValue(attribute[3], attribute[4]));
        }
        LabelXmlElement element(std::string(name), reading.file, reading.Line(), std::move(byName));
        if (depth == 0) {
            reading.open.push_back(&reading.document.emplace(std::move(element)));
        } else {
            reading.open.push_back(&reading.open.back()->AddChild(std::move(element)));
        }
    } catch (...) {
        reading.thrown = std::current_exception();
        xmlStopParser(reading.context);
    }
}

void OnEndElement(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
    Reading& reading = ReadingOf(data);
    const int depth = --reading.depth;
    if (reading.passedOverFrom == 0) {
        reading.open.pop_back();
    } else if (reading.passedOverFrom == depth) {
        reading.passedOverFrom = 0;
    }
}

// A DOCTYPE could declare entities, default attributes and name a DTD to load: none of it is
// read.
void OnDoctype(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
    ReadingOf(data).Stop("a document type declaration (<!DOCTYPE ...>) is not allowed in a "
                         "template file");
}

// The first fault of the XML is the one said: those after it may only follow from it. A
// fault in converting the text from its encoding comes without a line, before the parser
// meets the end of what could be converted: it is said at the line of the parser's fault.
void OnFault(void* data, xmlErrorPtr error) {
    Reading& reading = ReadingOf(data);
    if (error == nullptr || error->level < XML_ERR_ERROR || !reading.fault.empty()) {
        return;
    }
    if (error->domain != XML_FROM_PARSER && error->line <= 0) {
        if (reading.unplacedFault.empty()) {
            reading.unplacedFault = FaultText(*error, false);
        }
        return;
    }
    const xmlParserInputPtr input = reading.context->input;
    const bool atEnd = input != nullptr && input->cur >= input->end;
    reading.fault =
        reading.file + ":" + std::to_string(error->line > 0 ? error->line : 1) +
        ": malformed XML: " +
        (reading.unplacedFault.empty() ? FaultText(*error, atEnd) : reading.unplacedFault);
}

void IgnoreMessage(void*, const char*, ...) {}

// For as long as the object lives, the faults that libxml2 finds outside the parser (in
// converting the text from its encoding) go to `reading` too, and nothing of libxml2's goes
// to standard error. libxml2 keeps these settings for each thread.
class FaultsTo {
public:
    explicit FaultsTo(Reading& reading) {
        xmlSetStructuredErrorFunc(&reading, OnFault);
        xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    }
    ~FaultsTo() {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
    }
    FaultsTo(const FaultsTo&) = delete;
    FaultsTo& operator=(const FaultsTo&) = delete;
};

// Whatever asks for another file or URL gets nothing.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void PrepareParser() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
    });
}

} // namespace

std::optional<LabelXmlElement> ReadLabelXml(const std::string& file, std::string_view text,
                                            std::string_view root, KeepXmlElement keep) {
    // The parser itself may compare each attribute's name with all before it.
    if (const long line = LineOfTagWithMoreAttributes(text, kMostXmlAttributes); line != 0) {
        throw LabelError(file + ":" + std::to_string(line) + ": an element with more than " +
                         std::to_string(kMostXmlAttributes) + " attributes");
    }
    if (text.empty()) {
        throw LabelError(file + ":1: malformed XML: Premature end of document.");
    }
    if (text.size() > INT_MAX) {
        throw LabelError(file + ": too large to be read as XML");
    }
    PrepareParser();
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(
        xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())), xmlFreeParserCtxt);
    if (!context) {
        throw std::bad_alloc();
    }
    Reading reading(context.get(), file, root, keep);
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = OnStartElement;
    handler.endElementNs = OnEndElement;
    handler.internalSubset = OnDoctype;
    handler.serror = OnFault;
    *context->sax = handler;
    context->userData = &reading;
    // No XML_PARSE_NOENT (entity substitution) and no DTD loading or validation.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    {
        const FaultsTo faultsTo(reading);
        xmlParseDocument(context.get());
    }

    if (reading.thrown) {
        std::rethrow_exception(reading.thrown);
    }
    if (!reading.fault.empty()) {
        throw LabelError(reading.fault);
    }
    if (reading.otherRoot) {
        return std::nullopt;
    }
    if (!context->wellFormed || !reading.document) {
        throw LabelError(file + ": malformed XML" +
                         (reading.unplacedFault.empty() ? "" : ": " + reading.unplacedFault));
    }
    return std::move(reading.document);
}
