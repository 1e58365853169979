#pragma once

#include <string>

// A loadable module of the program, loaded with dlopen from where the build or the
// installation put it, relative to the running program's own folder: never through the
// library path or the current folder, so that no other file can be run in its place.
// A module once loaded stays loaded unless Unload is called: the libraries it brings are
// not made to be unloaded while the process runs on.
class LoadedModule {
public:
    // Loads the module at `relative`, a path from the program's folder.
    explicit LoadedModule(const std::string& relative);

    bool Loaded() const { return m_handle != nullptr; }
    // Whether the program's own path was found, so that Path names the module.
    bool Found() const { return !m_path.empty(); }
    // The module's path as the file system spells it; empty when not Found.
    const std::string& Path() const { return m_path; }
    // Why it is not loaded: "/proc/self/exe: ..." when not Found, else the loader's reason.
    const std::string& Error() const { return m_error; }

    // The entry point `name` as a function of type Function; null when the module has none
    // or is not loaded.
    template <typename Function> Function Entry(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

    // Unloads a module that is not the one looked for.
    void Unload();

private:
    void* Symbol(const char* name) const;

    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};
