#pragma once

#include <sys/types.h>

#include <string>

#include "Descriptor.h"
#include "SignalCleanup.h"

// The names of files and the temporary files made beside them.

// Where the last part of a path, its file's name, begins.
std::size_t NameStart(const std::string& path);

// The folder that holds a path's file: "." for a bare name.
std::string FolderOf(const std::string& path);

// A file made for the moment: removed with this object unless forgotten before, and
// removed should a signal end the process meanwhile.
class MadeFile {
public:
    MadeFile() = default;
    ~MadeFile() { Remove(); }
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Notes path for removal; done before the file exists where nothing else can have made
    // a file of that name.
    void Note(std::string path);
    void Remove();
    // The file has taken the target's name, or never came to be: nothing to remove.
    void Forget();

private:
    std::string m_path;
    RemovedOnSignal m_removedOnSignal;
};

// Makes a new file ".NAME.XXXXXX" beside target with the given permission bits. Gives 0,
// or the error number when no such file can be made.
int MakeTemporaryBeside(const std::string& target, mode_t mode, Descriptor& file, MadeFile& made);

// Gives a file without a name (O_TMPFILE) the target's name; never replaces anything: false
// with errno EEXIST when something is there.
bool LinkUnnamed(int fd, const std::string& target);
