/*
 * Tests how times are written, read and compared with the present. The fixture sets the global
 * time zone to Berlin and the global clock to noon on 5 March 2024, so local texts and relative
 * times have fixed results; TearDown resets both. Input times are mostly given in UTC, which keeps
 * the conversion to local time part of what is tested. The duration tests need neither zone nor
 * clock and stand outside the fixture.
 */
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "utils/format/date_pattern.h"
#include "utils/format/date_time_context.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/async/virtual_time_source.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using P = UtilDateTimeParser;

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// Berlin: CET (+1) in winter, CEST (+2) from 31 March 2024 01:00 UTC.
class DateTimeFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without time zone data on the machine the zone is invalid and every local expectation
        // would fail, so the test stops here with a clear reason.
        ASSERT_TRUE(berlin.isValid());
        DateTimeContext::setTimeZone(berlin);
        DateTimeContext::setTimeSource(&clock);
    }
    void TearDown() override {
        DateTimeContext::setTimeZone(std::nullopt);
        DateTimeContext::setTimeSource(nullptr);
    }

    QTimeZone berlin{"Europe/Berlin"};
    // 5 March 2024, 12:00 in Berlin.
    VirtualTimeSource clock{utc(2024, 3, 5, 11, 0)};
};

TEST_F(DateTimeFormatTest, PatternsInTheLocalZone) {
    // 15:07:09 in Berlin, a Tuesday.
    const QDateTime t = utc(2024, 3, 5, 14, 7, 9);
    // Most rows show the local 15:07. The two UTC formats for requests in the last rows keep
    // 14:07, the first without a zone mark and the other with milliseconds and a Z.
    const std::pair<QString, const char*> cases[] = {
        {P::formatDate(t), "05 Mar 2024  15:07"},
        {P::formatDateShort(t), "05 Mar 2024"},
        {P::formatDateWithAmPm(t), "05 Mar 2024 03:07 PM"},
        {P::formatDateLong(t), "5 March 2024"},
        {P::formatDateShortAmPm(t), "5 Mar 2024 3:07 PM"},
        {P::formatDateBulletAmPm(t), "5 Mar 2024 \u2022 3:07 PM"},
        {P::formatDateDotAmPm(t), "Mar 5, 2024 \u00B7 3:07 PM"},
        {P::formatMonthDayYear(t), "Mar 5, 2024"},
        {P::formatDateSlash(t), "05/03/2024"},
        {P::formatDayMonthShort(t), "05 Mar"},
        {P::formatDayShortMonth(t), "5 Mar"},
        {P::formatMonthShort(t), "Mar"},
        {P::formatMonthShortYear(t), "Mar 2024"},
        {P::formatMonthYear(t), "March 2024"},
        {P::formatWeekdayShort(t), "Tue"},
        {P::formatWeekdayShortDay(t), "Tue 5"},
        {P::formatWeekdayDayMonth(t), "Tuesday 5 March"},
        {P::formatClockTimeAmPm(t), "3:07 PM"},
        {P::formatClockTimePaddedAmPm(t), "03:07 PM"},
        {P::formatClockTime24(t), "15:07"},
        {P::formatEventReminderTime(t), "Mar 5 at 15:07"},
        {P::formatDateBarTime(t), "5 Mar 2024 | 15:07"},
        {P::formatDraftTimestamp(t), "15:07 | 5 March 2024"},
        {P::formatDateOnlyForApi(t), "2024-03-05"},
        {P::formatForApiAsUtc(t), "2024-03-05 14:07:09"},
        {P::formatForApiUtc(t), "2024-03-05T14:07:09.000Z"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, QString::fromUtf8(expected));
    }
}

