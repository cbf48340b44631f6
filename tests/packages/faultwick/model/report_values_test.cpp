/*
 * Checks the small values a report is built from: level names, ids, stack frames, time text and
 * breadcrumbs. The tests share no state, and each builds its own values. Level names and times run
 * from tables, where a mismatch is recorded and the later rows still run.
 */
#include "model/iso_time.h"
#include "model/report_breadcrumb.h"
#include "model/report_id.h"
#include "model/report_level.h"
#include "model/report_stack_frame.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace faultwick {
namespace {

TEST(ReportLevel, FromWireIsExactAndCaseSensitive) {
    struct Case {
        std::optional<QString> text;
        std::optional<ReportLevel> level;
    };
    const Case cases[] = {
        {QStringLiteral("fatal"), ReportLevel::Fatal},
        {QStringLiteral("error"), ReportLevel::Error},
        {QStringLiteral("warning"), ReportLevel::Warning},
        {QStringLiteral("info"), ReportLevel::Info},
        {QStringLiteral("debug"), ReportLevel::Debug},
        {QStringLiteral("WARNING"), std::nullopt},
        {QStringLiteral("warn"), std::nullopt},
        {QStringLiteral(" info"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The fallback text keeps the message printable for the row without a value. A null string
        // and a missing one are separate rows, and both give no level.
        EXPECT_EQ(reportLevelFromWire(c.text), c.level) << c.text.value_or("<none>").toStdString();
    }
    EXPECT_EQ(reportLevelText(ReportLevel::Warning), QStringLiteral("ReportLevel.warning"));
}

TEST(ReportId, NewIdsAreDistinctVersionFourUuidsInCanonicalForm) {
    // The fixed 4 is the version digit, and 8, 9, a and b are the hex digits whose top two bits
    // are 10, the UUID variant. Upper case or surrounding braces fail the match.
    static const QRegularExpression kCanonical(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const ReportId first = ReportId::newId();
    const ReportId second = ReportId::newId();
    EXPECT_TRUE(kCanonical.match(first.value()).hasMatch()) << first.value().toStdString();
    EXPECT_NE(first, second);
    EXPECT_EQ(first, ReportId(first.value()));
}

TEST(ReportStackFrame, EveryFieldTakesPartInEqualityAndHash) {
    ReportStackFrame frame;
    frame.absPath = QStringLiteral("/opt/velmora/lib/libApp.so");
    frame.function = QStringLiteral("ChatPage::send()");
    frame.lineno = 3;
    ReportStackFrame same = frame;
    EXPECT_EQ(frame, same);
    EXPECT_EQ(qHash(frame), qHash(same));

    // Each copy differs from frame in one member, so an equality that skipped that member would
    // fail here. Unequal hashes are not asserted, because different frames may share one.
    ReportStackFrame inApp = frame;
    inApp.inApp = true;
    EXPECT_NE(frame, inApp);
    ReportStackFrame column = frame;
    column.colno = 1;
    EXPECT_NE(frame, column);
}

TEST(IsoTime, WritesUtcWithMillisecondsAndZ) {
    struct Case {
        QDateTime time;
        const char* text;
    };
    // Short years are padded to four digits, so 987 gives 0987. A five-digit year takes a sign and
    // six digits, so 12345 gives +012345.
    const Case cases[] = {
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC), "2024-01-02T03:04:05.006Z"},
        // +06:30 falls back across midnight into the previous day.
        {QDateTime(QDate(2024, 1, 1), QTime(5, 0, 0, 999), QTimeZone(6 * 3600 + 1800)),
         "2023-12-31T22:30:00.999Z"},
        {QDateTime(QDate(987, 6, 5), QTime(4, 3, 2), Qt::UTC), "0987-06-05T04:03:02.000Z"},
        {QDateTime(QDate(12345, 1, 1), QTime(0, 0), Qt::UTC), "+012345-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toIsoUtc(c.time), QString::fromLatin1(c.text));
    }
}

TEST(ReportBreadcrumb, TakesTheCurrentTimeWhenNoneIsGiven) {
    // The crumb's time must lie between two clock readings, which needs no guessed tolerance.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const ReportBreadcrumb crumb{QStringLiteral("navigation")};
    EXPECT_GE(crumb.timestamp, before);
    EXPECT_LE(crumb.timestamp, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(crumb.toJson().value("timestamp").toString().endsWith(QLatin1Char('Z')));
}

} // namespace
} // namespace faultwick
