// The Debian package that `make package` makes: its files, its control fields, lintian's
// verdict, and the programs run from the package unpacked into a folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/Bytes.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowlessBmp.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kDeb = ORVANE_DEB;
const std::string kMultiarch = ORVANE_MULTIARCH;

// The paths of the plain files in the package, without the leading ".": the last field
// of each line of dpkg-deb's listing whose mode starts with "-".
std::set<std::string> PackagedFiles() {
    const ProcessResult list = RunProcess({"dpkg-deb", "--contents", kDeb});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::set<std::string> files;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t path = line.rfind(" ./");
        if (line.rfind('-', 0) == 0 && path != std::string::npos) {
            files.insert(line.substr(path + 2));
        }
    }
    return files;
}

std::string Field(const char* name) {
    const ProcessResult field = RunProcess({"dpkg-deb", "--field", kDeb, name});
    EXPECT_EQ(field.exitCode, 0) << field.err;
    return field.out;
}

TEST(Package, HoldsEveryFileWhereDebianWantsIt) {
    const std::set<std::string> files = PackagedFiles();
    const std::string expected[] = {
        "/usr/bin/orvane",
        "/usr/bin/orvane-cli",
        "/usr/lib/" + kMultiarch + "/orvane/orvane-cli-pages.so",
        "/usr/lib/" + kMultiarch + "/orvane/orvane-print.so",
        "/usr/share/orvane/orvane.html",
        "/usr/share/applications/org.orvane.Orvane.desktop",
        "/usr/share/metainfo/org.orvane.Orvane.metainfo.xml",
        "/usr/share/icons/hicolor/16x16/apps/orvane.png",
        "/usr/share/icons/hicolor/32x32/apps/orvane.png",
        "/usr/share/icons/hicolor/scalable/apps/orvane.svg",
        "/usr/share/man/man1/orvane.1.gz",
        "/usr/share/man/man1/orvane-cli.1.gz",
        "/usr/share/bash-completion/completions/orvane-cli",
        "/usr/share/zsh/vendor-completions/_orvane-cli",
        "/usr/share/doc/orvane/copyright",
        "/usr/share/doc/orvane/changelog.gz",
    };
    for (const std::string& file : expected) {
        EXPECT_EQ(files.count(file), 1u) << file;
    }
    EXPECT_EQ(files.size(), std::size(expected)) << "nothing else";
}

TEST(Package, NamesItsLibrariesByShlibdepsAndRecommendsTheLabelTemplates) {
    EXPECT_EQ(Field("Package"), "orvane\n");
    EXPECT_EQ(Field("Version"), ORVANE_VERSION "\n");
    const std::string depends = Field("Depends");
    for (const char* library :
         {"libc6 (>=", "libstdc++6 (>=", "libqt6widgets6 (>=", "libqt6printsupport6 (>=",
          "libcups2 (>=", "libcairo2 (>=", "libxml2 (>=", "libcsv3 (>=", "libdeflate0 (>="}) {
        EXPECT_THAT(depends, HasSubstr(library));
    }
    EXPECT_EQ(Field("Recommends"), "glabels-data\n");
}

// apt search looks at a package's name and description: what a user looks for finds it,
// labels, lists and printing as well as barcodes.
TEST(Package, IsDescribedByWhatOrvaneCliMakes) {
    const std::string description = Lowercase(Field("Description"));
    for (const char* word : {"barcode", "code 39", "label", "list", "csv", "print"}) {
        EXPECT_THAT(description, HasSubstr(word)) << word;
    }
}

TEST(Package, LintianFindsNoError) {
    // Lintian leaves a cache file in its TMPDIR: a folder of the test's.
    TempFolder scratch;
    const ProcessResult lintian =
        RunProcess({"env", "TMPDIR=" + scratch.Path().string(), "lintian", "--no-cfg", kDeb});
    EXPECT_THAT(lintian.out + lintian.err, Not(HasSubstr("E: "))) << lintian.out << lintian.err;
    // Anything else lintian has to say shows in the test's output.
    std::cout << lintian.out;
}

TEST(Package, UnpackedItsProgramsRunAndWriteABmp) {
    TempFolder folder;
    ASSERT_EQ(RunProcess({"dpkg", "-x", kDeb, folder.Path().string()}).exitCode, 0);
    const std::string bin = folder / "usr/bin";

    EXPECT_EQ(RunProcess({bin + "/orvane-cli", "--version"}).out,
              "orvane-cli " ORVANE_VERSION "\n");
    // Without a display, as on a build machine.
    EXPECT_EQ(
        RunProcess({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", bin + "/orvane", "--version"})
            .out,
        "orvane " ORVANE_VERSION "\n");

    const ProcessResult write =
        RunProcess({bin + "/orvane-cli", "-a", "-o", folder / "a.bmp", "42"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(ReadBytes(folder / "a.bmp"), WindowlessBmp("42", true, BarColor::Black));

    // -p finds its module in the package's library folder: printing starts, and cannot
    // reach a CUPS server that is not there.
    const std::string server = folder / "no-cups.sock";
    const ProcessResult print =
        RunProcess({"env", "CUPS_SERVER=" + server, bin + "/orvane-cli", "-p", "42"});
    EXPECT_EQ(print.exitCode, 1);
    EXPECT_THAT(print.err, HasSubstr("orvane-cli: cannot reach the print server (" + server + ")"))
        << print.err;
}

} // namespace
