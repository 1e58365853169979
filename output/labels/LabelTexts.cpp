#include "LabelTexts.h"

#include <utility>

LabelLineList::LabelLineList(const std::vector<LabelLine>& lines) {
    for (const LabelLine& line : lines) {
        Add(line);
    }
}

void LabelLineList::Add(const LabelLine& line) {
    m_text += line.text;
    m_numberAt.insert(m_numberAt.end(), line.numberAt.begin(), line.numberAt.end());
    m_ends.push_back({m_text.size(), m_numberAt.size()});
}

LabelLine LabelLineList::At(std::size_t index) const {
    const End begin = index == 0 ? End{} : m_ends.at(index - 1);
    const End end = m_ends.at(index);
    const auto numbers = m_numberAt.begin();
    return {m_text.substr(begin.text, end.text - begin.text),
            std::vector<std::size_t>(numbers + static_cast<std::ptrdiff_t>(begin.numbers),
                                     numbers + static_cast<std::ptrdiff_t>(end.numbers))};
}

LabelTexts::LabelTexts(const LabelLineList& lines, std::size_t perCode, TextMeasure& measure,
                       CutReport cut)
    : m_lines(lines), m_perCode(perCode), m_measure(measure), m_cut(std::move(cut)) {}

void LabelTexts::ReportCut(std::size_t code, std::size_t line, const std::string& shown) const {
    if (m_cut) {
        m_cut(code, line, shown);
    }
}
