/*
 * Checks that PdfShapedText turns Latin text into a text element and text containing Myanmar into
 * a picture, and that both survive the trip into a real PDF. The build() helper runs the
 * asynchronous construction to its end, pictureOf() decodes the resulting PNG, and inkBox()
 * measures what was drawn in it. Sizes are compared through layoutSize(), whose units are four
 * times coarser than the picture's pixels. The last test writes a page with QPdfWriter, reads it
 * back with Poppler and compares the ink on the page with the ink in the picture.
 */
#include "utils/pdf/pdf_element.h"
#include "utils/pdf/pdf_shaped_style.h"
#include "utils/pdf/pdf_shaped_text.h"

#include "framework/async/coro.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

const QString kMyanmarTitle = QStringLiteral("ငွေသွင်းပြေစာ");
const QString kLongMyanmar = QStringLiteral("မြန်မာနိုင်ငံ ရန်ကုန်မြို့ ငွေသွင်းပြေစာ အတည်ပြုချက် ပြီးဆုံးပါပြီ");

// Waits at most 20000 ms for the task. ASSERT macros work only in functions returning void, so a
// timeout is recorded with ADD_FAILURE and a default element is returned; the calling test goes on
// with that element.
PdfElement build(const QString& text, const PdfShapedStyle& style) {
    auto result = runTask(PdfShapedText::build(text, style), 20000);
    if (!result) {
        ADD_FAILURE() << "build did not finish";
        return {};
    }
    return *result;
}

QImage pictureOf(const PdfElement& element) {
    return QImage::fromData(element.png(), "PNG");
}

// Bounding box of the pixels that are not (almost) transparent or white.
QRect inkBox(const QImage& image) {
    // Starts as a null rectangle, and united() with a null rectangle gives the other one, so the
    // first ink pixel sets the box. An image without ink returns an empty box, which callers check
    // with isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Text colours must be dark enough to count. The blue (0x1D, 0x2A, 0xA6) used below
            // has a qGray of 56 and the red (200, 0, 0) one of 68, both under 160; a pale style
            // colour would be taken for background.
            if (qAlpha(pixel) > 64 && qGray(pixel) < 160) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

TEST(PdfShapedText, FindsMyanmarInAnyOfItsBlocks) {
    // The single characters probe block edges: 0x109F is the last code point of the main Myanmar
    // block and 0x10A0 the first one after it, while 0x0FFF lies just before the block. 0xAA60 and
    // 0xA9E0 open the two extended blocks.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Deposit Receipt"), false},
        {kMyanmarTitle, true},
        {QStringLiteral("Receipt no. ၁၂"), true},
        {QString(QChar(0xAA60)), true},
        {QString(QChar(0xA9E0)), true},
        {QString(QChar(0x109F)), true},
        {QString(QChar(0x10A0)), false},
        {QString(QChar(0x0FFF)), false},
        {QString(), false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PdfShapedText::containsMyanmar(text), expected) << text.toStdString();
    }
}

TEST(PdfShapedText, LatinStaysTextAndMyanmarBecomesAPicture) {
    PdfShapedStyle style;
    style.fontSize = 18;
    style.bold = true;
    style.color = QColor(0x1D, 0x2A, 0xA6);

    const PdfElement latin = build(QStringLiteral("Deposit Receipt"), style);
    ASSERT_EQ(latin.kind(), PdfElement::Kind::Text);
    EXPECT_EQ(latin.textValue(), QStringLiteral("Deposit Receipt"));
    EXPECT_EQ(latin.style().fontSize, 18);
    EXPECT_TRUE(latin.style().bold);

    // The second text has a single Myanmar digit after Latin words: one such character is enough
    // to make the whole run a picture.
    for (const QString& text : {kMyanmarTitle, QStringLiteral("Receipt ၁")}) {
        const PdfElement shaped = build(text, style);
        ASSERT_EQ(shaped.kind(), PdfElement::Kind::Image);
        const QImage picture = pictureOf(shaped);
        ASSERT_FALSE(picture.isNull());
        // Drawn at four times the size it takes on the page.
        const QSizeF size = shaped.layoutSize(QPainter(), 1e9);
        EXPECT_DOUBLE_EQ(size.width() * 4, picture.width());
        EXPECT_DOUBLE_EQ(size.height() * 4, picture.height());
        EXPECT_FALSE(inkBox(picture).isEmpty());
    }
}

TEST(PdfShapedText, TheFontShapesMyanmarWithRealGlyphs) {
    PdfShapedStyle style;
    // The layout below is made directly and not through build(), so the fonts have to be loaded
    // first.
    PdfShapedText::ensureFontsLoaded();
    // Medial ra is drawn before the consonant it follows in the text: the
    // shaper must reorder it, with glyphs from a Myanmar font.
    QTextLayout layout(QStringLiteral("မြန်မာ"), PdfShapedText::scaledFont(style));
    // QTextLayout has glyph runs only for lines created between beginLayout() and endLayout().
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        EXPECT_TRUE(run.rawFont().familyName().contains(QLatin1String("Myanmar")))
            << run.rawFont().familyName().toStdString();
        for (quint32 glyph : run.glyphIndexes()) {
            // Glyph index 0 is the font's placeholder for a character it does not cover.
            EXPECT_NE(glyph, 0u) << "missing glyph";
        }
    }
    const QRawFont font = runs.first().rawFont();
    // glyphIndexesForString() maps characters to glyphs one by one without shaping, so the
    // consonant stays first here. That gives the unordered sequence to compare the shaped run
    // with.
    const QList<quint32> unshaped = font.glyphIndexesForString(QStringLiteral("မြ"));
    ASSERT_EQ(unshaped.size(), 2);
    // The first glyph drawn is not the consonant's plain glyph.
    EXPECT_NE(runs.first().glyphIndexes().first(), unshaped.first());
}

