// The gLabels template files read into label products: the real ones of glabels-data,
// our own under templates/, and files with every kind of fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "output/labels/LabelError.h"
#include "output/labels/LabelSheet.h"
#include "platform/templates/LabelTemplateReader.h"
#include "tests/support/KnownLabelProducts.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace known_labels;
using ::testing::HasSubstr;

const std::string kTestTemplates = ORVANE_TEST_TEMPLATES;       // tests/platform/templates
const std::string kBadTemplates = ORVANE_TEST_TEMPLATES "-bad"; // tests/platform/templates-bad

// Lengths read from text come out of other arithmetic than the expected ones.
void ExpectSameProduct(const LabelProduct& read, const LabelProduct& expected) {
    constexpr double kNear = 1e-9;
    SCOPED_TRACE(expected.Name());
    EXPECT_EQ(read.brand, expected.brand);
    EXPECT_EQ(read.part, expected.part);
    EXPECT_EQ(read.description, expected.description);
    EXPECT_EQ(read.paperId, expected.paperId);
    EXPECT_EQ(read.pwgSize, expected.pwgSize);
    EXPECT_NEAR(read.pageWidth, expected.pageWidth, kNear);
    EXPECT_NEAR(read.pageHeight, expected.pageHeight, kNear);
    EXPECT_EQ(read.shape, expected.shape);
    EXPECT_NEAR(read.labelWidth, expected.labelWidth, kNear);
    EXPECT_NEAR(read.labelHeight, expected.labelHeight, kNear);
    EXPECT_NEAR(read.cornerRadius, expected.cornerRadius, kNear);
    EXPECT_NEAR(read.markupMargin, expected.markupMargin, kNear);
    EXPECT_EQ(read.equiv, expected.equiv);
    ASSERT_EQ(read.layouts.size(), expected.layouts.size());
    for (std::size_t i = 0; i < read.layouts.size(); ++i) {
        const LabelLayout& r = read.layouts[i];
        const LabelLayout& e = expected.layouts[i];
        EXPECT_EQ(r.nx, e.nx) << "layout " << i;
        EXPECT_EQ(r.ny, e.ny) << "layout " << i;
        EXPECT_NEAR(r.x0, e.x0, kNear) << "layout " << i;
        EXPECT_NEAR(r.y0, e.y0, kNear) << "layout " << i;
        EXPECT_NEAR(r.dx, e.dx, kNear) << "layout " << i;
        EXPECT_NEAR(r.dy, e.dy, kNear) << "layout " << i;
    }
}

std::string ReadError(const std::string& path) {
    try {
        ReadLabelTemplates(path);
    } catch (const LabelError& error) {
        return error.what();
    }
    return "read";
}

std::string FindError(const LabelCatalog& catalog, const std::string& name) {
    try {
        catalog.Find(name);
    } catch (const LabelError& error) {
        return error.what();
    }
    return "found";
}

// glabels-data's folder, read once for all tests.
const LabelCatalog& Installed() {
    static const LabelCatalog catalog = ReadLabelTemplates();
    return catalog;
}

TEST(InstalledTemplatesTest, KnownProductsAsTheirFilesDescribeThem) {
    const LabelCatalog& catalog = Installed();
    for (const LabelProduct& expected : {Avery5160(), AveryL7160(), Avery3274_2(), Dymo11352(),
                                         JacF32102(), Jac987349_2(), SattlefordVm6356()}) {
        ExpectSameProduct(catalog.Find(expected.Name()), expected);
    }
}

TEST(InstalledTemplatesTest, EquivEntriesCopyTheProductTheirChainEndsAt) {
    const LabelCatalog& catalog = Installed();
    // herma-iso-templates.xml: Herma 10801 equiv="4608", Herma 4608 equiv="4102".
    LabelProduct herma = catalog.Find("Herma 4102");
    herma.part = "10801";
    herma.equiv = "4102";
    ExpectSameProduct(catalog.Find("herma10801"), herma);
    // avery-us-templates.xml: Avery 5260 equiv="5160".
    EXPECT_EQ(catalog.Find("Avery 5260").equiv, "5160");
    EXPECT_EQ(catalog.Find("Avery 5260").layouts, catalog.Find("Avery 5160").layouts);
}

