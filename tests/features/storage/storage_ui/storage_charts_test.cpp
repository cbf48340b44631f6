/*
 * Checks how the storage charts draw by painting them into a device that records each drawing
 * call, so the tests can compare shapes, colours and label positions as numbers instead of pixels.
 * The helpers build a donut or report painter with fixed colours and fonts, and paintInto runs it
 * at a given size. Expected positions are worked out from that size and the layout the painters
 * keep, so a change to a margin or ratio there has to be made here too. The label, track colour
 * and segmented bar functions are called directly, without painting.
 */
#include "features/storage/presentation/utils/storage_labels.h"
#include "features/storage/presentation/widgets/storage_donut_chart.h"
#include "features/storage/presentation/widgets/storage_report_bar_chart.h"
#include "features/storage/presentation/widgets/storage_segmented_bar.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "utils/format/util_file_size_formatter.h"

#include "recording_paint_device.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kGiB = 1024LL * 1024 * 1024;
const QColor kTrack = QColor::fromRgba(0xFF8993A4);
const QColor kImages = QColor::fromRgba(0xFFFF8B00);
const QColor kVideo = QColor::fromRgba(0xFF0065FF);

// The font size is set in pixels, so label bounds don't depend on the screen's DPI.
StorageChartTextStyle chartLabelStyle(const QColor& color) {
    QFont font;
    font.setPixelSize(11);
    return {font, color};
}

// A hole ratio of 0 makes a filled pie with white labels, and anything above 0 makes a ring with
// black ones. The formatter gets the slice's share of the whole, so 0.051 becomes "5%".
StorageDonutPainter donut(QList<StorageChartBar> slices, double holeRatio) {
    return StorageDonutPainter(
        std::move(slices), kTrack, holeRatio,
        chartLabelStyle(holeRatio > 0 ? QColor(Qt::black) : QColor(Qt::white)),
        [](double fraction) { return QString::number(qRound(fraction * 100)) + QLatin1Char('%'); });
}

// The caller owns the returned device, which is why the tests wrap it in a unique_ptr. The painter
// is ended before the return, because a QPainter must not still be active on a device that is
// about to be read and deleted.
template <class Painter> RecordingPaintDevice* paintInto(const Painter& painter, QSize size) {
    auto* device = new RecordingPaintDevice(size);
    QPainter qp(device);
    painter.paint(qp, QSizeF(size));
    qp.end();
    return device;
}

QPointF centreOf(const RecordedPaintOp& op) {
    return op.bounds.center();
}

} // namespace

TEST(StorageLabels, PercentLabelRoundsHalvesUpAndGuardsTheEnds) {
    const AppLocalizationsEn texts;
    // Plain rounding would turn 0.004 into 0% and 0.996 into 100%. Those two ends are kept for
    // exactly nothing and exactly full, so values near them get "<1%" and ">99%", while 0.005
    // already rounds up to 1%.
    const struct {
        double fraction;
        const char* expected;
    } cases[] = {
        {0, "0% Used"},      {0.004, "<1% Used"},  {0.005, "1% Used"},
        {0.994, "99% Used"}, {0.996, ">99% Used"}, {1, "100% Used"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storagePercentLabel(texts, c.fraction), QString::fromUtf8(c.expected))
            << "fraction " << c.fraction;
    }
}

TEST(StorageLabels, TrackColourFollowsTheTheme) {
    AppThemeData light = AppTheme::lightTheme();
    EXPECT_EQ(storageTrackColor(light), kTrack);
    AppThemeData dark = AppTheme::darkTheme();
    // The container role is optional. It is set to a colour of its own here to prove that it is
    // used, then reset to force the fallback.
    dark.colorScheme.surfaceContainerHighRole = QColor(0x33, 0x33, 0x44);
    EXPECT_EQ(storageTrackColor(dark), QColor(0x33, 0x33, 0x44));
    dark.colorScheme.surfaceContainerHighRole.reset();
    EXPECT_EQ(storageTrackColor(dark), dark.colorScheme.surface)
        << "without a high container the surface colour is the track";
}

