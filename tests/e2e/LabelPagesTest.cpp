// Labels end to end: orvane-cli puts a list on a sheet of a real gLabels template and on a
// roll of single labels, as a PDF and as one print job on a real CUPS; pdftoppm renders
// the pages and zbarimg reads every label, cut out by the template's own geometry, which
// this test reads from the template file with xmllint.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BarcodeReaders.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif
#ifndef ORVANE_TEMPLATE_FIXTURES
#error "ORVANE_TEMPLATE_FIXTURES must name the folder of the template reader's test templates"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr const char* kTemplates = "/usr/share/libglabels-3.0/templates/avery-us-templates.xml";
constexpr int kRenderDpi = 300;

// A length of a template file in inches: "2.625in", "0.5in" (the file's Avery US sheets
// are written in inches).
double Inches(const std::string& length) {
    EXPECT_TRUE(length.ends_with("in")) << length;
    return std::stod(length.substr(0, length.size() - 2));
}

// An attribute of the Avery 5160 template, read by xmllint.
std::string Avery5160(const std::string& path) {
    const ProcessResult read = RunProcess(
        {"xmllint", "--xpath", "string(//Template[@brand='Avery' and @part='5160']/" + path + ")",
         kTemplates});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    return read.out.substr(0, read.out.find_last_not_of('\n') + 1);
}

// A grey image as pdftoppm writes it (binary PGM).
struct Pgm {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    static Pgm Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        Pgm image;
        std::string magic;
        int maxValue = 0;
        in >> magic >> image.width >> image.height >> maxValue;
        in.get();
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
        in.read(reinterpret_cast<char*>(image.pixels.data()),
                static_cast<std::streamsize>(image.pixels.size()));
        return image;
    }

    // The part from (x, y), width x height pixels, written to `path`.
    void Cut(int x, int y, int w, int h, const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P5\n" << w << " " << h << "\n255\n";
        for (int row = y; row < y + h; ++row) {
            out.write(
                reinterpret_cast<const char*>(&pixels[static_cast<std::size_t>(row) * width + x]),
                w);
        }
    }
};

// The codes 1001 .. 1000 + count, one a line.
std::string CodeList(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        list += std::to_string(1000 + i) + "\n";
    }
    return list;
}

class LabelPagesTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(list) << CodeList(25); }

    // Renders every page of `pdf` at kRenderDpi; the images, in page order.
    std::vector<std::string> Render(const std::string& pdf) {
        const std::string prefix = folder / "page";
        const ProcessResult rendered = RenderPdfPages(pdf, prefix, kRenderDpi, PagePixels::Grey);
        EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
        std::vector<std::string> pages;
        for (const std::string& name : folder.Names()) {
            if (name.starts_with("page-") && name.ends_with(".pgm")) {
                pages.push_back(folder / name);
            }
        }
        return pages;
    }

    // Checks a rendered Avery 5160 sheet: label k (reading order) holds `expected[k]`,
    // or nothing where that is empty.
    void ExpectSheet(const std::string& page, const std::vector<std::string>& expected) {
        const int nx = std::stoi(Avery5160("Label-rectangle/Layout/@nx"));
        const int ny = std::stoi(Avery5160("Label-rectangle/Layout/@ny"));
        const double x0 = Inches(Avery5160("Label-rectangle/Layout/@x0"));
        const double y0 = Inches(Avery5160("Label-rectangle/Layout/@y0"));
        const double dx = Inches(Avery5160("Label-rectangle/Layout/@dx"));
        const double dy = Inches(Avery5160("Label-rectangle/Layout/@dy"));
        const double width = Inches(Avery5160("Label-rectangle/@width"));
        const double height = Inches(Avery5160("Label-rectangle/@height"));
        ASSERT_EQ(static_cast<std::size_t>(nx * ny), expected.size());

        const Pgm sheet = Pgm::Read(page);
        const auto pixels = [](double inches) {
            return static_cast<int>(std::lround(inches * kRenderDpi));
        };
        for (int k = 0; k < nx * ny; ++k) {
            const std::string cut = folder / ("label" + std::to_string(k) + ".pgm");
            sheet.Cut(pixels(x0 + (k % nx) * dx), pixels(y0 + (k / nx) * dy), pixels(width),
                      pixels(height), cut);
            const std::string want = expected[k].empty() ? "" : expected[k] + "\n";
            EXPECT_EQ(ZbarRead(cut).out, want) << "label " << k;
        }
    }

    TempFolder folder;
    std::string list = folder / "codes.txt";
};

