#pragma once

#include <cstddef>
#include <vector>

#include "LabelContent.h"

// A page of a run of labels as it is laid out: what every sink draws (a PDF file, a print
// job, an image of the page). Its paper in millimetres, and what each of its labels holds
// in the layout's unit: millimetres, or the dots of a printer of `dpi` dots per inch, every
// edge and baseline then on whole dots.
struct LabelPage {
    std::size_t index = 0; // the page's place in the run, from 0
    double widthMm = 0;
    double heightMm = 0;
    int dpi = 0;                      // 0: laid out in millimetres
    std::vector<LabelContent> labels; // in reading order, none of them empty
};

// What takes the pages of a run, one after the other, as they are laid out.
class PageSink {
public:
    // Draws the page. Throws what the sink's file, library or printer throws.
    virtual void Page(const LabelPage& page) = 0;

protected:
    PageSink() = default;
    ~PageSink() = default;
    PageSink(const PageSink&) = default;
    PageSink& operator=(const PageSink&) = default;
};
