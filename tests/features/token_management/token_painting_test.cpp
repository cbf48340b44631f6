/*
 * Checks the token usage widgets at two levels: static helpers are called directly with boundary
 * values, and painting code draws into a QImage whose pixels are then compared with expected
 * colours. Two local builders supply the data, one wrapping usages in a member and one making a
 * run of daily points. The tests share no mutable state, so they can run in any order. Because
 * they construct widgets, a QApplication must exist before they run.
 */
#include "features/token_management/data/models/member_token_usage_model.h"
#include "features/token_management/presentation/widgets/token_daily_usage_chart.h"
#include "features/token_management/presentation/widgets/token_row_action_button.h"
#include "features/token_management/presentation/widgets/token_usage_donut.h"
#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "features/token_management/presentation/widgets/token_usage_meter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include "shared/theme/app_theme.h"

namespace {

// Each usage lists provider, limit and used amount in that order, so {"chatgpt", 2000, 1500} reads
// as 1500 used out of 2000. A limit of std::nullopt means unlimited, which is different from a
// limit of 0.
MemberTokenUsage withUsages(QList<ProviderTokenUsage> usages) {
    MemberTokenUsage member;
    member.id = "u1";
    member.usages = std::move(usages);
    return member;
}

// Dates run on consecutive days from 1 March 2026 with the same token count, so index 4 is 5
// March. A count of 0 gives an empty list.
QList<TokenConsumptionPoint> days(int count, qint64 tokens = 100) {
    QList<TokenConsumptionPoint> points;
    for (int i = 0; i < count; ++i) {
        points.append({QDateTime(QDate(2026, 3, 1).addDays(i), QTime(0, 0)), tokens});
    }
    return points;
}

} // namespace

