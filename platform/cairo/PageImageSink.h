#pragma once

#include <cstdint>
#include <vector>

#include "output/labels/LabelPage.h"

class TextRasterizer;

// A page as an image of grey pixels, row after row from the top, one byte a pixel: 0
// black, 255 the white of the paper.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;

    std::uint8_t At(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

// Makes an image of each page at a resolution of its own, what a preview of the labels
// shows. A page laid in a printer's dots is drawn from the same 1-bit images of its
// labels that the printer's PDF is made of (PaintDotLabels): at the printer's resolution
// each pixel is exactly its dot, black or white, and at another the dots are scaled with
// smoothing. A page laid in millimetres is drawn as its vectors and real text, smoothed.
// Grey rather than 1 bit, so that at a screen's resolution, which is rarely a whole
// fraction of a printer's, a narrow bar shows as the part of a pixel it covers instead of
// coming and going with where it falls.
class PageImageSink final : public PageSink {
public:
    // Images of `dpi` pixels per inch, the text of pages laid in dots set through `text`.
    PageImageSink(int dpi, TextRasterizer* text);

    // Makes the page's image, which Image then holds. Throws std::bad_alloc, and what
    // cairo and the rasterizer throw.
    void Page(const LabelPage& page) override;

    // The image of the last page.
    const PageImage& Image() const { return m_image; }

private:
    int m_dpi;
    TextRasterizer* m_text;
    PageImage m_image;
};
