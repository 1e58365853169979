#include "LabelXmlElement.h"

#include <utility>

#include "barcode/TextFields.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelLength.h"

namespace {

// A whole decimal number as templates write it, a plus sign also allowed in front.
std::optional<int> TemplateNumber(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return WholeNumber(text);
}

} // namespace

LabelXmlElement::LabelXmlElement(std::string name, std::string file, long long line,
                                 std::map<std::string, std::string> attributes)
    : m_attributes(std::move(attributes)), m_name(std::move(name)), m_file(std::move(file)),
      m_line(line) {}

LabelXmlElement& LabelXmlElement::AddChild(LabelXmlElement child) {
    return m_children.emplace_back(std::move(child));
}

std::string LabelXmlElement::Location() const { return m_file + ":" + std::to_string(m_line); }

void LabelXmlElement::Fail(const std::string& what) const {
    throw LabelError(Location() + ": " + m_name + ": " + what);
}

std::optional<std::string> LabelXmlElement::OptionalText(const char* attribute) const {
    const auto found = m_attributes.find(attribute);
    if (found == m_attributes.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string LabelXmlElement::Text(const char* attribute) const {
    std::optional<std::string> text = OptionalText(attribute);
    if (!text) {
        Fail("missing attribute \"" + std::string(attribute) + "\"");
    }
    return *text;
}

std::optional<double> LabelXmlElement::ReadLength(const char* attribute) const {
    const std::optional<std::string> text = OptionalText(attribute);
    if (!text) {
        return std::nullopt;
    }
    try {
        return ParseLabelLength(*text);
    } catch (const LabelError& error) {
        Fail(std::string(attribute) + ": " + error.what());
    }
}

std::optional<double> LabelXmlElement::OptionalLength(const char* attribute) const {
    const std::optional<double> length = ReadLength(attribute);
    if (length && *length < 0) {
        Fail(std::string(attribute) + " \"" + *OptionalText(attribute) + "\" is less than 0");
    }
    return length;
}

double LabelXmlElement::Length(const char* attribute) const {
    const std::optional<double> length = OptionalLength(attribute);
    if (!length) {
        Fail("missing attribute \"" + std::string(attribute) + "\"");
    }
    return *length;
}

double LabelXmlElement::Size(const char* attribute) const {
    const double length = Length(attribute);
    if (length <= 0) {
        Fail(std::string(attribute) + " \"" + Text(attribute) + "\" must be more than 0");
    }
    return length;
}

int LabelXmlElement::Count(const char* attribute, int most) const {
    const std::string text = Text(attribute);
    const std::optional<int> count = TemplateNumber(Trimmed(text));
    if (!count || *count < 1 || *count > most) {
        Fail(std::string(attribute) + " \"" + text + "\" is not a whole number from 1 to " +
             std::to_string(most));
    }
    return *count;
}
