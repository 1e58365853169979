#include "PrintModule.h"

#include "Commands.h"
#include "PrintEntry.h"
#include "QtModule.h"

bool PrintModule::Open() {
    if (!QtModule::Available()) {
        Complain("printing is not available in this build");
        return false;
    }
    std::string error;
    const auto open = m_module.Find<decltype(orvane_print_open_v2)>("orvane_print_open_v2", error);
    m_printCode = m_module.Find<decltype(orvane_print_code_v2)>("orvane_print_code_v2", error);
    m_close = m_module.Find<decltype(orvane_print_close_v2)>("orvane_print_close_v2", error);
    if (open == nullptr || m_printCode == nullptr || m_close == nullptr) {
        Complain(error);
        return false;
    }
    m_session = open();
    return true;
}

bool PrintModule::Print(const std::string& code, bool asterisks, BarColor color) {
    if (m_session == nullptr && !Open()) {
        return false;
    }
    return m_printCode(m_session, code.c_str(), asterisks ? 1 : 0, static_cast<int>(color)) != 0;
}

PrintModule::~PrintModule() {
    if (m_session != nullptr) {
        m_close(m_session);
    }
}
