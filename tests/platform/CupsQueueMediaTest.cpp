// A queue's media as CUPS gives them: which sizes it names (within half a point), which
// custom sizes its ranges take, which medium it holds, and the sizes a refusal names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/cups/CupsQueueMedia.h"

namespace {

// Printer attributes built as CUPS answers them; deleted with the object.
class Attributes {
public:
    Attributes() : m_ipp(ippNew()) {}
    ~Attributes() { ippDelete(m_ipp); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    Attributes& Keywords(const char* name, const std::vector<const char*>& values) {
        ippAddStrings(m_ipp, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, name,
                      static_cast<int>(values.size()), nullptr, values.data());
        return *this;
    }
    // media-size-supported: one size, and one range of each dimension, in hundredths of a mm.
    Attributes& Sizes(int width, int length, int minWidth, int maxWidth, int minLength,
                      int maxLength) {
        ipp_t* size = ippNew();
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", width);
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", length);
        ipp_t* range = ippNew();
        ippAddRange(range, IPP_TAG_ZERO, "x-dimension", minWidth, maxWidth);
        ippAddRange(range, IPP_TAG_ZERO, "y-dimension", minLength, maxLength);
        ipp_attribute_t* sizes =
            ippAddCollection(m_ipp, IPP_TAG_PRINTER, "media-size-supported", size);
        ippSetCollection(m_ipp, &sizes, 1, range);
        ippDelete(size);
        ippDelete(range);
        return *this;
    }
    // media-col-default of that size with a left margin.
    Attributes& DefaultCol(int width, int length, int left) {
        ipp_t* size = ippNew();
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", width);
        ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", length);
        ipp_t* col = ippNew();
        ippAddCollection(col, IPP_TAG_ZERO, "media-size", size);
        ippAddInteger(col, IPP_TAG_ZERO, IPP_TAG_INTEGER, "media-left-margin", left);
        ippAddCollection(m_ipp, IPP_TAG_PRINTER, "media-col-default", col);
        ippDelete(size);
        ippDelete(col);
        return *this;
    }
    ipp_t* Get() const { return m_ipp; }

private:
    ipp_t* m_ipp;
};

std::string NameOf(const std::optional<QueueMedium>& medium) {
    return medium ? medium->name : "<none>";
}

TEST(CupsQueueMediaTest, NamedSizesWithinHalfAPointAndCustomRanges) {
    Attributes a;
    a.Keywords("media-supported", {"custom_50x25mm_50x25mm", "na_index-4x6_4x6in",
                                   "custom_min_12.7x12.7mm", "custom_max_203.2x1270mm"})
        .Sizes(5000, 2500, 1270, 20320, 1270, 127000);
    const CupsQueueMedia media(a.Get());
    EXPECT_EQ(NameOf(media.Named(5000, 2500)), "custom_50x25mm_50x25mm");
    EXPECT_EQ(NameOf(media.Named(5018, 2482)), "custom_50x25mm_50x25mm") << "0.18 mm off";
    EXPECT_EQ(NameOf(media.Named(5030, 2500)), "<none>") << "0.3 mm off";
    EXPECT_EQ(NameOf(media.Named(10160, 15240)), "na_index-4x6_4x6in");
    EXPECT_EQ(NameOf(media.Named(2500, 5000)), "<none>") << "turned is another medium";
    EXPECT_TRUE(media.TakesCustom(10000, 15000));
    EXPECT_TRUE(media.TakesCustom(20320, 127000));
    EXPECT_FALSE(media.TakesCustom(21590, 27940)) << "Letter is wider than 8 in";
    EXPECT_FALSE(media.TakesCustom(1000, 5000));
    EXPECT_EQ(media.SizesText(), "50x25mm, 101.6x152.4mm; custom sizes from 12.7x12.7mm to "
                                 "203.2x1270mm");
    EXPECT_EQ(media.SizesText(1), "50x25mm and 1 more; custom sizes from 12.7x12.7mm to "
                                  "203.2x1270mm");
}

TEST(CupsQueueMediaTest, TheMediumHeld) {
    struct Case {
        const char* name;
        std::vector<const char*> supported;
        const char* defaultName; // media-default; null: none
        bool defaultCol;         // media-col-default of 4 x 6 in, 1 mm left margin
        std::vector<const char*> ready;
        const char* chosen; // lpoptions' media
        const char* held;
    };
    const Case cases[] = {
        {"the default",
         {"iso_a4_210x297mm", "na_index-4x6_4x6in"},
         "na_index-4x6_4x6in",
         true,
         {"iso_a4_210x297mm"},
         "",
         "na_index-4x6_4x6in"},
        {"the chosen one, by any name of its size",
         {"iso_a4_210x297mm", "na_index-4x6_4x6in"},
         "na_index-4x6_4x6in",
         true,
         {},
         "A4",
         "iso_a4_210x297mm"},
        {"a chosen one the queue lacks",
         {"iso_a4_210x297mm", "na_index-4x6_4x6in"},
         "na_index-4x6_4x6in",
         true,
         {},
         "na_letter_8.5x11in",
         "na_index-4x6_4x6in"},
        {"no default: the first ready",
         {"iso_a4_210x297mm", "na_index-4x6_4x6in"},
         "unknown",
         false,
         {"na_index-4x6_4x6in", "iso_a4_210x297mm"},
         "",
         "na_index-4x6_4x6in"},
        {"no default, none ready: the only size",
         {"custom_50x25mm_50x25mm"},
         "unknown",
         false,
         {},
         "",
         "custom_50x25mm_50x25mm"},
        {"no default, none ready, two sizes",
         {"iso_a4_210x297mm", "na_index-4x6_4x6in"},
         nullptr,
         false,
         {},
         "",
         "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attributes a;
        a.Keywords("media-supported", c.supported);
        if (c.defaultName != nullptr) {
            a.Keywords("media-default", {c.defaultName});
        }
        if (c.defaultCol) {
            a.DefaultCol(10160, 15240, 100);
        }
        if (!c.ready.empty()) {
            a.Keywords("media-ready", c.ready);
        }
        const std::optional<QueueMedium> held = CupsQueueMedia(a.Get()).Held(c.chosen);
        EXPECT_EQ(NameOf(held), c.held);
        if (held && c.defaultCol && std::string(c.held) == c.defaultName) {
            EXPECT_EQ(held->left, 100) << "the default's own margin";
        }
    }
}

} // namespace
