#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowlessBmp.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

// What orvane-cli says, once per run, when it makes a barcode without -a.
inline const std::string kUnscannableWarning =
    "orvane-cli: warning: without the start/stop character '*' no scanner can read the "
    "barcode: use -a\n";

// What the glyphs' refusal of a letter adds: the symbol that draws it.
inline const std::string kLettersHint =
    " (--style standard draws letters, space and - . $ / + % too)";

// Runs orvane-cli in a fresh empty folder of its own.
class CliTest : public testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, ProcessOptions options = {}) {
        args.insert(args.begin(), ORVANE_CLI);
        options.workingFolder = folder.Path();
        return RunProcess(args, options);
    }

    TempFolder folder;
};

// The lines of a text, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// orvane-cli making labels from lists in its folder: the PDF's text read back with
// pdftotext, its pages counted with pdfinfo.
class CliLabelsTest : public CliTest {
protected:
    void WriteList(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // The PDF's text, its lines without blank ones and page breaks.
    std::vector<std::string> TextOf(const std::string& pdf) {
        const ProcessResult r = RunProcess({"pdftotext", folder / pdf, "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> lines;
        for (std::string line : Lines(r.out)) {
            line.erase(0, line.find_first_not_of('\f'));
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    int PagesOf(const std::string& pdf) {
        const ProcessResult r = RunProcess({"pdfinfo", folder / pdf});
        std::smatch pages;
        EXPECT_TRUE(std::regex_search(r.out, pages, std::regex("Pages: +([0-9]+)"))) << r.out;
        return pages.empty() ? 0 : std::stoi(pages[1]);
    }
};