TEST_F(LabelPagesTest, ListOnAvery5160IsOneLetterPageEachLabelHoldingItsCode) {
    const std::string pdf = folder / "sheet.pdf";
    const ProcessResult made =
        RunProcess({ORVANE_CLI, "-a", "--template", "avery 5160", "-b", list, "-o", pdf});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    auto info = PdfInfo(pdf);
    EXPECT_EQ(info["Pages"], "1");
    EXPECT_THAT(info["Page size"], HasSubstr("612 x 792 pts (letter)"));
    const auto pages = Render(pdf);
    ASSERT_THAT(pages, SizeIs(1));
    std::vector<std::string> expected(30);
    for (int k = 0; k < 25; ++k) {
        expected[k] = std::to_string(1001 + k);
    }
    ExpectSheet(pages[0], expected);
}

// A partly used sheet: the first labels stay empty, each code goes on two labels.
TEST_F(LabelPagesTest, SkipAndCopiesOnAvery5160) {
    std::ofstream(list) << CodeList(3);
    const std::string pdf = folder / "sheet.pdf";
    const ProcessResult made = RunProcess({ORVANE_CLI, "-a", "--template", "Avery 5160", "--skip",
                                           "4", "--copies", "2", "-b", list, "-o", pdf});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto pages = Render(pdf);
    ASSERT_THAT(pages, SizeIs(1));
    std::vector<std::string> expected(30);
    for (int k = 0; k < 6; ++k) {
        expected[4 + k] = std::to_string(1001 + k / 2);
    }
    ExpectSheet(pages[0], expected);
}

TEST_F(LabelPagesTest, RollOf50x25mmIsAPageOfThatSizePerCode) {
    const std::string pdf = folder / "roll.pdf";
    const ProcessResult made =
        RunProcess({ORVANE_CLI, "-a", "--media", "50x25mm", "-b", list, "-o", pdf});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    auto info = PdfInfo(pdf);
    EXPECT_EQ(info["Pages"], "25");
    // 50 x 25 mm in points.
    EXPECT_THAT(info["Page size"], HasSubstr("141.732 x 70.866"));
    const auto pages = Render(pdf);
    ASSERT_THAT(pages, SizeIs(25));
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(ZbarRead(pages[k]).out, std::to_string(1001 + k) + "\n") << "page " << k + 1;
    }
}

