#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "LabelText.h"

class TextMeasure;

// Lines of text kept one after the other: their characters in one buffer, the places of
// the running numbers in another, about 16 bytes a line besides its text, so that the
// lines of a long run take little more than their characters.
class LabelLineList {
public:
    LabelLineList() = default;
    explicit LabelLineList(const std::vector<LabelLine>& lines);

    void Add(const LabelLine& line);
    std::size_t Size() const { return m_ends.size(); }
    // Line `index` (from 0) as it was added.
    LabelLine At(std::size_t index) const;

private:
    struct End {
        std::size_t text = 0;    // where its text ends in m_text
        std::size_t numbers = 0; // where its numbers' places end in m_numberAt
    };
    std::string m_text;
    std::vector<std::size_t> m_numberAt;
    std::vector<End> m_ends;
};

// The lines of text of a run's labels: each code's lines, filled in from its list line,
// and what measures them.
class LabelTexts {
public:
    // Told of a line cut to fit its label: the code (its index in the run), the line (from
    // 0) and the line as the label shows it.
    using CutReport =
        std::function<void(std::size_t code, std::size_t line, const std::string& shown)>;

    // `lines` holds `perCode` lines for each code, code after code; it must outlive this.
    LabelTexts(const LabelLineList& lines, std::size_t perCode, TextMeasure& measure,
               CutReport cut);

    LabelLine Line(std::size_t code, std::size_t line) const {
        return m_lines.At(code * m_perCode + line);
    }
    TextMeasure& Measure() const { return m_measure; }
    void ReportCut(std::size_t code, std::size_t line, const std::string& shown) const;

private:
    const LabelLineList& m_lines;
    std::size_t m_perCode;
    TextMeasure& m_measure;
    CutReport m_cut;
};