TEST(InstalledTemplatesTest, OtherShapesAreNamedWhenAskedFor) {
    const LabelCatalog& catalog = Installed();
    // misc-iso-templates.xml: Sigel LA 505 is a Label-cd; begalabel-templates.xml:
    // Begalabel V-100 a Label-ellipse.
    EXPECT_EQ(FindError(catalog, "Sigel LA 505"),
              "Sigel LA 505 is a CD label; barcodes are printed on rectangular and round labels "
              "only");
    EXPECT_EQ(FindError(catalog, "begalabel v-100"),
              "Begalabel V-100 is a ellipse label; barcodes are printed on rectangular and round "
              "labels only");
}

TEST(InstalledTemplatesTest, EveryTemplateIsReadAndEveryProductHasLabels) {
    namespace fs = std::filesystem;
    std::size_t templates = 0;
    for (const auto& entry : fs::directory_iterator(kLabelTemplateFolder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        for (auto at = xml.find("<Template "); at != std::string::npos;
             at = xml.find("<Template ", at + 1)) {
            ++templates;
        }
    }
    const LabelCatalog& catalog = Installed();
    EXPECT_GT(templates, 1000u);
    EXPECT_EQ(catalog.Products().size() + catalog.Unusable().size(), templates);
    for (const LabelProduct& product : catalog.Products()) {
        EXPECT_FALSE(SheetLabels(product).empty()) << product.Name();
        EXPECT_GT(product.pageWidth, 0) << product.Name();
        EXPECT_GT(product.labelWidth, 0) << product.Name();
    }
}

TEST(InstalledTemplatesTest, ListsByWord) {
    std::vector<std::string> names;
    for (const LabelProduct* product : Installed().List("5160")) {
        names.push_back(product->Name());
        EXPECT_THAT(product->part, HasSubstr("5160"));
    }
    // avery-us-templates.xml; Avery 5260, the same as 5160, has another part number.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"Avery 5160", "Avery 15160", "Avery 25160"}));
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("Avery 5260")));
}

TEST(InstalledTemplatesTest, AFaultyTemplateIsUnusableAlone) {
    // online-templates.xml gives Online Labels OL320 (rectangle) round="in", a unit without
    // a number; the other products of the file are read.
    const LabelCatalog& catalog = Installed();
    EXPECT_EQ(
        FindError(catalog, "Online Labels OL320 (rectangle)"),
        "Online Labels OL320 (rectangle) cannot be used: " + std::string(kLabelTemplateFolder) +
            "/online-templates.xml:1590: Label-rectangle: round: \"in\" is not a length");
    EXPECT_EQ(catalog.Find("Online Labels OL320 (round)").shape, LabelShape::Round);
}

// templates/custom-templates.xml
TEST(CustomTemplatesTest, EveryUnitAndThePaperSizesBesideTheFile) {
    const LabelCatalog catalog = ReadLabelTemplates(kTestTemplates + "/custom-templates.xml");
    LabelProduct units;
    units.brand = "Orvane";
    units.part = "Units";
    units.description = "Every unit";
    units.paperId = "Test-Card";
    units.pwgSize = "custom_test-card";
    units.pageWidth = Mm(100);
    units.pageHeight = In(6);
    units.labelWidth = In(2);
    units.labelHeight = 25;
    units.cornerRadius = Pt(3);
    units.markupMargin = Mm(1.5);
    units.layouts = {{2, 3, Pt(36), 5, Mm(55), In(1.1)}};
    ExpectSameProduct(catalog.Find("Orvane Units"), units);

    LabelProduct copy = units;
    copy.part = "Copy";
    copy.equiv = "Units";
    ExpectSameProduct(catalog.Find("orvane copy"), copy);
    copy.part = "Copy of copy";
    copy.description = "Words of its own";
    ExpectSameProduct(catalog.Find("Orvane Copy of copy"), copy);

    LabelProduct round;
    round.brand = "Orvane";
    round.part = "Two Rows";
    round.description = "Round, two layouts";
    round.paperId = "A4";
    round.pwgSize = "iso_a4";
    round.pageWidth = 210;
    round.pageHeight = 297;
    round.shape = LabelShape::Round;
    round.labelWidth = round.labelHeight = 20;
    round.markupMargin = 1;
    round.layouts = {{3, 1, 10, 10, 25, 0}, {3, 1, 22.5, 32, 25, 0}};
    ExpectSameProduct(catalog.Find("Orvane Two Rows"), round);

    LabelProduct roll;
    roll.brand = "Orvane";
    roll.part = "Roll 62";
    roll.description = "Roll";
    roll.paperId = "Other";
    roll.pageWidth = roll.labelWidth = 62;
    roll.pageHeight = roll.labelHeight = 29;
    roll.layouts = {{1, 1, 0, 0, 0, 0}};
    ExpectSameProduct(catalog.Find("Orvane Roll 62"), roll);

    EXPECT_THAT(FindError(catalog, "Orvane Disc"), HasSubstr("is a CD label"));
    EXPECT_THAT(FindError(catalog, "Orvane Disc copy"), HasSubstr("is a CD label"));
    EXPECT_THAT(FindError(catalog, "Orvane Oval"), HasSubstr("is a ellipse label"));
    EXPECT_EQ(catalog.Products().size(), 5u);
}

