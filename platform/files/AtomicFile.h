#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Descriptor.h"
#include "output/files/OutputFile.h"

// Whether a file is flushed to disk before it takes its name, and its folder after, so
// that it survives a crash of the system as a whole.
enum class SyncToDisk : bool { No, Yes };

// Writes a file as a whole or not at all, whatever the target is. The bytes are gathered
// in memory (beyond kSpillBytes, in a file without a name beside the target or in the
// temporary folder, so that a long document does not fill memory) and go out at Commit,
// by the route that one look at the target decides:
// - Nothing there: the bytes go to a file without a name in the target's folder (Linux
//   O_TMPFILE), which is then linked under the name. Where the kernel refuses that, they
//   go to a temporary file beside the target that is renamed to it, and where no such file
//   can be made, to the new file itself, which is removed again should writing fail.
// - An existing regular file: the bytes go to a temporary file beside it, which takes its
//   permission bits, owner and group and is then renamed over it. Where the replacement
//   could not be the same file to everyone (the file has more than one hard link; its
//   owner or group cannot be given; no temporary file can be made beside it: a read-only
//   or sticky folder, a name too long), the file is written in place instead, as a plain
//   open and write would: the space is reserved first, so that a full disk fails before
//   any byte changes, and the old bytes beyond the new ones are cut off last.
// - A symbolic link: followed to its final file, which is saved as above; the link stays.
//   A link that leads nowhere creates the file it names.
// - A device, pipe or socket: opened without waiting and written into, never replaced; a
//   pipe that nothing reads from is given two seconds for a reader to open it, then
//   refused ("nothing is reading from it").
// A temporary name exists only between the writing and the renaming, noted for removal
// should a signal end the process (SignalCleanup.h). Whatever fails before the bytes reach
// the target leaves it as it was and no temporary file behind. Every failure throws a
// FileError naming the path as given.
class AtomicFile final : public OutputFile {
public:
    // A path that names no file ("" or one ending in "/") is refused here.
    AtomicFile(std::string path, SyncToDisk sync);

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The most bytes gathered in memory.
    static constexpr std::size_t kSpillBytes = 1 << 20;

    void Write(const std::uint8_t* data, std::size_t size) override;

    // Does ahead of Commit, on any thread, the part of a new file's save that no one can
    // see: writes the bytes (and flushes them, as Commit would) to a file without a name
    // in the target's folder, which Commit then only links under the name where nothing
    // is there by then. Where that cannot be done, or something is at the path, Commit
    // saves by its usual route; the file without a name goes away with the object, or
    // with the process. Never throws.
    void Stage() noexcept;

    // Stores everything written at the target.
    void Commit();

    const std::string& Path() const { return m_path; }

private:
    bool CommitOnce();
    bool LinkStaged();
    bool SaveThroughLink();
    std::string LastLinkTarget(const std::string& link);
    bool Create(const std::string& target);
    bool CreateThroughTemporary(const std::string& target);
    bool CreateDirectly(const std::string& target);
    bool Replace(const std::string& target, const struct stat& old);
    bool WriteInPlace(const std::string& target);
    bool WriteInto(const std::string& target);
    int OpenExisting(const std::string& target);
    void Spill(const std::uint8_t* data, std::size_t size);
    std::size_t Size() const { return m_spilled + m_bytes.size(); }
    void WriteOut(int fd);
    void SyncFile(int fd);
    void SyncFolder(const std::string& target);
    [[noreturn]] void Fail(int error);

    // Enough for the largest bitmap, so that a barcode is gathered without reallocating.
    static constexpr std::size_t kInitialCapacity = 8192;

    std::string m_path;
    SyncToDisk m_sync;
    std::vector<std::uint8_t> m_bytes;
    Descriptor m_staged; // the file without a name that Stage wrote, until Commit takes it
    Descriptor m_spill;  // a file without a name that holds the first m_spilled bytes
    std::size_t m_spilled = 0;
};
