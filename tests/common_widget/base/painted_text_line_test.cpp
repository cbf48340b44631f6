/*
 * Compares PaintedTextLine with QPainter::drawText pixel by pixel. Each case is drawn on equal
 * blank images by drawText, by a line from shared(), by a line built directly, and by shared()
 * again, and all must match. A second test fixes which texts isPlainLine() turns down.
 */
#include "common_widget/painted_text_line.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* name;
    QString text;
    int pixelSize; // 0: a point size, which depends on the device's resolution
    QRectF box;
    int flags; // as drawText is asked
    // Has to agree with flags: drawText takes the forced direction from its flags, the painted
    // line takes it from here.
    Qt::LayoutDirection direction;
    int dotsPerMeter; // the image's resolution
};

QImage blank(int dotsPerMeter) {
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    // The resolution turns point sizes into pixels. 11 points at 5906 dots per metre, about 150
    // per inch, make about 23 pixels; at 3780, about 96 per inch, they make about 15.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(QColor(0xF4, 0xF1, 0xFA));
    return image;
}

QFont fontOf(const LineCase& c) {
    QFont font;
    if (c.pixelSize > 0) {
        font.setPixelSize(c.pixelSize);
    } else {
        font.setPointSize(11);
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

// The kept line must put every pixel where drawText puts it: times, names and chips are
// drawn with it in place of drawText, and screenshots of them must not move.
TEST(PaintedTextLine, DrawsAsDrawTextDoes) {
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int forcedLtr = left | Qt::TextForceLeftToRight;
    const std::vector<LineCase> cases = {
        {"time", QStringLiteral("9:05 AM"), 10, QRectF(4, 6, 60, 14), forcedLtr, Qt::LeftToRight,
         3780},
        {"fractional box", QStringLiteral("Aye Chan"), 13, QRectF(3.5, 2.25, 90.5, 21.5), left,
         Qt::LayoutDirectionAuto, 3780},
        {"overflowing box is clipped", QStringLiteral("A name far too long for its box"), 13,
         QRectF(2, 4, 40, 12), left, Qt::LayoutDirectionAuto, 3780},
        {"Myanmar", QStringLiteral("မင်္ဂလာပါ"), 14, QRectF(2, 2, 110, 30), left,
         Qt::LayoutDirectionAuto, 3780},
        {"right-to-left forced left", QStringLiteral("שלום עולם"), 13, QRectF(2, 2, 110, 30),
         forcedLtr, Qt::LeftToRight, 3780},
        {"trailing spaces", QStringLiteral("+ 4   "), 10, QRectF(1, 1, 100, 20), left,
         Qt::LayoutDirectionAuto, 3780},
        {"point size on another resolution", QStringLiteral("Bo Bo"), 0, QRectF(2, 2, 110, 30),
         forcedLtr, Qt::LeftToRight, 5906},
    };
    for (const LineCase& c : cases) {
        const QFont font = fontOf(c);
        QImage expected = blank(c.dotsPerMeter);
        {
            // The inner block ends the painter before its image is compared or drawn on again.
            QPainter painter(&expected);
            painter.setPen(QColor(0x33, 0x2D, 0x41));
            painter.setFont(font);
            painter.drawText(c.box, c.flags, c.text);
        }
        QImage shared = blank(c.dotsPerMeter);
        QImage owned = blank(c.dotsPerMeter);
        {
            QPainter painter(&shared);
            painter.setPen(QColor(0x33, 0x2D, 0x41));
            // The device is handed over so that the line is laid out for the image's resolution
            // and not the screen's, which the point size case depends on.
            PaintedTextLine::shared(c.text, font, c.direction, painter.device())
                .draw(painter, c.box);
            // Drawn a second time from the kept line: the same pixels over the same.
            QPainter again(&owned);
            again.setPen(QColor(0x33, 0x2D, 0x41));
            // Built directly and not through shared(), so the drawing is checked apart from any
            // keeping of lines.
            PaintedTextLine(c.text, font, c.direction, again.device()).draw(again, c.box);
        }
        EXPECT_TRUE(PaintedTextLine::isPlainLine(c.text)) << c.name;
        EXPECT_EQ(shared, expected) << c.name;
        EXPECT_EQ(owned, expected) << c.name;
        // Asks shared() for the same text, font and direction once more, on a clean image: a line
        // that was changed by its first drawing would show up here.
        QImage kept = blank(c.dotsPerMeter);
        {
            QPainter painter(&kept);
            painter.setPen(QColor(0x33, 0x2D, 0x41));
            PaintedTextLine::shared(c.text, font, c.direction, painter.device())
                .draw(painter, c.box);
        }
        EXPECT_EQ(kept, expected) << c.name << " (kept)";
    }
}

TEST(PaintedTextLine, TextsDrawTextBreaksOrMarksAreNotPlainLines) {
    for (const QString& text :
         {QStringLiteral("two\nlines"), QStringLiteral("a\rb"), QStringLiteral("tab\there"),
          QStringLiteral("R&D"), QString(QChar::LineSeparator)}) {
        // drawText can break at the line characters, expand the tab and take "&" as a mnemonic
        // mark, none of which a single plain line reproduces.
        EXPECT_FALSE(PaintedTextLine::isPlainLine(text)) << text.toStdString();
    }
    EXPECT_TRUE(PaintedTextLine::isPlainLine(QString()));
}

} // namespace
