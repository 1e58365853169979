// What `cmake --install` puts into a folder, checked with the tools that read it: man, bash,
// zsh, desktop-file-validate and appstreamcli.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/Bytes.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const fs::path kRoot = ORVANE_INSTALL_ROOT;
const std::string kCli = (kRoot / "bin/orvane-cli").string();

// The text with every run of blanks made one blank.
std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (const char c : text) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') {
            squeezed += c;
        }
    }
    return squeezed;
}

// The lines of the installed orvane-cli's usage: the first paragraph of --help, without
// "Usage:" and the indentation.
std::vector<std::string> UsageLines() {
    const ProcessResult help = RunProcess({kCli, "--help"});
    std::vector<std::string> lines;
    std::istringstream in(help.out);
    for (std::string line; std::getline(in, line) && !line.empty();) {
        if (line.rfind("Usage:", 0) == 0) {
            line.erase(0, 6);
        }
        line.erase(0, line.find_first_not_of(' '));
        lines.push_back(Squeezed(line));
    }
    return lines;
}

// The long options that the installed orvane-cli's --help lists.
std::set<std::string> LongOptions() {
    const std::string help = RunProcess({kCli, "--help"}).out;
    std::set<std::string> options;
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        const std::size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        if (end > at + 2) {
            options.insert(help.substr(at, end - at));
        }
    }
    return options;
}

// The short options that the installed orvane-cli's --help lists: "-a" of "  -a, --asterisk".
std::set<std::string> ShortOptions() {
    std::istringstream help(RunProcess({kCli, "--help"}).out);
    std::set<std::string> options;
    for (std::string line; std::getline(help, line);) {
        if (line.size() > 6 && line.starts_with("  -") && line.substr(4, 4) == ", --") {
            options.insert(line.substr(2, 2));
        }
    }
    return options;
}

struct ManCase {
    const char* program;
};

void PrintTo(const ManCase& c, std::ostream* os) { *os << c.program; }

class InstalledManPage : public ::testing::TestWithParam<ManCase> {};

TEST_P(InstalledManPage, RendersWithoutWarningsWithEverySection) {
    const std::string program = GetParam().program;
    const fs::path page = kRoot / "share/man/man1" / (program + ".1.gz");
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    // Wide enough for the paths under this test's long prefix.
    const ProcessResult man =
        RunProcess({"env", "MANWIDTH=250", "man", "--warnings", "-l", page.string()});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_THAT(man.err, IsEmpty());
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT",
                                "FILES", "EXAMPLES", "SEE ALSO"}) {
        EXPECT_THAT(man.out, HasSubstr("\n" + std::string(section) + "\n")) << section;
    }
    // The files it names are where this installation put them, under its prefix (not the
    // build's).
    const std::vector<fs::path> files =
        program == "orvane"
            ? std::vector<fs::path>{"share/orvane/orvane.html", "lib/orvane/orvane-print.so"}
            : std::vector<fs::path>{"lib/orvane/orvane-cli-pages.so"};
    for (const fs::path& file : files) {
        EXPECT_TRUE(fs::is_regular_file(kRoot / file)) << file;
        EXPECT_THAT(man.out, HasSubstr("\n       " + (kRoot / file).string() + "\n")) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledManPage,
                         ::testing::Values(ManCase{"orvane"}, ManCase{"orvane-cli"}),
                         [](const ::testing::TestParamInfo<ManCase>& info) {
                             std::string name = info.param.program;
                             std::erase(name, '-');
                             return name;
                         });

