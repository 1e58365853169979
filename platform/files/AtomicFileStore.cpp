#include "AtomicFileStore.h"

#include "AtomicFile.h"

void AtomicFileStore::Store(const std::string& path,
                            const std::function<void(OutputFile&)>& write) {
    // A save from the dialog is meant to last: on disk before it takes the name.
    AtomicFile file(path, SyncToDisk::Yes);
    write(file);
    file.Commit();
}
