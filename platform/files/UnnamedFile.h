#pragma once

#include <string>

#include "Descriptor.h"

// A file without a name in `folder`, open for reading and writing by its owner only:
// nothing is left of it whatever ends the program. Made with O_TMPFILE; where the file
// system has no such files, made under a random name and unlinked at once, with the
// signals that would end the process held off in between. Invalid, with errno set, when
// the folder takes no file.
Descriptor OpenUnnamed(const std::string& folder);

// The folder for temporary files: TMPDIR where it is set, else empty.
std::string TmpdirFolder();
