#pragma once

#include <string>
#include <string_view>

// Text as a message quotes it.

// The text between two `mark`s: "'IT-1'", "\"12 furlongs\"".
std::string Quoted(std::string_view text, char mark = '\'');

// The character that begins `text` in single quotes, as a user reads it: printable ASCII
// and a whole well-formed UTF-8 character as they are, any other byte as its hexadecimal
// escape ("'\x07'"). `text` is not empty.
std::string QuotedCharacter(std::string_view text);
