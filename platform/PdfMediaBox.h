#pragma once

#include <qpdf/Buffer.hh>

#include <QByteArray>
#include <cstddef>
#include <memory>

// Qt gives a PDF page only whole points (1/72 inch): the whole points, at least 1, that a
// length of `mm` millimetres takes.
int WholePoints(double mm);

// Sets every page of Qt's `document` to width x height points from its top-left corner,
// where Qt's drawing starts, `pageHeight` being the whole points Qt's page has. Throws
// EncodeError when the document has not `pages` pages or libqpdf cannot read or write it;
// std::bad_alloc passes.
std::shared_ptr<Buffer> CutPdfPages(const QByteArray& document, double width, double height,
                                    int pageHeight, std::size_t pages);
