#include <new>

#include "CodeCheck.h"
#include "Commands.h"
#include "PrintModule.h"
#include "StdoutFile.h"
#include "barcode/CCode39Symbol.h"
#include "output/BarcodeBmp.h"
#include "output/FileError.h"
#include "platform/AtomicFile.h"

namespace {

int WriteFile(const CliOptions& options, const CCode39Symbol& symbol) {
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

} // namespace

int WriteOne(const CliOptions& options, PrintModule& printing) {
    // Printing alone leaves an empty code to the Print command, which says there is no data.
    const bool printOnly = options.print && !options.writeFiles;
    if (const auto refusal = CheckCode(options.code, options.asterisk || printOnly)) {
        Complain(*refusal);
        return kExitUsage;
    }
    if (options.writeFiles) {
        CCode39Symbol symbol;
        symbol.SetAsterisks(options.asterisk);
        symbol.SetText(options.code.c_str());
        if (const int status = WriteFile(options, symbol); status != kExitSuccess) {
            return status;
        }
    }
    if (options.print && !printing.Print(options.code, options.asterisk, options.color)) {
        return kExitFailure;
    }
    return kExitSuccess;
}
