#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LabelXmlElement.h"

// The most attributes an element may have: gLabels' elements have a few, and an XML reader
// may check each attribute's name against all before it.
inline constexpr int kMostXmlAttributes = 1000;

// Which elements below the root are kept, by depth (1 for the root's children) and name.
using KeepXmlElement = bool (*)(int depth, std::string_view name);

// The XML document `text`, read as the contents of `file` (its name in messages): its root
// element, with the elements below it that `keep` accepts; what lies inside an element not
// kept is passed over. Nothing when the root element is not named `root`, which ends the
// reading there. Element and attribute names are read without their namespace prefix.
//
// Only the document itself is read: a document type declaration (DOCTYPE), which could
// declare entities or name other files, is refused; entity references are not substituted
// and nothing is loaded from elsewhere. A LabelError names the file and line for malformed
// XML, a DOCTYPE and an element with more than kMostXmlAttributes attributes.
std::optional<LabelXmlElement> ReadLabelXml(const std::string& file, std::string_view text,
                                            std::string_view root, KeepXmlElement keep);