TEST(PdfShapedText, MaxWidthWrapsWithoutItOneLine) {
    PdfShapedStyle style;
    style.fontSize = 12;
    const PdfElement oneLine = build(kLongMyanmar, style);
    style.maxWidth = 100;
    const PdfElement wrapped = build(kLongMyanmar, style);

    const QSizeF line = oneLine.layoutSize(QPainter(), 1e9);
    const QSizeF box = wrapped.layoutSize(QPainter(), 1e9);
    // Shows that the text really exceeds the limit of 100; otherwise the wrapped element could
    // meet it without wrapping.
    EXPECT_GT(line.width(), 100);
    EXPECT_LE(box.width(), 100);
    // More than twice the height of one line means that the text broke into at least three lines.
    EXPECT_GT(box.height(), line.height() * 2);
    // As wide as its line: the ink reaches (nearly) both ends.
    const QRect ink = inkBox(pictureOf(oneLine));
    // The allowance of 40 pixels is 10 layout units at the fourfold scale, for both ends together.
    EXPECT_GT(ink.width(), pictureOf(oneLine).width() - 40);
}

TEST(PdfShapedText, StrikethroughIsALineOnBothKindsOfRun) {
    PdfShapedStyle style;
    style.color = QColor(200, 0, 0);
    style.strikethrough = true;
    const PdfTextStyle pdf = style.toPdf();
    EXPECT_TRUE(pdf.lineThrough);
    EXPECT_EQ(pdf.decorationThickness, 2);
    EXPECT_EQ(pdf.decorationColor, style.color);
    EXPECT_EQ(pdf.color, style.color);
    EXPECT_FALSE(PdfShapedStyle().toPdf().lineThrough);

    const QImage struck = pictureOf(build(kMyanmarTitle, style));
    style.strikethrough = false;
    const QImage plain = pictureOf(build(kMyanmarTitle, style));
    // Images of different sizes always compare as different, so equal sizes are needed before the
    // inequality below can be put down to the line.
    ASSERT_EQ(struck.size(), plain.size());
    EXPECT_NE(struck, plain);
}

TEST(PdfShapedText, AGeneratedPdfCarriesTheTextAndTheShapedPicture) {
    PdfShapedStyle style;
    style.fontSize = 16;
    const PdfElement latin = build(QStringLiteral("Deposit Receipt"), style);
    const PdfElement myanmar = build(kMyanmarTitle, style);
    ASSERT_EQ(myanmar.kind(), PdfElement::Kind::Image);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    QRectF pictureBox;
    {
        // The inner block ends the painter first and the writer after it, which completes the file
        // before Poppler opens it.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A5));
        // Without margins the painter's origin is the corner of the page, so positions painted
        // here can be looked up unchanged in the rendered page.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // Makes one painter unit one point, 1/72 inch. A writer at 1200 dpi, for example, is
        // scaled by about 16.67.
        painter.scale(writer.resolution() / 72.0, writer.resolution() / 72.0);
        painter.setFont(QFont(QStringLiteral("Noto Sans")));
        latin.paint(painter, QRectF(40, 40, 300, 30));
        const QSizeF size = myanmar.layoutSize(painter, 300);
        pictureBox = QRectF(QPointF(40, 100), size);
        myanmar.paint(painter, pictureBox);
    }

    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    std::unique_ptr<Poppler::Page> page = document->page(0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->text(QRectF()).contains(QStringLiteral("Deposit Receipt")));
    bool embedded = false;
    for (const Poppler::FontInfo& font : document->fonts()) {
        embedded = embedded || font.isEmbedded();
    }
    EXPECT_TRUE(embedded);

    // At 4 x 72 dpi the picture's pixels land one to one on the page.
    const QImage rendered = page->renderToImage(288, 288);
    // Converts points to rendered pixels: 288 / 72 is 4, so the picture painted at (40, 100) is
    // expected at pixel (160, 400).
    const QRect box(QPoint(qRound(pictureBox.left() * 4), qRound(pictureBox.top() * 4)),
                    QSize(qRound(pictureBox.width() * 4), qRound(pictureBox.height() * 4)));
    // The 8 extra pixels on each side keep ink that rounding has shifted. The crop then starts at
    // row 392, still below the Latin line, whose rectangle ends at 70 points or row 280.
    const QRect inkOnPage = inkBox(rendered.copy(box.adjusted(-8, -8, 8, 8)));
    const QRect inkInPicture = inkBox(pictureOf(myanmar));
    ASSERT_FALSE(inkOnPage.isEmpty());
    EXPECT_NEAR(inkOnPage.width(), inkInPicture.width(), 4);
    EXPECT_NEAR(inkOnPage.height(), inkInPicture.height(), 4);
}

} // namespace