TEST(CustomTemplatesTest, AFolderReadsItsTemplateFilesOnly) {
    // templates/ also holds paper-sizes.xml and categories.xml.
    EXPECT_EQ(ReadLabelTemplates(kTestTemplates).Products().size(), 5u);
}

struct BadTemplate {
    const char* name;
    const char* xml;     // written to FILE; none for the file of tests/platform/templates-bad
    const char* message; // FILE stands for the file's path
};

#define TEMPLATES(body)                                                                            \
    "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" body "</Glabels-templates>\n"
#define A4_TEMPLATE(label)                                                                         \
    "<Template brand=\"Orvane\" part=\"1\" size=\"A4\">\n" label "</Template>\n"
#define RECTANGLE(inside)                                                                          \
    "<Label-rectangle id=\"0\" width=\"1in\" height=\"1in\">\n" inside "</Label-rectangle>\n"
#define ONE_LAYOUT "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>\n"

const BadTemplate kFaults[] = {
    {"malformed.xml", nullptr, "FILE:6: malformed XML: Opening and ending tag mismatch."},
    {"unknown-unit.xml", nullptr,
     "Orvane Pixels cannot be used: FILE:4: Label-rectangle: width: \"200px\": unknown unit "
     "\"px\" (in, mm, cm, pt, or none for points)"},
    {"empty.xml", "", "FILE:1: malformed XML: Premature end of document."},
    {"cut-short.xml",
     "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"Orvane\" part=\"1\" "
     "size=\"A4\">\n",
     "FILE:4: malformed XML: Premature end of document."},
    {"after-the-root.xml", TEMPLATES("") "<Template/>\n",
     "FILE:4: malformed XML: Extra content at end of document."},
    {"not-templates.xml", "<?xml version=\"1.0\"?>\n<Glabels-categories/>\n",
     "FILE: not a gLabels template file (its root element is not Glabels-templates)"},
    {"no-part.xml", TEMPLATES("<Template brand=\"Orvane\" size=\"A4\"/>\n"),
     "FILE:3: Template: missing attribute \"part\""},
    {"empty-brand.xml", TEMPLATES("<Template brand=\" \" part=\"1\" size=\"A4\"/>\n"),
     "FILE:3: Template: brand and part must not be empty"},
    {"no-size.xml", TEMPLATES("<Template brand=\"Orvane\" part=\"1\"/>\n"),
     "Orvane 1 cannot be used: FILE:3: Template: missing attribute \"size\""},
    {"unknown-paper.xml",
     TEMPLATES("<Template brand=\"Orvane\" part=\"1\" size=\"A44\">\n" RECTANGLE(
         ONE_LAYOUT) "</Template>\n"),
     "Orvane 1 cannot be used: FILE:3: Template: unknown paper size \"A44\""},
    {"other-without-height.xml",
     TEMPLATES("<Template brand=\"Orvane\" part=\"1\" size=\"Other\" width=\"5in\">\n"
               "</Template>\n"),
     "Orvane 1 cannot be used: FILE:3: Template: missing attribute \"height\""},
    {"no-label.xml", TEMPLATES(A4_TEMPLATE("<Meta category=\"label\"/>\n")),
     "Orvane 1 cannot be used: FILE:3: Template: no label described"},
    {"two-labels.xml", TEMPLATES(A4_TEMPLATE(RECTANGLE(ONE_LAYOUT) RECTANGLE(ONE_LAYOUT))),
     "Orvane 1 cannot be used: FILE:3: Template: more than one label described"},
    {"no-width.xml",
     TEMPLATES(A4_TEMPLATE("<Label-rectangle id=\"0\" height=\"1in\">\n" ONE_LAYOUT
                           "</Label-rectangle>\n")),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: missing attribute \"width\""},
    {"zero-radius.xml",
     TEMPLATES(
         A4_TEMPLATE("<Label-round id=\"0\" radius=\"0mm\">\n" ONE_LAYOUT "</Label-round>\n")),
     "Orvane 1 cannot be used: FILE:4: Label-round: radius \"0mm\" must be more than 0"},
    {"no-layout.xml", TEMPLATES(A4_TEMPLATE(RECTANGLE("<Markup-margin size=\"1mm\"/>\n"))),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: no Layout: where the labels lie is not "
     "said"},
    {"two-margins.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Markup-margin size=\"1mm\"/>\n<Markup-margin "
                                     "size=\"2mm\"/>\n" ONE_LAYOUT))),
     "Orvane 1 cannot be used: FILE:6: Markup-margin: a label has one markup margin"},
    {"layout-without-ny.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Layout nx=\"1\" x0=\"0\" y0=\"0\"/>\n"))),
     "Orvane 1 cannot be used: FILE:5: Layout: missing attribute \"ny\""},
    {"layout-count-zero.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Layout nx=\"0\" ny=\"1\" x0=\"0\" y0=\"0\"/>\n"))),
     "Orvane 1 cannot be used: FILE:5: Layout: nx \"0\" is not a whole number from 1 to 10000"},
    {"layout-count-fraction.xml",
     TEMPLATES(
         A4_TEMPLATE(RECTANGLE("<Layout nx=\"2.5\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"1in\"/>\n"))),
     "Orvane 1 cannot be used: FILE:5: Layout: nx \"2.5\" is not a whole number from 1 to 10000"},
    {"layout-without-step.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Layout nx=\"3\" ny=\"1\" x0=\"0\" y0=\"0\"/>\n"))),
     "Orvane 1 cannot be used: FILE:5: Layout: missing attribute \"dx\""},
    {"layout-negative.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Layout nx=\"1\" ny=\"1\" x0=\"-1mm\" y0=\"0\"/>\n"))),
     "Orvane 1 cannot be used: FILE:5: Layout: x0 \"-1mm\" is less than 0"},
    {"layout-too-many.xml",
     TEMPLATES(
         A4_TEMPLATE(RECTANGLE("<Layout nx=\"100\" ny=\"100\" x0=\"0\" y0=\"0\" dx=\"1\" "
                               "dy=\"1\"/>\n<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>\n"))),
     "Orvane 1 cannot be used: FILE:6: Layout: more than 10000 labels on a sheet"},
    {"equiv-to-nothing.xml", TEMPLATES("<Template brand=\"Orvane\" part=\"2\" equiv=\"1\"/>\n"),
     "Orvane 2 cannot be used: FILE:3: it is the same as Orvane 1, which is not described"},
    {"equiv-circle.xml",
     TEMPLATES("<Template brand=\"Orvane\" part=\"2\" equiv=\"3\"/>\n"
               "<Template brand=\"Orvane\" part=\"3\" equiv=\"2\"/>\n"),
     "Orvane 2 cannot be used: FILE:3: its equiv entries go round in a circle"},
    {"described-twice.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE(ONE_LAYOUT)) "<Template brand=\"ORVANE\" part=\" 1\" "
                                                  "equiv=\"1\"/>\n"),
     "FILE:8: ORVANE  1 is described already at FILE:3"},
    {"length-too-large.xml",
     TEMPLATES(
         A4_TEMPLATE("<Label-rectangle id=\"0\" width=\"1e308in\" height=\"1in\">\n" ONE_LAYOUT
                     "</Label-rectangle>\n")),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: width: \"1e308in\" is too large"},
    // No side of a page or of a label longer than a page may be: 5080 mm.
    {"paper-too-wide.xml",
     TEMPLATES("<Template brand=\"Orvane\" part=\"1\" size=\"Other\" width=\"1e300mm\" "
               "height=\"1in\">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n"),
     "Orvane 1 cannot be used: FILE:3: Template: width \"1e300mm\" is 1e+300 mm, and a page "
     "is at most 5080 mm (200 in)"},
    {"paper-too-tall.xml",
     TEMPLATES("<Template brand=\"Orvane\" part=\"1\" size=\"Other\" width=\"1in\" "
               "height=\"5080.01mm\">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n"),
     "Orvane 1 cannot be used: FILE:3: Template: height \"5080.01mm\" is 5080.01 mm, and a "
     "page is at most 5080 mm (200 in)"},
    {"label-too-tall.xml",
     TEMPLATES(
         A4_TEMPLATE("<Label-rectangle id=\"0\" width=\"1in\" height=\"100000mm\">\n" ONE_LAYOUT
                     "</Label-rectangle>\n")),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: height \"100000mm\" is 100000 mm, and "
     "a page is at most 5080 mm (200 in)"},
    {"round-too-large.xml",
     TEMPLATES(
         A4_TEMPLATE("<Label-round id=\"0\" radius=\"100.5in\">\n" ONE_LAYOUT "</Label-round>\n")),
     "Orvane 1 cannot be used: FILE:4: Label-round: radius \"100.5in\" makes it 5105.4 mm across, "
     "and a "
     "page is at most 5080 mm (200 in)"},
    // Labels one on another: a step shorter than the label, or two layouts over each other.
    {"labels-overlap-across.xml",
     TEMPLATES(
         A4_TEMPLATE(RECTANGLE("<Layout nx=\"3\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"24mm\"/>\n"))),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: labels 1 and 2 of 3 overlap: their top "
     "left corners are at (0, 0) and (24, 0) mm, and each is 25.4 x 25.4 mm"},
    {"layouts-overlap.xml",
     TEMPLATES(A4_TEMPLATE(RECTANGLE("<Layout nx=\"1\" ny=\"2\" x0=\"0\" y0=\"0\" dy=\"1in\"/>\n"
                                     "<Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"30mm\"/>\n"))),
     "Orvane 1 cannot be used: FILE:4: Label-rectangle: labels 2 and 3 of 3 overlap: their top "
     "left corners are at (0, 25.4) and (10, 30) mm, and each is 25.4 x 25.4 mm"},
    {"label-without-shape.xml",
     TEMPLATES(
         A4_TEMPLATE("<Label- id=\"0\" width=\"1in\" height=\"1in\">\n" ONE_LAYOUT "</Label->\n")),
     "Orvane 1 cannot be used: FILE:4: Label-: no label shape named"},
    // The text is UTF-8 unless the XML declaration says otherwise; the fault is found where
    // it is.
    {"invalid-utf8.xml", TEMPLATES("<Template brand=\"Orvane\" part=\"\xff\" size=\"A4\"/>\n"),
     "FILE:3: malformed XML: Invalid UTF-8: a file is read as UTF-8 unless its XML declaration "
     "names another encoding."},
    // Nothing but the file itself is read: no entity declarations (a few lines can expand
    // to gigabytes), no files or URLs they or a DTD name.
    {"entity-expansion.xml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE Glabels-templates [\n"
     "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n" TEMPLATES(
         "<Template brand=\"&b;\" part=\"1\" size=\"A4\">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n"),
     "FILE:2: a document type declaration (<!DOCTYPE ...>) is not allowed in a template file"},
    {"external-entity.xml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE Glabels-templates [\n"
     "<!ENTITY part SYSTEM \"file:///etc/hostname\">\n]>\n" TEMPLATES(
         "<Template brand=\"Orvane\" part=\"1\" size=\"A4\">&part;\n" RECTANGLE(
             ONE_LAYOUT) "</Template>\n"),
     "FILE:2: a document type declaration (<!DOCTYPE ...>) is not allowed in a template file"},
    {"external-dtd.xml",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE Glabels-templates SYSTEM "
     "\"http://127.0.0.1:9/t.dtd\">\n" TEMPLATES(""),
     "FILE:2: a document type declaration (<!DOCTYPE ...>) is not allowed in a template file"},
    {"undeclared-entity.xml", TEMPLATES("<Template brand=\"&orvane;\" part=\"1\" size=\"A4\"/>\n"),
     "FILE:3: malformed XML: Entity 'orvane' not defined."},
    {"binary.xml",
     "\x7f"
     "ELF\x02\x01\x01\x00\x00\x00",
     "FILE:1: malformed XML: Start tag expected, '<' not found."},
};

