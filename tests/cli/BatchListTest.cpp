#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/BatchList.h"

namespace {

using namespace std::string_view_literals;

const std::string kLongCode(300, '7');

TEST(BatchList, BlanksTabsAndCarriageReturnAreTrimmed) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"123", "123"},      {" 123\t", "123"},
        {"\t 123  ", "123"}, {"123\r", "123"}, // a line of a CRLF file
        {" 123 \r", "123"},  {"1 2", "1 2"},   // blanks inside stay
        {"12\r3", "12\r3"},                    // only a carriage return that ends the line
        {" \t\r", ""},       {"", ""},
    };
    for (const auto& [line, trimmed] : cases) {
        EXPECT_EQ(TrimBlanks(line), trimmed) << '"' << line << '"';
    }
}

TEST(NamePattern, RefusesPatternsThatLeaveTheFolderOrNameNothing) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "--name must not be empty"},
        {"../x", "--name must not contain '/': the files go into the -d folder"},
        {"a/{code}", "--name must not contain '/': the files go into the -d folder"},
        {"x\0{code}"sv, "--name must not contain a control character"},
        {"\x1B]0;{code}\x07", "--name must not contain a control character"},
        {"{cod}", "--name: unknown placeholder '{cod}'; use {code} and {line}"},
        {"{code", "--name: unknown placeholder '{code'; use {code} and {line}"},
        {"label", "--name must contain {code} or {line}, or every file would get the same name"},
        {"..", "--name must contain {code} or {line}, or every file would get the same name"},
    };
    for (const auto& [pattern, error] : cases) {
        const NamePattern::Parsed parsed = NamePattern::Parse(pattern);
        EXPECT_FALSE(parsed.pattern) << pattern;
        EXPECT_EQ(parsed.error, error);
    }
}

TEST(NamePattern, NamesFilesFromCodeAndLine) {
    struct Case {
        std::string_view pattern, code;
        long line;
        std::string_view extension;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {kDefaultNamePattern, "123", 7, ".png", "123.png"},
        {"asset-{line}-{code}", "123", 7, ".svg", "asset-7-123.svg"},
        {"{code}{code}", "12", 1, ".bmp", "1212.bmp"},
        {"{line}", "12", 10000, ".pdf", "10000.pdf"},
        {"{code}", "", 3, ".bmp", ".bmp"}, // the empty code of -a, as before
        // Never outside the folder, whatever the code.
        {"{code}", "..", 3, "", std::nullopt},
        {"{code}", "a/b", 3, ".png", std::nullopt},
        {"{code}", "", 3, "", std::nullopt},
        // Control characters in a name (a Full ASCII code) would show as something else.
        {"{code}",
         "a\x01"
         "b",
         3, ".bmp", std::nullopt},
        {"{code}", "\x1B]0;X\x07", 3, ".bmp", std::nullopt},
        {"{code}", "A\x7F", 3, ".bmp", std::nullopt},
        {"{code}", "A\rB", 3, ".bmp", std::nullopt},
        // At most 255 bytes, the extension counted; UTF-8 counted in bytes.
        {"{code}", std::string_view(kLongCode).substr(0, 251), 3, ".bmp",
         std::string(251, '7') + ".bmp"},
        {"{code}", std::string_view(kLongCode).substr(0, 252), 3, ".bmp", std::nullopt},
    };
    for (const Case& c : cases) {
        const NamePattern::Parsed parsed = NamePattern::Parse(c.pattern);
        ASSERT_TRUE(parsed.pattern) << parsed.error;
        const FieldResult name = parsed.pattern->FileName(c.code, c.line, c.extension, 255);
        EXPECT_EQ(name.field, c.name) << c.pattern << " " << c.code;
        EXPECT_EQ(name.error.empty(), c.name.has_value()) << name.error;
    }
}

TEST(NamePattern, SaysWhyANameIsRefused) {
    const NamePattern::Parsed parsed = NamePattern::Parse(kDefaultNamePattern);
    ASSERT_TRUE(parsed.pattern);
    EXPECT_EQ(parsed.pattern
                  ->FileName("a\x01"
                             "b",
                             1, ".bmp", 255)
                  .error,
              "the name \"a\x01"
              "b.bmp\" holds a control character");
    // The start of a long name, cut before a whole character: \u00E9 is two bytes.
    const std::string code = std::string(39, 'A') + "\u00E9" + std::string(300, 'B');
    EXPECT_EQ(parsed.pattern->FileName(code, 1, ".bmp", 255).error,
              "the name \"" + std::string(39, 'A') +
                  "...\" is 345 bytes long, longer than the 255 a file name may have");
}

