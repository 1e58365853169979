#include "AtomicFileStore.h"

#include "AtomicFile.h"

void AtomicFileStore::Store(const std::string& path,
                            const std::function<void(OutputFile&)>& write) {
    AtomicFile file(path);
    write(file);
    file.Commit();
}