void PrintTo(const BadTemplate& bad, std::ostream* out) { *out << bad.name; }

class BadTemplateTest : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(BadTemplateTest, SaysWhatAndWhere) {
    const BadTemplate& bad = GetParam();
    TempFolder folder;
    std::string path = kBadTemplates + "/" + bad.name;
    if (bad.xml != nullptr) {
        path = folder / bad.name;
        std::ofstream(path) << bad.xml;
    }
    std::string message = bad.message;
    for (auto at = message.find("FILE"); at != std::string::npos; at = message.find("FILE")) {
        message.replace(at, 4, path);
    }
    EXPECT_EQ(ReadError(path), message);
}

INSTANTIATE_TEST_SUITE_P(Files, BadTemplateTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// In a folder, as glabels-data's, a fault in a Template makes only that product and its
// copies unusable; A4 comes from the installed paper-sizes.xml.
TEST(BadTemplateTest, InAFolderAFaultyTemplateIsUnusableAlone) {
    TempFolder folder;
    const std::string a = folder / "a-templates.xml";
    const std::string b = folder / "b-templates.xml";
    const char* withoutY0 = "<Template brand=\"Orvane\" part=\"2\" size=\"A4\">\n" RECTANGLE(
        "<Layout nx=\"1\" ny=\"1\" x0=\"0\"/>\n") "</Template>\n";
    std::ofstream(a) << "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" A4_TEMPLATE(
                            RECTANGLE(ONE_LAYOUT))
                     << withoutY0 << "</Glabels-templates>\n";
    std::ofstream(b) << TEMPLATES("<Template brand=\"Orvane\" part=\"3\" equiv=\"2\"/>\n"
                                  "<Template brand=\"Orvane\" part=\"4\" equiv=\"5\"/>\n");
    const LabelCatalog catalog = ReadLabelTemplates(folder.Path().string());

    EXPECT_EQ(catalog.Find("Orvane 1").pwgSize, "iso_a4");
    const std::string fault = a + ":10: Layout: missing attribute \"y0\"";
    EXPECT_EQ(FindError(catalog, "Orvane 2"), "Orvane 2 cannot be used: " + fault);
    EXPECT_EQ(FindError(catalog, "Orvane 3"),
              "Orvane 3 cannot be used: " + b +
                  ":3: it is the same as Orvane 2, which cannot be used: " + fault);
    EXPECT_EQ(FindError(catalog, "Orvane 4"), "Orvane 4 cannot be used: " + b +
                                                  ":4: it is the same as Orvane 5, which is not "
                                                  "described");
    EXPECT_EQ(catalog.Products().size(), 1u);
    EXPECT_EQ(catalog.Unusable().size(), 3u);
}

TEST(BadTemplateTest, AFaultInAnyFileOfAFolderStopsTheRead) {
    EXPECT_THAT(ReadError(kBadTemplates), HasSubstr("malformed.xml:6: malformed XML"));
}

TEST(BadTemplateTest, MissingPaths) {
    EXPECT_EQ(ReadError("/nonexistent/orvane.xml"),
              "/nonexistent/orvane.xml: no such file or folder");
    EXPECT_EQ(ReadError(""), ": no such file or folder");
}

const char* const kOneProduct = TEMPLATES(A4_TEMPLATE(RECTANGLE(ONE_LAYOUT)));

// A path is bytes: one that is not UTF-8 names its file as well as any other. A loop of
// links is no missing file.
TEST(TemplatePathTest, PathsAreTakenAsTheyAre) {
    TempFolder folder;
    const std::string latin1 = folder / "\xe9tiquettes.xml";
    std::ofstream(latin1) << kOneProduct;
    EXPECT_EQ(ReadError(latin1), "read");

    const std::string loop = folder / "loop.xml";
    const std::string back = folder / "back.xml";
    ASSERT_EQ(::symlink(back.c_str(), loop.c_str()), 0);
    ASSERT_EQ(::symlink(loop.c_str(), back.c_str()), 0);
    EXPECT_EQ(ReadError(loop), loop + ": cannot read: Too many levels of symbolic links");
}

// "&amp;" and character references stand for their characters; no other entity is read.
TEST(TemplateTextTest, CharacterReferencesInAttributes) {
    TempFolder folder;
    const std::string path = folder / "mine.xml";
    std::ofstream(path) << TEMPLATES(
        "<Template brand=\"Tom &amp; Jerry\" part=\"&#x31;&#38;2\" size=\"A4\" "
        "_description=\"&lt;&#38;amp;&gt;\">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n");
    const LabelCatalog catalog = ReadLabelTemplates(path);
    ASSERT_EQ(catalog.Products().size(), 1u);
    const LabelProduct& product = catalog.Products()[0];
    EXPECT_EQ(product.brand, "Tom & Jerry");
    EXPECT_EQ(product.part, "1&2");
    EXPECT_EQ(product.description, "<&amp;>");
}

// A chain of 20,000 equiv entries, each naming the next, is followed once, not once for
// every entry on it (which took minutes).
TEST(TemplateTextTest, ALongEquivChainResolves) {
    constexpr int kChain = 20000;
    std::string xml = "<?xml version=\"1.0\"?>\n<Glabels-templates>\n";
    for (int i = 0; i < kChain; ++i) {
        xml += "<Template brand=\"Chain\" part=\"" + std::to_string(i) + "\" equiv=\"" +
               std::to_string(i + 1) + "\"/>\n";
    }
    xml += "<Template brand=\"Chain\" part=\"" + std::to_string(kChain) +
           "\" size=\"A4\">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n</Glabels-templates>\n";
    TempFolder folder;
    const std::string path = folder / "chain.xml";
    std::ofstream(path) << xml;

    const LabelCatalog catalog = ReadLabelTemplates(path);
    EXPECT_EQ(catalog.Products().size(), kChain + 1u);
    for (const char* part : {"0", "9999", "19999"}) {
        const LabelProduct& product = catalog.Find(std::string("Chain ") + part);
        EXPECT_EQ(product.equiv, std::to_string(kChain)) << part;
        EXPECT_EQ(product.labelWidth, Mm(25.4)) << part;
    }
}

// A template file with `extra` more attributes on its Template than the five it needs.
std::string WithAttributes(int extra) {
    std::string attributes;
    for (int i = 0; i < extra; ++i) {
        attributes += " a" + std::to_string(i) + "=\"\"";
    }
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"Orvane\" part=\"1\" "
           "size=\"Other\" width=\"1in\" height=\"1in\"" +
           attributes + ">\n" RECTANGLE(ONE_LAYOUT) "</Template>\n</Glabels-templates>\n";
}

// A template file that a comment after it makes `bytes` long.
std::string OfSize(std::size_t bytes) {
    const std::string xml = kOneProduct;
    const std::size_t frame = std::string("<!--  -->\n").size();
    return xml + "<!-- " + std::string(bytes - xml.size() - frame, 'x') + " -->\n";
}

// The limits that keep a file from taking minutes or filling memory, at and past them.
TEST(TemplateTextTest, LimitsOfAFile) {
    const struct {
        const char* name;
        std::string xml;
        const char* message; // FILE for the path; nothing when the file is read
    } cases[] = {
        {"1000 attributes", WithAttributes(995), nullptr},
        {"1001 attributes", WithAttributes(996),
         "FILE:3: an element with more than 1000 attributes"},
        {"80,000 attributes", WithAttributes(80000),
         "FILE:3: an element with more than 1000 attributes"},
        {"4 MiB", OfSize(4 << 20), nullptr},
        {"4 MiB and a byte", OfSize((4 << 20) + 1),
         "FILE: over 4 MB (4194304 bytes), too large for a template file"},
    };
    TempFolder folder;
    const std::string path = folder / "limits.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::trunc) << c.xml;
        ASSERT_EQ(std::filesystem::file_size(path), c.xml.size());
        if (c.message == nullptr) {
            EXPECT_EQ(ReadError(path), "read");
        } else {
            std::string message = c.message;
            message.replace(0, 4, path);
            EXPECT_EQ(ReadError(path), message);
        }
    }
}