TEST(InstalledManPage, SynopsisOfOrvaneCliHoldsEveryFormOfUse) {
    const ProcessResult man = RunProcess(
        {"env", "MANWIDTH=200", "man", "-l", (kRoot / "share/man/man1/orvane-cli.1.gz").string()});
    const std::size_t start = man.out.find("SYNOPSIS\n");
    const std::size_t end = man.out.find("\nDESCRIPTION\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string synopsis = Squeezed(man.out.substr(start, end - start));
    const std::vector<std::string> usage = UsageLines();
    ASSERT_GE(usage.size(), 2u);
    for (const std::string& line : usage) {
        EXPECT_THAT(synopsis, HasSubstr(line));
    }
}

// What a user looks for finds orvane-cli with `man -k`: labels and lists as well as
// barcodes, in the pages' index that mandb makes, as it does of the system's pages.
TEST(InstalledManPage, ManKFindsOrvaneCliByWhatItMakes) {
    TempFolder folder;
    const fs::path pages = folder.Path() / "man";
    fs::copy(kRoot / "share/man", pages, fs::copy_options::recursive);
    const ProcessResult index = RunProcess({"mandb", "--quiet", pages.string()});
    ASSERT_EQ(index.exitCode, 0) << index.err;
    for (const char* word : {"barcode", "label", "list", "print"}) {
        const ProcessResult found =
            RunProcess({"env", "MANPATH=" + pages.string(), "man", "-k", word});
        EXPECT_THAT(found.out, HasSubstr("orvane-cli (1)")) << word;
    }
}

TEST(InstalledCompletion, BashCompletesOptionsColoursFoldersAndFormats) {
    const fs::path script = kRoot / "share/bash-completion/completions/orvane-cli";
    ASSERT_TRUE(fs::is_regular_file(script));
    EXPECT_EQ(RunProcess({"bash", "-n", script.string()}).exitCode, 0);

    // Completes the last word of each line as bash-completion does, with the installed
    // orvane-cli.
    const std::string complete =
        "source /usr/share/bash-completion/bash_completion && source '" + script.string() +
        "' && PATH='" + (kRoot / "bin").string() +
        "':$PATH && for line in 'orvane-cli -' 'orvane-cli -c ' 'orvane-cli --color=r' "
        "'orvane-cli -d ' 'orvane-cli -f ' 'orvane-cli --template Avery' "
        "'orvane-cli --font DejaVu'; do read -ra COMP_WORDS "
        "<<<\"$line\"; [[ $line == *' ' ]] && "
        "COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$line; "
        "COMP_POINT=${#line}; COMPREPLY=(); _orvane_cli orvane-cli; echo \"${COMPREPLY[*]}\"; "
        "done; "
        // Inside the quotes the user opened, one product a line as it is.
        "COMP_WORDS=(orvane-cli --template '\"Avery 516'); COMP_CWORD=2; "
        "COMP_LINE='orvane-cli --template \"Avery 516'; COMP_POINT=${#COMP_LINE}; COMPREPLY=(); "
        "_orvane_cli orvane-cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
    ProcessOptions inRoot;
    inRoot.workingFolder = kRoot;
    const ProcessResult bash = RunProcess({"bash", "-c", complete}, inRoot);
    ASSERT_EQ(bash.exitCode, 0) << bash.err;
    std::istringstream lines(bash.out);
    std::string options, colours, coloursFromR, folders, formats, templates, fonts;
    std::getline(lines, options);
    std::getline(lines, colours);
    std::getline(lines, coloursFromR);
    std::getline(lines, folders);
    std::getline(lines, formats);
    std::getline(lines, templates);
    std::getline(lines, fonts);
    std::istringstream offeredOptions(options);
    const std::set<std::string> optionWords{std::istream_iterator<std::string>(offeredOptions), {}};
    for (const std::string& option : LongOptions()) {
        EXPECT_THAT(optionWords, ::testing::Contains(option));
    }
    EXPECT_THAT(ShortOptions(), ::testing::Contains("-V")) << "the short options are found";
    for (const std::string& option : ShortOptions()) {
        EXPECT_THAT(optionWords, ::testing::Contains(option));
    }
    EXPECT_EQ(colours, "black red green blue");
    EXPECT_EQ(coloursFromR, "red");
    std::istringstream words(folders);
    const std::set<std::string> offered{std::istream_iterator<std::string>(words), {}};
    EXPECT_EQ(offered, (std::set<std::string>{"bin", "lib", "share"})) << "-d offers folders";
    EXPECT_EQ(formats, "bmp png svg pdf");
    // Product names from --list-templates, quoted as the command line needs them.
    EXPECT_THAT(templates, HasSubstr("Avery\\ 5160 "));
    EXPECT_THAT(templates, Not(HasSubstr("Dymo")));
    // Installed font families, quoted the same way.
    EXPECT_THAT(fonts, HasSubstr("DejaVu\\ Sans"));
    std::vector<std::string> quoted;
    for (std::string line; std::getline(lines, line);) {
        quoted.push_back(line);
    }
    EXPECT_THAT(quoted, ::testing::Contains("Avery 5160"));
    EXPECT_THAT(quoted, ::testing::Each(::testing::StartsWith("Avery 516")));
}

TEST(InstalledCompletion, ZshParsesAndKnowsEveryOption) {
    const fs::path script = kRoot / "share/zsh/vendor-completions/_orvane-cli";
    ASSERT_TRUE(fs::is_regular_file(script));
    const ProcessResult zsh = RunProcess({"zsh", "-n", script.string()});
    EXPECT_EQ(zsh.exitCode, 0) << zsh.err;
    const std::string text = ReadText(script);
    EXPECT_THAT(text, HasSubstr("#compdef orvane-cli\n"));
    // An option's own entry, not another's exclusion of it: "(--sync)--sync[...", "*--text=",
    // "{-c+,--color=}".
    const auto hasEntry = [&text](const std::string& option) {
        for (std::size_t at = text.find(option); at != std::string::npos;
             at = text.find(option, at + 1)) {
            const std::size_t end = at + option.size();
            if (at > 0 && std::string_view(")*{,").find(text[at - 1]) != std::string_view::npos &&
                end < text.size() &&
                std::string_view("+=[,}").find(text[end]) != std::string_view::npos) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& option : LongOptions()) {
        EXPECT_TRUE(hasEntry(option)) << option << ": a line for each option of --help";
    }
    for (const std::string& option : ShortOptions()) {
        EXPECT_TRUE(hasEntry(option)) << option << ": each short option of --help";
    }
    EXPECT_THAT(text, HasSubstr(":format:(bmp png svg pdf)"));
}

TEST(InstalledDesktopEntry, ValidatesWithoutHintsAndNamesTheInstalledIcon) {
    const fs::path entry = kRoot / "share/applications/org.orvane.Orvane.desktop";
    const ProcessResult validate = RunProcess({"desktop-file-validate", entry.string()});
    EXPECT_EQ(validate.exitCode, 0);
    EXPECT_EQ(validate.out + validate.err, "");
    const std::string text = ReadText(entry);
    EXPECT_THAT(text, HasSubstr("\nExec=orvane\n"));
    EXPECT_THAT(text, HasSubstr("\nIcon=orvane\n"));
    for (const char* icon :
         {"16x16/apps/orvane.png", "32x32/apps/orvane.png", "scalable/apps/orvane.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(kRoot / "share/icons/hicolor" / icon)) << icon;
    }
    EXPECT_TRUE(fs::is_regular_file(kRoot / "share/orvane/orvane.html"));
}

TEST(InstalledMetainfo, ValidatesAndLaunchesTheInstalledDesktopEntry) {
    const fs::path metainfo = kRoot / "share/metainfo/org.orvane.Orvane.metainfo.xml";
    const ProcessResult validate =
        RunProcess({"appstreamcli", "validate", "--no-net", "--no-color", metainfo.string()});
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    EXPECT_THAT(validate.out, Not(HasSubstr("W:"))) << validate.out;
    const std::string text = ReadText(metainfo);
    EXPECT_THAT(text, HasSubstr("<id>org.orvane.Orvane</id>"));
    EXPECT_THAT(
        text, HasSubstr("<launchable type=\"desktop-id\">org.orvane.Orvane.desktop</launchable>"));
    EXPECT_TRUE(fs::is_regular_file(kRoot / "share/applications/org.orvane.Orvane.desktop"));
    for (const char* binary : {"orvane", "orvane-cli"}) {
        EXPECT_THAT(text, HasSubstr("<binary>" + std::string(binary) + "</binary>"));
        EXPECT_TRUE(fs::is_regular_file(kRoot / "bin" / binary)) << binary;
    }
}

// A software centre's search finds the programs by what orvane-cli makes too: the summary
// names labels, the description labels, lists and printing.
TEST(InstalledMetainfo, SpeaksOfLabelsListsAndPrinting) {
    const std::string metainfo = (kRoot / "share/metainfo/org.orvane.Orvane.metainfo.xml").string();
    const auto text = [&](const char* path) {
        const ProcessResult xpath =
            RunProcess({"xmllint", "--xpath", std::string("string(") + path + ")", metainfo});
        EXPECT_EQ(xpath.exitCode, 0) << xpath.err;
        return Lowercase(xpath.out);
    };
    EXPECT_THAT(text("/component/summary"), HasSubstr("label"));
    const std::string description = text("/component/description");
    for (const char* word : {"barcode", "label", "list", "print"}) {
        EXPECT_THAT(description, HasSubstr(word)) << word;
    }
}

} // namespace
