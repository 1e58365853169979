/*
 * Finds the program through /proc/self/exe, builds the module's path from its folder and loads it,
 * keeping a failure as text instead of throwing.
 */
#include "LoadedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

LoadedModule::LoadedModule(const std::string& relative) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        m_error = "/proc/self/exe: " + ec.message();
        return;
    }
    m_path = (program.parent_path() / relative).lexically_normal();
    // RTLD_NOW makes an unresolved function fail here, with a reason, rather than at its first
    // call.
    m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        m_error = ::dlerror();
    }
}

void* LoadedModule::Symbol(const char* name) const {
    return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

void LoadedModule::Unload() {
    if (m_handle != nullptr) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}
