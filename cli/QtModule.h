#pragma once

#include <string>

// The module that holds what orvane-cli does through Qt: printing (-p) and PDF pages. It
// is loaded the first time one of them is needed, so that a run that writes BMP, PNG or
// SVG files loads neither Qt nor CUPS, and stays loaded until the program ends: Qt and
// CUPS are not made to be unloaded while the process runs on.
class QtModule {
public:
    QtModule() = default;
    QtModule(const QtModule&) = delete;
    QtModule& operator=(const QtModule&) = delete;

    // Whether this build has the module at all (a build without the Qt layer has none).
    static bool Available();

    // The address of the module's entry point `name`, the module loaded first if need be;
    // null, with the reason in `error` ("cannot load the print module PATH: why"), when the
    // module cannot be loaded or lacks that entry point.
    void* EntryPoint(const char* name, std::string& error);

    // The same as a function of type Function, as the module's header declares it.
    template <class Function> Function* Find(const char* name, std::string& error) {
        return reinterpret_cast<Function*>(EntryPoint(name, error));
    }

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_loadError; // why loading failed, so that it is tried only once
};
