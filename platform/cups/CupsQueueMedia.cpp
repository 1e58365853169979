/*
 * Turns the printer attributes of a CUPS queue into lists of media, and answers questions about
 * them by size or by name. The constructor does the IPP reading, in an order that matters: margins
 * first, then named sizes and custom ranges, then the default and ready media, which borrow
 * margins and names from what was gathered before. The const methods then work on those members
 * alone. Names are matched through the size they resolve to, so two different names of one size
 * find the same medium.
 */
#include "CupsQueueMedia.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "output/images/Units.h"

namespace {

// The size a media name stands for: a PWG name, a PPD page size name or a legacy name.
const pwg_media_t* MediaOfName(const std::string& name) {
    if (name.empty() || name == "unknown") {
        return nullptr;
    }
    // The lookups run from the standard names to the older ones, and the first hit wins; null from
    // the last means that no size is known. For a custom size libcups may return storage that a
    // later lookup overwrites, so callers copy the width and length at once.
    if (const pwg_media_t* media = pwgMediaForPWG(name.c_str())) {
        return media;
    }
    if (const pwg_media_t* media = pwgMediaForPPD(name.c_str())) {
        return media;
    }
    return pwgMediaForLegacy(name.c_str());
}

// Gives -1 for a null collection, a missing member or one that is not an integer, which keeps "not
// given" apart from a real 0.
int MemberInteger(ipp_t* collection, const char* name) {
    ipp_attribute_t* member =
        collection != nullptr ? ippFindAttribute(collection, name, IPP_TAG_INTEGER) : nullptr;
    return member != nullptr ? ippGetInteger(member, 0) : -1;
}

// A media-col collection: its size, and its margins where it gives them (else `margins`').
std::optional<QueueMedium> MediumOfCollection(ipp_t* col, const QueueMedium& margins) {
    ipp_attribute_t* size =
        col != nullptr ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    ipp_t* dimensions = size != nullptr ? ippGetCollection(size, 0) : nullptr;
    // The copy also brings an empty name, which callers fill in later.
    QueueMedium medium = margins;
    medium.width = MemberInteger(dimensions, "x-dimension");
    medium.length = MemberInteger(dimensions, "y-dimension");
    // Missing dimensions arrive as -1, and so do dimensions given as ranges: neither describes one
    // definite size.
    if (medium.width <= 0 || medium.length <= 0) {
        return std::nullopt;
    }
    const auto margin = [col](const char* name, int& value) {
        // A margin of 0 counts as given and replaces the queue's wider one, as borderless media
        // need; only -1 leaves the fallback standing.
        if (const int given = MemberInteger(col, name); given >= 0) {
            value = given;
        }
    };
    margin("media-left-margin", medium.left);
    margin("media-top-margin", medium.top);
    margin("media-right-margin", medium.right);
    margin("media-bottom-margin", medium.bottom);
    return medium;
}

// The widest of a queue's values of a margin.
int WidestMargin(ipp_t* attributes, const char* name) {
    // Starting at 0 makes a queue without the attribute have no margin; values of 0 and 423 give
    // 423.
    int widest = 0;
    if (ipp_attribute_t* margins = ippFindAttribute(attributes, name, IPP_TAG_INTEGER)) {
        for (int i = 0; i < ippGetCount(margins); ++i) {
            widest = std::max(widest, ippGetInteger(margins, i));
        }
    }
    return widest;
}

// The bound is inclusive: 10160 and 10180 are the same, 10160 and 10181 are not.
bool SameSize(int a, int b) { return std::abs(a - b) <= CupsQueueMedia::kSameSize; }

// A size in hundredths of a millimetre, as MediaSizeText writes it.
std::string SizeText(int width, int length) { return MediaSizeText(width / 100.0, length / 100.0); }

} // namespace

std::string MediaSizeText(double widthMm, double heightMm) {
    return FormatMm(widthMm) + "x" + FormatMm(heightMm) + "mm";
}