// A paper-sizes.xml beside a template file: whose it is, what it is and where.
struct PaperSizesBeside {
    enum class Kind { File, Link, Pipe };

    const char* name;
    mode_t folderMode;
    bool folderOfAnotherUser;
    Kind kind;
    mode_t fileMode;
    bool fileOfAnotherUser;
    const char* whyNotUsed; // nothing when it is used
};

using Kind = PaperSizesBeside::Kind;
const PaperSizesBeside kPaperSizesBeside[] = {
    {"UsersOwn", 0755, false, Kind::File, 0644, false, nullptr},
    {"FolderOthersMayWrite", 01777, false, Kind::File, 0644, false,
     "its folder may be written to by others"},
    {"FolderGroupMayWrite", 0775, false, Kind::File, 0644, false,
     "its folder may be written to by others"},
    {"FolderOfAnotherUser", 0755, true, Kind::File, 0644, false,
     "its folder belongs to another user"},
    {"FileOfAnotherUser", 0755, false, Kind::File, 0644, true, "it belongs to another user"},
    {"FileOthersMayWrite", 0755, false, Kind::File, 0646, false, "it may be written to by others"},
    {"Link", 0755, false, Kind::Link, 0644, false, "it is a symbolic link"},
    // Opened as a file is, a pipe that no one writes to would wait for ever.
    {"Pipe", 0755, false, Kind::Pipe, 0644, false, "it is not a regular file"},
};