TEST(StorageDonutPainter, EmptyOrSingleTypePaintsOneFullShape) {
    for (const double hole : {0.0, 0.56}) {
        SCOPED_TRACE(hole);
        std::unique_ptr<RecordingPaintDevice> empty(paintInto(donut({}, hole), {170, 170}));
        ASSERT_EQ(empty->opsOf(RecordedPaintOp::Kind::path).size(), 1);
        const RecordedPaintOp ring = empty->opsOf(RecordedPaintOp::Kind::path).first();
        // A ring is one thick stroked arc, so its colour is in the pen. A pie is a filled shape,
        // so its colour is in the brush.
        EXPECT_EQ(hole > 0 ? ring.penColor : ring.brushColor, kTrack);
        EXPECT_TRUE(empty->texts().isEmpty()) << "no labels without bytes";

        std::unique_ptr<RecordingPaintDevice> single(
            paintInto(donut({{4096, kImages}}, hole), {170, 170}));
        const QList<RecordedPaintOp> paths = single->opsOf(RecordedPaintOp::Kind::path);
        ASSERT_EQ(paths.size(), 1);
        EXPECT_EQ(hole > 0 ? paths.first().penColor : paths.first().brushColor, kImages);
        // The path of a ring runs along the middle of its stroke. At 170 px the radius is 85 and
        // the stroke is 0.44 * 85 = 37.4 wide, so the path's radius is 85 - 18.7 = 66.3 and its
        // box is 132.6 wide. A pie's path reaches the full 85.
        const double outer = hole > 0 ? 85 - (1 - hole) * 85 / 2 : 85;
        EXPECT_NEAR(paths.first().path.boundingRect().width(), outer * 2, 1.0)
            << "a full circle, not a sliver";
        ASSERT_EQ(single->texts(), QStringList{"100%"});
        // 0.78 is halfway between the hole edge at 0.56 and the outer edge at 1, which puts the
        // label at 66.3, on the middle of the stroke. In a pie it sits at 0.62 * 85 = 52.7.
        const double labelRadius = hole > 0 ? 0.78 * 85 : 0.62 * 85;
        const QPointF label = centreOf(single->opsOf(RecordedPaintOp::Kind::text).first());
        // Slices start at twelve o'clock and run clockwise, so the middle of a single full slice
        // is half a turn on, at the bottom.
        EXPECT_NEAR(label.x(), 85, 2.0) << "straight below the centre";
        EXPECT_NEAR(label.y(), 85 + labelRadius, 3.0);
    }
}

TEST(StorageDonutPainter, OnlySlicesAboveTheThresholdCarryALabel) {
    // Both rows add up to 1000 bytes, so a slice's angle is bytes / 1000 * 2π. The limit applies
    // to the angle and not to the rounded text: 50 and 51 bytes would both read "5%", but only 51
    // is wide enough for a label.
    const struct {
        qint64 small;
        qint64 large;
        QStringList labels;
    } cases[] = {
        {50, 950, {"95%"}},       // 5 %: 0.314 rad, below 0.32
        {51, 949, {"5%", "95%"}}, // 5.1 %: 0.3204 rad
    };
    for (const auto& c : cases) {
        std::unique_ptr<RecordingPaintDevice> device(
            paintInto(donut({{c.small, kImages}, {c.large, kVideo}}, 0), {170, 170}));
        // A slice too thin for a label is still drawn.
        EXPECT_EQ(device->opsOf(RecordedPaintOp::Kind::path).size(), 2);
        EXPECT_EQ(device->texts(), c.labels) << "small slice " << c.small;
    }
}

