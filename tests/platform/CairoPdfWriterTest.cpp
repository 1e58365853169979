// A barcode's PDF through cairo, read back with qpdf and pdfinfo: the page exactly the
// barcode's size, its title, its rectangles, and a file that fails.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "output/files/FileError.h"
#include "output/images/BarcodeImageFile.h"
#include "output/images/Units.h"
#include "output/images/VectorBarcode.h"
#include "platform/cairo/CairoPdfWriter.h"
#include "platform/files/AtomicFile.h"
#include "tests/support/ImageDecode.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// What pdfinfo says of the document, and its page's MediaBox as written in it.
struct PdfFacts {
    std::string title;
    int pages = 0;
    double width = 0; // points
    double height = 0;
};

// The document uncompressed by qpdf, one object and one operator a line.
std::string Plain(const TempFolder& folder, const std::string& pdf) {
    const std::string plain = folder / "plain.pdf";
    const ProcessResult run = RunProcess({"qpdf", "--qdf", "--object-streams=disable", pdf, plain});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(plain, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

PdfFacts FactsOf(const TempFolder& folder, const std::string& pdf) {
    const ProcessResult info = RunProcess({"pdfinfo", pdf});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    PdfFacts facts;
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        const auto value = [&](std::size_t at) {
            return line.substr(line.find_first_not_of(' ', at));
        };
        if (line.starts_with("Title:")) {
            facts.title = value(6);
        } else if (line.starts_with("Pages:")) {
            facts.pages = std::stoi(value(6));
        }
    }
    const std::string plain = Plain(folder, pdf);
    const std::size_t box = plain.find("/MediaBox [");
    EXPECT_NE(box, std::string::npos);
    double x0 = 0;
    double y0 = 0;
    std::istringstream(plain.substr(box + 11)) >> x0 >> y0 >> facts.width >> facts.height;
    facts.width -= x0;
    facts.height -= y0;
    return facts;
}

// The rectangles filled: "x y w h re" and closed paths of four corners ("... h").
int CountRectangles(const std::string& contents) {
    int count = 0;
    for (const char* end : {" re ", " h\n"}) {
        for (std::size_t at = contents.find(end); at != std::string::npos;
             at = contents.find(end, at + 1)) {
            ++count;
        }
    }
    return count;
}

std::string Write(const TempFolder& folder, const VectorBarcode& barcode) {
    const std::string path = folder / "code.pdf";
    AtomicFile file(path, SyncToDisk::No);
    CairoPdfWriter().WritePdf(file, barcode);
    file.Commit();
    return path;
}

struct PageCase {
    const char* code;
    int quietZone;
    double pixelMm;
};

// The page is the barcode with its quiet zones to the micrometre: 0.25 mm x (5 x 24 + 20)
// = 35 mm is 99.2126 points.
const PageCase kPages[] = {
    {"123", 10, 0.25},
    {"0", 0, 21.3 / 192},
    {"987654321098765432", 10, 0.33},
};

TEST(CairoPdfWriter, OnePageOfTheBarcodesSizeWithItsBarsAndTitle) {
    for (const PageCase& c : kPages) {
        MonoBits bits;
        SymbolBits(c.code, true, bits);
        const VectorBarcode barcode =
            MakeVectorBarcode(bits, c.quietZone, c.pixelMm, BarColor::Red, c.code);
        TempFolder folder;
        const std::string pdf = Write(folder, barcode);
        const PdfFacts facts = FactsOf(folder, pdf);
        EXPECT_EQ(facts.pages, 1) << c.code;
        EXPECT_NEAR(facts.width, barcode.WidthMm() * kPointsPerMm, 1e-5) << c.code;
        EXPECT_NEAR(facts.height, barcode.HeightMm() * kPointsPerMm, 1e-5) << c.code;
        EXPECT_EQ(facts.title, c.code);
        // The white page, then the bars.
        EXPECT_EQ(CountRectangles(Plain(folder, pdf)), 1 + static_cast<int>(barcode.bars.size()))
            << c.code;
    }
}

// Through the format dispatch, as orvane-cli calls it.
TEST(CairoPdfWriter, ThroughTheDispatch) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    TempFolder folder;
    const std::string path = folder / "42.pdf";
    AtomicFile file(path, SyncToDisk::No);
    ImageOptions options;
    options.format = ImageFormat::Pdf;
    options.title = "42";
    CairoPdfWriter writer;
    WriteBarcodeImage(file, bits, options, &writer);
    file.Commit();
    const PdfFacts facts = FactsOf(folder, path);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_EQ(facts.title, "42");
}

TEST(CairoPdfWriter, AFailedWriteReachesTheCaller) {
    MonoBits bits;
    SymbolBits("42", true, bits);
    for (const std::size_t block : {0u, 1u, 3u}) {
        MemoryFile file;
        file.FailBlock(block, FileError(FileErrorCause::DiskFull, "/full/code.pdf",
                                        "No space left on device"));
        try {
            CairoPdfWriter().WritePdf(file,
                                      MakeVectorBarcode(bits, 0, 0.25, BarColor::Black, "42"));
            ADD_FAILURE() << "a failed write of block " << block << " was not told";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), "/full/code.pdf");
        }
        EXPECT_EQ(file.Attempts(), block + 1) << "nothing is written after the failure";
    }
}

} // namespace