// An invalid time (month and weekday 0) has no text in any pattern: the month and weekday
// names are looked up by number, and 0 is before the first.
TEST_F(DateTimeFormatTest, AnInvalidTimeHasNoText) {
    // A default-made QDateTime is invalid.
    const QDateTime invalid;
    // The sample covers names of months and weekdays, plain numbers, the format for requests and a
    // pattern given directly.
    const QString texts[] = {
        P::formatDate(invalid),
        P::formatDateLong(invalid),
        P::formatMonthYear(invalid),
        P::formatWeekdayDayMonth(invalid),
        P::formatWeekdayShort(invalid),
        P::formatDateOnlyForApi(invalid),
        formatDatePattern(invalid, u"EEEE d MMMM yyyy"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(text, QString());
    }
}

TEST_F(DateTimeFormatTest, MidnightNoonYearChangeAndDaylightSaving) {
    const struct {
        QDateTime time;
        // A pointer to the function lets each row name its own format, so a single moment can be
        // checked in several ways.
        QString (*format)(const QDateTime&);
        const char* expected;
    } cases[] = {
        // Midnight and noon on the 12-hour clock.
        {utc(2024, 3, 4, 23, 5), &P::formatClockTimeAmPm, "12:05 AM"},
        {utc(2024, 3, 5, 11, 0), &P::formatDateWithAmPm, "05 Mar 2024 12:00 PM"},
        // New Year happens an hour earlier in UTC.
        {utc(2024, 12, 31, 23, 30), &P::formatDateShort, "01 Jan 2025"},
        {utc(2024, 12, 31, 23, 30), &P::formatMonthYear, "January 2025"},
        {utc(2024, 12, 31, 23, 30), &P::formatDateOnlyForApi, "2024-12-31"},
        // The clock jumps from 02:00 to 03:00.
        {utc(2024, 3, 31, 0, 59), &P::formatClockTime24, "01:59"},
        {utc(2024, 3, 31, 1, 0), &P::formatClockTime24, "03:00"},
        // And back from 03:00 to 02:00.
        {utc(2024, 10, 27, 0, 30), &P::formatClockTime24, "02:30"},
        {utc(2024, 10, 27, 1, 30), &P::formatClockTime24, "02:30"},
        {utc(2024, 10, 27, 1, 30), &P::formatForApiAsUtc, "2024-10-27 01:30:00"},
    };
    // In October two moments an hour apart, 00:30 and 01:30 UTC, both read 02:30 in Berlin. Only
    // the UTC format still tells them apart, which is why requests use it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.format(c.time), QString::fromLatin1(c.expected))
            << c.time.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(DateTimeFormatTest, RequestFormatsIgnoreOrUseUtcAsTheySay) {
    // A local time east of UTC: the API's UTC clock is an hour earlier.
    const QDateTime local(QDate(2024, 1, 1), QTime(0, 30), berlin);
    EXPECT_EQ(P::formatForApiAsUtc(local), QStringLiteral("2023-12-31 23:30:00"));
    // The date for requests is taken from the value as given, without any conversion: this local
    // value keeps 1 January, although it is still 31 December in UTC.
    EXPECT_EQ(P::formatDateOnlyForApi(local), QStringLiteral("2024-01-01"));
    // Milliseconds are padded to three digits, so 45 becomes .045.
    EXPECT_EQ(P::formatForApiUtc(utc(2024, 1, 2, 3, 4, 5, 45)),
              QStringLiteral("2024-01-02T03:04:05.045Z"));
    // West of UTC midnight is still the previous day locally; the request keeps the UTC date.
    DateTimeContext::setTimeZone(QTimeZone("America/New_York"));
    EXPECT_EQ(P::formatDateOnlyForApi(utc(2024, 5, 1, 0, 0)), QStringLiteral("2024-05-01"));
    // New York is four hours behind UTC in May, so midnight UTC is 20:00 on 30 April there.
    EXPECT_EQ(P::formatDateShort(utc(2024, 5, 1, 0, 0)), QStringLiteral("30 Apr 2024"));
}

TEST_F(DateTimeFormatTest, ChatListTimesAreClockTimesTodayElseTheDay) {
    // Today means the local day of the fixture's clock. A text without a zone is read as local
    // time, and one with an offset is converted first: 10:00 at +05:30 is 04:30 UTC and 5:30 AM in
    // Berlin. The same day a year earlier is not today and shows its date without the year. Text
    // that cannot be read, such as 30 February, is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T08:15:00Z", "9:15 AM"},
        {"2024-03-05 00:00:00", "12:00 AM"},
        {"2024-03-04T22:59:59Z", "Mar 4"},    // 23:59:59 yesterday in Berlin
        {"2024-03-04T23:00:00Z", "12:00 AM"}, // midnight today in Berlin
        {"2024-03-05T10:00:00.123456+05:30", "5:30 AM"},
        {"2023-03-05T08:15:00Z", "Mar 5"},
        {"yesterday", "yesterday"},
        {"2024-02-30T10:00:00Z", "2024-02-30T10:00:00Z"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(P::formatChatTimestamp(QString::fromLatin1(text)), QString::fromLatin1(expected))
            << text;
    }
}

TEST_F(DateTimeFormatTest, GmtOffsets) {
    // Minutes appear only if there are any. The sign is written separately from the hours,
    // otherwise minus 30 minutes would lose it, as its hour part is 0.
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {6h + 30min, "GMT+6:30"}, {-5h, "GMT-5"},           {0ms, "GMT+0"},
        {-30min, "GMT-0:30"},     {5h + 45min, "GMT+5:45"}, {14h, "GMT+14"},
    };
    for (const auto& [offset, expected] : cases) {
        EXPECT_EQ(P::formatGmtOffset(offset), QString::fromLatin1(expected));
    }
}

TEST_F(DateTimeFormatTest, RelativeTimesAtTheirBoundaries) {
    const QDateTime now = clock.now();
    // Every row is one moment seen by three functions that change over at different points. All
    // cut down to whole units, so 59 minutes and 59 seconds is still 59 minutes. The message time
    // turns into a date at 24 hours and the second function at 7 days, while the first still
    // counts days there.
    const struct {
        std::chrono::seconds ago;
        const char* lastSeen;
        const char* timeAgo;
        const char* message;
    } cases[] = {
        {-3600s, "just now", "Just now", "Just now"}, // in the future
        {59s, "just now", "Just now", "Just now"},
        {60s, "1m ago", "1 min ago", "1 min ago"},
        {59min + 59s, "59m ago", "59 min ago", "59 min ago"},
        {61min, "1h ago", "1 hour ago", "1 hour ago"},
        {2h, "2h ago", "2 hours ago", "2 hours ago"},
        {23h + 59min, "23h ago", "23 hours ago", "23 hours ago"},
        {24h, "1 day ago", "1 day ago", "04 Mar 2024 12:00 PM"},
        {47h, "1 day ago", "1 day ago", "03 Mar 2024 01:00 PM"},
        {48h, "2 days ago", "2 days ago", "03 Mar 2024 12:00 PM"},
        {6 * 24h + 23h, "6 days ago", "6 days ago", "27 Feb 2024 01:00 PM"},
        {7 * 24h, "7 days ago", "27 Feb 2024", "27 Feb 2024 12:00 PM"},
    };
    for (const auto& c : cases) {
        // The negative first row therefore lies an hour in the future, which all three treat as
        // just now.
        const QDateTime then = now.addSecs(-c.ago.count());
        SCOPED_TRACE(c.ago.count());
        EXPECT_EQ(lastSeenAgo(then), QString::fromLatin1(c.lastSeen));
        EXPECT_EQ(timeAgo(then), QString::fromLatin1(c.timeAgo));
        // The date is worked out from the moment itself: 47 hours before noon on 5 March is 13:00
        // on 3 March.
        EXPECT_EQ(formatMessageTimestamp(then), QString::fromLatin1(c.message));
    }
}

TEST(ClockDurations, FormatAndParse) {
    EXPECT_EQ(formatHmsDuration(1h + 2min + 3s), QStringLiteral("01:02:03"));
    EXPECT_EQ(formatHmsDuration(0ms), QStringLiteral("00:00:00"));
    // Hours do not wrap after a day, and the 999 milliseconds are dropped, not rounded up.
    EXPECT_EQ(formatHmsDuration(125h + 999ms), QStringLiteral("125:00:00"));
    // This form has no hours, so its minutes run past 59.
    EXPECT_EQ(formatMsDuration(75min + 5s), QStringLiteral("75:05"));
    EXPECT_EQ(formatMsDuration(59s + 999ms), QStringLiteral("00:59"));

    // Two parts are minutes and seconds, three begin with hours: 1:02:03 is 3600 + 120 + 3 = 3723
    // seconds. Blanks around the parts are allowed. One part, four parts, an empty part or
    // anything but whole numbers gives zero, which a caller cannot tell from a real 0:0:0.
    const std::pair<const char*, std::chrono::milliseconds> parses[] = {
        {"1:02:03", 3723s}, {"02:30", 150s}, {" 75 : 05 ", 75min + 5s}, {"0:0:0", 0ms},
        {"", 0ms},          {"90", 0ms},     {"1:2:3:4", 0ms},          {"1:x", 0ms},
        {"1::2", 0ms},      {"1.5:00", 0ms}, {"-1:30", -30s},
    };
    for (const auto& [text, expected] : parses) {
        EXPECT_EQ(parseClockDuration(QString::fromLatin1(text)), expected) << text;
    }
}

TEST(CallDurations, EnglishAndMyanmarShapes) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    const struct {
        std::chrono::milliseconds duration;
        const char* english;
    } cases[] = {
        {0s, "0 sec"},
        {59s, "59 sec"},
        {61s, "1min 1 sec"},
        {3599s, "59min 59 sec"},
        {3600s, "1 hrs 0min 0 sec"},
        {3661s, "1 hrs 1min 1 sec"},
    };
    // A larger unit appears once it is reached, and from then on the smaller ones stay even at
    // zero, as in "1 hrs 0min 0 sec".
    for (const auto& c : cases) {
        EXPECT_EQ(formatCallDuration(en, c.duration), QString::fromLatin1(c.english));
    }
    const QString h = my.shellTexts().duration_hours_unit();
    const QString m = my.duration_minutes_unit();
    const QString s = my.duration_seconds_unit();
    // The expected texts are put together from the localised units, so they pin the order and the
    // blanks but not the translation.
    EXPECT_EQ(formatCallDuration(my, 59s), QStringLiteral("59 ") + s);
    EXPECT_EQ(formatCallDuration(my, 61s), QStringLiteral("1 %1 1 %2").arg(m, s));
    EXPECT_EQ(formatCallDuration(my, 3661s), QStringLiteral("1 %1 1 %2 1 %3").arg(h, m, s));
    // Shows that the Myanmar unit is really translated; with the English word the checks above
    // would pass as well.
    EXPECT_NE(h, en.shellTexts().duration_hours_unit());
}

} // namespace

