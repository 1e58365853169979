#pragma once

#include <optional>

// Answers -h/--help and -V/--version on standard output, without a window (and so
// without a display). Gives the exit status when it answered; nothing when the dialog is
// to run. Every other argument is ignored, as it always was.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);
