#include "PrintReports.h"

#include <cstdlib>
#include <new>

#include "cli/Commands.h"
#include "output/files/FileError.h"
#include "output/images/EncodeError.h"

namespace {

// The queue a print was asked for by name, for a message: --printer, else LPDEST, else
// PRINTER (unless it is "lp"), as CUPS's lp takes them; empty for the default printer.
std::string QueueAskedFor(const PageTargets& targets) {
    if (!targets.printer.empty()) {
        return targets.printer;
    }
    if (const char* lpdest = std::getenv("LPDEST"); lpdest != nullptr && *lpdest != '\0') {
        return lpdest;
    }
    if (const char* printer = std::getenv("PRINTER");
        printer != nullptr && *printer != '\0' && std::string(printer) != "lp") {
        return printer;
    }
    return {};
}

} // namespace

std::string FailureText(std::exception_ptr failure, const std::string& path) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const FileError& error) {
        return "cannot write " + error.Path() + ": " + error.Reason();
    } catch (const EncodeError& error) {
        return "cannot make " + path + ": " + error.what();
    } catch (const std::bad_alloc&) {
        return "Insufficient Memory!";
    } catch (const std::exception& error) {
        return error.what();
    }
}

PrintFailureReport ReportTo(const CupsPrinter& printer, const PageTargets& targets) {
    return [&printer, queue = QueueAskedFor(targets)](PrintFailure failure) {
        if (!printer.Problem().empty()) {
            Complain(printer.Problem());
        } else if (failure == PrintFailure::NoPrinter && !queue.empty()) {
            Complain("no printer queue \"" + queue + "\" (lpstat -p lists them)");
        } else {
            Complain(PrintMessageOf(failure).text);
        }
    };
}

int PrintFailed(const CupsPrinter& printer) {
    if (printer.Found() == CupsPrinter::Lookup::NoMedium) {
        return kExitUsage;
    }
    if (const std::string why = FailureText(printer.Failure(), "the print job"); !why.empty()) {
        Complain(why);
    }
    return kExitFailure;
}

void TellPrinted(const CupsPrinter& printer, const PageTargets& targets) {
    if (!targets.quiet) {
        Complain("printed " + printer.Printed());
    }
}