TEST_F(DateTimeFormatTest, Iso8601ServerFormsAndTheirNeighbours) {
    // Times with an offset are compared by the moment they mean: 11:00 at +06:30 is 04:30 UTC, and
    // at -02:00 it is 13:00 UTC. Without a zone the text is local, so 12:00 in Berlin is 11:00
    // UTC. Digits beyond milliseconds are cut off, a fraction of .5 means 500 milliseconds, and
    // 24:00 is midnight of the next day.
    const struct {
        const char* text;
        QDateTime expected; // invalid: refused
    } cases[] = {
        {"2024-03-05T11:00:00Z", utc(2024, 3, 5, 11, 0)},
        {"2024-03-05T11:00:00.000000Z", utc(2024, 3, 5, 11, 0)},
        {"2024-03-05T11:00:00.123456Z", utc(2024, 3, 5, 11, 0, 0, 123)},
        {"2024-03-05T11:00:00.5z", utc(2024, 3, 5, 11, 0, 0, 500)},
        {"2024-03-05 11:00:00+06:30", utc(2024, 3, 5, 4, 30)},
        {"2024-03-05T11:00:00-02:00", utc(2024, 3, 5, 13, 0)},
        // Forms only the general reader takes.
        {"2024-03-05T12:00:00", utc(2024, 3, 5, 11, 0)},
        {" 2024-03-05T11:00:00Z ", utc(2024, 3, 5, 11, 0)},
        {"2024-03-05T11:00:00+0630", utc(2024, 3, 5, 4, 30)},
        {"2024-03-05T24:00:00Z", utc(2024, 3, 6, 0, 0)},
        {"20240305T110000Z", utc(2024, 3, 5, 11, 0)},
        // Refused by both.
        {"2024-02-30T11:00:00Z", {}},
        {"2024-03-05T11:00:00.Z", {}},
        {"2024-03-05T11:00:60Z", {}},
        {"2024-03-05T1a:00:00Z", {}},
        {"yesterday", {}},
    };
    for (const auto& c : cases) {
        const QDateTime parsed = P::parseIso8601(QString::fromLatin1(c.text));
        // Checked first and for every row, because a refused text has no moment to compare.
        EXPECT_EQ(parsed.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            // Compares the moment only, so it does not matter which zone the parsed value carries.
            EXPECT_EQ(parsed.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
        }
    }
}
