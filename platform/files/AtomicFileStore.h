#pragma once

#include "output/files/FileStore.h"

// Stores files through AtomicFile, flushed to disk: a failed save leaves no partial file
// and keeps an existing file as it was; a successful one replaces it whole.
class AtomicFileStore final : public FileStore {
public:
    void Store(const std::string& path, const std::function<void(OutputFile&)>& write) override;
};
