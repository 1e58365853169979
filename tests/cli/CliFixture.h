#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RunProcess.h"
#include "barcode/CCode39Symbol.h"
#include "output/BarcodeBmp.h"
#include "tests/output/MemoryFile.h"
#include "tests/output/TempFolder.h"

#ifndef ORVANE_CLI
#error "ORVANE_CLI must name the orvane-cli binary"
#endif

using Bytes = std::vector<std::uint8_t>;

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

// The BMP file of a code as the library writes it.
inline Bytes LibraryBmp(const std::string& code, bool asterisk, BarColor color) {
    CCode39Symbol symbol;
    symbol.SetAsterisks(asterisk);
    symbol.SetText(code.c_str());
    MemoryFile file;
    WriteBarcodeBmp(file, symbol, color);
    return file.Bytes();
}

inline Bytes AsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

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
