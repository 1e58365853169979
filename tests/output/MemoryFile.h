#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "output/OutputFile.h"

// An OutputFile in memory that keeps the bytes and the size of every block written.
class MemoryFile final : public OutputFile {
public:
    void Write(const std::uint8_t* data, std::size_t size) override {
        m_bytes.insert(m_bytes.end(), data, data + size);
        m_blocks.push_back(size);
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    const std::vector<std::size_t>& Blocks() const { return m_blocks; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::size_t> m_blocks;
};
