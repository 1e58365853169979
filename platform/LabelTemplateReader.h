#pragma once

#include <string>

#include "output/LabelCatalog.h"

// Where Debian's glabels-data puts the gLabels template files.
inline constexpr const char* kLabelTemplateFolder = "/usr/share/libglabels-3.0/templates";

// The label products of gLabels template files at `path`: a folder (every *.xml file in it
// whose root element is Glabels-templates) or a single file. Paper sizes named by id
// ("A4", "US-Letter") come from the paper-sizes.xml beside them, else from the one in
// kLabelTemplateFolder. Rectangular and round labels become products, every Layout of
// them read; other shapes (CD, ellipse) are kept as unusable so that asking for one says
// why. `equiv` entries are resolved to the product they copy, within their brand.
//
// A LabelError for an unreadable file, malformed XML, a missing or unreadable attribute,
// an unknown unit or paper size, an `equiv` to nothing and a name described twice: the
// message names the file and the line ("FILE:LINE: ...").
LabelCatalog ReadLabelTemplates(const std::string& path = kLabelTemplateFolder);
