#include "LabelTemplateReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <map>
#include <utility>
#include <vector>

#include "LabelXmlElement.h"
#include "output/LabelError.h"
#include "output/LabelNames.h"

namespace {

// More labels than any sheet has: a limit that keeps a mistyped count from filling memory.
constexpr int kMostLabels = 10000;

// Template, Label-*, then Layout and the Markup-* elements: nothing deeper is read.
constexpr int kTemplateLevels = 3;

constexpr const char* kPaperSizesFile = "paper-sizes.xml";

struct PaperSize {
    double width = 0;
    double height = 0;
    std::string pwgSize;
};
using PaperSizes = std::map<std::string, PaperSize>;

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

QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// An XML file being read, its errors named by file and line.
class XmlFile {
public:
    explicit XmlFile(std::string path) : m_path(std::move(path)), m_device(FromPath(m_path)) {
        if (!m_device.open(QIODevice::ReadOnly)) {
            throw LabelError(m_path + ": cannot read: " + m_device.errorString().toStdString());
        }
        m_xml.setDevice(&m_device);
    }

    const std::string& Path() const { return m_path; }

    // Reads the root element's start; false when it is not `root`.
    bool ReadRoot(QStringView root) {
        if (!NextChild()) {
            throw LabelError(m_path + ": no XML element in the file");
        }
        return m_xml.name() == root;
    }

    // Moves to the next child element of the current one; false after the last.
    bool NextChild() {
        const bool found = m_xml.readNextStartElement();
        ThrowOnError();
        return found;
    }

    QStringView Name() const { return m_xml.name(); }

    // The current element, `levels` deep.
    LabelXmlElement ReadElement(int levels) {
        LabelXmlElement element = LabelXmlElement::Read(m_xml, m_path, levels);
        ThrowOnError();
        return element;
    }

    void Skip() {
        m_xml.skipCurrentElement();
        ThrowOnError();
    }

    // Reads to the end, so that anything malformed after the root element is found too.
    void Finish() {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
        }
        ThrowOnError();
    }

private:
    void ThrowOnError() const {
        if (m_xml.hasError()) {
            throw LabelError(m_path + ":" + std::to_string(m_xml.lineNumber()) +
                             ": malformed XML: " + m_xml.errorString().toStdString());
        }
    }

    std::string m_path;
    QFile m_device;
    QXmlStreamReader m_xml;
};

PaperSizes ReadPaperSizes(const std::string& path) {
    PaperSizes sizes;
    XmlFile file(path);
    if (!file.ReadRoot(u"Glabels-paper-sizes")) {
        throw LabelError(path + ": not a gLabels paper size file");
    }
    while (file.NextChild()) {
        const LabelXmlElement paper = file.ReadElement(1);
        if (paper.Name() == "Paper-size") {
            sizes[paper.Text("id")] = {paper.Size("width"), paper.Size("height"),
                                       paper.OptionalText("pwg_size").value_or("")};
        }
    }
    file.Finish();
    return sizes;
}

// The paper-sizes.xml in `folder`, else the one of the installed template files; none when
// neither exists (a template naming a paper size then says so).
PaperSizes FindPaperSizes(const QString& folder) {
    for (const QString& candidate : {folder, QString::fromLatin1(kLabelTemplateFolder)}) {
        const QString path = QDir(candidate).filePath(QString::fromLatin1(kPaperSizesFile));
        if (QFileInfo::exists(path)) {
            return ReadPaperSizes(ToPath(path));
        }
    }
    return {};
}

void ReadPaper(const LabelXmlElement& element, const PaperSizes& papers, LabelProduct& product) {
    product.paperId = element.Text("size");
    if (product.paperId == "Other") {
        product.pageWidth = element.Size("width");
        product.pageHeight = element.Size("height");
        return;
    }
    const auto paper = papers.find(product.paperId);
    if (paper == papers.end()) {
        element.Fail("unknown paper size \"" + product.paperId + "\"" +
                     (papers.empty() ? " (no paper-sizes.xml found)" : ""));
    }
    product.pageWidth = paper->second.width;
    product.pageHeight = paper->second.height;
    product.pwgSize = paper->second.pwgSize;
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
        product.labelWidth = product.labelHeight = 2 * label.Size("radius");
    } else {
        product.shape = LabelShape::Rectangle;
        product.labelWidth = label.Size("width");
        product.labelHeight = label.Size("height");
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
}

// "CD" for Label-cd, "ellipse" for Label-ellipse.
std::string ShapeName(const std::string& element) {
    const std::string shape = element.substr(std::string("Label-").size());
    return shape == "cd" ? "CD" : shape;
}

// What a Template element describes; a LabelError for a fault in it.
void ReadTemplate(const LabelXmlElement& element, const PaperSizes& papers, TemplateEntry& entry) {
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
    }
}

// The templates of one file, a fault in one Template making only that product unusable;
// false when the root element shows that the file holds none.
bool ReadTemplateFile(const std::string& path, const PaperSizes& papers,
                      std::vector<TemplateEntry>& entries) {
    XmlFile file(path);
    if (!file.ReadRoot(u"Glabels-templates")) {
        return false;
    }
    while (file.NextChild()) {
        if (file.Name() != u"Template") {
            file.Skip();
            continue;
        }
        const LabelXmlElement element = file.ReadElement(kTemplateLevels);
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
    file.Finish();
    return true;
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

    std::vector<LabelProduct> products;
    std::vector<UnusableLabelProduct> unusable;
    for (TemplateEntry& entry : entries) {
        const TemplateEntry* copied = &entry;
        for (std::size_t steps = 0; copied->IsEquiv() && entry.fault.empty(); ++steps) {
            const std::string target = entry.product.brand + " " + copied->product.equiv;
            const auto found = byName.find(NormalizedLabelName(target));
            if (found == byName.end()) {
                entry.fault =
                    entry.location + ": it is the same as " + target + ", which is not described";
            } else if (steps == entries.size()) {
                entry.fault = entry.location + ": its equiv entries go round in a circle";
            } else {
                copied = &entries[found->second];
            }
        }
        if (copied != &entry && entry.fault.empty()) {
            if (!copied->fault.empty()) {
                entry.fault = entry.location + ": it is the same as " + copied->product.Name() +
                              ", which cannot be used: " + copied->fault;
            }
            entry.shape = copied->shape;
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

} // namespace

LabelCatalog ReadLabelTemplates(const std::string& path) {
    const QFileInfo info(FromPath(path));
    if (!info.exists()) {
        throw LabelError(
            path + ": no such file or folder" +
            (path == kLabelTemplateFolder ? " (the package glabels-data installs it)" : ""));
    }
    std::vector<TemplateEntry> entries;
    if (!info.isDir()) {
        const PaperSizes papers = FindPaperSizes(info.absolutePath());
        if (!ReadTemplateFile(path, papers, entries)) {
            throw LabelError(path + ": not a gLabels template file (its root element is not "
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

    const QDir folder(info.absoluteFilePath());
    const PaperSizes papers = FindPaperSizes(folder.path());
    for (const QString& name :
         folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        if (name != QLatin1String(kPaperSizesFile)) {
            ReadTemplateFile(ToPath(QDir(FromPath(path)).filePath(name)), papers, entries);
        }
    }
    return Resolve(entries);
}
