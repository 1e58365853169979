#include "LabelMedia.h"

#include <cctype>
#include <string>

#include "LabelError.h"
#include "LabelLength.h"
#include "output/images/PageLimits.h"

namespace {

bool EndsWithUnit(std::string_view text) {
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text.back()));
}

std::string_view UnitOf(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) {
        --start;
    }
    return text.substr(start);
}

} // namespace

LabelProduct MediaLabelProduct(std::string_view size) {
    const std::string written(size);
    const std::string usage = "media size \"" + written + "\": write WxH with a unit, e.g. " +
                              "50x25mm or 2x1in (in, mm, cm or pt)";
    const auto cross = written.find_first_of("xX");
    if (cross == std::string::npos) {
        throw LabelError(usage);
    }
    std::string width = written.substr(0, cross);
    const std::string height = written.substr(cross + 1);
    if (!EndsWithUnit(height)) {
        throw LabelError(usage);
    }
    if (!EndsWithUnit(width)) {
        width += UnitOf(height);
    }
    double widthMm = 0;
    double heightMm = 0;
    try {
        widthMm = ParseLabelLength(width);
        heightMm = ParseLabelLength(height);
    } catch (const LabelError& error) {
        throw LabelError("media size \"" + written + "\": " + error.what());
    }
    if (widthMm <= 0 || heightMm <= 0) {
        throw LabelError("media size \"" + written + "\": width and height must be more than 0");
    }
    if (widthMm > kMaxPageSideMm || heightMm > kMaxPageSideMm) {
        throw LabelError("media size \"" + written + "\": width and height must be at most " +
                         MaxPageSideText());
    }

    LabelProduct product;
    product.part = written;
    product.description = "Roll of single labels";
    product.paperId = "Other";
    product.pageWidth = widthMm;
    product.pageHeight = heightMm;
    product.labelWidth = widthMm;
    product.labelHeight = heightMm;
    product.markupMargin = kMediaMarkupMargin;
    product.layouts = {LabelLayout{}};
    return product;
}
