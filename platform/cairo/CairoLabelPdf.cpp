#include "CairoLabelPdf.h"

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
#include "output/labels/LabelContent.h"
#include "output/labels/LabelPageLayout.h"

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

} // namespace

void WriteLabelPdf(OutputFile& file, const LabelProduct& product, const LabelBarcodes& barcodes,
                   const LabelPlan& plan, const std::string& title, const LabelTexts* lines) {
    const std::size_t sheets = plan.labels.SheetCount();
    if (sheets == 0) {
        throw EncodeError("there are no labels to write");
    }
    CairoPdfDocument document(file, product.pageWidth * kPointsPerMm,
                              product.pageHeight * kPointsPerMm, title);
    CharacterForms forms;
    std::vector<BarRect> loose; // bars given by no character
    std::vector<TextRun> texts;
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
        cairo_t* page = document.Page();
        cairo_save(page);
        cairo_scale(page, kPointsPerMm, kPointsPerMm);
        forms.StartPage();
        loose.clear();
        texts.clear();
        for (LabelContent& content : LayLabelPage(plan, barcodes, sheet, lines).labels) {
            std::size_t drawn = 0;
            for (const std::size_t count : content.characterBars) {
                if (count > 0) {
                    forms.Draw(page, &content.bars[drawn], &content.bars[drawn] + count);
                }
                drawn += count;
            }
            loose.insert(loose.end(), content.bars.begin() + static_cast<std::ptrdiff_t>(drawn),
                         content.bars.end());
            texts.insert(texts.end(), std::make_move_iterator(content.texts.begin()),
                         std::make_move_iterator(content.texts.end()));
        }
        // The bars of no character in one path, filled once; then the lines of text.
        cairo_set_source_rgb(page, 0, 0, 0);
        for (const BarRect& bar : loose) {
            cairo_rectangle(page, bar.x, bar.y, bar.width, bar.height);
        }
        cairo_fill(page);
        for (const TextRun& run : texts) {
            ShowTextRun(page, run);
        }
        cairo_restore(page);
        document.EndPage();
    }
    document.Finish();
}
