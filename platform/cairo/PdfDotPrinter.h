#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "output/commands/PrinterDevice.h"

class CairoPdfDocument;
class OutputFile;

// A printer of `dpi` dots per inch whose job is written as a PDF document into a file:
// each image stretched onto a page becomes a 1-bit image of exactly one pixel per printer
// dot, covering the dots it darkens and painted at a whole number of dots from the page's
// top-left corner without smoothing. What a printer of that resolution prints of such a
// page is exactly those dots: every bar edge lies on its dot grid, where rectangles drawn
// on the dot boundaries come out a dot wider once a renderer has filled every dot they
// touch, and rectangles drawn inside them as soon as the printer's grid is half a dot off
// the page's. Only the images' dots are written, not the blank rest of the page. A page is
// as wide as asked and the whole number of points nearest its height high
// (PageHeightPoints): Ghostscript, which renders PDF for CUPS's printer drivers, lays a
// page out from its bottom edge in whole points, which would move the dots of any other
// height by part of a dot.
//
// Images are drawn into the page's dots as GDI's StretchDIBits draws them: each device
// pixel takes the image pixel under its centre, and only dark pixels are drawn (the
// background stays as it is).
class PdfDotPrinter final : public PrinterDevice {
public:
    struct Page {
        double widthMm = 0;
        double heightMm = 0;
        // Device pixel (0, 0) in dots from the page's top-left corner: the corner of what a
        // printer can print on.
        long originX = 0;
        long originY = 0;
    };

    // The most dots a page may have: an image may cover it all, and takes a bit per dot.
    static constexpr double kMaxPageDots = 1024.0 * 1024 * 1024;

    // The page's size in dots, rounded up; whether it stays within kMaxPageDots.
    static bool PageFits(const Page& page, int dpi);

    // The height of a page of `mm` millimetres, in the whole points nearest to it (at
    // least one).
    static double PageHeightPoints(double mm);

    // The pages go to `file`, which must outlive the printer; the document is titled
    // `title`, or the job's name when `title` is empty.
    PdfDotPrinter(OutputFile& file, Page page, int dpi, std::string title = {});
    ~PdfDotPrinter() override;
    PdfDotPrinter(const PdfDotPrinter&) = delete;
    PdfDotPrinter& operator=(const PdfDotPrinter&) = delete;

    bool QueryDefaultPrinter() override { return true; }
    bool CanStretch() override { return true; }
    int StartDoc(const std::string& jobName) override;
    int StartPage() override;
    void SetBkModeTransparent() override {}
    std::int32_t DotsPerInchX() override { return m_dpi; }
    std::int32_t DotsPerInchY() override { return m_dpi; }
    bool StretchImage(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      const MonoImageInfo& info, const std::uint8_t* bits) override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;

    // Why the last step that failed failed, when the file or cairo said so: rethrown by
    // the caller to tell the user. Null otherwise.
    std::exception_ptr Failure() const { return m_failure; }

private:
    // Paints the dots of m_dots, an image `width` x `height` dots whose top-left corner is
    // dot (x, y) of the page.
    void PaintDots(long x, long y, long width, long height);
    // Runs a step that may throw; false, with what it threw kept, when it did.
    template <class Step> bool Attempt(Step&& step);

    OutputFile& m_file;
    Page m_page;
    int m_dpi;
    std::string m_title;
    long m_width = 0;                 // dots
    long m_height = 0;                // dots
    std::vector<std::uint8_t> m_dots; // the image being made, in cairo's 1-bit layout
    std::vector<std::uint8_t> m_row;  // a source row, 0 dark and 1 light
    std::unique_ptr<CairoPdfDocument> m_document;
    std::exception_ptr m_failure;
};
