#include "PrintModule.h"

#include <cstdlib>

#include "CliOptions.h"
#include "Commands.h"
#include "PrintEntry.h"
#include "QtModule.h"

namespace {

std::vector<const char*> CStrings(const std::vector<std::string>& codes) {
    std::vector<const char*> pointers;
    pointers.reserve(codes.size());
    for (const std::string& code : codes) {
        pointers.push_back(code.c_str());
    }
    return pointers;
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

} // namespace

std::string PrinterQueue(const CliOptions& options) {
    if (!options.printer.empty()) {
        return options.printer;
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

template <class Function> Function* PrintModule::Find(const char* name) {
    if (!QtModule::Available()) {
        Complain("printing and label pages are not available in this build");
        return nullptr;
    }
    std::string error;
    Function* entry = m_module.Find<Function>(name, error);
    if (entry == nullptr) {
        Complain(error);
    }
    return entry;
}

bool PrintModule::Open() {
    if (m_session != nullptr) {
        return true;
    }
    const auto open = Find<decltype(orvane_print_open_v3)>("orvane_print_open_v3");
    if (open == nullptr ||
        Find<decltype(orvane_print_close_v3)>("orvane_print_close_v3") == nullptr) {
        return false;
    }
    m_session = open();
    return true;
}

bool PrintModule::Print(const std::vector<std::string>& codes, const CliOptions& options) {
    const auto print = Find<decltype(orvane_print_codes_v3)>("orvane_print_codes_v3");
    if (print == nullptr || !Open()) {
        return false;
    }
    const std::vector<const char*> pointers = CStrings(codes);
    const std::string queue = PrinterQueue(options);
    return print(m_session, pointers.data(), pointers.size(), options.asterisk ? 1 : 0,
                 OrNull(queue)) != 0;
}

int PrintModule::Labels(const std::vector<std::string>& codes, const CliOptions& options) {
    const auto labels = Find<decltype(orvane_print_labels_v3)>("orvane_print_labels_v3");
    // PDF pages need no Qt application; printing does.
    if (labels == nullptr || (options.print && !Open())) {
        return kExitFailure;
    }
    const LabelOptions& label = *options.labels;
    const std::vector<const char*> pointers = CStrings(codes);
    const std::string queue = PrinterQueue(options);
    const orvane_label_job_v3 job{
        OrNull(label.templateName),
        OrNull(label.templateFile),
        OrNull(label.media),
        pointers.data(),
        pointers.size(),
        options.asterisk ? 1 : 0,
        label.skip,
        label.copies,
        label.xdim.value_or(0),
        label.quietZone,
        OrNull(options.output),
        options.print ? 1 : 0,
        OrNull(queue),
    };
    return labels(m_session, &job);
}

int PrintModule::ListTemplates(const CliOptions& options) {
    const auto list = Find<decltype(orvane_list_templates_v3)>("orvane_list_templates_v3");
    if (list == nullptr) {
        return kExitFailure;
    }
    return list(OrNull(options.labels ? options.labels->templateFile : std::string()),
                options.listWord.c_str());
}

PrintModule::~PrintModule() {
    if (m_session != nullptr) {
        std::string error;
        m_module.Find<decltype(orvane_print_close_v3)>("orvane_print_close_v3", error)(m_session);
    }
}
