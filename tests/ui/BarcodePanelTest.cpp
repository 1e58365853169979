// BarcodePanel as the drawing surface, and how it shows its image on screens of any
// device pixel ratio.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>
#include <set>

#include "DialogDriver.h"
#include "barcode/Glyph.h"

namespace {

class BarcodePanelSurface : public ::testing::Test {
protected:
    BarcodePanelSurface() : panel(nullptr) {
        panel.setGeometry(0, 0, 52, 102); // client area 50 x 100
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    BarcodePanel panel;
};

TEST_F(BarcodePanelSurface, IsTheClientAreaInColorRefs) {
    ASSERT_EQ(panel.Image().size(), QSize(50, 100));
    struct Case {
        ColorRef written;
        QRgb shown;
    };
    for (const Case c :
         {Case{0x000000FF, qRgb(255, 0, 0)}, Case{0x0000A500, qRgb(0, 165, 0)},
          Case{0x00FF0000, qRgb(0, 0, 255)}, Case{0x00123456, qRgb(0x56, 0x34, 0x12)}}) {
        panel.SetPixel(49, 99, c.written);
        EXPECT_EQ(panel.Image().pixel(49, 99), c.shown);
        EXPECT_EQ(panel.GetPixel(49, 99), c.written);
    }
}

TEST_F(BarcodePanelSurface, OutsideReadsAllBitsSetAndWritesNothing) {
    const QImage before = panel.Image();
    for (const auto& [x, y] :
         {std::pair{-1, 0}, std::pair{50, 0}, std::pair{0, -1}, std::pair{0, 100}}) {
        EXPECT_EQ(panel.GetPixel(x, y), 0xFFFFFFFFu);
        panel.SetPixel(x, y, kBlack);
    }
    EXPECT_EQ(FirstDifference(panel.Image(), before), "");
}

TEST_F(BarcodePanelSurface, CopyGlyphMatchesTheMemorySurfaceAndClipsAtTheEdges) {
    const ColorRef grey = 0x00C0C0C0;
    MemorySurface memory(50, 100, grey);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 50; ++x) {
            panel.SetPixel(x, y, grey);
        }
    }
    const Glyph& star = *FindGlyph('*');
    for (const auto& [x, y] : {std::pair{0, 1}, std::pair{40, 1}, std::pair{-5, -3}}) {
        panel.CopyGlyph(x, y, star);
        memory.CopyGlyph(x, y, star);
    }
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(panel.GetPixel(x, y), memory.GetPixel(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(BarcodePanelSurface, EraseFillsWithThePanelBackground) {
    panel.SetPixel(3, 3, kBlack);
    panel.Erase();
    const QColor background = panel.palette().color(panel.backgroundRole());
    EXPECT_EQ(panel.GetPixel(3, 3), ColorRefOf(background));
}

// Every device pixel of the panel's client area shows the colour of one image pixel
// that it covers: whole device pixels, never a blend of two. At a whole ratio each
// image pixel becomes a square of ratio x ratio device pixels. The scale factor comes
// from QT_SCALE_FACTOR, which ctest sets to 1, 1.5 and 2.
TEST(BarcodePanelCrisp, EachDevicePixelShowsOneImagePixel) {
    DialogDriver d;
    d.Type("0123456789");
    d.Click(d.Asterisk());
    d.Click(d.Color("Red"));
    d.Click(d.Button("Generate BarCode"));
    const QImage image = d.Panel().Image();
    const QPixmap grabbed = d.Panel().grab();
    const double ratio = grabbed.devicePixelRatio();
    const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const QRect client = d.Panel().contentsRect();
    const bool whole = ratio == std::floor(ratio);

    int checked = 0;
    for (int dy = 0; dy < device.height(); ++dy) {
        for (int dx = 0; dx < device.width(); ++dx) {
            // The logical span this device pixel covers, in image coordinates.
            const double x0 = dx / ratio - client.x(), x1 = (dx + 1) / ratio - client.x();
            const double y0 = dy / ratio - client.y(), y1 = (dy + 1) / ratio - client.y();
            if (x0 < 0 || y0 < 0 || x1 > image.width() || y1 > image.height()) {
                continue; // the frame
            }
            const QRgb shown = device.pixel(dx, dy);
            std::set<QRgb> covered;
            for (int y = static_cast<int>(y0); y < std::ceil(y1); ++y) {
                for (int x = static_cast<int>(x0); x < std::ceil(x1); ++x) {
                    covered.insert(image.pixel(x, y));
                }
            }
            ASSERT_TRUE(covered.count(shown) == 1)
                << "device pixel (" << dx << ", " << dy << ") at ratio " << ratio;
            if (whole) {
                ASSERT_EQ(covered.size(), 1u);
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, static_cast<int>(image.width() * image.height() * ratio * ratio * 0.95));
}

} // namespace
