#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Descriptor.h"
#include "output/files/OutputFile.h"

// A temporary file without a name, for a print job's document on its way to the printing
// system: nothing is left behind whatever ends the program. Made in TMPDIR, or in /tmp
// where TMPDIR is not set or is no folder one can write in. A failure (FileError) names
// "the print job in FOLDER".
class SpoolFile final : public OutputFile {
public:
    // Throws FileError when no such file can be made.
    SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override;

    // Hands what was written, from the start, to `take` in blocks; stops at the first block
    // it refuses. False when it refused one or the file could not be read.
    bool ReadBack(const std::function<bool(const char* data, std::size_t size)>& take) const;

private:
    std::string m_folder;
    Descriptor m_file;
    std::size_t m_size = 0;
};