TEST(StorageDonutPainter, LabelsSitMidRingOrInsideThePie) {
    // At 200 px the radius is 100, so the first label is expected at x = 162 in the pie and x =
    // 178 in the ring, both at y = 100.
    const struct {
        double hole;
        double radiusShare;
        QColor color;
    } cases[] = {{0, 0.62, Qt::white}, {0.56, 0.78, Qt::black}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        // Two halves: the first label stands at three o'clock.
        std::unique_ptr<RecordingPaintDevice> device(
            paintInto(donut({{1, kImages}, {1, kVideo}}, c.hole), {200, 200}));
        const QList<RecordedPaintOp> labels = device->opsOf(RecordedPaintOp::Kind::text);
        ASSERT_EQ(labels.size(), 2);
        const QPointF first = centreOf(labels.first());
        EXPECT_NEAR(first.x(), 100 + c.radiusShare * 100, 3.0);
        EXPECT_NEAR(first.y(), 100, 3.0);
        EXPECT_EQ(labels.first().penColor, c.color);
    }
}

TEST(StorageDonutPainter, RepaintsOnlyWhenTheDrawingChanges) {
    const StorageDonutPainter base = donut({{10, kImages}, {20, kVideo}}, 0.56);
    // The two painters hold separately built lists, so the comparison has to go by value.
    // Comparing identity would repaint on each rebuild of the widget.
    EXPECT_FALSE(donut({{10, kImages}, {20, kVideo}}, 0.56).shouldRepaint(base))
        << "equal values built anew";
    // The cases change, in turn, one slice's bytes, one slice's colour, the hole ratio (and with
    // it the label colour) and the number of slices.
    EXPECT_TRUE(donut({{11, kImages}, {20, kVideo}}, 0.56).shouldRepaint(base));
    EXPECT_TRUE(donut({{10, kVideo}, {20, kVideo}}, 0.56).shouldRepaint(base));
    EXPECT_TRUE(donut({{10, kImages}, {20, kVideo}}, 0).shouldRepaint(base));
    EXPECT_TRUE(donut({{10, kImages}}, 0.56).shouldRepaint(base));
}

namespace {

// Each bar gets the same colour, which lets a test pick the bars out of the recorded paths by
// brush colour.
StorageChartColumn reportColumn(const QString& label, QList<qint64> bytes) {
    StorageChartColumn column{{}, label};
    for (qint64 value : bytes) {
        column.bars.append({value, kImages});
    }
    return column;
}

// A non-empty firstLabel replaces the label of the first column. The check for an empty list is
// needed because first() must not be called on one.
StorageReportPainter report(QList<StorageChartColumn> columns, QString firstLabel = {}) {
    if (!firstLabel.isEmpty() && !columns.isEmpty()) {
        columns.first().label = firstLabel;
    }
    QFont font;
    font.setPixelSize(10);
    return StorageReportPainter(std::move(columns), Qt::gray, QColor(0, 0, 0, 40),
                                {font, Qt::darkGray});
}

} // namespace