// Sheets of codes that repeat their digits, in millimetres (the standard symbol and the
// glyphs) and on a printer's dots, over two pages: each is valid PDF to qpdf (no name
// twice in a page's resources, however often a character is drawn), and every label of
// the second page reads.
TEST_F(LabelPagesTest, SheetsOfRepeatedDigitsAreValidPdfOnEveryPage) {
    std::string codes;
    std::vector<std::string> second(30);
    for (int k = 0; k < 45; ++k) {
        const std::string code = std::string(1 + k % 9, static_cast<char>('0' + k % 10)) +
                                 std::string(k % 5, '7') + std::to_string(k);
        codes += code + "\n";
        if (k >= 30) {
            second[k - 30] = code;
        }
    }
    std::ofstream(list) << codes;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--style", "glyphs"},
          std::vector<std::string>{"--dpi", "300"}}) {
        SCOPED_TRACE(options.empty() ? "millimetres" : options[0] + " " + options[1]);
        const std::string pdf = folder / "sheets.pdf";
        std::vector<std::string> argv{ORVANE_CLI, "-a", "-q", "--template", "Avery 5160",
                                      "-b",       list, "-o", pdf};
        argv.insert(argv.end(), options.begin(), options.end());
        const ProcessResult made = RunProcess(argv);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const ProcessResult check = RunProcess({"qpdf", "--check", pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        EXPECT_EQ(PdfInfo(pdf)["Pages"], "2");
        const auto pages = Render(pdf);
        ASSERT_THAT(pages, SizeIs(2));
        ExpectSheet(pages[1], second);
        for (const std::string& page : pages) {
            std::filesystem::remove(page);
        }
    }
}

// Sheets of the user's own: a file of one product needs no name; a file of several is
// asked for one (here round labels in two layouts).
TEST_F(LabelPagesTest, TemplateFilesOfTheUsersOwn) {
    const std::string mine = folder / "mine.xml";
    std::ofstream(mine) << R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Mine" part="Pair" size="Other" width="100mm" height="30mm">
    <Label-rectangle id="0" width="50mm" height="30mm">
      <Markup-margin size="1mm"/>
      <Layout nx="2" ny="1" x0="0" y0="0" dx="50mm" dy="0"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";
    std::ofstream(list) << CodeList(3);
    const std::string pairs = folder / "pairs.pdf";
    ProcessResult made =
        RunProcess({ORVANE_CLI, "-a", "--template-file", mine, "-b", list, "-o", pairs});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(PdfInfo(pairs)["Pages"], "2");
    const auto pages = Render(pairs);
    ASSERT_THAT(pages, SizeIs(2));
    EXPECT_THAT(NonEmptyLines(ZbarRead(pages[0]).out),
                ::testing::UnorderedElementsAre("1001", "1002"));
    EXPECT_EQ(ZbarRead(pages[1]).out, "1003\n");

    const std::string fixtures = std::string(ORVANE_TEMPLATE_FIXTURES) + "/custom-templates.xml";
    const std::string round = folder / "round.pdf";
    std::ofstream(list) << CodeList(6);
    made = RunProcess({ORVANE_CLI, "-a", "--template-file", fixtures, "--template",
                       "orvane two rows", "-b", list, "-o", round});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(PdfInfo(round)["Pages"], "1");
    const std::string page = folder / "round";
    // Labels 20 mm across take a narrow bar of 0.08 mm: 600 dpi gives it two pixels.
    ASSERT_EQ(RenderPdfPage(round, page, 600, PagePixels::Grey).exitCode, 0);
    EXPECT_THAT(NonEmptyLines(ZbarRead(page + ".pgm").out),
                ::testing::UnorderedElementsAre("1001", "1002", "1003", "1004", "1005", "1006"));
}

// Input that cannot be used is refused before anything is made.
TEST_F(LabelPagesTest, BadInputIsRefusedAndNothingMade) {
    const std::string pdf = folder / "out.pdf";
    const std::string malformed = folder / "malformed.xml";
    std::ofstream(malformed) << "<Glabels-templates><Template brand=\"Mine\"";
    const std::string unreadable = folder / "missing.xml";
    // A page and a label no printer or PDF takes.
    const std::string huge = folder / "huge.xml";
    std::ofstream(huge) << "<?xml version=\"1.0\"?>\n<Glabels-templates>\n"
                           "<Template brand=\"Mine\" part=\"1\" size=\"Other\" "
                           "width=\"1e300mm\" height=\"100000mm\">\n"
                           "<Label-rectangle id=\"0\" width=\"1e300mm\" height=\"1in\">\n"
                           "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>\n"
                           "</Label-rectangle>\n</Template>\n</Glabels-templates>\n";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"unknown template", {"--template", "Avery 5161x"}, 2, "Avery 5161"},
        {"malformed file", {"--template-file", malformed}, 2, malformed + ":"},
        {"unreadable file", {"--template-file", unreadable}, 2, unreadable},
        {"page too large",
         {"--template-file", huge},
         2,
         huge + ":3: Template: width \"1e300mm\" is 1e+300 mm, and a page is at most 5080 mm"},
        {"label too small", {"--media", "2x2mm"}, 2, "its margin leaves no room"},
        {"xdim too large",
         {"--template", "Avery 5160", "--xdim", "0.75"},
         2,
         "the largest xdim that fits is"},
        {"skip beyond the sheet",
         {"--template", "Avery 5160", "--skip", "30"},
         2,
         "cannot skip 30 labels"},
        {"not PDF",
         {"--template", "Avery 5160", "-o", folder / "out.png"},
         2,
         "label pages are written as PDF"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{ORVANE_CLI, "-a", "-b", list};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        if (std::find(argv.begin(), argv.end(), "-o") == argv.end()) {
            argv.insert(argv.end(), {"-o", pdf});
        }
        const ProcessResult run = RunProcess(argv);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.name;
        EXPECT_THAT(folder.Names(), Not(::testing::Contains("out.pdf"))) << c.name;
    }
}

