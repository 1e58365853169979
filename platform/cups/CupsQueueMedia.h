#pragma once

#include <cups/cups.h>

#include <optional>
#include <string>
#include <vector>

// A medium of a CUPS queue: its name as the queue gives it (a PWG name such as
// "na_index-4x6_4x6in", or the printer's own), its size and its margins, in hundredths of a
// millimetre.
struct QueueMedium {
    std::string name;
    int width = 0;
    int length = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A size as media names and messages write it: "50x25mm".
std::string MediaSizeText(double widthMm, double heightMm);

// What a queue says of its media, from its printer attributes: the sizes it names
// (media-supported), the ranges of custom sizes it takes (media-size-supported), the medium
// it holds (media-default with media-col-default, media-ready with media-col-ready) and its
// margins.
class CupsQueueMedia {
public:
    // Two sizes this close, in hundredths of a millimetre, are the same medium: the sizes of
    // PPD files are in whole points, half a point (0.18 mm) off at most.
    static constexpr int kSameSize = 20;

    explicit CupsQueueMedia(ipp_t* attributes);

    // The queue's named medium of that size, within kSameSize.
    std::optional<QueueMedium> Named(int width, int length) const;

    // Whether a custom size of that size lies in one of the queue's ranges.
    bool TakesCustom(int width, int length) const;

    // The medium the queue holds: `chosen` (a media option, as lpoptions keeps one for the
    // queue or an instance of it) where the queue has that medium, else its default, else
    // the first medium ready, else the only size it takes; none when it says none of these.
    std::optional<QueueMedium> Held(const std::string& chosen) const;

    // The sizes the queue takes, for a message: "50x25mm, 2x1in" and its custom ranges;
    // at most `most` sizes, then how many more.
    std::string SizesText(std::size_t most = 12) const;

private:
    struct Range {
        int minWidth = 0, maxWidth = 0, minLength = 0, maxLength = 0;
    };

    // The named medium of that name or a name of the same size, with the margins the
    // queue gives for it.
    std::optional<QueueMedium> ByName(const std::string& name) const;

    std::vector<QueueMedium> m_named;
    std::vector<Range> m_ranges;
    std::optional<QueueMedium> m_default;
    std::vector<QueueMedium> m_ready;
    QueueMedium m_margins; // the widest margins the queue names, for a size without its own
};
