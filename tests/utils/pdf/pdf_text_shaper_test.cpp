/*
 * Covers the value semantics of PdfShapedStyle and the two-pass use of PdfTextShaper that depends
 * on them. In the first pass text() returns Latin text at once but answers Myanmar with an empty
 * element and remembers the text and style. Awaiting resolve() builds the pictures, and the same
 * text() calls then return them inside an aligned element.
 */
#include "utils/pdf/pdf_shaped_style.h"
#include "utils/pdf/pdf_text_shaper.h"

#include "framework/async/coro.h"

#include <gtest/gtest.h>

namespace {

const QString kMyanmar = QStringLiteral("စုစုပေါင်း");

TEST(PdfShapedStyle, EqualByValueWithColoursByArgb) {
    PdfShapedStyle a;
    a.fontSize = 11;
    // 0.5 falls between two 8-bit steps (127.5 of 255), so QColor holds a finer value here than
    // the copy made from rgba() below. The styles must still be equal, and equal values need equal
    // hashes.
    a.color = QColor::fromRgbF(0.5, 0.25, 1.0);
    a.maxWidth = 120;
    PdfShapedStyle b = a;
    b.color = QColor(a.color.rgba());
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    // Changes one field of a fresh copy at a time, so a field left out of the comparison fails on
    // its own line.
    const auto differs = [&a](auto change) {
        PdfShapedStyle c = a;
        change(c);
        return c != a;
    };
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.fontSize = 12; }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.color = Qt::red; }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.bold = true; }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.letterSpacing = 0.5; }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.maxWidth.reset(); }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.maxWidth = 121; }));
    EXPECT_TRUE(differs([](PdfShapedStyle& s) { s.strikethrough = true; }));
}

TEST(PdfTextShaper, CollectsMyanmarRunsThenPlacesTheirPictures) {
    PdfTextShaper shaper;
    PdfShapedStyle style;
    PdfShapedStyle same = style;
    PdfShapedStyle bold = style;
    bold.bold = true;
    PdfShapedStyle narrow = style;
    narrow.maxWidth = 40;

    // First pass of a layout.
    EXPECT_EQ(shaper.text(QStringLiteral("Total"), style).kind(), PdfElement::Kind::Text);
    EXPECT_EQ(shaper.text(kMyanmar, style).kind(), PdfElement::Kind::Empty);
    EXPECT_EQ(shaper.text(kMyanmar, same).kind(), PdfElement::Kind::Empty);
    EXPECT_EQ(shaper.text(kMyanmar, bold).kind(), PdfElement::Kind::Empty);
    EXPECT_EQ(shaper.text(kMyanmar, narrow).kind(), PdfElement::Kind::Empty);
    // Four requests leave three pending, because style and same are equal and share one entry;
    // bold and narrow each add their own.
    EXPECT_EQ(shaper.pendingCount(), 3);

    ASSERT_TRUE(runTask(shaper.resolve(), 20000).has_value());
    EXPECT_EQ(shaper.pendingCount(), 0);

    // Second pass.
    const PdfElement left = shaper.text(kMyanmar, style);
    // Alignment is not part of what was collected: the first pass never asked for right alignment,
    // yet the picture is there. It wraps the same PNG as the left one, with AlignBottom added.
    const PdfElement right = shaper.text(kMyanmar, style, std::nullopt, Qt::AlignRight);
    const PdfElement heavy = shaper.text(kMyanmar, bold);
    ASSERT_EQ(left.kind(), PdfElement::Kind::Aligned);
    EXPECT_EQ(left.alignment(), Qt::AlignBottom | Qt::AlignLeft);
    EXPECT_EQ(right.alignment(), Qt::AlignBottom | Qt::AlignRight);
    ASSERT_EQ(left.child()->kind(), PdfElement::Kind::Image);
    EXPECT_EQ(left.child()->png(), right.child()->png());
    EXPECT_NE(left.child()->png(), heavy.child()->png());

    // Latin text gets its line limit and alignment directly, without AlignBottom.
    const PdfElement plain = shaper.text(QStringLiteral("Total"), style, 2, Qt::AlignRight);
    EXPECT_EQ(plain.maxLines(), 2);
    EXPECT_EQ(plain.alignment(), Qt::AlignRight);
}

TEST(PdfTextShaper, ResolvingWithNothingCollectedIsImmediate) {
    PdfTextShaper shaper;
    auto resolve = shaper.resolve();
    // Ready without the event loop running, so a layout that has no Myanmar text does not wait.
    EXPECT_TRUE(resolve.isReady());
}

} // namespace