TEST_F(LabelPagesTest, ListTemplatesFindsByWord) {
    const ProcessResult listed = RunProcess({ORVANE_CLI, "--list-templates", "5160"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(NonEmptyLines(listed.out),
                ::testing::Contains(::testing::StartsWith("Avery 5160: ")));
    const ProcessResult none = RunProcess({ORVANE_CLI, "--list-templates", "no-such-label-xyz"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_THAT(none.out, IsEmpty());
}

// The tests' private CUPS (PrivateCups.h), its cups-pdf queue the default printer. One
// test runs every printing case, each case seeing only the PDFs and jobs it made.
class LabelPrintTest : public PrivateCupsTest {
protected:
    void SetUp() override {
        PrivateCupsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        Cups().MakeDefault(PrivateCups::kPdfQueue);
    }

    // Starts a case: what was printed before is not its.
    void NextCase() {
        m_pdfsBefore = NewPdfs().size();
        m_jobsBefore = NewJobs().size();
    }

    // Waits for every job to finish; the PDFs of this case, oldest first.
    std::vector<std::string> CasePdfs() {
        std::vector<std::string> pdfs = NewPdfs();
        pdfs.erase(pdfs.begin(), pdfs.begin() + static_cast<std::ptrdiff_t>(m_pdfsBefore));
        return pdfs;
    }

    std::size_t CaseJobs() { return NewJobs().size() - m_jobsBefore; }

    TempFolder work;
    std::string list = work / "codes.txt";

private:
    std::size_t m_pdfsBefore = 0;
    std::size_t m_jobsBefore = 0;
};

std::string PageCount(const std::string& pdf) { return PdfInfo(pdf)["Pages"]; }

TEST_F(LabelPrintTest, LabelsAndBatchesPrintAsOneJob) {
    {
        SCOPED_TRACE("a roll printed and written at once: one job with every page");
        NextCase();
        std::ofstream(list) << CodeList(5);
        const std::string pdf = work / "roll.pdf";
        const ProcessResult printed =
            RunProcess({ORVANE_CLI, "-a", "-q", "--media", "50x25mm", "-b", list, "-p", "-o", pdf});
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        const auto pdfs = CasePdfs();
        ASSERT_THAT(pdfs, SizeIs(1));
        EXPECT_EQ(CaseJobs(), 1u);
        EXPECT_EQ(PageCount(pdfs[0]), "5");
        EXPECT_EQ(PageCount(pdf), "5");
        // The roll's size reached the printer: 50 x 25 mm is 141.7 x 70.9 points.
        double width = 0, height = 0;
        std::istringstream size(PdfInfo(pdfs[0])["Page size"]);
        std::string by;
        size >> width >> by >> height;
        EXPECT_NEAR(width, 141.7, 1) << PdfInfo(pdfs[0])["Page size"];
        EXPECT_NEAR(height, 70.9, 1) << PdfInfo(pdfs[0])["Page size"];
        const std::string page = work / "page";
        ASSERT_EQ(RenderPdfPage(pdfs[0], page, 300, PagePixels::Grey, 3).exitCode, 0);
        EXPECT_EQ(ZbarRead(page + ".pgm").out, "1003\n");
    }
    {
        SCOPED_TRACE("a sheet on the queue named by --printer, then by PRINTER");
        NextCase();
        std::ofstream(list) << CodeList(4);
        for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
                 {ORVANE_CLI, "-a", "--template", "Avery 5160", "-b", list, "-p", "--printer",
                  PrivateCups::kPdfQueue},
                 {"env", std::string("PRINTER=") + PrivateCups::kPdfQueue, ORVANE_CLI, "-a",
                  "--template", "Avery 5160", "-b", list, "-p"}}) {
            const ProcessResult printed = RunProcess(run);
            ASSERT_EQ(printed.exitCode, 0) << printed.err;
        }
        const auto pdfs = CasePdfs();
        ASSERT_THAT(pdfs, SizeIs(2));
        for (const std::string& pdf : pdfs) {
            EXPECT_EQ(PageCount(pdf), "1");
            const std::string page = work / "sheet";
            ASSERT_EQ(RenderPdfPage(pdf, page, 300, PagePixels::Grey).exitCode, 0);
            // zbarimg finds every barcode of the page.
            EXPECT_THAT(NonEmptyLines(ZbarRead(page + ".pgm").out),
                        ::testing::UnorderedElementsAre("1001", "1002", "1003", "1004"));
        }
    }
    {
        SCOPED_TRACE("an unknown queue: nothing printed, no PDF written");
        NextCase();
        std::ofstream(list) << CodeList(2);
        const std::string pdf = work / "unprinted.pdf";
        for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
                 {ORVANE_CLI, "-a", "--template", "Avery 5160", "-b", list, "-p", "--printer",
                  "NoSuchQueue", "-o", pdf},
                 {"env", "LPDEST=NoSuchQueue", ORVANE_CLI, "-a", "-p", "1234"}}) {
            const ProcessResult printed = RunProcess(run);
            EXPECT_EQ(printed.exitCode, 1);
            EXPECT_THAT(printed.err, HasSubstr("no printer queue \"NoSuchQueue\""));
        }
        EXPECT_THAT(work.Names(), Not(::testing::Contains("unprinted.pdf")));
        EXPECT_THAT(CasePdfs(), IsEmpty());
        EXPECT_EQ(CaseJobs(), 0u);
    }
    {
        SCOPED_TRACE("a printed batch without label options: one job of a page per code");
        NextCase();
        std::ofstream(list) << CodeList(3);
        const ProcessResult printed = RunProcess({ORVANE_CLI, "-a", "-p", "-b", list});
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        const auto pdfs = CasePdfs();
        ASSERT_THAT(pdfs, SizeIs(1));
        EXPECT_EQ(CaseJobs(), 1u);
        EXPECT_EQ(PageCount(pdfs[0]), "3");
    }
}

} // namespace