TEST(StorageReportPainter, PaintsNothingWithoutBarsOrRoom) {
    const QList<StorageChartColumn> columns{reportColumn("1", {0, 0, 0, 0, 0}),
                                            reportColumn("2", {0, 0, 0, 0, 0})};
    const QList<StorageChartColumn> filled{reportColumn("1", {0, 5, 0, 0, 0})};
    // The plot is what remains after 56 px on the left for the size labels and 20 px at the bottom
    // for the column labels. If either direction has nothing left, nothing is painted.
    const struct {
        QList<StorageChartColumn> columns;
        QSize size;
        const char* why;
    } cases[] = {
        {columns, {600, 260}, "all bars 0: not even the grid"},
        {{}, {600, 260}, "no columns"},
        {filled, {56, 260}, "56 wide leaves no plot"},
        {filled, {600, 20}, "20 high leaves no plot"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RecordingPaintDevice> device(paintInto(report(c.columns), c.size));
        EXPECT_TRUE(device->ops().isEmpty()) << c.why;
    }
    // 57 by 21 leaves a plot of 1 by 1, which pins both limits from the other side.
    std::unique_ptr<RecordingPaintDevice> device(paintInto(report(filled), {57, 21}));
    EXPECT_FALSE(device->ops().isEmpty()) << "one pixel more is enough";
}

TEST(StorageReportPainter, SixSizeLabelsFromZeroToTheLargestBar) {
    std::unique_ptr<RecordingPaintDevice> device(
        paintInto(report({reportColumn("Jan", {kGiB, 5 * kGiB, 0, 0, 0}),
                          reportColumn("Feb", {2 * kGiB, 0, 0, 3 * kGiB, 0})}),
                  {656, 260}));
    QStringList sizes;
    QList<double> tops;
    for (const RecordedPaintOp& op : device->opsOf(RecordedPaintOp::Kind::text)) {
        // Size labels lie within the left 56 px and column labels to the right of it, so the right
        // edge tells them apart.
        if (op.bounds.right() <= 56) {
            sizes << op.text;
            tops << op.bounds.top();
        }
    }
    QStringList expected;
    // The largest bar is 5 GiB and the scale has five steps, so each grid line stands for one more
    // GiB.
    for (int step = 0; step <= 5; ++step) {
        expected << UtilFileSizeFormatter::format(step * kGiB);
    }
    EXPECT_EQ(sizes, expected) << "bottom to top";
    for (int step = 0; step < 6; ++step) {
        const double line = 240 - 48.0 * step;
        EXPECT_NEAR(tops.at(step), line - 12, 3.0) << "12 above its line, step " << step;
    }
    // The six size labels are painted before the column labels, so the rest of the list is the
    // columns in order.
    EXPECT_EQ(device->texts().mid(6), (QStringList{"Jan", "Feb"}));
}

TEST(StorageReportPainter, GridIsOneSolidLineAndFiveDashedOnes) {
    std::unique_ptr<RecordingPaintDevice> device(
        paintInto(report({reportColumn("1", {1, 0, 0, 0, 0})}), {102, 120}));
    // A dashed line is recorded as many short ones, so segments are grouped by height: one entry
    // means solid, several mean dashed. With 120 high the base line is at y = 100 and the top line
    // at 0.
    QMap<int, QList<QLineF>> rows;
    for (const RecordedPaintOp& op : device->opsOf(RecordedPaintOp::Kind::line)) {
        rows[qRound(op.line.y1())].append(op.line);
    }
    ASSERT_EQ(rows.size(), 6);
    const QList<QLineF> base = rows.value(100);
    ASSERT_EQ(base.size(), 1);
    EXPECT_EQ(base.first(), QLineF(56, 100, 102, 100));
    // Width 102: dashes start at 56, 64, ..., 96; the last is cut at 102.
    const QList<QLineF> dashed = rows.value(0);
    ASSERT_EQ(dashed.size(), 6);
    EXPECT_EQ(dashed.first(), QLineF(56, 0, 60, 0));
    EXPECT_EQ(dashed.at(1), QLineF(64, 0, 68, 0));
    EXPECT_EQ(dashed.last(), QLineF(96, 0, 100, 0));
    // Dashes are 4 long with gaps of 4. At width 98 the dash that starts at 96 would run to 100,
    // so it is cut to 2 px.
    std::unique_ptr<RecordingPaintDevice> cut(
        paintInto(report({reportColumn("1", {1, 0, 0, 0, 0})}), {98, 120}));
    QList<QLineF> top;
    for (const RecordedPaintOp& op : cut->opsOf(RecordedPaintOp::Kind::line)) {
        if (qRound(op.line.y1()) == 0) {
            top << op.line;
        }
    }
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.last(), QLineF(96, 0, 98, 0)) << "the last dash ends at the edge";
}