void PrintTo(const PaperSizesBeside& beside, std::ostream* out) { *out << beside.name; }

class PaperSizesBesideTest : public ::testing::TestWithParam<PaperSizesBeside> {};

// Another user's paper-sizes.xml, or one that another user may change, makes A4 what it
// likes: paper sizes then come from the installed file, and a size only the file beside
// has says why it was not used.
TEST_P(PaperSizesBesideTest, UsedOnlyWhenNoOneElseCanHaveWrittenIt) {
    const PaperSizesBeside& beside = GetParam();
    const passwd* nobody = ::getpwnam("nobody");
    if ((beside.folderOfAnotherUser || beside.fileOfAnotherUser) &&
        (::geteuid() != 0 || nobody == nullptr)) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    TempFolder temp;
    const std::string folder = temp / "sheets";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string sizes = temp / "sizes.xml";
    std::ofstream(sizes) << "<?xml version=\"1.0\"?>\n<Glabels-paper-sizes>\n"
                            "<Paper-size id=\"A4\" width=\"1in\" height=\"1in\"/>\n"
                            "<Paper-size id=\"Mine-Card\" width=\"2in\" height=\"3in\"/>\n"
                            "</Glabels-paper-sizes>\n";
    ASSERT_EQ(::chmod(sizes.c_str(), beside.fileMode), 0);
    const std::string paperSizes = folder + "/paper-sizes.xml";
    switch (beside.kind) {
    case Kind::File:
        std::filesystem::rename(sizes, paperSizes);
        break;
    case Kind::Link:
        ASSERT_EQ(::symlink(sizes.c_str(), paperSizes.c_str()), 0);
        break;
    case Kind::Pipe:
        ASSERT_EQ(::mkfifo(paperSizes.c_str(), beside.fileMode), 0);
        break;
    }
    if (beside.fileOfAnotherUser) {
        ASSERT_EQ(::chown(paperSizes.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const std::string a4 = folder + "/a4.xml";
    const std::string card = folder + "/card.xml";
    std::ofstream(a4) << kOneProduct;
    std::ofstream(card) << TEMPLATES(
        "<Template brand=\"Orvane\" part=\"2\" size=\"Mine-Card\">\n" RECTANGLE(
            ONE_LAYOUT) "</Template>\n");
    ASSERT_EQ(::chmod(folder.c_str(), beside.folderMode), 0);
    if (beside.folderOfAnotherUser) {
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const LabelProduct onA4 = ReadLabelTemplates(a4).Find("Orvane 1");
    if (beside.whyNotUsed == nullptr) {
        EXPECT_DOUBLE_EQ(onA4.pageWidth, In(1));
        EXPECT_DOUBLE_EQ(ReadLabelTemplates(card).Find("Orvane 2").pageHeight, In(3));
    } else {
        EXPECT_DOUBLE_EQ(onA4.pageWidth, 210) << "A4 as the installed paper-sizes.xml has it";
        EXPECT_EQ(ReadError(card), "Orvane 2 cannot be used: " + card +
                                       ":3: Template: unknown paper size \"Mine-Card\" (" +
                                       paperSizes + " is not used: " + beside.whyNotUsed + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PaperSizesBesideTest, ::testing::ValuesIn(kPaperSizesBeside),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