TEST(DuplicateCodes, AnswersTheLineWhereTheCodeCameFirst) {
    DuplicateCodes codes;
    EXPECT_EQ(codes.Check("123", 1), std::nullopt);
    EXPECT_EQ(codes.Check("0123", 2), std::nullopt); // a different code
    EXPECT_EQ(codes.Check("", 3), std::nullopt);
    EXPECT_EQ(codes.Check("123", 5), 1);
    EXPECT_EQ(codes.Check("123", 9), 1);
    EXPECT_EQ(codes.Check("", 10), 3);
    EXPECT_EQ(DuplicateMessage(1), "duplicate of line 1");
}

TEST(DuplicateCodes, TellsApartCodesThatDifferOnlyBeyondThirtyTwoBits) {
    // 104294967296 is 100000000000 + 2^32; and the longest codes, one apart at the end.
    DuplicateCodes codes;
    EXPECT_EQ(codes.Check("100000000000", 1), std::nullopt);
    EXPECT_EQ(codes.Check("104294967296", 2), std::nullopt);
    EXPECT_EQ(codes.Check("999999999999999999", 3), std::nullopt);
    EXPECT_EQ(codes.Check("999999999999999998", 4), std::nullopt);
    EXPECT_EQ(codes.Check("104294967296", 6), 2);
}

TEST(DuplicateCodes, CodesSideBySideAreNotOneCode) {
    // "12" then "3" lie as "123" in memory; "123" is still new, and each answers its line.
    DuplicateCodes codes;
    EXPECT_EQ(codes.Check("12", 1), std::nullopt);
    EXPECT_EQ(codes.Check("3", 2), std::nullopt);
    EXPECT_EQ(codes.Check("123", 3), std::nullopt);
    EXPECT_EQ(codes.Check("1", 4), std::nullopt);
    EXPECT_EQ(codes.Check("23", 5), std::nullopt);
    EXPECT_EQ(codes.Check("3", 6), 2);
    EXPECT_EQ(codes.Check("12", 7), 1);
    EXPECT_EQ(codes.Check("123", 8), 3);
}

TEST(DuplicateCodes, RemembersEveryCodeOfALongList) {
    // Enough codes for the index to grow many times, of every style and length.
    DuplicateCodes codes;
    constexpr long kCodes = 20'000;
    const auto code = [](long i) {
        return i % 3 == 0
                   ? std::to_string(i)
                   : "IT-" + std::string(static_cast<std::size_t>(i % 7), '0') + std::to_string(i);
    };
    for (long i = 0; i < kCodes; ++i) {
        ASSERT_EQ(codes.Check(code(i), i + 1), std::nullopt) << code(i);
    }
    for (long i = 0; i < kCodes; ++i) {
        ASSERT_EQ(codes.Check(code(i), kCodes + i + 1), i + 1) << code(i);
    }
}

TEST(NamePattern, MayRepeatNamesOnlyWithBothPlaceholders) {
    const std::pair<std::string_view, bool> cases[] = {
        {kDefaultNamePattern, false}, {"{code}-{code}", false}, {"item-{line}", false},
        {"{code}{line}", true},       {"{line}-{code}", true},
    };
    for (const auto& [pattern, repeats] : cases) {
        const NamePattern::Parsed parsed = NamePattern::Parse(pattern);
        ASSERT_TRUE(parsed.pattern) << parsed.error;
        EXPECT_EQ(parsed.pattern->MayRepeatNames(), repeats) << pattern;
    }
}

TEST(MadeNames, AnswersTheLineThatANameWasMadeFor) {
    MadeNames names;
    EXPECT_EQ(names.Check("111.bmp", 1), std::nullopt);
    EXPECT_EQ(names.Check("111.png", 2), std::nullopt);
    EXPECT_EQ(names.Check("111.bmp", 11), 1);
    EXPECT_EQ(RepeatedNameMessage("111.bmp", 1), "name 111.bmp was made for line 1");
}

} // namespace