// Copies what it needs out of `attributes`, so the object keeps no pointer into the IPP message.
CupsQueueMedia::CupsQueueMedia(ipp_t* attributes) {
    m_margins.left = WidestMargin(attributes, "media-left-margin-supported");
    m_margins.top = WidestMargin(attributes, "media-top-margin-supported");
    m_margins.right = WidestMargin(attributes, "media-right-margin-supported");
    m_margins.bottom = WidestMargin(attributes, "media-bottom-margin-supported");

    if (ipp_attribute_t* names = ippFindAttribute(attributes, "media-supported", IPP_TAG_ZERO)) {
        for (int i = 0; i < ippGetCount(names); ++i) {
            const std::string name = ippGetString(names, i, nullptr);
            // custom_min_ and custom_max_ bound the custom sizes, as a range says too.
            if (name.starts_with("custom_min_") || name.starts_with("custom_max_")) {
                // Kept, a bound that resolves to a size would enter m_named, and Named could
                // return it as a medium of the queue.
                continue;
            }
            // A name without a known size is dropped, since every later match goes by size.
            if (const pwg_media_t* media = MediaOfName(name)) {
                QueueMedium medium = m_margins;
                medium.name = name;
                medium.width = media->width;
                medium.length = media->length;
                m_named.push_back(medium);
            }
        }
    }
    if (ipp_attribute_t* sizes =
            ippFindAttribute(attributes, "media-size-supported", IPP_TAG_BEGIN_COLLECTION)) {
        for (int i = 0; i < ippGetCount(sizes); ++i) {
            ipp_t* size = ippGetCollection(sizes, i);
            // An entry with plain integers for its dimensions states a fixed size: the search by
            // range type finds nothing and the entry is passed over.
            ipp_attribute_t* x = ippFindAttribute(size, "x-dimension", IPP_TAG_RANGE);
            ipp_attribute_t* y = ippFindAttribute(size, "y-dimension", IPP_TAG_RANGE);
            if (x != nullptr && y != nullptr) {
                Range range;
                range.minWidth = ippGetRange(x, 0, &range.maxWidth);
                range.minLength = ippGetRange(y, 0, &range.maxLength);
                m_ranges.push_back(range);
            }
        }
    }

    ipp_attribute_t* defaultName = ippFindAttribute(attributes, "media-default", IPP_TAG_ZERO);
    const std::string name = defaultName != nullptr ? ippGetString(defaultName, 0, nullptr) : "";
    if (ipp_attribute_t* col =
            ippFindAttribute(attributes, "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
        m_default = MediumOfCollection(ippGetCollection(col, 0), m_margins);
    } else if (const pwg_media_t* media = MediaOfName(name)) {
        m_default = m_margins;
        m_default->width = media->width;
        m_default->length = media->length;
    }
    if (m_default) {
        // A name that resolves to no size is cleared, so that nameBySize below can put a usable
        // one in its place.
        m_default->name = MediaOfName(name) != nullptr ? name : "";
    }

    ipp_attribute_t* readyNames = ippFindAttribute(attributes, "media-ready", IPP_TAG_ZERO);
    if (ipp_attribute_t* cols =
            ippFindAttribute(attributes, "media-col-ready", IPP_TAG_BEGIN_COLLECTION)) {
        for (int i = 0; i < ippGetCount(cols); ++i) {
            if (auto medium = MediumOfCollection(ippGetCollection(cols, i), m_margins)) {
                // The two attributes run in parallel, so the name is taken by the collection's
                // index and not by the length of m_ready: if collection 0 has no size and is
                // skipped, collection 1 still gets name 1.
                if (readyNames != nullptr && i < ippGetCount(readyNames)) {
                    medium->name = ippGetString(readyNames, i, nullptr);
                }
                m_ready.push_back(*medium);
            }
        }
    } else if (readyNames != nullptr) {
        for (int i = 0; i < ippGetCount(readyNames); ++i) {
            // With names alone, the size and margins come from m_named, which must be filled by
            // now; a ready name whose size is not there is left out.
            if (auto medium = ByName(ippGetString(readyNames, i, nullptr))) {
                m_ready.push_back(*medium);
            }
        }
    }
    // A medium without a name the queue gives takes the name of its size among the queue's.
    const auto nameBySize = [this](QueueMedium& medium) {
        if (medium.name.empty()) {
            // Without a match the name stays empty.
            if (auto named = Named(medium.width, medium.length)) {
                medium.name = named->name;
            }
        }
    };
    if (m_default) {
        nameBySize(*m_default);
    }
    std::ranges::for_each(m_ready, nameBySize);
}

// The first match in the queue's own order wins. Width and length are not swapped: 10160 by 15240
// does not match 15240 by 10160.
std::optional<QueueMedium> CupsQueueMedia::Named(int width, int length) const {
    for (const QueueMedium& medium : m_named) {
        if (SameSize(medium.width, width) && SameSize(medium.length, length)) {
            return medium;
        }
    }
    return std::nullopt;
}

// Both ends of a range belong to it, and kSameSize gives no leeway here.
bool CupsQueueMedia::TakesCustom(int width, int length) const {
    return std::ranges::any_of(m_ranges, [&](const Range& range) {
        return width >= range.minWidth && width <= range.maxWidth && length >= range.minLength &&
               length <= range.maxLength;
    });
}

std::optional<QueueMedium> CupsQueueMedia::ByName(const std::string& name) const {
    const pwg_media_t* media = MediaOfName(name);
    if (media == nullptr) {
        return std::nullopt;
    }
    // The result carries the queue's name for the size, which may differ from the name asked for.
    return Named(media->width, media->length);
}

std::optional<QueueMedium> CupsQueueMedia::Held(const std::string& chosen) const {
    // An empty or unknown choice, or one whose size the queue does not name, falls through to the
    // queue's own state.
    if (auto medium = ByName(chosen)) {
        return medium;
    }
    if (m_default) {
        return m_default;
    }
    if (!m_ready.empty()) {
        return m_ready.front();
    }
    // A single named size settles the question only without custom ranges; with one, the medium
    // could be any size within it.
    if (m_named.size() == 1 && m_ranges.empty()) {
        return m_named.front();
    }
    return std::nullopt;
}

std::string CupsQueueMedia::SizesText(std::size_t most) const {
    std::vector<std::string> sizes;
    for (const QueueMedium& medium : m_named) {
        const std::string size = SizeText(medium.width, medium.length);
        // Duplicates are judged by the written text, so several names of one size are listed once
        // and `most` counts distinct texts.
        if (std::ranges::find(sizes, size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < sizes.size() && i < most; ++i) {
        text += (i == 0 ? "" : ", ") + sizes[i];
    }
    if (sizes.size() > most) {
        // With 15 distinct sizes and `most` at 12, the list ends in " and 3 more".
        text += " and " + std::to_string(sizes.size() - most) + " more";
    }
    // Ranges are written in full, whatever `most` is.
    for (const Range& range : m_ranges) {
        text += (text.empty() ? "" : "; ") + std::string("custom sizes from ") +
                SizeText(range.minWidth, range.minLength) + " to " +
                SizeText(range.maxWidth, range.maxLength);
    }
    return text.empty() ? "no size" : text;
}
