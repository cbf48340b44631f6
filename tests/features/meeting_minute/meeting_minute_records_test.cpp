/*
 * Checks how server JSON turns into minute, check-reply and template records, and how list queries
 * are copied and compared. JSON from fixture files or short literals goes through fromJson, and
 * the resulting fields are compared with fixed values. A pattern runs through the reading tests: a
 * missing or unparsable text falls back to a default, while a plain value of the wrong kind
 * throws. Each test builds its own input, so they can run in any order.
 */
#include "meeting_minute_test_support.h"

#include "core/types/json_fields.h"
#include "features/meeting_minute/data/models/meeting_minute_check_response_model.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/data/models/meeting_minute_template_model.h"
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

TEST(MeetingMinuteRecords, ReadsTheServerMinuteWithItsDefaultsAndOrders) {
    const MeetingMinuteModel minute =
        MeetingMinuteModel::fromJson(minuteFixture("minute_detail.json").toObject());
    EXPECT_EQ(minute.id, "7");
    EXPECT_EQ(minute.title, "Weekly planning");
    EXPECT_EQ(minute.meetingAt, QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(minute.updatedAt, QDateTime(QDate(2026, 3, 2), QTime(4, 30), Qt::UTC));
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(minute.recordingDuration, seconds(3723));
    EXPECT_EQ(minute.aiSummary, "## Plan # 1 & 2");
    EXPECT_EQ(minute.recordingUrls, (QStringList{"a", "b"}));
    EXPECT_EQ(minute.availableChips(),
              (QList<MeetingMinuteChipType>{MeetingMinuteChipType::transcript,
                                            MeetingMinuteChipType::summary,
                                            MeetingMinuteChipType::recording}));
    // An assertion that stops the test, because the lines below index members 0 to 2 and would run
    // past the end of a shorter list.
    ASSERT_EQ(minute.members.size(), 3) << "the plain text element is skipped";
    EXPECT_EQ(minute.members[0].id, "11");
    EXPECT_TRUE(minute.members[0].isTruncated);
    EXPECT_EQ(minute.members[0].status, MeetingNoteStatus::submitted);
    // A status that does not match exactly becomes empty and does not fail the read; the member
    // itself is kept.
    EXPECT_EQ(minute.members[1].status, std::nullopt) << "API texts are case-sensitive";
    EXPECT_FALSE(minute.members[1].hasKeyNote());
    EXPECT_EQ(minute.members[2].status, MeetingNoteStatus::draft);
    QStringList withNote;
    for (const MeetingMinuteMember& member : minute.membersWithKeyNote()) {
        withNote << member.name;
    }
    EXPECT_EQ(withNote, (QStringList{"Aye", "Cy"}));
    ASSERT_TRUE(minute.creator);
    EXPECT_EQ(minute.creator->id, "11");
    EXPECT_EQ(minute.creator->profile, std::nullopt);
    EXPECT_EQ(minute.json.value("title").toString(), "Weekly planning")
        << "the unwrapped object is kept for the cache";
}

// The object sits inside "data" and its id is a number, so this covers both the unwrapping and the
// change of 7 into the text "7". Both times are missing and get the same epoch value.
TEST(MeetingMinuteRecords, WrappedIdWithoutTimesFallsBackToTheEpoch) {
    const MeetingMinuteModel minute =
        MeetingMinuteModel::fromJson(minuteJson(R"({"data": {"id": 7, "title": "Weekly"}})"));
    EXPECT_EQ(minute.id, "7");
    EXPECT_EQ(minute.title, "Weekly");
    EXPECT_EQ(minute.meetingAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(minute.updatedAt, minute.meetingAt);
    EXPECT_TRUE(minute.availableChips().isEmpty());
    EXPECT_TRUE(minute.members.isEmpty());
    EXPECT_FALSE(MeetingMinuteModel::isDeleted(minute.json));
}

// Numbers are rounded (89.5 gives 90) and negatives become 0. Text with colons is read from the
// right: "1:30" is 60 + 30 = 90, and "1:02:03" is 3600 + 120 + 3 = 3723. Four parts, other text,
// an empty text and null all give 0 without an error.
TEST(MeetingMinuteRecords, RecordingTimeForms) {
    struct Case {
        const char* json;
        qint64 expected;
    } const cases[] = {
        {R"({"recording_time": 90})", 90},          {R"({"recording_time": "90"})", 90},
        {R"({"recording_time": 89.5})", 90},        {R"({"recording_time": 0})", 0},
        {R"({"recording_time": -3})", 0},           {R"({"recording_time": "1:30"})", 90},
        {R"({"recording_time": "1:02:03"})", 3723}, {R"({"recording_time": "1:2:3:4"})", 0},
        {R"({"recording_time": "abc"})", 0},        {R"({"recording_time": null})", 0},
        {R"({"recording_time": ""})", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingMinuteModel::fromJson(minuteJson(c.json)).recordingDuration.count(),
                  c.expected)
            << c.json;
    }
}

TEST(MeetingMinuteRecords, TimesWithoutZoneAreLocalAndWithZoneAbsolute) {
    // Has to come before the first read, as a time without a zone is taken in the local zone.
    // Yangon is 6:30 ahead of UTC, so 01:00 there is 18:30 UTC on the day before, which shows a
    // wrong offset in both the date and the minutes.
    const PinnedLocalZone zone("Asia/Yangon");
    const MeetingMinuteModel local =
        MeetingMinuteModel::fromJson(minuteJson(R"({"meeting_at": "2026-03-02T01:00:00"})"));
    EXPECT_EQ(local.meetingAt.toLocalTime().time(), QTime(1, 0));
    EXPECT_EQ(local.meetingAt.toUTC(), QDateTime(QDate(2026, 3, 1), QTime(18, 30), Qt::UTC));
    const MeetingMinuteModel absolute =
        MeetingMinuteModel::fromJson(minuteJson(R"({"meeting_at": "2026-03-02T01:00:00Z"})"));
    EXPECT_EQ(absolute.meetingAt.toUTC(), QDateTime(QDate(2026, 3, 2), QTime(1, 0), Qt::UTC));
    // Text that is no time does not throw; it gives the same value as a missing time.
    const MeetingMinuteModel unparsable = MeetingMinuteModel::fromJson(
        minuteJson(R"({"meeting_at": "soon", "updated_at": "later"})"));
    EXPECT_EQ(unparsable.meetingAt, MeetingMinuteModel::unknownMeetingAt());
    EXPECT_EQ(unparsable.updatedAt, MeetingMinuteModel::unknownMeetingAt());
}

// Each literal has one wrong value, some of them nested, and that one is enough to lose the whole
// minute. Text is not converted for a sequence, although recording_time accepts "90"; a boolean
// recording_time does fail.
TEST(MeetingMinuteRecords, AValueOfTheWrongKindFailsTheWholeRead) {
    const char* const cases[] = {
        R"({"title": 5})",
        R"({"members": [{"id": "u1", "name": 12}]})",
        R"({"recordings": [{"sequence": "2", "url": "a"}]})",
        R"({"calendar_event_id": 3})",
        R"({"status": false})",
        R"({"has_summary": "yes"})",
        R"({"recording_time": true})",
        R"({"members": [{"id": "u1", "status": 1}]})",
    };
    for (const char* json : cases) {
        EXPECT_THROW(MeetingMinuteModel::fromJson(minuteJson(json)), JsonShapeError) << json;
    }
    // Containers of another kind are only left empty.
    const MeetingMinuteModel lenient = MeetingMinuteModel::fromJson(
        minuteJson(R"({"members": "x", "creator": [1], "recordings": {"a": 1}})"));
    EXPECT_TRUE(lenient.members.isEmpty());
    EXPECT_FALSE(lenient.creator);
    EXPECT_TRUE(lenient.recordingUrls.isEmpty());
}

TEST(MeetingMinuteRecords, CheckReplyDefaultsAndFailures) {
    const MeetingMinuteCheckResponseModel empty = MeetingMinuteCheckResponseModel::fromJson({});
    EXPECT_EQ(empty.latestUpdatedAt, std::nullopt);
    EXPECT_FALSE(empty.reset);
    // Left empty and not false, so a caller can tell a reply that says nothing about syncing from
    // one that says no. The reset flag has no such third state and defaults to false.
    EXPECT_EQ(empty.needToSync, std::nullopt);
    // An unreadable time becomes empty here, not the epoch as in a minute, so it cannot be
    // mistaken for a real update time.
    EXPECT_EQ(MeetingMinuteCheckResponseModel::fromJson(
                  minuteJson(R"({"latest_updated_at": "not a time"})"))
                  .latestUpdatedAt,
              std::nullopt);
    const MeetingMinuteCheckResponseModel wrapped =
        MeetingMinuteCheckResponseModel::fromJson(minuteFixture("check_later.json").toObject());
    EXPECT_EQ(wrapped.latestUpdatedAt, QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(wrapped.needToSync, true);
    EXPECT_ANY_THROW(MeetingMinuteCheckResponseModel::fromJson(minuteJson(R"({"reset": "yes"})")));
}

TEST(MeetingMinuteRecords, TemplatesDecodeEscapesAndKeepOnlyRealMobileBodies) {
    const QJsonArray rows =
        minuteFixture("templates_page1.json").toObject().value("data").toArray();
    // isActive works on the raw row, before any model is built, and a row without a status counts
    // as active.
    EXPECT_TRUE(MeetingMinuteTemplateModel::isActive(rows[0].toObject()));
    EXPECT_FALSE(MeetingMinuteTemplateModel::isActive(rows[1].toObject()));
    EXPECT_TRUE(MeetingMinuteTemplateModel::isActive(rows[2].toObject())) << "no status";
    const MeetingMinuteTemplateModel standup =
        MeetingMinuteTemplateModel::fromJson(rows[0].toObject());
    EXPECT_EQ(standup.id, "1");
    EXPECT_EQ(standup.content, "# Yesterday & today");
    const MeetingMinuteTemplateModel review =
        MeetingMinuteTemplateModel::fromJson(rows[2].toObject());
    // Without a mobile body bodyFor(false) falls back to the main content. The retro template
    // below has both, so false gives the short mobile text and true the full one.
    EXPECT_EQ(review.mobileContent, std::nullopt);
    EXPECT_EQ(review.bodyFor(false), "# Review");
    const MeetingMinuteTemplateModel retro = MeetingMinuteTemplateModel::fromJson(
        minuteFixture("templates_page2.json").toObject().value("data").toArray()[0].toObject());
    EXPECT_EQ(retro.bodyFor(false), "# Short");
    EXPECT_EQ(retro.bodyFor(true), "# Retro");
    EXPECT_THROW(MeetingMinuteTemplateModel::fromJson(minuteJson(R"({"name": 3})")),
                 JsonShapeError);
    EXPECT_THROW(MeetingMinuteTemplateModel::isActive(minuteJson(R"({"status": 1})")),
                 JsonShapeError);
}

TEST(MeetingMinuteRecords, QueryEqualityAndEmptiness) {
    const MeetingMinuteQuery blank{.search = QStringLiteral("   ")};
    // Three blanks count as no search. Adding one participant or a range of a single day is enough
    // to make the query filtered.
    EXPECT_TRUE(blank.isUnfiltered());
    EXPECT_FALSE(blank.copyWith({.participantUserIds = QStringList{"1"}}).isUnfiltered());
    EXPECT_FALSE(blank.withDateRange(QDate(2026, 3, 2), QDate(2026, 3, 2)).isUnfiltered());
    const MeetingMinuteQuery oneTwo{.participantUserIds = {"1", "2"}};
    const MeetingMinuteQuery twoOne{.participantUserIds = {"2", "1"}};
    // Participant ids are compared in order, so the same two people listed the other way round
    // make a different query.
    EXPECT_NE(oneTwo, twoOne);
    EXPECT_EQ(oneTwo, (MeetingMinuteQuery{.participantUserIds = {"1", "2"}}));
    // Equal queries must hash alike, or one could not be found again as a key in a hash.
    EXPECT_EQ(qHash(oneTwo), qHash(MeetingMinuteQuery{.participantUserIds = {"1", "2"}}));

    const MeetingMinuteQuery set =
        MeetingMinuteQuery{}
            .withDateRange(QDate(2026, 1, 1), QDate(2026, 1, 2))
            .copyWith({.search = QStringLiteral("a"), .keywordId = QStringLiteral("k")});
    // Gives search both a new value and its clear flag to show which one wins. A field that is not
    // named is kept, which the empty copyWith at the end confirms.
    const MeetingMinuteQuery cleared =
        set.copyWith({.search = QStringLiteral("b"), .clearSearch = true, .clearKeywordId = true});
    EXPECT_EQ(cleared.search, std::nullopt) << "a clear flag wins over a value";
    EXPECT_EQ(cleared.keywordId, std::nullopt);
    EXPECT_EQ(cleared.startDate, QDate(2026, 1, 1)) << "dates are always kept";
    EXPECT_EQ(set.copyWith({}).search, "a");
}

} // namespace
