#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ListReader.h"

// --serial FIRST..LAST: the codes from FIRST to LAST, counting up the number at the end of
// FIRST. Every code keeps FIRST's text before the number and the width of FIRST's number,
// its leading zeros included (IT-00001, IT-00002 ...); a number that outgrows that width
// takes another digit, as a counter does (9, 10; ).
struct Serial {
    std::string prefix;    // the text before the number, the same in FIRST and LAST
    std::string first;     // FIRST's number as written: its digits give the codes' width
    std::size_t count = 0; // the codes from FIRST to LAST, both among them

    struct Parsed;
    // FIRST..LAST, or why it is refused: no "..", an end without a number at its end, ends
    // that differ in more than that number, LAST before FIRST, or more codes than a run
    // makes.
    static Parsed Parse(std::string_view text);

    // The code at `place` (from 0) of the run.
    std::string CodeAt(std::size_t place) const;
};

struct Serial::Parsed {
    std::optional<Serial> serial;
    std::string error; // "--serial: ..."
};

// The codes of a serial as records of a batch list, one a line: the batch reads them as it
// reads a list of lines, the code's place in the run (from 1) as its line.
class SerialRecords {
public:
    explicit SerialRecords(const Serial& serial) : m_serial(serial) {}

    ListReader::Result NextBuffered(ListRecord& record);
    void ReadMore() {}
    int ErrorNumber() const { return 0; }
    // The codes given so far, which the batch's progress shows as a share of the run.
    std::uint64_t BytesRead() const { return m_given; }

private:
    const Serial& m_serial;
    std::size_t m_given = 0;
};
