#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(std::string_view text);

// The whole content of a file; empty when it cannot be read.
Bytes ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// Text as UTF-16 with its byte-order mark, as spreadsheets save "Unicode text".
std::string Utf16(std::u16string_view text, bool bigEndian = false);

// The text with its ASCII letters in lower case, for comparisons in which case does not
// count.
std::string Lowercase(std::string_view text);

// Creates or empties the file and writes bytes into it.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
