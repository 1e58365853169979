#include "PrintModule.h"

#include "Commands.h"

#ifdef ORVANE_PRINT_MODULE

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "PrintEntry.h"

namespace {

// The module is looked for only where the build or the installation put it, relative to
// the running program: never through the library path or the current folder, so that no
// other file can be run in its place.
std::filesystem::path ModulePath(std::error_code& ec) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (program.parent_path() / ORVANE_PRINT_MODULE).lexically_normal();
}

} // namespace

bool PrintModule::Load() {
    std::error_code ec;
    const std::filesystem::path path = ModulePath(ec);
    if (ec) {
        Complain("cannot find the print module: /proc/self/exe: " + ec.message());
        return false;
    }
    // The module stays loaded until the program ends: Qt and CUPS are not made to be
    // unloaded while the process runs on.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        Complain("cannot load the print module " + path.string() + ": " + dlerror());
        return false;
    }
    const auto open =
        reinterpret_cast<decltype(&orvane_print_open_v2)>(dlsym(handle, "orvane_print_open_v2"));
    m_printCode =
        reinterpret_cast<decltype(&orvane_print_code_v2)>(dlsym(handle, "orvane_print_code_v2"));
    m_close =
        reinterpret_cast<decltype(&orvane_print_close_v2)>(dlsym(handle, "orvane_print_close_v2"));
    if (open == nullptr || m_printCode == nullptr || m_close == nullptr) {
        Complain("cannot load the print module " + path.string() +
                 ": it lacks the entry points of this version of orvane-cli");
        return false;
    }
    m_session = open();
    return true;
}

bool PrintModule::Print(const std::string& code, bool asterisks, BarColor color) {
    if (m_session == nullptr && !Load()) {
        return false;
    }
    return m_printCode(m_session, code.c_str(), asterisks ? 1 : 0, static_cast<int>(color)) != 0;
}

PrintModule::~PrintModule() {
    if (m_session != nullptr) {
        m_close(m_session);
    }
}

#else

bool PrintModule::Print(const std::string& /*code*/, bool /*asterisks*/, BarColor /*color*/) {
    Complain("printing is not available in this build");
    return false;
}

PrintModule::~PrintModule() = default;

#endif
