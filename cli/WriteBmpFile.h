#pragma once

#include <optional>
#include <string>

#include "barcode/BarColor.h"
#include "platform/AtomicFile.h"

class CCode39Symbol;

// Writes the BMP file of a non-empty symbol to path ("-": standard output), whole or not
// at all, flushed to disk when sync says so. When that fails, the message that says why.
std::optional<std::string> WriteBmpFile(const std::string& path, const CCode39Symbol& symbol,
                                        BarColor color, SyncToDisk sync);