TEST(TokenSeverityStyleTest, ThresholdsAreInclusiveFromBelow) {
    const QColor red = QColor::fromRgba(0xFFC60D0D);
    const QColor amber = QColor::fromRgba(0xFFFFB703);
    const QColor green = QColor::fromRgba(0xFF318A60);
    const struct {
        double fraction;
        QColor expected;
    } cases[] = {{0.0, green},  {0.69, green},  {0.699, green}, {0.7, amber},
                 {0.89, amber}, {0.899, amber}, {0.9, red},     {1.0, red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(TokenSeverityStyle::of(c.fraction).foreground, c.expected);
    }
    EXPECT_EQ(TokenSeverityStyle::of(0.95).background, QColor::fromRgba(0xFFFFE9E9));
}

TEST(TokenUsageMeterTest, KindsAndTextsFollowTheMember) {
    const struct {
        const char* name;
        MemberTokenUsage member;
        TokenUsageMeter::Kind kind;
        QString ratio;
        // One unlimited usage makes the whole member unlimited, even beside a provider with a
        // limit of 10. When use exceeds the limit, the pill stops at 100% while the ratio keeps
        // the real figures, 2.4K/1K.
        QString pill;
    } cases[] = {
        {"quota", withUsages({{"chatgpt", 2000, 1500}}), TokenUsageMeter::Kind::quota, "1.5K/2K",
         "75%"},
        {"unlimited", withUsages({{"chatgpt", std::nullopt, 999999}, {"claude", 10, 1}}),
         TokenUsageMeter::Kind::unlimited, "", "Unlimited"},
        {"no usages", withUsages({}), TokenUsageMeter::Kind::noQuota, "", "No quota"},
        {"limit of 0", withUsages({{"gemini", 0, 3}}), TokenUsageMeter::Kind::noQuota, "",
         "No quota"},
        {"over", withUsages({{"gemini", 1000, 2400}}), TokenUsageMeter::Kind::quota, "2.4K/1K",
         "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TokenUsageMeter meter(c.member, true);
        EXPECT_EQ(meter.kind(), c.kind);
        EXPECT_EQ(meter.ratioText(), c.ratio);
        EXPECT_EQ(meter.pillText(), c.pill);
        // "No quota" has no bar, so it is shorter.
        TokenUsageMeter large(c.member, false);
        const int bar = c.kind == TokenUsageMeter::Kind::noQuota ? 0 : 26 + 4;
        EXPECT_EQ(large.sizeHint().height(),
                  TokenUsageMeter::rowHeightFor(AppTheme::lightTheme(), false) + bar);
    }
}

TEST(TokenUsageMeterTest, ABarShowsASmallUseAsARoundDot) {
    // One percent of 200 is 2, which is raised to the bar height of 4 so the rounded ends form a
    // full dot. Zero use stays at 0 and draws no dot, and 1.5 is capped at the full 200.
    EXPECT_DOUBLE_EQ(TokenUsageMeter::filledWidth(0.01, 200, 4), 4);
    EXPECT_DOUBLE_EQ(TokenUsageMeter::filledWidth(0.5, 200, 4), 100);
    EXPECT_DOUBLE_EQ(TokenUsageMeter::filledWidth(1.5, 200, 4), 200);
    EXPECT_DOUBLE_EQ(TokenUsageMeter::filledWidth(0, 200, 4), 0);

    // Painted: at 1 % the bar colour reaches 4 px from the left and no further.
    QImage image(200, 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintTokenMeterBar(painter, QRectF(0, 0, 200, 4), 0.01, Qt::red, Qt::gray);
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::gray));
}

TEST(TokenDailyUsageChartTest, DatesGoUnderEverySeventhBarAndTheLast) {
    // A seventh-bar label is dropped when it falls too close to the last one. With 10 bars, index
    // 7 is two away from 9 and goes; with 11 bars it is three away from 10 and stays.
    EXPECT_EQ(TokenDailyUsageChart::labelledBars(30), (QList<int>{0, 7, 14, 21, 29}));
    EXPECT_EQ(TokenDailyUsageChart::labelledBars(9), (QList<int>{0, 8}));
    EXPECT_EQ(TokenDailyUsageChart::labelledBars(1), (QList<int>{0}));
    EXPECT_EQ(TokenDailyUsageChart::labelledBars(10), (QList<int>{0, 9}));
    EXPECT_EQ(TokenDailyUsageChart::labelledBars(11), (QList<int>{0, 7, 10}));
    EXPECT_TRUE(TokenDailyUsageChart::labelledBars(0).isEmpty());
    EXPECT_EQ(TokenDailyUsageChart::labelOf(days(5)[4]), "Mar 5");
}

TEST(TokenDailyUsageChartTest, BarsStandOnTheBaselineAtLeastTwoPixelsHigh) {
    // The largest value fills 80% of the available height, leaving room above it. A value of 1 out
    // of 1000 would be 0.08 px, so the 2 px minimum applies; it also covers a maximum of 0, where
    // no ratio exists.
    EXPECT_DOUBLE_EQ(TokenDailyUsageChart::barHeight(0, 0, 187), 2);
    EXPECT_DOUBLE_EQ(TokenDailyUsageChart::barHeight(100, 100, 100), 80);
    EXPECT_DOUBLE_EQ(TokenDailyUsageChart::barHeight(1, 1000, 100), 2);

    // All zero: each bar is a 2-px sliver just above the baseline.
    QImage image(300, 235, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TokenDailyUsageChart::paintChart(painter, QRectF(0, 0, 300, 235), days(3, 0), Qt::black,
                                         QFont(), QFont());
    }
    const int baseline = 235 - 26;
    // Three bars share 300 px, so each slot is 100 wide and the first bar is centred at 50. The
    // sample 1 px above the baseline hits the sliver, and the one 4 px above must miss it.
    const int middleOfFirst = 50;
    EXPECT_EQ(image.pixelColor(middleOfFirst, baseline - 1), QColor::fromRgba(0xFF6366F1));
    EXPECT_EQ(image.pixelColor(middleOfFirst, baseline - 4), QColor(Qt::white));
}

TEST(TokenUsageDonutTest, RingStartsAtTwelveOClock) {
    TokenUsageDonut quarter(0.25, Qt::red, Qt::gray, 92, nullptr);
    QImage image(92, 92, QImage::Format_ARGB32);
    image.fill(Qt::white);
    quarter.render(&image);
    // The stroke is 10.12 px wide, so its middle lies about 5 px below the top edge; int(5.06) + 1
    // gives row 6, well inside the ring. The columns 52 and 40 lie 6 px either side of the centre
    // at 46.
    const int ring = int(92 * 0.11 / 2) + 1;
    // Just right of twelve o'clock is coloured, just left of it is track.
    EXPECT_EQ(image.pixelColor(52, ring), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(40, ring), QColor(Qt::gray));
    EXPECT_DOUBLE_EQ(TokenUsageDonut::strokeWidth(92), 0.22 * 46);
    // A fraction above 1 is clamped when stored, so the ring never sweeps more than one turn.
    EXPECT_DOUBLE_EQ(TokenUsageDonut(3.0, Qt::red, Qt::gray, 92, nullptr).fraction(), 1.0);
}

TEST(TokenRowActionButtonTest, SizesAndKeyboard) {
    // Both callbacks capture this counter by reference, so it is declared before the buttons and
    // outlives them.
    int taps = 0;
    TokenRowActionButton compact(
        "assets/svgs/search.svg", "View Detail", [&] { ++taps; }, true);
    TokenRowActionButton outlined(
        "assets/svgs/search.svg", "View Detail", [&] { ++taps; }, false);
    EXPECT_EQ(compact.size(), QSize(22, 22));
    EXPECT_EQ(outlined.size(), QSize(30, 28));
    EXPECT_EQ(compact.accessibleName(), "View Detail");
    QTest::keyClick(&compact, Qt::Key_Space);
    QTest::mouseClick(&outlined, Qt::LeftButton);
    // One tap comes from the Space key and one from the mouse, so a total of 2 also shows that a
    // press and release pair fires the callback once.
    EXPECT_EQ(taps, 2);
}
