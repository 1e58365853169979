// Asset tags with lines of text from a spreadsheet's list: a semicolon CSV with a header,
// names with accents and a CJK name, on Avery 5160. As a PDF: pdftotext -bbox finds each
// label's lines inside that label's rectangle and in order, pdffonts shows the fonts
// embedded as subsets, and every barcode still reads with zbarimg and ZXingReader.
// DejaVu Sans has no CJK ideographs: that line is refused with its list line; with
// --font "Noto Sans CJK JP" it is made. Printed on the private CUPS's 203 dpi Zebra queue,
// the labels' dots decoded from what the driver sends are those of the same sheet laid on
// 203 dpi dots as a PDF, text and all, and every barcode reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/images/Units.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/Code39Widths.h"
#include "tests/support/DotImage.h"
#include "tests/support/DotRuns.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"
#include "tests/support/ZplLabels.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// An asset list as a spreadsheet saves it: tag, owner, room.
struct Asset {
    std::string tag;
    std::string owner;
    std::string room;
};

const std::vector<Asset> kAssets{
    {"IT-00042",
     "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
     "ez",
     "B.2.114"},
    {"IT-00043", "Zo\xC3\xAB Bront\xC3\xAB", "A-3"},
    {"IT-00044", "\xE7\x94\xB0\xE4\xB8\xAD\xE5\xA4\xAA\xE9\x83\x8E", "C-1"}, // 田中太郎
    {"IT-00045", "Fran\xC3\xA7ois \xC3\x98rsted", "D-7"},
    {"IT-00046", "\xC3\x85ngstr\xC3\xB6m Lab", "E-2"},
    {"IT-00047", "Ana M\xC3\xBCller", "F-9"},
};
constexpr std::size_t kCjk = 2; // the asset whose owner DejaVu Sans cannot show

// Avery 5160 as its template file has it, in points: 3 x 10 labels of 189 x 72 pt.
struct LabelBox {
    double x, y, width, height;
};
LabelBox Avery5160Label(std::size_t k) {
    return {11.25 + static_cast<double>(k % 3) * 200.25, 36 + static_cast<double>(k / 3) * 72, 189,
            72};
}

const std::vector<std::string> kTextOptions{
    "--template",          "Avery 5160", "--column",        "1", "--skip-header", "--text",
    "Property of ACME IT", "--text",     "{2} \xC2\xB7 {3}"};

// The lines a label of the asset shows, top to bottom, without blanks.
std::vector<std::string> LinesOf(const Asset& asset) {
    std::string owner = asset.owner;
    std::erase(owner, ' ');
    return {"PropertyofACMEIT", owner + "\xC2\xB7" + asset.room, "*" + asset.tag + "*"};
}

class LabelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream list(folder / "assets.csv");
        list << "Tag;Owner;Room\r\n";
        for (const Asset& asset : kAssets) {
            list << asset.tag << ";" << asset.owner << ";" << asset.room << "\r\n";
        }
    }

    ProcessResult Make(std::vector<std::string> more) {
        std::vector<std::string> run{ORVANE_CLI, "-b", folder / "assets.csv"};
        run.insert(run.end(), kTextOptions.begin(), kTextOptions.end());
        run.insert(run.end(), more.begin(), more.end());
        return RunProcess(run);
    }

    TempFolder folder;
};

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::string Unescaped(std::string text) {
    for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size())) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

// The words of the PDF's first page with their boxes (points, from the top left), as
// pdftotext -bbox finds them.
std::vector<Word> WordsOf(const std::string& pdf, const TempFolder& folder) {
    const std::string html = folder / "words.html";
    EXPECT_EQ(RunProcess({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html}).exitCode, 0);
    std::ifstream in(html);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back(
            {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescaped(m[5])});
    }
    return words;
}

