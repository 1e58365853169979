#pragma once

#include <filesystem>
#include <set>
#include <string>

// A fresh empty folder under the system's temporary folder, removed with everything in
// it when the object goes, also where a test took away its write permission.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // The names in the folder (not below it), sorted.
    std::set<std::string> Names() const;
    // The names in the folder and below it, relative to it ("sub", "sub/file"), sorted.
    std::set<std::string> Listing() const;

private:
    std::filesystem::path m_path;
};