TEST(StorageReportPainter, BarsKeepTheirSlotsAndSkipZeros) {
    // One column 500 wide: group 340, margin 80, slots of 68, inset 1.
    std::unique_ptr<RecordingPaintDevice> device(
        paintInto(report({reportColumn("1", {4, 0, 2, 0, 0})}), {556, 220}));
    QList<QRectF> bars;
    for (const RecordedPaintOp& op : device->opsOf(RecordedPaintOp::Kind::path)) {
        if (op.brushColor == kImages) {
            bars << op.bounds;
        }
    }
    ASSERT_EQ(bars.size(), 2) << "the zero bars are skipped";
    // The group is centred, so its margin is (500 - 340) / 2 = 80, and five slots share it at 68
    // each. With the inset the first bar runs from 137 to 203.
    EXPECT_NEAR(bars.at(0).left(), 56 + 80 + 1, 0.5);
    EXPECT_NEAR(bars.at(0).right(), 56 + 80 + 68 - 1, 0.5);
    EXPECT_NEAR(bars.at(0).top(), 0, 0.5) << "the largest bar fills the plot";
    EXPECT_NEAR(bars.at(1).left(), 56 + 80 + 2 * 68 + 1, 0.5) << "third slot, gap kept";
    // Heights are scaled to the largest value: 4 bytes take all 200 px, so 2 bytes take 100.
    EXPECT_NEAR(bars.at(1).top(), 100, 0.5) << "half of the 200 high plot";
    EXPECT_NEAR(bars.at(1).bottom(), 200, 0.5);
}

TEST(StorageReportPainter, RepaintsOnlyWhenTheDrawingChanges) {
    const auto columns = [] {
        return QList<StorageChartColumn>{reportColumn("Jan", {1, 2, 3, 4, 5})};
    };
    const StorageReportPainter base = report(columns());
    EXPECT_FALSE(report(columns()).shouldRepaint(base)) << "equal values built anew";
    EXPECT_TRUE(report(columns(), "Feb").shouldRepaint(base));
    EXPECT_TRUE(report({reportColumn("Jan", {1, 2, 3, 4, 6})}).shouldRepaint(base));
    EXPECT_TRUE(report({}).shouldRepaint(base));
}

TEST(StorageSegmentedBar, MinimumFlexKeepsSegmentsAboutTenPixelsWide) {
    // Flex counts in thousandths of the bar, so 10 px of 400 is 10 / 400 * 1000 = 25. 333 gives
    // 30.03 and is rounded up to 31. Widths that can't be divided by, and very wide bars, end at
    // 1, so a segment never gets a flex of 0.
    const struct {
        double width;
        int expected;
    } cases[] = {
        {std::numeric_limits<double>::infinity(), 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {0, 1},
        {400, 25},
        {333, 31},
        {10000, 1},
        {20000, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storageSegmentedBarMinFlex(c.width), c.expected) << "width " << c.width;
    }
}

TEST(StorageSegmentedBar, SegmentsFollowCapacityAndUse) {
    // Documents hold 0 bytes and appear in no expected result: a type without bytes gets no
    // segment.
    const QList<StorageTypeUsage> used{{StorageFileType::documents, 0},
                                       {StorageFileType::images, 300},
                                       {StorageFileType::video, 100}};
    const QList<StorageTypeUsage> none{{StorageFileType::images, 0}};
    // With room left, shares are of the capacity: 300 of 1000 gives flex 300. Without a capacity,
    // or with more used than it holds, shares are of the used sum: 300 of 400 gives 750, and no
    // free part is added. In the last case 1 byte of a million is raised to 25 while the free part
    // stays at 1000, so flexes are relative weights and need not add up to 1000.
    const struct {
        QList<StorageTypeUsage> items;
        qint64 capacity;
        QList<StorageBarSegment> expected;
        const char* why;
    } cases[] = {
        {used,
         1000,
         {{300, kImages, false}, {100, kVideo, false}, {600, kTrack, true}},
         "types then the free rest"},
        {used, 0, {{750, kImages, false}, {250, kVideo, false}}, "no capacity: the types fill it"},
        {used, 200, {{750, kImages, false}, {250, kVideo, false}}, "past the capacity"},
        {none, 0, {{1, kTrack, true}}, "nothing used: all track"},
        {{{StorageFileType::images, 1}},
         1'000'000,
         {{25, kImages, false}, {1000, kTrack, true}},
         "a tiny use keeps the minimum flex at 400 px"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storageSegmentedBarSegments(c.items, c.capacity, 400, kTrack), c.expected)
            << c.why;
    }
}
