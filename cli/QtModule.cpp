#include "QtModule.h"

#ifdef ORVANE_PRINT_MODULE

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

// The module is looked for only where the build or the installation put it, relative to
// the running program: never through the library path or the current folder, so that no
// other file can be run in its place.
std::filesystem::path ModulePath(std::error_code& ec) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (program.parent_path() / ORVANE_PRINT_MODULE).lexically_normal();
}

} // namespace

bool QtModule::Available() { return true; }

void* QtModule::EntryPoint(const char* name, std::string& error) {
    if (m_handle == nullptr && m_loadError.empty()) {
        std::error_code ec;
        const std::filesystem::path path = ModulePath(ec);
        m_path = path.string();
        if (ec) {
            m_loadError = "cannot find the print module: /proc/self/exe: " + ec.message();
        } else if ((m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) == nullptr) {
            m_loadError = "cannot load the print module " + m_path + ": " + dlerror();
        }
    }
    if (m_handle == nullptr) {
        error = m_loadError;
        return nullptr;
    }
    void* entry = dlsym(m_handle, name);
    if (entry == nullptr) {
        error = "cannot load the print module " + m_path + ": it lacks the entry point " + name +
                " of this version of orvane-cli";
    }
    return entry;
}

#else

bool QtModule::Available() { return false; }

void* QtModule::EntryPoint(const char* /*name*/, std::string& error) {
    error = "this build has no Qt module";
    return nullptr;
}

#endif
