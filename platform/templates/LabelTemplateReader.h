#pragma once

#include <map>
#include <string>
#include <string_view>

#include "output/labels/LabelCatalog.h"

// Where Debian's glabels-data puts the gLabels template files.
inline constexpr const char* kLabelTemplateFolder = "/usr/share/libglabels-3.0/templates";

// The label products of gLabels template files at `path`: a folder (every *.xml file in it
// whose root element is Glabels-templates) or a single file. Paper sizes named by id
// ("A4", "US-Letter") come from the paper-sizes.xml beside them when that can be trusted
// (see FindPaperSizesFile), else from the one in kLabelTemplateFolder. Rectangular and
// round labels become products, every Layout of them read; other shapes (CD, ellipse) are
// kept as unusable so that asking for one says why. `equiv` entries are resolved to the
// product they copy, within their brand.
//
// A LabelError for an unreadable file, one over 4 MB, malformed XML or XML that is not
// read (a DOCTYPE, an element with too many attributes), a missing or unreadable
// attribute, an unknown unit or paper size, an `equiv` to nothing and a name described
// twice: the message names the file and the line ("FILE:LINE: ...").
LabelCatalog ReadLabelTemplates(const std::string& path = kLabelTemplateFolder);

// A paper size of a paper-sizes.xml.
struct LabelPaperSize {
    double width = 0;
    double height = 0;
    std::string pwgSize;
};

// The paper sizes that templates are read with.
struct LabelPaperSizes {
    std::map<std::string, LabelPaperSize> byId;
    // Why a paper-sizes.xml beside the templates was not used; empty when none was left out.
    std::string passedOver;
};

// The label products of one template file, `text` being what `file` holds: as
// ReadLabelTemplates reads a single file, with the paper sizes `papers`.
LabelCatalog ReadLabelTemplateText(const std::string& file, std::string_view text,
                                   const LabelPaperSizes& papers);
