// "Print Bar Code" end to end: orvane-cli -p and the dialog's button print on a real CUPS
// whose default printer is a cups-pdf queue; the PDF it makes is checked for its title,
// its one page, where the barcode lies and how large it is, and read back with zbarimg.
#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "output/commands/PrintBarcode.h"
#include "output/images/Units.h"
#include "platform/qt/QtPrinterDevice.h"
#include "tests/support/BarcodeReaders.h"
#include "tests/support/FakePrintServer.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorFiles.h"
#include "ui/CMainDialog.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace std::chrono_literals;

constexpr int kRenderDpi = 1200;           // pdftoppm's resolution: one pixel per device pixel
constexpr double kMmPerPixel = 21.3 / 192; // one drawn pixel on paper, from the dialog
// orvane-cli prints a drawn pixel in whole dots of the printer: the cups-pdf queue's PPD
// says 300 dpi, where 21.3/192 mm is 1.31 dots, so one.
constexpr double kCliMmPerPixel = kMmPerInch / 300;
constexpr const char* kQueue = PrivateCups::kPdfQueue;

// A rectangle of pixels, inclusive.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// The dark pixels of a BMP that orvane-cli wrote: columns and rows, top row 0.
Box DarkBoxOfBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto int32At = [&bytes](std::size_t at) {
        return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                bytes[at + 3] << 24);
    };
    const int width = int32At(18);
    const int height = int32At(22);
    const int stride = (width + 31) / 32 * 4;
    Box box;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // rows are stored bottom-up
        for (int x = 0; x < width; ++x) {
            const bool dark = ((bytes[62 + row * stride + x / 8] >> (7 - x % 8)) & 1) == 0;
            if (dark) {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = box.top < 0 ? y : std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// The dark pixels of a grey PGM that pdftoppm rendered.
Box DarkBoxOfPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    Box box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * width + x] < 128) {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = box.top < 0 ? y : std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// The tests' private CUPS (PrivateCups.h), whose every test sees only the PDFs, jobs and
// printed pages it made.
class PrintCupsTest : public PrivateCupsTest {
protected:
    void SetUp() override {
        PrivateCupsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_pagesBefore = AllPageLog().size();
    }

    void MakeDefault() { Cups().MakeDefault(kQueue); }

    // Waits for every job to finish; the PDFs made, oldest first.
    std::vector<std::string> Pdfs() { return NewPdfs(); }

    // Every job the printer was given, finished or not.
    std::vector<std::string> Jobs() { return NewJobs(); }

    // What zbarimg reads on page `number` of `pdf`.
    std::string ReadPage(const std::string& pdf, int number = 1) {
        const std::string page = work / "page";
        const ProcessResult rendered = RenderPdfPage(pdf, page, 300, PagePixels::Grey, number);
        EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
        return ZbarRead(page + ".pgm").out;
    }

    // The pages printed, one line per page: "job id|job name".
    std::vector<std::string> PageLog() {
        std::vector<std::string> pages = AllPageLog();
        pages.erase(pages.begin(), pages.begin() + static_cast<std::ptrdiff_t>(m_pagesBefore));
        return pages;
    }

    // The page log line of one page of the only job the test made: "job id|name".
    std::string PageOfTheJob(const std::string& name) {
        const std::vector<std::string> jobs = Jobs();
        if (jobs.size() != 1) {
            return "<" + std::to_string(jobs.size()) + " jobs>";
        }
        // lpstat names a job "QUEUE-ID".
        const std::string job = jobs[0].substr(0, jobs[0].find(' '));
        return job.substr(job.rfind('-') + 1) + "|" + name;
    }

    // The PDF has one page and the job's name as its title, which cups-pdf copies from
    // the PostScript it makes, string parentheses included.
    void ExpectTitleAndOnePage(const std::string& pdf) {
        auto info = PdfInfo(pdf);
        EXPECT_THAT(info["Title"], ::testing::AnyOf("Orvane 1.2", "(Orvane 1.2)"));
        EXPECT_EQ(info["Pages"], "1");
    }

    // The top-left corner of the printable area of the queue's default page, in rendered
    // pixels from the page's top-left corner, from the PPD CUPS gave the queue.
    std::pair<double, double> PrintableOrigin() {
        std::ifstream file(Cups().Folder() / ("conf/ppd/" + std::string(kQueue) + ".ppd"));
        const std::vector<std::string> ppd =
            NonEmptyLines({std::istreambuf_iterator<char>(file), {}});
        std::string size;
        for (const std::string& line : ppd) {
            if (line.rfind("*DefaultPageSize: ", 0) == 0) {
                size = line.substr(18);
            }
        }
        const std::vector<double> area = PpdNumbers(ppd, "*ImageableArea " + size);
        const std::vector<double> paper = PpdNumbers(ppd, "*PaperDimension " + size);
        if (area.size() != 4 || paper.size() != 2) {
            ADD_FAILURE() << "the PPD gives no printable area for page size '" << size << "'";
            return {};
        }
        // PostScript points from the bottom-left corner: left, bottom, right, top.
        return {area[0] * kRenderDpi / kPointsPerInch,
                (paper[1] - area[3]) * kRenderDpi / kPointsPerInch};
    }

    // The numbers of a PPD entry such as *ImageableArea A4/A4: "0 0 595 842".
    static std::vector<double> PpdNumbers(const std::vector<std::string>& ppd,
                                          const std::string& entry) {
        for (const std::string& line : ppd) {
            if (line.rfind(entry, 0) == 0 && line.size() > entry.size() &&
                (line[entry.size()] == '/' || line[entry.size()] == ':')) {
                std::istringstream in(line.substr(line.find('"') + 1));
                std::vector<double> numbers;
                for (double number; in >> number;) {
                    numbers.push_back(number);
                }
                return numbers;
            }
        }
        return {};
    }

    // Checks the page of `pdf` against the BMP of the same barcode: the title, one page,
    // the bars from the printable area's corner at `mmPerPixel` within one device pixel
    // (and one rendered pixel for where an edge falls), and zbarimg's reading.
    void ExpectPage(const std::string& pdf, const std::string& bmp, const std::string& code,
                    double mmPerPixel) {
        ExpectTitleAndOnePage(pdf);

        const auto [originX, originY] = PrintableOrigin();
        const Box drawn = DarkBoxOfBmp(bmp);
        ASSERT_GE(drawn.left, 0) << "the BMP shows no bar";
        const double devicePixels = mmPerPixel / kMmPerInch * kRenderDpi; // per drawn pixel
        const std::string crop = work / "crop";
        const ProcessResult rendered = RunProcess(
            {"pdftoppm", "-r", std::to_string(kRenderDpi), "-gray", "-x", "0", "-y", "0", "-W",
             std::to_string(static_cast<int>(originX + 200 + (drawn.right + 1) * devicePixels)),
             "-H",
             std::to_string(static_cast<int>(originY + 200 + (drawn.bottom + 1) * devicePixels)),
             "-singlefile", pdf, crop});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        const Box printed = DarkBoxOfPgm(crop + ".pgm");
        constexpr double kTolerance = 2.0; // one device pixel and one rendered pixel
        EXPECT_NEAR(printed.left, originX + drawn.left * devicePixels, kTolerance);
        EXPECT_NEAR(printed.top, originY + drawn.top * devicePixels, kTolerance);
        EXPECT_NEAR(printed.right + 1, originX + (drawn.right + 1) * devicePixels, kTolerance);
        EXPECT_NEAR(printed.bottom + 1, originY + (drawn.bottom + 1) * devicePixels, kTolerance);

        const std::string page = work / "page";
        ASSERT_EQ(RenderPdfPage(pdf, page, 300, PagePixels::Grey).exitCode, 0);
        const ProcessResult read = ZbarRead(page + ".pgm");
        EXPECT_EQ(read.out, code + "\n") << "zbarimg read the printed page as: " << read.out;
    }

    TempFolder workFolder;
    std::filesystem::path work = workFolder.Path();

private:
    std::vector<std::string> AllPageLog() {
        std::ifstream log(Cups().Folder() / "log/page_log");
        return NonEmptyLines({std::istreambuf_iterator<char>(log), {}});
    }

    std::size_t m_pagesBefore = 0;
};

TEST_F(PrintCupsTest, CliPrintsOnePageThatReadsBack) {
    MakeDefault();
    // Eight characters with the asterisks: 192 pixels, 21.3 mm across.
    const std::string bmp = (work / "code.bmp").string();
    const ProcessResult printed =
        RunProcess({ORVANE_CLI, "-a", "-c", "red", "-p", "-o", bmp, "123456"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_THAT(printed.err, ::testing::MatchesRegex(
                                 "orvane-cli: printed on OrvanePDF \\(job OrvanePDF-[0-9]+\\): "
                                 "medium iso_a4_210x297mm, 300 dpi\n"));

    const auto pdfs = Pdfs();
    ASSERT_THAT(pdfs, SizeIs(1));
    EXPECT_THAT(Jobs(), SizeIs(1));
    EXPECT_THAT(PageLog(), ::testing::ElementsAre(PageOfTheJob("Orvane 1.2")));
    ExpectPage(pdfs[0], bmp, "123456", kCliMmPerPixel);
}

// A batch is one job of a page per code, each page the one a single code gets.
TEST_F(PrintCupsTest, CliBatchPrintsOneJobOfAPagePerCode) {
    MakeDefault();
    const std::string list = (work / "codes.txt").string();
    std::ofstream(list) << "42\n\n9876543210\n";
    ProcessOptions batchOptions;
    batchOptions.workingFolder = work;
    const ProcessResult printed = RunProcess({ORVANE_CLI, "-a", "-p", "-b", list}, batchOptions);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_THAT(RunProcess({"ls", work.string()}).out, Not(HasSubstr(".bmp"))) << "-p without -d";

    const auto pdfs = Pdfs();
    ASSERT_THAT(pdfs, SizeIs(1));
    EXPECT_THAT(Jobs(), SizeIs(1));
    EXPECT_EQ(PdfInfo(pdfs[0])["Pages"], "2");
    EXPECT_EQ(ReadPage(pdfs[0], 1), "42\n");
    EXPECT_EQ(ReadPage(pdfs[0], 2), "9876543210\n");
}

// A serial and the rows of a list print as a list does: one job of a page per code.
TEST_F(PrintCupsTest, CliPrintsASerialAndTheRowsOfAList) {
    MakeDefault();
    const std::string list = (work / "codes.txt").string();
    std::ofstream(list) << "42\n\n777\n9876543210\n";
    ProcessOptions inWork;
    inWork.workingFolder = work;
    const ProcessResult serial =
        RunProcess({ORVANE_CLI, "-a", "-p", "--serial", "99..100"}, inWork);
    ASSERT_EQ(serial.exitCode, 0) << serial.err;
    const ProcessResult rows =
        RunProcess({ORVANE_CLI, "-a", "-p", "-b", list, "--rows", "1,3"}, inWork);
    ASSERT_EQ(rows.exitCode, 0) << rows.err;

    const auto pdfs = Pdfs();
    ASSERT_THAT(pdfs, SizeIs(2));
    EXPECT_EQ(PdfInfo(pdfs[0])["Pages"], "2");
    EXPECT_EQ(ReadPage(pdfs[0], 1), "99\n");
    EXPECT_EQ(ReadPage(pdfs[0], 2), "100\n");
    EXPECT_EQ(PdfInfo(pdfs[1])["Pages"], "2");
    EXPECT_EQ(ReadPage(pdfs[1], 1), "42\n");
    EXPECT_EQ(ReadPage(pdfs[1], 2), "9876543210\n");
}

// An X display number that nothing serves: no socket of that number exists.
std::string DeadXDisplay() {
    int number = 99;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

// Printing needs no display: one that is gone, whoever set it, changes nothing, and Qt
// sees none of orvane-cli's arguments, which could otherwise choose its platform.
TEST_F(PrintCupsTest, CliPrintsWithoutAUsableDisplay) {
    MakeDefault();
    const std::string deadX = "DISPLAY=" + DeadXDisplay();
    const std::string goneWayland = "WAYLAND_DISPLAY=" + (work / "wayland-gone").string();
    const std::string list = (work / "codes.txt").string();
    std::ofstream(list) << "7\n8\n";
    struct Case {
        std::vector<std::string> run;     // through env(1), which sets the child's environment
        std::vector<std::string> printed; // the codes on the job's pages, in order
    };
    const Case cases[] = {
        {{"env", "-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY", deadX, ORVANE_CLI, "-a", "-p",
          "1"},
         {"1"}},
        {{"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", goneWayland, ORVANE_CLI, "-a", "-p",
          "2"},
         {"2"}},
        // -o takes "-platform" as the name of its file; 42 is the code.
        {{"env", "-u", "QT_QPA_PLATFORM", deadX, ORVANE_CLI, "-a", "-p", "-o", "-platform", "42"},
         {"42"}},
        {{"env", "-u", "QT_QPA_PLATFORM", deadX, ORVANE_CLI, "-a", "-p", "-b", list}, {"7", "8"}},
    };
    ProcessOptions inWork;
    inWork.workingFolder = work;
    for (const Case& c : cases) {
        const ProcessResult run = RunProcess(c.run, inWork);
        EXPECT_EQ(run.exitCode, 0) << c.printed[0] << ": " << run.err;
        EXPECT_THAT(run.err, ::testing::StartsWith("orvane-cli: printed on OrvanePDF "))
            << c.printed[0];
        EXPECT_EQ(NonEmptyLines(run.err).size(), 1u) << c.printed[0] << ": " << run.err;
    }

    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), std::size(cases));
    for (std::size_t i = 0; i < pdfs.size(); ++i) {
        const std::vector<std::string>& printed = cases[i].printed;
        EXPECT_EQ(PdfInfo(pdfs[i])["Pages"], std::to_string(printed.size()));
        for (std::size_t page = 0; page < printed.size(); ++page) {
            EXPECT_EQ(ReadPage(pdfs[i], static_cast<int>(page) + 1), printed[page] + "\n");
        }
    }
    EXPECT_EQ(ZbarRead(work / "-platform").out, "42\n");
}

TEST_F(PrintCupsTest, CliWithoutDefaultPrinterPrintsNothing) {
    const ProcessResult printed = RunProcess({ORVANE_CLI, "-a", "-p", "123456"});
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_THAT(printed.err, HasSubstr("orvane-cli: Default Printer Not Found.\n"));
    EXPECT_THAT(Pdfs(), IsEmpty());
    EXPECT_THAT(Jobs(), IsEmpty());
}

// A queue that turns jobs away takes none at the end of the print: the user is told, in
// the queue's own words, rather than left to believe the page was printed.
TEST_F(PrintCupsTest, CliReportsAJobThePrinterRefuses) {
    MakeDefault();
    ASSERT_EQ(RunProcess({"cupsreject", "-r", "out of labels", kQueue}).exitCode, 0);
    const ProcessResult printed = RunProcess({ORVANE_CLI, "-a", "-p", "123456"});
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_EQ(printed.err, "orvane-cli: the queue OrvanePDF does not accept jobs: out of labels\n");
    EXPECT_THAT(Pdfs(), IsEmpty());
    EXPECT_THAT(Jobs(), IsEmpty());
}

// A paused queue keeps the job: the user is told so, with the queue's reason, and that
// the job waits there; it prints once the queue is resumed.
TEST_F(PrintCupsTest, CliSaysAPausedQueueHoldsTheJob) {
    ASSERT_EQ(RunProcess({"cupsdisable", "-r", "lid open", kQueue}).exitCode, 0);
    const ProcessResult printed = RunProcess({ORVANE_CLI, "-a", "-p", "--printer", kQueue, "1"});
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_THAT(printed.err,
                ::testing::MatchesRegex("orvane-cli: the queue OrvanePDF is paused: lid open; job "
                                        "OrvanePDF-[0-9]+ waits in it until the queue is resumed "
                                        "\\(cupsenable OrvanePDF\\)\n"));
    EXPECT_THAT(RunProcess({"lpstat", "-o", kQueue}).out, HasSubstr(kQueue));
    ASSERT_EQ(RunProcess({"cupsenable", kQueue}).exitCode, 0);
    const auto pdfs = Pdfs();
    ASSERT_THAT(pdfs, SizeIs(1));
    EXPECT_EQ(ReadPage(pdfs[0]), "1\n");
}

// The queue is the one lp would take: LPDEST, else PRINTER (unless it is "lp"), else the
// user's lpoptions (~/.cups/lpoptions), else the system's (lpoptions in CUPS_SERVERROOT,
// /etc/cups on a machine); an instance is a queue with options of its own, such as its
// medium.
TEST_F(PrintCupsTest, CliChoosesTheQueueAsLpDoes) {
    struct Case {
        const char* name;
        const char* userOptions;   // ~/.cups/lpoptions
        const char* systemOptions; // CUPS_SERVERROOT/lpoptions
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        const char* queue;  // where it prints
        const char* medium; // and on what
    };
    const Case cases[] = {
        {"UserDefault", "Default Zebra203\n", "", {}, {}, "Zebra203", "custom_4x5in_4x5in"},
        {"SystemDefault", "", "Default Zebra300\n", {}, {}, "Zebra300", "custom_4x5in_4x5in"},
        {"UserOverSystem",
         "Default Zebra203\n",
         "Default Zebra300\n",
         {},
         {},
         "Zebra203",
         "custom_4x5in_4x5in"},
        {"Lpdest",
         "Default Zebra203\n",
         "",
         {"LPDEST=Zebra300", "PRINTER=Zebra203"},
         {},
         "Zebra300",
         "custom_4x5in_4x5in"},
        {"Printer",
         "Default Zebra203\n",
         "",
         {"PRINTER=Zebra300"},
         {},
         "Zebra300",
         "custom_4x5in_4x5in"},
        {"PrinterLp",
         "Default Zebra203\n",
         "",
         {"PRINTER=lp"},
         {},
         "Zebra203",
         "custom_4x5in_4x5in"},
        {"Instance",
         "Dest Zebra203/big media=na_index-4x6_4x6in\n",
         "",
         {},
         {"--printer", "Zebra203/big"},
         "Zebra203/big",
         "na_index-4x6_4x6in"},
        {"DefaultInstance",
         "Default Zebra203/big media=na_index-4x6_4x6in\n",
         "",
         {},
         {},
         "Zebra203/big",
         "na_index-4x6_4x6in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        TempFolder serverRoot;
        std::filesystem::create_directory(home / ".cups");
        std::ofstream(home / ".cups/lpoptions") << c.userOptions;
        std::ofstream(serverRoot / "lpoptions") << c.systemOptions;
        std::vector<std::string> run{"env",
                                     "-u",
                                     "LPDEST",
                                     "-u",
                                     "PRINTER",
                                     "HOME=" + home.Path().string(),
                                     "CUPS_SERVERROOT=" + serverRoot.Path().string()};
        run.insert(run.end(), c.environment.begin(), c.environment.end());
        run.insert(run.end(), {ORVANE_CLI, "-a", "-p"});
        run.insert(run.end(), c.arguments.begin(), c.arguments.end());
        run.push_back("42");
        const ProcessResult printed = RunProcess(run);
        EXPECT_EQ(printed.exitCode, 0) << printed.err;
        const std::string queue = std::string(c.queue).substr(0, std::string(c.queue).find('/'));
        EXPECT_THAT(printed.err, ::testing::MatchesRegex(
                                     "orvane-cli: printed on " + std::string(c.queue) + " \\(job " +
                                     queue + "-[0-9]+\\): medium " + c.medium + ", [0-9]+ dpi\n"));
    }
}

// How long a print may take to give up on a server that does not answer: the bound,
// shortened to 2 s for the test, and far more time for the program to start. Without the
// bound it took minutes.
constexpr auto kGivenUpWithin = 60s;

QApplication& App() {
    static int argc = 1;
    static char name[] = "orvane";
    static char* argv[] = {name, nullptr};
    // Made once and never destroyed: tearing Qt down among the static destructors at exit
    // is not safe.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

template <class T> T* Find(QWidget& parent, const char* text) {
    for (T* widget : parent.findChildren<T*>()) {
        if (widget->text().remove(QLatin1Char('&')) == QLatin1String(text)) {
            return widget;
        }
    }
    ADD_FAILURE() << "no control \"" << text << "\"";
    return nullptr;
}

// A server that stops answering once the page is drawn: handing the job over gives up
// within the bound, and the job reaches no printer.
TEST_F(PrintCupsTest, HandOverGivesUpOnAServerThatStopsAnswering) {
    MakeDefault();
    App();
    ::setenv("ORVANE_PRINT_TIMEOUT", "2", 1);
    QtPrinterDevice printer;
    ASSERT_TRUE(printer.QueryDefaultPrinter());
    ASSERT_GE(printer.StartDoc(kPrintJobName), 0);
    ASSERT_GE(printer.StartPage(), 0);
    const std::vector<std::uint8_t> whiteRows(4 * 100, 0xFF); // one character's rows
    ASSERT_TRUE(printer.StretchImage(0, 0, 100, 100, PrintImageInfo(1), whiteRows.data()));
    ASSERT_TRUE(printer.EndPage());

    const FakePrintServer silent(work / "silent.sock", FakePrintServer::Misbehaviour::Silent);
    cupsSetServer(silent.Path().c_str()); // this thread's server from now on
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer.EndDoc());
    EXPECT_LT(std::chrono::steady_clock::now() - started, kGivenUpWithin);
    cupsSetServer(nullptr); // CUPS_SERVER again
    ::unsetenv("ORVANE_PRINT_TIMEOUT");

    EXPECT_THAT(Jobs(), IsEmpty());
}

// The main dialog, shown offscreen; the barcode is generated as a user would.
class PrintFromDialogTest : public PrintCupsTest {
protected:
    void SetUp() override {
        PrintCupsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        App();
        m_dialog = std::make_unique<CMainDialog>();
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    void Generate(const char* code) {
        auto* edit = m_dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QLatin1String(code));
        Find<QCheckBox>(*m_dialog, "Add Asterisk")->setChecked(true);
        QTest::mouseClick(Find<QPushButton>(*m_dialog, "Generate BarCode"), Qt::LeftButton);
    }

    // Clicks "Print Bar Code"; the text and caption of the box it shows, if any, which is
    // then closed with OK.
    std::pair<std::string, std::string> Print() {
        auto seen = std::make_shared<std::pair<std::string, std::string>>();
        auto* timer = new QTimer(m_dialog.get());
        QObject::connect(timer, &QTimer::timeout, [timer, seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *seen = {box->text().toStdString(), box->windowTitle().toStdString()};
                timer->stop();
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer->start(20);
        QTest::mouseClick(Find<QPushButton>(*m_dialog, "Print Bar Code"), Qt::LeftButton);
        timer->stop();
        return *seen;
    }

    std::unique_ptr<CMainDialog> m_dialog;
};

TEST_F(PrintFromDialogTest, PrintsOnePageThatReadsBack) {
    MakeDefault();
    Generate("123456");
    const auto message = Print();
    EXPECT_THAT(message.first, IsEmpty()) << "the print showed \"" << message.first << "\"";

    const auto pdfs = Pdfs();
    ASSERT_THAT(pdfs, SizeIs(1));
    EXPECT_THAT(Jobs(), SizeIs(1));
    EXPECT_THAT(PageLog(), ::testing::ElementsAre(PageOfTheJob("Orvane 1.2")));
    // The same barcode as the command-line tool writes it.
    const std::string bmp = (work / "code.bmp").string();
    ASSERT_EQ(RunProcess({ORVANE_CLI, "-a", "-o", bmp, "123456"}).exitCode, 0);
    ExpectPage(pdfs[0], bmp, "123456", kMmPerPixel);
}

TEST_F(PrintFromDialogTest, WithoutDefaultPrinterSaysSoAndPrintsNothing) {
    Generate("123456");
    EXPECT_EQ(Print(), std::make_pair(std::string("Default Printer Not Found."),
                                      std::string("Print Cancelled")));
    EXPECT_THAT(Pdfs(), IsEmpty());
    EXPECT_THAT(Jobs(), IsEmpty());
}

} // namespace
