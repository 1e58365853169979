#pragma once

#include <string>

class FileError;

// The text that tells the user why a file could not be written, naming its full path.
std::string FileErrorMessage(const FileError& error);
