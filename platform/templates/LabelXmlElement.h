#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// An element of a template file read whole, with the elements in it, so that what it says
// can be judged after the XML has been read. Its attributes are read as label geometry;
// every problem is a LabelError that names the file and the element's line:
// "FILE:LINE: Layout: missing attribute "nx"".
class LabelXmlElement {
public:
    // The element `name` found in `file` on `line`, with its attributes by name.
    LabelXmlElement(std::string name, std::string file, long long line,
                    std::map<std::string, std::string> attributes);

    // Adds an element found inside this one, after those added before; the added one.
    LabelXmlElement& AddChild(LabelXmlElement child);

    const std::string& Name() const { return m_name; }
    const std::vector<LabelXmlElement>& Children() const { return m_children; }
    // "FILE:LINE"
    std::string Location() const;

    // A required attribute's text; the attribute's text, if there is one.
    std::string Text(const char* attribute) const;
    std::optional<std::string> OptionalText(const char* attribute) const;

    // A length (mm) that is at least 0, or more than 0 for a Size.
    double Length(const char* attribute) const;
    std::optional<double> OptionalLength(const char* attribute) const;
    double Size(const char* attribute) const;

    // A whole number from 1 to `most`, blanks around it allowed.
    int Count(const char* attribute, int most) const;

    [[noreturn]] void Fail(const std::string& what) const;

private:
    std::optional<double> ReadLength(const char* attribute) const;

    std::map<std::string, std::string> m_attributes;
    std::string m_name;
    std::string m_file;
    long long m_line;
    std::vector<LabelXmlElement> m_children;
};
