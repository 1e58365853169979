#include <cstdio>
#include <new>

#include "CodeCheck.h"
#include "Commands.h"
#include "StdoutFile.h"
#include "barcode/CCode39Symbol.h"
#include "output/AtomicFile.h"
#include "output/BarcodeBmp.h"
#include "output/FileError.h"

void Complain(const std::string& message) {
    std::fprintf(stderr, "orvane-cli: %s\n", message.c_str());
}

int WriteOne(const CliOptions& options) {
    if (const auto refusal = CheckCode(options.code, options.asterisk)) {
        Complain(*refusal);
        return kExitUsage;
    }
    CCode39Symbol symbol;
    symbol.SetAsterisks(options.asterisk);
    symbol.SetText(options.code.c_str());
    try {
        if (options.output == "-") {
            StdoutFile file;
            WriteBarcodeBmp(file, symbol, options.color);
            file.Commit();
        } else {
            AtomicFile file(options.output);
            WriteBarcodeBmp(file, symbol, options.color);
            file.Commit();
        }
    } catch (const FileError& error) {
        Complain("cannot write " + error.Path() + ": " + error.Reason());
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        Complain("Insufficient Memory!");
        return kExitFailure;
    }
    return kExitSuccess;
}
