#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BatchList.h"
#include "CodeCheck.h"
#include "ListReader.h"
#include "output/labels/LabelText.h"

struct CliOptions;

// What one record of a batch list gives.
struct ListEntry {
    enum class Kind {
        Skipped, // the header that --skip-header skips, or a code without labels
        Code,    // a code to make
        Refused, // a bad record, or a code that came before
    };
    Kind kind = Kind::Skipped;
    std::string text;        // the code, or why the line is refused ("duplicate of line 3")
    bool upperCased = false; // lower case letters of the code were taken as capitals
    // On labels: the code's labels, when --copies-column gives them, and its lines of text.
    std::size_t copies = 1;
    std::vector<LabelLine> lines = {};
    std::optional<BarcodeSymbol> symbol = {}; // the code's symbol
};

// Turns the records of a batch list into codes. A code is a whole line, without the blanks
// and tabs around it, or with --column a cell of a CSV record; with --skip-header the first
// record is no code. A code is checked as on the command line, and a code that came before
// (as the symbol encodes it) is refused, naming the line where it came first. On labels,
// the lines of --text are filled in from the record's cells (a line break in a cell is a
// space there), and --copies-column's cell gives the code's number of labels (0: the
// record is skipped); a record without those cells is refused. With --rows, a record it
// does not select is skipped unread, refused or not.
class ListCodes {
public:
    explicit ListCodes(const CliOptions& options);

    // How the options read a list: in cells when the code, its copies or its text take
    // them.
    static ListReader::Layout LayoutFor(const CliOptions& options);

    // What a record gives; records are taken in list order.
    ListEntry Take(const ListRecord& record);
    // What a record that cannot be read gives, `why` not: a bad record, or the header.
    ListEntry TakeUnread(std::string why);
    // Whether --rows selects no record after those taken: the rest of the list is not read.
    bool PastRows() const;

private:
    CheckedCode CodeOf(const ListRecord& record) const;
    // The labels that --copies-column gives the record; none, with why in `refusal`, when
    // its cell is missing or no count.
    std::optional<std::size_t> CopiesOf(const ListRecord& record, std::string& refusal) const;
    // The record's lines of text for `code`; false, with why in `refusal`, when it lacks a
    // cell they take.
    bool FillLines(const ListRecord& record, const std::string& code, std::vector<LabelLine>& lines,
                   std::string& refusal) const;

    // Whether the next record is one to make, counting it: --rows selects it, or no --rows.
    bool Selected();

    const CliOptions& m_options;
    bool m_headerToSkip;
    long m_records = 0; // taken after the header
    DuplicateCodes m_seen;
};
