#include "AtomicFile.h"

#include <cerrno>
#include <random>

#include "FileError.h"

namespace {

// Large enough that a whole bitmap reaches the system in one write.
constexpr std::size_t kBufferSize = 8192;

std::string RandomSuffix() {
    static thread_local std::minstd_rand generator{std::random_device{}()};
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)) {
    namespace fs = std::filesystem;
    const fs::path target(m_path);
    if (m_path.empty()) {
        throw FileError::FromErrno(ENOENT, m_path);
    }

    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status) || !target.has_filename()) {
        throw FileError::FromErrno(EISDIR, m_path);
    }
    if (fs::exists(status)) {
        // Replacing goes through a rename, which would also replace a file that may not
        // be written: check that it may, and keep its permissions for the new file.
        std::FILE* existing = std::fopen(m_path.c_str(), "r+b");
        if (existing == nullptr) {
            throw FileError::FromErrno(errno, m_path);
        }
        std::fclose(existing);
        m_keptPermissions = status.permissions();
    }

    const fs::path folder = target.parent_path();
    const std::string prefix =
        (folder.empty() ? std::string() : folder.string() + "/") + "." +
        target.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryPath = prefix + RandomSuffix();
        m_file = std::fopen(m_temporaryPath.c_str(), "wbx");
        if (m_file != nullptr || errno != EEXIST) {
            break;
        }
    }
    if (m_file == nullptr) {
        throw FileError::FromErrno(errno, m_path);
    }
    std::setvbuf(m_file, nullptr, _IOFBF, kBufferSize);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(const std::uint8_t* data, std::size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, m_file) != size) {
        Fail(errno);
    }
}

void AtomicFile::Commit() {
    errno = 0;
    if (std::fflush(m_file) != 0) {
        Fail(errno);
    }
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0) {
        Fail(errno);
    }
    if (m_keptPermissions) {
        std::error_code ignored; // the new file is complete either way
        std::filesystem::permissions(m_temporaryPath, *m_keptPermissions, ignored);
    }
    if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        Fail(errno);
    }
    m_committed = true;
}

void AtomicFile::Fail(int error) {
    Discard();
    throw FileError::FromErrno(error, m_path);
}

void AtomicFile::Discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_committed && !m_temporaryPath.empty()) {
        std::remove(m_temporaryPath.c_str());
        m_temporaryPath.clear();
    }
}
