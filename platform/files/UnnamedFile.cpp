/*
 * Opens scratch files that have no name, falling back to a named file unlinked at once where
 * O_TMPFILE is not supported.
 */
#include "UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "SignalCleanup.h"

Descriptor OpenUnnamed(const std::string& folder) {
    Descriptor file(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    // Only these three errors lead to the fallback; others, such as EACCES, go back to the caller
    // in errno.
    if (file.Valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return file;
    }
    std::string name = folder + (folder.ends_with('/') ? "" : "/") + ".orvane-XXXXXX";
    const SignalsHeld held;
    file.Reset(::mkostemp(name.data(), O_CLOEXEC));
    if (file.Valid()) {
        ::unlink(name.c_str());
    }
    return file;
}

std::string TmpdirFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr ? tmpdir : "";
}
