#include "LabelTextPattern.h"

#include <algorithm>

#include "barcode/TextFields.h"
#include "output/labels/Utf8.h"

namespace {

// The field of a name in braces: a field number from 1, or none.
std::optional<int> FieldNumber(std::string_view name) {
    const std::optional<int> number = WholeNumber(name);
    return number && *number >= 1 ? number : std::nullopt;
}

} // namespace

TextPattern::Parsed TextPattern::Parse(std::string_view text) {
    if (!IsUtf8(text)) {
        return {std::nullopt, "--text: '" + std::string(text) + "' is not UTF-8 text"};
    }
    std::vector<Piece> pieces;
    const auto literal = [&pieces](std::string_view part) {
        if (pieces.empty() || pieces.back().kind != Piece::Kind::Text) {
            pieces.push_back({});
        }
        pieces.back().text.append(part);
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t brace = text.find_first_of("{}", at);
        literal(text.substr(at, brace == std::string_view::npos ? text.size() - at : brace - at));
        if (brace == std::string_view::npos) {
            break;
        }
        const char kind = text[brace];
        if (brace + 1 < text.size() && text[brace + 1] == kind) { // {{ or }}
            literal(text.substr(brace, 1));
            at = brace + 2;
            continue;
        }
        if (kind == '}') {
            return {std::nullopt, "--text: '}' without '{' in '" + std::string(text) +
                                      "' (write }} for a brace)"};
        }
        const std::size_t close = text.find('}', brace);
        if (close == std::string_view::npos) {
            return {std::nullopt, "--text: '{' without '}' in '" + std::string(text) +
                                      "' (write {{ for a brace)"};
        }
        const std::string_view name = text.substr(brace + 1, close - brace - 1);
        if (name == "code") {
            pieces.push_back({Piece::Kind::Code});
        } else if (name == "line") {
            pieces.push_back({Piece::Kind::Line});
        } else if (name == "n") {
            pieces.push_back({Piece::Kind::Number});
        } else if (const auto field = FieldNumber(name)) {
            pieces.push_back({Piece::Kind::Field, {}, *field});
        } else {
            return {std::nullopt, "--text: unknown field {" + std::string(name) +
                                      "}: use {1}, {2} ... (the list line's fields), {code}, "
                                      "{line}, {n}, or {{ and }} for braces"};
        }
        at = close + 1;
    }
    return {TextPattern(std::move(pieces)), {}};
}

bool TextPattern::TakesListLine() const {
    return std::ranges::any_of(m_pieces, [](const Piece& piece) {
        return piece.kind == Piece::Kind::Field || piece.kind == Piece::Kind::Line;
    });
}

std::string TextPattern::LiteralText() const {
    std::string text;
    for (const Piece& piece : m_pieces) {
        text += piece.text;
    }
    return text;
}

std::optional<LabelLine> TextPattern::Fill(std::string_view code, long line,
                                           const std::function<FieldResult(int)>& field,
                                           std::string& error) const {
    LabelLine filled;
    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Text:
            filled.text += piece.text;
            break;
        case Piece::Kind::Code:
            filled.text += code;
            break;
        case Piece::Kind::Line:
            filled.text += std::to_string(line);
            break;
        case Piece::Kind::Number:
            filled.numberAt.push_back(filled.text.size());
            break;
        case Piece::Kind::Field: {
            FieldResult value = field(piece.field);
            if (!value.field) {
                error = std::move(value.error) + " for --text";
                return std::nullopt;
            }
            if (!IsUtf8(*value.field)) {
                error = "field " + std::to_string(piece.field) +
                        " is not UTF-8 text (save the list as UTF-8)";
                return std::nullopt;
            }
            filled.text += *value.field;
            break;
        }
        }
    }
    return filled;
}
