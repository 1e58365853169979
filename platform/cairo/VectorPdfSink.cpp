#include "VectorPdfSink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "CairoPdfDocument.h"
#include "CairoText.h"
#include "output/images/EncodeError.h"
#include "output/images/Units.h"

namespace {

struct FormRelease {
    void operator()(cairo_surface_t* form) const { cairo_surface_destroy(form); }
};
using Form = std::unique_ptr<cairo_surface_t, FormRelease>;

// Ends a drawing into a form; throws what a failure of it means.
void EndDrawing(cairo_t* draw, cairo_surface_t* form) {
    cairo_status_t status = cairo_status(draw);
    cairo_destroy(draw);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(form);
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        ThrowCairoFailure(status);
    }
}

// A form of `width` x `height` millimetres.
Form NewForm(double width, double height) {
    const cairo_rectangle_t bounds{0, 0, width, height};
    return Form(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &bounds));
}

} // namespace

// The bars of a character as a form of the document, its rectangles written once and
// drawn wherever the character recurs: a run of thousands of labels holds each
// character's rectangles once, not once per label. Characters are told apart by their
// bars' shape, to a millionth of a millimetre.
//
// A page draws each form at most once: cairo names a form in the resources of a page once
// for every time the page draws it, and a dictionary that holds a name twice is not valid
// PDF. So each shape has copies, forms that each draw its form, and the n-th character of
// a shape on a page is drawn by copy n.
class CharacterForms {
public:
    // The page starts: every shape's first copy comes next.
    void StartPage() {
        for (auto& [key, shape] : m_shapes) {
            shape.drawn = 0;
        }
    }

    // Draws the bars [first, end), in millimetres, onto the page (in millimetres) through
    // the form of their shape.
    void Draw(cairo_t* page, const BarRect* first, const BarRect* end) {
        double left = first->x;
        double top = first->y;
        double right = first->x + first->width;
        double bottom = first->y + first->height;
        for (const BarRect* bar = first; bar != end; ++bar) {
            left = std::min(left, bar->x);
            top = std::min(top, bar->y);
            right = std::max(right, bar->x + bar->width);
            bottom = std::max(bottom, bar->y + bar->height);
        }
        std::vector<std::int64_t> key;
        key.reserve(4 * static_cast<std::size_t>(end - first));
        for (const BarRect* bar = first; bar != end; ++bar) {
            for (const double value : {bar->x - left, bar->y - top, bar->width, bar->height}) {
                key.push_back(std::llround(value * 1e6));
            }
        }
        auto found = m_shapes.find(key);
        if (found == m_shapes.end()) {
            Form form = NewForm(right - left, bottom - top);
            cairo_t* draw = cairo_create(form.get());
            for (const BarRect* bar = first; bar != end; ++bar) {
                cairo_rectangle(draw, bar->x - left, bar->y - top, bar->width, bar->height);
            }
            cairo_set_source_rgb(draw, 0, 0, 0);
            cairo_fill(draw);
            EndDrawing(draw, form.get());
            Shape shape;
            shape.copies.push_back(std::move(form));
            found = m_shapes.emplace(std::move(key), std::move(shape)).first;
        }
        Shape& shape = found->second;
        if (shape.drawn == shape.copies.size()) {
            Form copy = NewForm(right - left, bottom - top);
            cairo_t* draw = cairo_create(copy.get());
            cairo_set_source_surface(draw, shape.copies.front().get(), 0, 0);
            cairo_paint(draw);
            EndDrawing(draw, copy.get());
            shape.copies.push_back(std::move(copy));
        }
        cairo_set_source_surface(page, shape.copies[shape.drawn++].get(), left, top);
        cairo_paint(page);
    }

private:
    struct Shape {
        std::vector<Form> copies; // the form, then forms that draw it
        std::size_t drawn = 0;    // copies drawn on the page so far
    };
    std::map<std::vector<std::int64_t>, Shape> m_shapes;
};

VectorPdfSink::VectorPdfSink(OutputFile& file, std::string title)
    : m_file(file), m_title(std::move(title)), m_forms(std::make_unique<CharacterForms>()) {}

VectorPdfSink::~VectorPdfSink() = default;

void VectorPdfSink::Page(const LabelPage& page) {
    if (page.dpi != 0) {
        throw EncodeError("a page laid in dots has no vectors to write");
    }
    const double widthPt = page.widthMm * kPointsPerMm;
    const double heightPt = page.heightMm * kPointsPerMm;
    if (!m_document) {
        m_document = std::make_unique<CairoPdfDocument>(m_file, widthPt, heightPt, m_title);
    } else {
        m_document->SetPageSize(widthPt, heightPt);
    }
    cairo_t* cairo = m_document->Page();
    cairo_save(cairo);
    cairo_scale(cairo, kPointsPerMm, kPointsPerMm);
    m_forms->StartPage();
    std::vector<const BarRect*> loose; // bars given by no character
    for (const LabelContent& content : page.labels) {
        std::size_t drawn = 0;
        for (const std::size_t count : content.characterBars) {
            if (count > 0) {
                m_forms->Draw(cairo, &content.bars[drawn], &content.bars[drawn] + count);
            }
            drawn += count;
        }
        for (std::size_t bar = drawn; bar < content.bars.size(); ++bar) {
            loose.push_back(&content.bars[bar]);
        }
    }
    // The bars of no character in one path, filled once; then the lines of text.
    cairo_set_source_rgb(cairo, 0, 0, 0);
    for (const BarRect* bar : loose) {
        cairo_rectangle(cairo, bar->x, bar->y, bar->width, bar->height);
    }
    cairo_fill(cairo);
    for (const LabelContent& content : page.labels) {
        for (const TextRun& run : content.texts) {
            ShowTextRun(cairo, run);
        }
    }
    cairo_restore(cairo);
    m_document->EndPage();
}

void VectorPdfSink::Finish() {
    if (!m_document) {
        throw EncodeError("there are no labels to write");
    }
    m_document->Finish();
    m_document.reset();
}
