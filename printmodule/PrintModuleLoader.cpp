#include "PrintModuleLoader.h"

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <system_error>

#include "PrintModule.h"
#include "platform/files/LoadedModule.h"

namespace {

struct PrinterEntries {
    decltype(&orvane_printer_new_v1) create = nullptr;
    decltype(&orvane_printer_delete_v1) destroy = nullptr;
};

// Loads the module and finds its entry points; false with `failure` set when it cannot.
bool Load(PrinterEntries& entries, std::string& failure) {
    LoadedModule module(ORVANE_PRINT_MODULE);
    if (!module.Loaded()) {
        failure = module.Error();
        return false;
    }
    PrinterEntries found;
    found.create = module.Entry<decltype(found.create)>("orvane_printer_new_v1");
    found.destroy = module.Entry<decltype(found.destroy)>("orvane_printer_delete_v1");
    if (found.create == nullptr || found.destroy == nullptr) {
        module.Unload();
        failure = module.Path() + " is not the print module of this version of the program";
        return false;
    }
    entries = found;
    return true;
}

// A print job's spool file is made in the temporary folder that TMPDIR names. A TMPDIR
// that names no folder (one since removed) would leave Qt none at all, and the file would
// be made in the root folder: /tmp stands in for it, as where TMPDIR is not set.
void KeepTheTemporaryFolderUsable() {
    const QByteArray folder = qgetenv("TMPDIR");
    std::error_code ec;
    if (!folder.isEmpty() && !std::filesystem::is_directory(folder.constData(), ec)) {
        qputenv("TMPDIR", "/tmp");
    }
}

} // namespace

ModulePrinter NewModulePrinter(std::string& failure) {
    KeepTheTemporaryFolderUsable();
    static PrinterEntries entries;
    if (entries.create == nullptr && !Load(entries, failure)) {
        failure = "Printing is not available: " + failure;
        return {nullptr, [](void*) {}};
    }
    return {static_cast<PrinterDevice*>(entries.create()), entries.destroy};
}
