#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Batch lists as editors and spreadsheets write them. Each helper works on a record that
// has already been read (ListReader).

// The text without the blanks and tabs around it, and without the carriage return that
// ends a line of a CRLF file.
std::string_view TrimBlanks(std::string_view text);

// A field taken from a record, or why the record has none.
struct FieldResult {
    std::optional<std::string> field;
    std::string error; // "has 2 fields, no field 3"
};

// How --name names a batch's files: literal text with {code} and {line} (the list's line
// number) in it, the format's extension added. It never names a file outside the folder.
class NamePattern {
public:
    // The pattern, or why it is refused: empty, a '/' or a control character in it, an
    // unknown {...}, or neither placeholder (all files would get one name).
    struct Parsed;
    static Parsed Parse(std::string_view pattern);

    // The file name for a code and its line, with the extension (".png"). Refused, with
    // the reason, when it would be empty, "." or "..", hold a '/' or a control character
    // (a name that shows one thing and is another), or be longer than `longest` bytes.
    FieldResult FileName(std::string_view code, long line, std::string_view extension,
                         std::size_t longest) const;

    // Whether two lines with different codes may get the same name: {code}{line} makes
    // "111" of code 1 on line 11 and of code 11 on line 1. A pattern of only {code}, or
    // only {line}, never does.
    bool MayRepeatNames() const;

private:
    explicit NamePattern(std::string pattern) : m_pattern(std::move(pattern)) {}
    std::string m_pattern;
};

struct NamePattern::Parsed {
    std::optional<NamePattern> pattern;
    std::string error; // "--name must not contain '/': ..."
};

// The default pattern: the code.
inline constexpr std::string_view kDefaultNamePattern = "{code}";

// Remembers the codes of a list and the line where each first came. The codes are kept
// one after the other in one buffer, with an open-addressed index of their places: about
// 24 bytes a code besides its characters, against 50 to 90 in a hash map of strings, and
// exact, as codes are compared whole.
class DuplicateCodes {
public:
    // The line where `code` (as checked) came first, or nothing when this is its first
    // time (it is then remembered with `line`).
    std::optional<long> Check(std::string_view code, long line);

private:
    struct Entry {
        std::uint64_t end = 0; // where the code ends in m_codes
        long line = 0;         // where it came first
    };
    std::string_view CodeOf(std::size_t entry) const;
    // The slot of `code` in m_slots: where it is, or the empty one where it would go.
    std::size_t SlotOf(std::string_view code, std::size_t hash) const;
    // Twice the slots, the entries placed anew.
    void Grow();

    std::string m_codes;                // every code, one after the other
    std::vector<Entry> m_entries;       // in the order they came
    std::vector<std::uint32_t> m_slots; // entry + 1, or 0 for an empty slot
};

// The message for a repeated code: "duplicate of line K".
std::string DuplicateMessage(long firstLine);

// Remembers the file names a batch has made and the line that each was made for.
class MadeNames {
public:
    // The line that `name` was made for, or nothing when it is new (it is then remembered
    // with `line`).
    std::optional<long> Check(const std::string& name, long line);

private:
    std::unordered_map<std::string, long> m_lines;
};

// The message for a name made before: "name NAME was made for line K".
std::string RepeatedNameMessage(const std::string& name, long firstLine);