// The lines of text inside a label, top to bottom: its words grouped by their baselines,
// each line's words left to right, without blanks. A word that reaches past the label's
// edges belongs to none and is kept apart.
std::vector<std::string> LinesInside(const std::vector<Word>& words, const LabelBox& label,
                                     std::vector<Word>& straddling) {
    std::map<long, std::vector<Word>> lines; // by baseline, in hundredths of a point
    for (const Word& w : words) {
        const bool inside = w.xMin >= label.x && w.xMax <= label.x + label.width &&
                            w.yMin >= label.y && w.yMax <= label.y + label.height;
        const bool touches = w.xMax > label.x && w.xMin < label.x + label.width &&
                             w.yMax > label.y && w.yMin < label.y + label.height;
        if (inside) {
            lines[std::lround(w.yMax * 100)].push_back(w);
        } else if (touches) {
            straddling.push_back(w);
        }
    }
    std::vector<std::string> texts;
    for (auto& [baseline, line] : lines) {
        std::sort(line.begin(), line.end(),
                  [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
        std::string text;
        for (const Word& w : line) {
            text += w.text;
        }
        texts.push_back(text);
    }
    return texts;
}

// Each font of the PDF, embedded as a subset: "name emb sub" for each, as pdffonts lists
// them.
std::vector<std::string> FontsOf(const std::string& pdf) {
    const ProcessResult r = RunProcess({"pdffonts", pdf});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> fonts;
    std::istringstream lines(r.out);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> tokens{std::istream_iterator<std::string>(fields), {}};
        if (tokens.size() >= 7) {
            // name ... emb sub uni object generation
            const std::string name = tokens[0].substr(tokens[0].find('+') + 1);
            fonts.push_back(name + " " + tokens[tokens.size() - 5] + " " +
                            tokens[tokens.size() - 4] +
                            (tokens[0].find('+') == 6 ? " subset" : ""));
        }
    }
    return fonts;
}

// The labels of the PDF's first page rendered by pdftoppm and cut out, each a PNG; both
// readers read them all in one run each.
BarcodeReadings ReadLabels(const std::string& pdf, std::size_t count, const TempFolder& folder) {
    const std::string prefix = folder / "sheet";
    EXPECT_EQ(RenderPdfPage(pdf, prefix, 300, PagePixels::Mono).exitCode, 0);
    const DotImage sheet = DotImage::ReadPnm(prefix + ".pbm");
    std::vector<std::filesystem::path> pngs;
    for (std::size_t k = 0; k < count; ++k) {
        const LabelBox box = Avery5160Label(k);
        const auto dots = [](double points) {
            return static_cast<int>(std::lround(points * 300 / kPointsPerInch));
        };
        pngs.push_back(folder / ("label" + std::to_string(k) + ".png"));
        sheet.Cut(dots(box.x), dots(box.y), dots(box.width), dots(box.height))
            .WritePng(pngs.back());
    }
    return ReadBarcodes(pngs);
}

std::vector<std::string> TagsOf(const std::vector<Asset>& assets) {
    std::vector<std::string> tags;
    for (const Asset& asset : assets) {
        tags.push_back(asset.tag);
    }
    return tags;
}

// DejaVu Sans: the CJK owner's line is refused with its list line (4, after the header), the
// other labels made in list order, each its lines inside its rectangle, the font embedded as
// subsets.
TEST_F(LabelTextTest, InDejaVuSansTheCjkLineIsRefused) {
    const std::string pdf = folder / "sheet.pdf";
    const ProcessResult made = Make({"-o", pdf});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_EQ(made.err, folder / "assets.csv" + ":4: the font DejaVu Sans has no character "
                                                "'\xE7\x94\xB0' (U+7530) (--font picks another "
                                                "family)\n");
    std::vector<Asset> made5 = kAssets;
    made5.erase(made5.begin() + kCjk);
    const std::vector<Word> words = WordsOf(pdf, folder);
    for (std::size_t k = 0; k < made5.size(); ++k) {
        SCOPED_TRACE(made5[k].tag);
        std::vector<Word> straddling;
        EXPECT_THAT(LinesInside(words, Avery5160Label(k), straddling),
                    ElementsAreArray(LinesOf(made5[k])));
        EXPECT_TRUE(straddling.empty()) << straddling.front().text;
    }
    EXPECT_THAT(FontsOf(pdf),
                AllOf(Not(IsEmpty()), Each(std::string("DejaVuSans yes yes subset"))));
    EXPECT_EQ(ReadLabels(pdf, made5.size(), folder), BothReadSorted(TagsOf(made5)));
}

// Noto Sans CJK JP: every label made, the CJK line among them.
TEST_F(LabelTextTest, InNotoSansCjkEveryLabelIsMade) {
    const std::string pdf = folder / "sheet.pdf";
    const ProcessResult made = Make({"--font", "Noto Sans CJK JP", "-o", pdf});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const std::vector<Word> words = WordsOf(pdf, folder);
    for (std::size_t k = 0; k < kAssets.size(); ++k) {
        SCOPED_TRACE(kAssets[k].tag);
        std::vector<Word> straddling;
        EXPECT_THAT(LinesInside(words, Avery5160Label(k), straddling),
                    ElementsAreArray(LinesOf(kAssets[k])));
        EXPECT_TRUE(straddling.empty()) << straddling.front().text;
    }
    EXPECT_THAT(FontsOf(pdf),
                AllOf(Not(IsEmpty()), Each(std::string("NotoSansCJKjp-Regular yes yes subset"))));
    EXPECT_EQ(ReadLabels(pdf, kAssets.size(), folder), BothReadSorted(TagsOf(kAssets)));
}

// The first row of the label, from the top, that crosses the tag's bars: its bars and spaces
// are the tag's Code 39 widths in whole dots; -1 when none does.
int FirstBarRow(const DotImage& label, const std::string& tag) {
    const std::vector<int> modules = Code39BarsAndSpaces("*" + tag + "*", {});
    for (int y = 0; y < label.Height(); ++y) {
        const std::vector<int> runs = BarsAndSpaces(label, y);
        bool bars = runs.size() == modules.size();
        for (std::size_t i = 0; bars && i < runs.size(); ++i) {
            bars = runs[i] == modules[i] * runs[0];
        }
        if (bars) {
            return y;
        }
    }
    return -1;
}

// A line whose marks stack far above its letter (an A with 30 acute accents, some 6 em
// high) keeps to its own room on the label: below the barcode, every dot above the plain
// A's room is as on the label whose line is the plain A, in a PDF of outlines and in one
// laid on 300 dpi dots.
TEST(LabelTextMarksTest, StackedMarksStayInTheirLine) {
    TempFolder folder;
    std::string marks = "A";
    for (int i = 0; i < 30; ++i) {
        marks += "\xCC\x81"; // U+0301
    }
    for (const std::vector<std::string>& dots :
         {std::vector<std::string>{}, std::vector<std::string>{"--dpi", "300"}}) {
        SCOPED_TRACE(dots.empty() ? "outlines" : "dots");
        const auto label = [&](const std::string& line, const std::string& name) {
            std::vector<std::string> run{
                ORVANE_CLI, "--media",      "50x25mm", "--text",
                line,       "--text-below", "-o",      folder / (name + ".pdf")};
            run.insert(run.end(), dots.begin(), dots.end());
            run.push_back("A1");
            const ProcessResult made = RunProcess(run);
            EXPECT_EQ(made.exitCode, 0) << made.err;
            EXPECT_EQ(RenderPdfPage(folder / (name + ".pdf"), folder / name, 300, PagePixels::Mono)
                          .exitCode,
                      0);
            return DotImage::ReadPnm(folder / (name + ".pbm"));
        };
        const DotImage plain = label("A", "plain");
        const DotImage marked = label(marks, "marked");
        ASSERT_EQ(marked.Width(), plain.Width());
        ASSERT_EQ(marked.Height(), plain.Height());
        // The plain A's top: the line stands below the barcode, so the A is the lowest
        // ink on the label, rows of ink up from the lowest.
        const auto darkRow = [&](int y) {
            return plain.Cut(0, y, plain.Width(), 1).DarkCount() > 0;
        };
        int top = plain.Height() - 1;
        while (top > 0 && !darkRow(top)) {
            --top;
        }
        while (top > 0 && darkRow(top - 1)) {
            --top;
        }
        // A line's room reaches 1 em above its baseline, the A 0.73 em: 0.27 em of 10 pt at
        // 300 dpi is 11.25 dots.
        const int room = top - 13;
        ASSERT_GT(room, 0);
        EXPECT_EQ(marked.Cut(0, 0, marked.Width(), room), plain.Cut(0, 0, plain.Width(), room));
        EXPECT_GT(marked.Cut(0, room, marked.Width(), marked.Height() - room).DarkCount(),
                  plain.Cut(0, room, plain.Width(), plain.Height() - room).DarkCount())
            << "the accents are drawn in the line's room";
    }
}

class LabelTextPrinterTest : public PrivateCupsTest {
protected:
    TempFolder folder;
};

// Avery L7160 (A4, a page the Zebra queues have, where Letter is wider than their 8 in) as
// its template file has it, in points: 3 x 7 labels of 181.4 x 108 pt.
LabelBox AveryL7160Label(std::size_t k) {
    return {21.2 + static_cast<double>(k % 3) * 187.2, 43.9 + static_cast<double>(k / 3) * 108,
            181.4, 108};
}

// On the 203 dpi Zebra queue, on an A4 sheet: the sheet's dots as the driver sends them are
// exactly those of the same sheet laid on 203 dpi dots as a PDF (its text drawn at the printer's
// resolution like its bars), label by label, the two lines of text above the bars (at 10 pt, 35
// dots a line), and every barcode reads.
TEST_F(LabelTextPrinterTest, OnTheZebraQueueTheDotsRead) {
    {
        std::ofstream list(folder / "assets.csv");
        list << "Tag;Owner;Room\n";
        for (const Asset& asset : kAssets) {
            list << asset.tag << ";" << asset.owner << ";" << asset.room << "\n";
        }
    }
    const auto make = [&](std::vector<std::string> where) {
        std::vector<std::string> run{ORVANE_CLI, "-b", folder / "assets.csv", "--font",
                                     "Noto Sans CJK JP"};
        run.insert(run.end(), kTextOptions.begin(), kTextOptions.end());
        run.insert(run.end(), {"--template", "Avery L7160"}); // the last --template counts
        run.insert(run.end(), where.begin(), where.end());
        return RunProcess(run);
    };
    const ProcessResult printed = make({"-p", "--printer", PrivateCups::kZebra203});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const ProcessResult laid = make({"--dpi", "203", "-o", folder / "dots.pdf"});
    ASSERT_EQ(laid.exitCode, 0) << laid.err;
    ASSERT_EQ(RenderPdfPage(folder / "dots.pdf", folder / "dots", 203, PagePixels::Mono).exitCode,
              0);
    const DotImage pdfDots = DotImage::ReadPnm(folder / "dots.pbm");

    const std::vector<std::string> outputs = NewOutputs(PrivateCups::kZebra203);
    ASSERT_EQ(outputs.size(), 1u) << "one job";
    const std::vector<ZplLabel> pages = DecodeZplFile(outputs[0]);
    ASSERT_EQ(pages.size(), 1u) << "one sheet";
    std::vector<std::filesystem::path> pngs;
    for (std::size_t k = 0; k < kAssets.size(); ++k) {
        SCOPED_TRACE(kAssets[k].tag);
        const LabelBox box = AveryL7160Label(k);
        const auto dots = [](double points) {
            return static_cast<int>(std::lround(points * 203 / kPointsPerInch));
        };
        const auto cut = [&](const DotImage& page) {
            return page.Cut(dots(box.x), dots(box.y), dots(box.width), dots(box.height));
        };
        const DotImage label = cut(pages[0].dots);
        const int bars = FirstBarRow(label, kAssets[k].tag);
        ASSERT_GE(bars, 0);
        EXPECT_GE(bars - label.DarkBox().top, 2 * 35) << "the lines above the bars";
        EXPECT_EQ(label, cut(pdfDots));
        pngs.push_back(folder / ("label" + std::to_string(k) + ".png"));
        label.WritePng(pngs.back(), 2);
    }
    EXPECT_EQ(ReadBarcodes(pngs), BothReadSorted(TagsOf(kAssets)));
}

} // namespace
