/*
 * Checks how the date lines at the front of a stored report are split off into moments, and how
 * they are written back. A body is a JSON list of insert operations. splitSource() returns the two
 * moments and the remaining body, and encodeBody() does the reverse. Whole days are stored as
 * plain dates and moments with a time as UTC stamps that are read in the local zone, so each test
 * pins a zone first.
 */
#include "features/conversation/presentation/report/utils/report_date_line.h"
#include "pinned_local_zone.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Compact output matters because results are compared as whole strings, where one extra space
// would count as a difference.
QString opsText(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

QJsonObject textOp(const QString& text) {
    return QJsonObject{{QStringLiteral("insert"), text}};
}

const ReportMoment kMarch5Whole{QDate(2026, 3, 5), std::nullopt};

} // namespace

// The table covers accepted date lines and, through `unchanged`, bodies that only look like they
// have one. The format is strict: a stamp with a time needs milliseconds and a Z, and the line
// must end within the first operation.
TEST(ReportDateLine, SplitsStoredBodies) {
    PinnedLocalZone zone("UTC");
    // Under the pinned UTC zone the stamp 09:05:00.000Z reads as 09:05 local time.
    const ReportMoment at0905{QDate(2026, 3, 6), QTime(9, 5)};
    const QString body = opsText({textOp("Text\n")});
    struct Case {
        const char* name;
        std::optional<QString> text;
        std::optional<ReportMoment> from;
        std::optional<QString> source; // nullopt with a moment: compare to the text itself
        std::optional<ReportMoment> to;
    };
    // For a body that must be left alone: no moments, and the source equal to the input character
    // by character. This holds for text that isn't JSON as well.
    const auto unchanged = [](const char* name, const QString& text) {
        return Case{name, text, std::nullopt, text, std::nullopt};
    };
    // Both date lines come off the same operation, and "Text\n" is left, which is exactly `body`.
    const QString bothInOneOp =
        opsText({textOp("From: 2026-03-05\nTo: 2026-03-06T09:05:00.000Z\nText\n")});
    // Nothing is left after the two lines, so the expected body is a single line break and not an
    // empty list.
    const QString separateOps =
        opsText({textOp("From: 2026-03-05\n"), textOp("To: 2026-03-06T09:05:00.000Z\n")});
    // A To line may stand alone, but a From line after it is no longer read as a date. The result
    // has `to` set to 6 March, while "From: 2026-03-05" stays in the body.
    const QString toThenFrom = opsText({textOp("To: 2026-03-06\nFrom: 2026-03-05\nBody\n")});
    // "Date:" is taken as From, but a To line behind it is left in the body, unlike one behind
    // "From:".
    const QString oldDate = opsText({textOp("Date: 2026-03-05\nTo: 2026-03-06\nBody\n")});
    // Just the date line is cut from the text of the operation. What remains, "Bold", must still
    // be bold.
    const QString keepsAttributes =
        opsText({QJsonObject{{"insert", "From: 2026-03-05\nBold"},
                             {"attributes", QJsonObject{{"bold", true}}}},
                 textOp("\n")});
    const std::vector<Case> cases = {
        {"no text", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"day From, UTC To, then text in one op", bothInOneOp, kMarch5Whole, body, at0905},
        {"date lines as separate ops are the whole body", separateOps, kMarch5Whole,
         opsText({textOp("\n")}), at0905},
        {"To without From", opsText({textOp("To: 2026-03-06\nx\n")}), std::nullopt,
         opsText({textOp("x\n")}), ReportMoment{QDate(2026, 3, 6), std::nullopt}},
        {"To before From keeps the From line", toThenFrom, std::nullopt,
         opsText({textOp("From: 2026-03-05\nBody\n")}),
         ReportMoment{QDate(2026, 3, 6), std::nullopt}},
        {"older Date line reads as From, no To after it", oldDate, kMarch5Whole,
         opsText({textOp("To: 2026-03-06\nBody\n")}), std::nullopt},
        {"rest of the first op keeps its attributes", keepsAttributes, kMarch5Whole,
         opsText({QJsonObject{{"insert", "Bold"}, {"attributes", QJsonObject{{"bold", true}}}},
                  textOp("\n")}),
         std::nullopt},
        unchanged("trailing blank in the stamp",
                  opsText({textOp("From: 2026-03-05 \nTo: 2026-03-06\nx\n")})),
        unchanged("no milliseconds", opsText({textOp("From: 2026-03-05T09:05:00Z\nx\n")})),
        unchanged("no Z", opsText({textOp("From: 2026-03-05T09:05:00.000\nx\n")})),
        unchanged("no line break in the first op",
                  opsText({textOp("From: 2026-03-05"), textOp("\n")})),
        unchanged("not at the start", opsText({textOp(" From: 2026-03-05\nx\n")})),
        unchanged("first op an embed",
                  opsText({QJsonObject{{"insert", QJsonObject{{"image", "a.png"}}}},
                           textOp("From: 2026-03-05\n")})),
        unchanged("impossible month", opsText({textOp("From: 2026-13-05\nx\n")})),
        unchanged("impossible day in a UTC stamp",
                  opsText({textOp("From: 2026-02-30T09:05:00.000Z\nx\n")})),
        unchanged("plain text", QStringLiteral("From: 2026-03-05\nhello")),
        unchanged("empty list", QStringLiteral("[]")),
        unchanged("JSON object", QStringLiteral("{\"insert\":\"From: 2026-03-05\\n\"}")),
        unchanged("element without insert",
                  opsText({textOp("From: 2026-03-05\n"), QJsonObject{{"retain", 3}}})),
        unchanged("delta without date line", body),
        {"escaped key and spaced JSON read the same",
         QStringLiteral("[ {\"\\u0069nsert\" : \"From: 2026-03-05\\nText\\n\"} ]"), kMarch5Whole,
         body, std::nullopt},
        {"ops after the first two are carried over",
         opsText({textOp("From: 2026-03-05\n"), textOp("a\n"), textOp("b"), textOp("c")}),
         kMarch5Whole, opsText({textOp("a\n"), textOp("b"), textOp("c"), textOp("\n")}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        const ReportSplitSource split = ReportDateLine::splitSource(c.text);
        EXPECT_EQ(split.from, c.from) << c.name;
        EXPECT_EQ(split.to, c.to) << c.name;
        EXPECT_EQ(split.source, c.source) << c.name;
    }
}

// What encodeBody() writes must come back from splitSource() unchanged. The body ends in a line
// break on purpose, since splitting adds one to a body that lacks it and the texts would then
// differ.
TEST(ReportDateLine, EncodeThenSplitGivesBackMomentsAndBody) {
    PinnedLocalZone zone("Asia/Yangon");
    const QJsonArray ops{
        textOp("Done "),
        QJsonObject{{"insert", "today"}, {"attributes", QJsonObject{{"italic", true}}}},
        textOp("\n")};
    // Yangon is 6:30 ahead of UTC, so 00:15 on 1 January is stored as 17:45 on 31 December of the
    // year before.
    const ReportMoment withTime{QDate(2026, 1, 1), QTime(0, 15)}; // the day before in UTC
    struct Case {
        const char* name;
        std::optional<ReportMoment> from;
        std::optional<ReportMoment> to;
        // The inserts expected at the start of the list, in order. The last entry is the body's
        // own "Done ", which shows that nothing else stands between the date lines and the body.
        QStringList firstInserts;
    };
    const std::vector<Case> cases = {
        {"neither", std::nullopt, std::nullopt, {"Done "}},
        {"only To is written first", std::nullopt, kMarch5Whole, {"To: 2026-03-05\n", "Done "}},
        {"both",
         withTime,
         kMarch5Whole,
         {"From: 2025-12-31T17:45:00.000Z\n", "To: 2026-03-05\n", "Done "}},
    };
    for (const Case& c : cases) {
        const QString encoded = ReportDateLine::encodeBody(ops, c.from, c.to);
        const QJsonArray written = QJsonDocument::fromJson(encoded.toUtf8()).array();
        for (int i = 0; i < c.firstInserts.size(); ++i) {
            EXPECT_EQ(written.at(i).toObject().value("insert").toString(), c.firstInserts.at(i))
                << c.name;
            // Leaves out the last entry, which belongs to the body. The operations before it are
            // date lines and must carry nothing but their text, with no formatting.
            if (i + 1 < c.firstInserts.size()) {
                EXPECT_EQ(written.at(i).toObject().keys(), QStringList{"insert"}) << c.name;
            }
        }
        const ReportSplitSource split = ReportDateLine::splitSource(encoded);
        EXPECT_EQ(split.from, c.from) << c.name;
        EXPECT_EQ(split.to, c.to) << c.name;
        EXPECT_EQ(split.source, opsText(ops)) << c.name;
    }
}

// Writes in one zone and reads in another. 21:30 in New York on 1 June is 01:30 UTC on 2 June, and
// that same instant is 10:30 in Tokyo. The whole day holds no instant to convert, so it stays 5
// March.
TEST(ReportDateLine, UtcStampKeepsItsInstantAcrossZonesAndDayStampKeepsItsDay) {
    PinnedLocalZone zone("America/New_York");
    const ReportMoment evening{QDate(2026, 6, 1), QTime(21, 30)};
    const QString encoded = ReportDateLine::encodeBody({textOp("x\n")}, evening, kMarch5Whole);
    EXPECT_TRUE(encoded.contains("2026-06-02T01:30:00.000Z"));
    // The zone has to change between writing and reading. Within one zone a mistake in the
    // conversion could cancel itself out.
    zone.set("Asia/Tokyo");
    const ReportSplitSource read = ReportDateLine::splitSource(encoded);
    EXPECT_EQ(read.from, (ReportMoment{QDate(2026, 6, 2), QTime(10, 30)}));
    EXPECT_EQ(read.to, kMarch5Whole);
}

// Days are compared first: 15:00 on the 10th comes before the whole 11th. On the same day, a
// moment without a time is not before one with a time, nor the other way round.
TEST(ReportMoment, OrderEqualityAndLabel) {
    PinnedLocalZone zone("UTC");
    const ReportMoment day{QDate(2026, 3, 10), std::nullopt};
    const ReportMoment at0000{QDate(2026, 3, 10), QTime(0, 0)};
    const ReportMoment at1400{QDate(2026, 3, 10), QTime(14, 0)};
    const ReportMoment at1500{QDate(2026, 3, 10), QTime(15, 0)};
    const ReportMoment nextDay{QDate(2026, 3, 11), std::nullopt};
    struct Case {
        const char* name;
        ReportMoment a;
        ReportMoment b;
        bool before;
    };
    for (const Case& c : std::vector<Case>{
             {"whole day vs same day with time", day, at1400, false},
             {"same day with time vs whole day", at1400, day, false},
             {"14:00 vs 15:00", at1400, at1500, true},
             {"15:00 vs 14:00", at1500, at1400, false},
             {"equal is not before", at1400, at1400, false},
             {"day vs next day", at1500, nextDay, true},
         }) {
        EXPECT_EQ(c.a.isBefore(c.b), c.before) << c.name;
    }
    // A whole day is not the same as midnight of that day, even though their dates match. Code
    // that needs equality therefore can't derive it from isBefore() being false both ways.
    EXPECT_NE(day, at0000);
    EXPECT_NE(qHash(day), qHash(at0000));
    // A whole day's label leaves the time out, and a time is written with two digits for the hour,
    // as in 09:05.
    EXPECT_EQ(day.label(), "10 Mar 2026");
    EXPECT_EQ((ReportMoment{QDate(2026, 3, 10), QTime(9, 5)}).label(), "10 Mar 2026, 09:05");
}
