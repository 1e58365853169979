#include "LabelXmlElement.h"

#include <QXmlStreamReader>

#include "output/LabelError.h"
#include "output/LabelLength.h"

LabelXmlElement::LabelXmlElement(const QXmlStreamReader& xml, const std::string& file)
    : m_name(xml.name().toString().toStdString()), m_file(file), m_line(xml.lineNumber()) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        m_attributes.emplace(attribute.name().toString().toStdString(),
                             attribute.value().toString().toStdString());
    }
}

LabelXmlElement LabelXmlElement::Read(QXmlStreamReader& xml, const std::string& file, int levels) {
    LabelXmlElement element(xml, file);
    while (xml.readNextStartElement()) {
        if (levels > 1) {
            element.m_children.push_back(Read(xml, file, levels - 1));
        } else {
            xml.skipCurrentElement();
        }
    }
    return element;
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
    bool ok = false;
    const int count = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok || count < 1 || count > most) {
        Fail(std::string(attribute) + " \"" + text + "\" is not a whole number from 1 to " +
             std::to_string(most));
    }
    return count;
}
