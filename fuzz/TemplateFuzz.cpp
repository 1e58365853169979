// Feeds arbitrary bytes to the gLabels template reader as the text of a template file,
// read as a file of one's own is (any fault refuses the file), with a few paper sizes.
// Besides what the sanitizers catch, it checks that a refusal names the file, and that
// every product read has labels of a size no longer than a page's side, none over
// another, laid out on a page of such a size, and is found by its name.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/images/PageLimits.h"
#include "output/labels/LabelCatalog.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelSheet.h"
#include "platform/templates/LabelTemplateReader.h"

namespace {

constexpr const char* kFile = "fuzz.xml";

// Those of glabels-data's paper-sizes.xml the seeds name, and the test file's own.
const LabelPaperSizes kPapers{{{"A4", {210, 297, "iso_a4"}},
                               {"US-Letter", {215.9, 279.4, "na_letter"}},
                               {"Test-Card", {100, 152.4, "custom_test-card"}}},
                              {}};

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool IsSize(double length) {
    return std::isfinite(length) && length > 0 && length <= kMaxPageSideMm;
}
bool IsPosition(double length) { return std::isfinite(length) && length >= 0; }

void CheckProduct(const LabelCatalog& catalog, const LabelProduct& product) {
    Check(IsSize(product.pageWidth) && IsSize(product.pageHeight));
    Check(IsSize(product.labelWidth) && IsSize(product.labelHeight));
    Check(IsPosition(product.cornerRadius) && IsPosition(product.markupMargin));
    Check(!product.layouts.empty());
    long labels = 0;
    for (const LabelLayout& layout : product.layouts) {
        Check(layout.nx >= 1 && layout.ny >= 1);
        Check(IsPosition(layout.x0) && IsPosition(layout.y0));
        Check(IsPosition(layout.dx) && IsPosition(layout.dy));
        labels += static_cast<long>(layout.nx) * layout.ny;
    }
    Check(labels <= 10000);
    Check(OverlappingLabels(product).empty());
    Check(&catalog.Find(product.Name()) == &product);
    Check(!LabelProductSummary(product).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const LabelCatalog catalog = ReadLabelTemplateText(kFile, text, kPapers);
        for (const LabelProduct& product : catalog.Products()) {
            CheckProduct(catalog, product);
        }
    } catch (const LabelError& error) {
        Check(std::string_view(error.what()).find(kFile) != std::string_view::npos);
    }
    return 0;
}
