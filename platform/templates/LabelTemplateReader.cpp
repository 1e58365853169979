#include "LabelTemplateReader.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "LabelTemplateFiles.h"
#include "LabelXmlDocument.h"
#include "LabelXmlElement.h"
#include "output/images/PageLimits.h"
#include "output/images/Units.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelNames.h"
#include "output/labels/LabelSheet.h"

namespace {

// More labels than any sheet has: a limit that keeps a mistyped count from filling memory.
constexpr int kMostLabels = 10000;

// A Template element as written: a product of its own, or an `equiv` naming the product
// it copies (product.equiv set); unusable for its label's shape or for a fault.
struct TemplateEntry {
    LabelProduct product;
    std::string location;
    std::string shape; // of a label barcodes are not printed on: "CD", "ellipse"
    std::string fault; // what is wrong with the entry, and where

    bool IsEquiv() const { return !product.equiv.empty() && fault.empty(); }
    // Why the product cannot be used; empty when it can.
    std::string Unusable() const {
        if (!fault.empty()) {
            return product.Name() + " cannot be used: " + fault;
        }
        if (!shape.empty()) {
            return product.Name() + " is a " + shape +
                   " label; barcodes are printed on rectangular and round labels only";
        }
        return {};
    }
};

// What a template file says of its products: Template, its Label-* element, then Layout
// and Markup-margin; the rest is passed over.
bool IsTemplatePart(int depth, std::string_view name) {
    switch (depth) {
    case 1:
        return name == "Template";
    case 2:
        return name.starts_with("Label-");
    case 3:
        return name == "Layout" || name == "Markup-margin";
    default:
        return false;
    }
}

// A side of the paper or of a label, `times` the attribute's length: more than 0, and no
// longer than a page's side may be.
double Side(const LabelXmlElement& element, const char* attribute, double times = 1) {
    const double side = times * element.Size(attribute);
    if (side > kMaxPageSideMm) {
        element.Fail(std::string(attribute) + " \"" + element.Text(attribute) + "\" " +
                     (times == 1 ? "is " : "makes it ") + FormatMm(side) + " mm" +
                     (times == 1 ? "" : " across") + ", and a page is at most " +
                     MaxPageSideText());
    }
    return side;
}

bool IsPaperSize(int depth, std::string_view name) { return depth == 1 && name == "Paper-size"; }

LabelPaperSizes ReadPaperSizes(const std::string& path, std::string_view text) {
    const std::optional<LabelXmlElement> root =
        ReadLabelXml(path, text, "Glabels-paper-sizes", IsPaperSize);
    if (!root) {
        throw LabelError(path + ": not a gLabels paper size file");
    }
    LabelPaperSizes sizes;
    for (const LabelXmlElement& paper : root->Children()) {
        sizes.byId[paper.Text("id")] = {paper.Size("width"), paper.Size("height"),
                                        paper.OptionalText("pwg_size").value_or("")};
    }
    return sizes;
}

// The paper sizes for templates in `folder`: see FindPaperSizesFile. None when there is no
// paper-sizes.xml (a template naming a paper size then says so).
LabelPaperSizes FindPaperSizes(const std::string& folder) {
    std::string passedOver;
    const std::optional<PaperSizesFile> file =
        FindPaperSizesFile(folder, kLabelTemplateFolder, passedOver);
    LabelPaperSizes sizes = file ? ReadPaperSizes(file->path, file->text) : LabelPaperSizes{};
    sizes.passedOver = std::move(passedOver);
    return sizes;
}

void ReadPaper(const LabelXmlElement& element, const LabelPaperSizes& papers,
               LabelProduct& product) {
    product.paperId = element.Text("size");
    if (product.paperId == "Other") {
        product.pageWidth = Side(element, "width");
        product.pageHeight = Side(element, "height");
        return;
    }
    const auto paper = papers.byId.find(product.paperId);
    if (paper == papers.byId.end()) {
        std::string why;
        if (!papers.passedOver.empty()) {
            why = " (" + papers.passedOver + ")";
        } else if (papers.byId.empty()) {
            why = " (no paper-sizes.xml found)";
        }
        element.Fail("unknown paper size \"" + product.paperId + "\"" + why);
    }
    product.pageWidth = paper->second.width;
    product.pageHeight = paper->second.height;
    product.pwgSize = paper->second.pwgSize;
    if (product.pageWidth > kMaxPageSideMm || product.pageHeight > kMaxPageSideMm) {
        element.Fail("paper size \"" + product.paperId + "\" is " + FormatMm(product.pageWidth) +
                     " x " + FormatMm(product.pageHeight) + " mm, and a page is at most " +
                     MaxPageSideText());
    }
}

LabelLayout ReadLayout(const LabelXmlElement& element) {
    LabelLayout layout;
    layout.nx = element.Count("nx", kMostLabels);
    layout.ny = element.Count("ny", kMostLabels);
    layout.x0 = element.Length("x0");
    layout.y0 = element.Length("y0");
    // A step is needed only where there is a next label to step to.
    layout.dx = layout.nx > 1 ? element.Size("dx") : element.OptionalLength("dx").value_or(0);
    layout.dy = layout.ny > 1 ? element.Size("dy") : element.OptionalLength("dy").value_or(0);
    return layout;
}

// A Label-rectangle or Label-round element and what it holds.
void ReadLabel(const LabelXmlElement& label, LabelProduct& product) {
    if (label.Name() == "Label-round") {
        product.shape = LabelShape::Round;
        product.labelWidth = product.labelHeight = Side(label, "radius", 2);
    } else {
        product.shape = LabelShape::Rectangle;
        product.labelWidth = Side(label, "width");
        product.labelHeight = Side(label, "height");
        product.cornerRadius = label.OptionalLength("round").value_or(0);
    }
    bool haveMargin = false;
    long labels = 0;
    for (const LabelXmlElement& child : label.Children()) {
        if (child.Name() == "Markup-margin") {
            if (haveMargin) {
                child.Fail("a label has one markup margin");
            }
            product.markupMargin = child.Length("size");
            haveMargin = true;
        } else if (child.Name() == "Layout") {
            product.layouts.push_back(ReadLayout(child));
            labels += static_cast<long>(product.layouts.back().nx) * product.layouts.back().ny;
            if (labels > kMostLabels) {
                child.Fail("more than " + std::to_string(kMostLabels) + " labels on a sheet");
            }
        }
    }
    if (product.layouts.empty()) {
        label.Fail("no Layout: where the labels lie is not said");
    }
    if (const std::string overlap = OverlappingLabels(product); !overlap.empty()) {
        label.Fail(overlap);
    }
}

// "CD" for Label-cd, "ellipse" for Label-ellipse.
std::string ShapeName(const std::string& element) {
    const std::string shape = element.substr(std::string("Label-").size());
    return shape == "cd" ? "CD" : shape;
}

// What a Template element describes; a LabelError for a fault in it.
void ReadTemplate(const LabelXmlElement& element, const LabelPaperSizes& papers,
                  TemplateEntry& entry) {
    LabelProduct& product = entry.product;
    product.description = element.OptionalText("_description")
                              .value_or(element.OptionalText("description").value_or(""));
    if (const auto equiv = element.OptionalText("equiv")) {
        if (NormalizedLabelName(*equiv).empty()) {
            element.Fail("equiv must not be empty");
        }
        product.equiv = *equiv;
        return;
    }
    ReadPaper(element, papers, product);

    const LabelXmlElement* label = nullptr;
    for (const LabelXmlElement& child : element.Children()) {
        if (child.Name().starts_with("Label-")) {
            if (label != nullptr) {
                element.Fail("more than one label described");
            }
            label = &child;
        }
    }
    if (label == nullptr) {
        element.Fail("no label described");
    }
    if (label->Name() == "Label-rectangle" || label->Name() == "Label-round") {
        ReadLabel(*label, product);
    } else {
        entry.shape = ShapeName(label->Name());
        if (entry.shape.empty()) {
            label->Fail("no label shape named");
        }
    }
}

// The templates of one file, a fault in one Template making only that product unusable;
// false when the root element shows that the file holds none.
bool ReadTemplates(const std::string& path, std::string_view text, const LabelPaperSizes& papers,
                   std::vector<TemplateEntry>& entries) {
    const std::optional<LabelXmlElement> root =
        ReadLabelXml(path, text, "Glabels-templates", IsTemplatePart);
    if (!root) {
        return false;
    }
    for (const LabelXmlElement& element : root->Children()) {
        TemplateEntry entry;
        entry.location = element.Location();
        // Without a name the product can be neither found nor told apart.
        entry.product.brand = element.Text("brand");
        entry.product.part = element.Text("part");
        if (NormalizedLabelName(entry.product.brand).empty() ||
            NormalizedLabelName(entry.product.part).empty()) {
            element.Fail("brand and part must not be empty");
        }
        try {
            ReadTemplate(element, papers, entry);
        } catch (const LabelError& error) {
            entry.fault = error.what();
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// Where a chain of `equiv` entries ends: at an entry that copies no other (one that is no
// `equiv`, or a faulty one), at a name that is not described, or nowhere, going round in a
// circle.
struct ChainEnd {
    enum class Kind { Entry, Undescribed, Circle };
    Kind kind = Kind::Entry;
    std::size_t entry = 0; // Kind::Entry: the entry the chain ends at
    std::string name;      // Kind::Undescribed: the name looked for
};

// Where each entry's chain of `equiv` entries ends. Every entry is followed once: the end
// found for a chain is the end of every entry on it.
std::vector<ChainEnd> ChainEnds(const std::vector<TemplateEntry>& entries,
                                const std::map<std::string, std::size_t>& byName) {
    enum class State { Unseen, OnChain, Known };
    std::vector<State> states(entries.size(), State::Unseen);
    std::vector<ChainEnd> ends(entries.size());
    std::vector<std::size_t> chain;
    for (std::size_t first = 0; first < entries.size(); ++first) {
        ChainEnd end;
        for (std::size_t at = first;;) {
            if (states[at] == State::Known) {
                end = ends[at];
                break;
            }
            if (states[at] == State::OnChain) {
                end.kind = ChainEnd::Kind::Circle;
                break;
            }
            states[at] = State::OnChain;
            chain.push_back(at);
            const TemplateEntry& entry = entries[at];
            if (!entry.IsEquiv()) {
                end.entry = at;
                break;
            }
            std::string target = entry.product.brand + " " + entry.product.equiv;
            const auto found = byName.find(NormalizedLabelName(target));
            if (found == byName.end()) {
                end.kind = ChainEnd::Kind::Undescribed;
                end.name = std::move(target);
                break;
            }
            at = found->second;
        }
        for (const std::size_t at : chain) {
            states[at] = State::Known;
            ends[at] = end;
        }
        chain.clear();
    }
    return ends;
}

// Every entry as a product or an unusable product, `equiv` entries as copies of the
// product their chain of `equiv`s ends at.
LabelCatalog Resolve(std::vector<TemplateEntry>& entries) {
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [place, added] =
            byName.emplace(NormalizedLabelName(entries[i].product.Name()), i);
        if (!added) {
            throw LabelError(entries[i].location + ": " + entries[i].product.Name() +
                             " is described already at " + entries[place->second].location);
        }
    }
    const std::vector<ChainEnd> ends = ChainEnds(entries, byName);

    std::vector<LabelProduct> products;
    std::vector<UnusableLabelProduct> unusable;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TemplateEntry& entry = entries[i];
        const TemplateEntry* copied = &entry;
        // Only equiv entries gain a fault here, and a chain ends at no equiv entry: the
        // entries copied keep the faults they were read with.
        if (entry.IsEquiv()) {
            switch (ends[i].kind) {
            case ChainEnd::Kind::Undescribed:
                entry.fault = entry.location + ": it is the same as " + ends[i].name +
                              ", which is not described";
                break;
            case ChainEnd::Kind::Circle:
                entry.fault = entry.location + ": its equiv entries go round in a circle";
                break;
            case ChainEnd::Kind::Entry:
                copied = &entries[ends[i].entry];
                if (!copied->fault.empty()) {
                    entry.fault = entry.location + ": it is the same as " + copied->product.Name() +
                                  ", which cannot be used: " + copied->fault;
                }
                entry.shape = copied->shape;
                break;
            }
        }
        if (const std::string why = entry.Unusable(); !why.empty()) {
            unusable.push_back({entry.product.brand, entry.product.part, why});
            continue;
        }
        LabelProduct product = copied->product;
        if (copied != &entry) {
            product.brand = entry.product.brand;
            product.part = entry.product.part;
            product.equiv = copied->product.part;
            if (!entry.product.description.empty()) {
                product.description = entry.product.description;
            }
        }
        products.push_back(std::move(product));
    }
    return LabelCatalog(std::move(products), std::move(unusable));
}

// The parent folder of a file's path: "." for a bare name.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

LabelCatalog ReadLabelTemplateText(const std::string& file, std::string_view text,
                                   const LabelPaperSizes& papers) {
    std::vector<TemplateEntry> entries;
    if (!ReadTemplates(file, text, papers, entries)) {
        throw LabelError(file + ": not a gLabels template file (its root element is not "
                                "Glabels-templates)");
    }
    LabelCatalog catalog = Resolve(entries);
    // A file of one's own is read to be used: any fault in it is said at once.
    for (const TemplateEntry& entry : entries) {
        if (!entry.fault.empty()) {
            throw LabelError(entry.Unusable());
        }
    }
    return catalog;
}

LabelCatalog ReadLabelTemplates(const std::string& path) {
    switch (KindOfTemplatePath(path)) {
    case TemplatePathKind::Missing:
        throw LabelError(
            path + ": no such file or folder" +
            (path == kLabelTemplateFolder ? " (the package glabels-data installs it)" : ""));
    case TemplatePathKind::File:
        return ReadLabelTemplateText(path, ReadTemplateFile(path, TemplateFileOrigin::Named),
                                     FindPaperSizes(FolderOf(path)));
    case TemplatePathKind::Folder:
        break;
    }
    const LabelPaperSizes papers = FindPaperSizes(path);
    std::vector<TemplateEntry> entries;
    for (const std::string& file : TemplateFilesIn(path)) {
        ReadTemplates(file, ReadTemplateFile(file, TemplateFileOrigin::Listed), papers, entries);
    }
    return Resolve(entries);
}
