/*
 * Checks how comment JSON becomes entities and how a thread works as a provider key. The read
 * tests take fixture bodies, pass each object under "data" to a model and compare what toEntity
 * gives, replies included. Wrongly typed fields must throw, while a few loosely typed ones read as
 * empty or as a valid time. The last test puts equal and unequal threads through a provider family
 * and counts the builds.
 */
#include "ticket_comments_fixture.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/record_comment_models.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_family.h"
#include "pinned_local_zone.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A body that is not an object, or whose "data" is not an array, gives an empty list here instead
// of an error, because Qt's toObject and toArray fall back to empty values. Callers therefore
// assert the size before they index.
QList<RecordComment> readThread(const QJsonValue& body) {
    QList<RecordComment> comments;
    for (const QJsonObject& row :
         json_fields::objectElements(body.toObject().value(QStringLiteral("data")).toArray())) {
        comments.append(RecordCommentModel(row).toEntity());
    }
    return comments;
}

// Every expected instant falls in March 2026, so only the day and the time vary: utc(1, 3, 35,
// 250) is 1 March, 03:35:00.250 UTC.
QDateTime utc(int day, int hour, int minute, int msec = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, 0, msec), Qt::UTC);
}

TEST(RecordCommentRead, ThreadReadsRepliesToAnyDepth) {
    // Must be in place before any time is read or built, since c-2's expected time below is a
    // local one. Yangon is UTC+6:30, so its 10:00 is 03:30 UTC.
    PinnedLocalZone zone("Asia/Yangon");
    // Together with `after`, this brackets the read, so a time filled in from the clock can be
    // checked without knowing its exact value.
    const QDateTime before = QDateTime::currentDateTime();
    const QList<RecordComment> thread = readThread(commentsFixture(QStringLiteral("thread.json")));
    const QDateTime after = QDateTime::currentDateTime();
    // The test indexes up to thread[3], so a shorter list has to stop it here.
    ASSERT_EQ(thread.size(), 4);

    const RecordComment& first = thread[0];
    EXPECT_EQ(first.id, QStringLiteral("c-1"));
    EXPECT_EQ(first.content, QStringLiteral("  Please check the quote  "));
    EXPECT_EQ(first.authorName, QStringLiteral("Aye Chan"));
    EXPECT_EQ(first.authorProfile, QStringLiteral("https://files.example/aye.png"));
    EXPECT_TRUE(first.isMine);
    EXPECT_FALSE(first.isDeleted);
    EXPECT_EQ(first.editCount, 2);
    ASSERT_EQ(first.attachments.size(), 2);
    EXPECT_EQ(first.attachments[0].previewUrl, QStringLiteral("https://files.example/f-1.png"));
    EXPECT_EQ(first.attachments[1].name, QStringLiteral("old.png"));
    EXPECT_FALSE(first.attachments[1].attachment.has_value());

    // c-1 › c-2 › c-3 › c-4; the string among c-2's replies is skipped, and c-4's replies
    // are an object, so it has none.
    struct Level {
        const char* id;
        const char* author;
        // QDateTime equality compares instants, so a UTC value here matches a local one in the
        // entity: 09:15 UTC equals 15:45 in Yangon.
        QDateTime at;
    } const levels[] = {
        {"c-1", "Aye Chan", utc(1, 9, 15)},
        {"c-2", "Min Thu", QDateTime(QDate(2026, 3, 1), QTime(10, 0))},
        {"c-3", "Aye Chan", utc(1, 3, 35, 250)},
        {"c-4", "Su Su", utc(1, 11, 0)},
    };
    // Walks down the single chain of replies by pointer, without copying a subtree at each level.
    const RecordComment* level = &first;
    for (qsizetype depth = 0; depth < qsizetype(std::size(levels)); ++depth) {
        SCOPED_TRACE(levels[depth].id);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->id, QLatin1String(levels[depth].id));
        EXPECT_EQ(level->authorName, QLatin1String(levels[depth].author));
        EXPECT_EQ(level->createdAt, levels[depth].at);
        // Checked apart from the instant, because the comparison above would also pass for a value
        // left in UTC.
        EXPECT_EQ(level->createdAt.timeSpec(), Qt::LocalTime);
        if (depth + 1 < qsizetype(std::size(levels))) {
            // Asserted before the step down, since replies[0] needs an element. Depths 0 to 2
            // descend; depth 3, which is c-4, must have no replies.
            ASSERT_EQ(level->replies.size(), 1);
            level = &level->replies[0];
        } else {
            EXPECT_TRUE(level->replies.isEmpty());
        }
    }

    const RecordComment& deleted = thread[1];
    EXPECT_EQ(deleted.id, QStringLiteral("c-5"));
    EXPECT_TRUE(deleted.isDeleted);
    EXPECT_FALSE(deleted.isMine);
    EXPECT_EQ(deleted.authorProfile, std::nullopt);
    EXPECT_TRUE(deleted.attachments.isEmpty());
    EXPECT_EQ(deleted.editCount, 0);

    // An unreadable time and a missing one are shown as the time they were read.
    for (const RecordComment& undated : {thread[2], thread[3]}) {
        SCOPED_TRACE(undated.id.toStdString());
        // The bounds are inclusive because the read may finish within the same clock tick as
        // `before` or `after`.
        EXPECT_GE(undated.createdAt, before);
        EXPECT_LE(undated.createdAt, after);
        EXPECT_EQ(undated.editCount, 0);
    }
}

TEST(RecordCommentRead, HistoryEntriesNameTheirComment) {
    PinnedLocalZone zone("Asia/Yangon");
    QList<RecordCommentHistoryEntry> entries;
    // Taken before the loop, as the third entry's time is expected to come from the clock while
    // its row is read.
    const QDateTime before = QDateTime::currentDateTime();
    for (const QJsonObject& row : json_fields::objectElements(
             commentsFixture("history.json").toObject().value(QStringLiteral("data")).toArray())) {
        entries.append(RecordCommentHistoryEntryModel(row).toEntity());
    }
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].commentId, QStringLiteral("c-1"));
    EXPECT_EQ(entries[0].contentAfter, QStringLiteral("Please check the quote"));
    EXPECT_EQ(entries[0].actorName, QStringLiteral("Aye Chan"));
    EXPECT_EQ(entries[0].actorProfile, QStringLiteral("https://files.example/aye.png"));
    EXPECT_FALSE(entries[0].isDeletion);
    // 02:50 UTC is 09:20 in the pinned zone; the next check makes sure the value is held as local
    // time.
    EXPECT_EQ(entries[0].createdAt, utc(1, 2, 50));
    EXPECT_EQ(entries[0].createdAt.timeSpec(), Qt::LocalTime);

    EXPECT_EQ(entries[1].commentId, QStringLiteral("c-5"));
    // A deletion has no text after it, and that must read as nullopt, not as an empty string.
    EXPECT_EQ(entries[1].contentAfter, std::nullopt);
    EXPECT_EQ(entries[1].actorProfile, std::nullopt);
    EXPECT_TRUE(entries[1].isDeletion);

    // The outer spaces must survive the read; entries[0] shows the same words without them, so
    // trimming would blur two different edits.
    EXPECT_EQ(entries[2].contentAfter, QStringLiteral("  Please check the quote  "));
    EXPECT_GE(entries[2].createdAt, before);

    // With no fields at all, the read must still succeed. QString() equals any empty string, so
    // these checks do not tell a null string from an empty one.
    const RecordCommentHistoryEntry empty = RecordCommentHistoryEntryModel({}).toEntity();
    EXPECT_EQ(empty.commentId, QString());
    EXPECT_EQ(empty.actorName, QString());
    EXPECT_FALSE(empty.isDeletion);
}

TEST(RecordCommentRead, AWrongTypeAnywhereFailsTheRead) {
    // Wraps `bad` as a reply of c-2, itself a reply of c-1, so the wrong type sits at the third
    // level and the call on the outermost comment is the one that must throw.
    const auto nested = [](const QJsonObject& bad) {
        return QJsonObject{
            {"id", "c-1"},
            {"replies", QJsonArray{QJsonObject{{"id", "c-2"}, {"replies", QJsonArray{bad}}}}}};
    };
    struct Case {
        const char* what;
        QJsonObject comment;
    } const comments[] = {
        {"numeric id", {{"id", 7}}},
        {"numeric content", {{"content", 1}}},
        {"author name a list", {{"author_name", QJsonArray()}}},
        {"author profile a flag", {{"author_profile", false}}},
        {"is_mine a string", {{"is_mine", "true"}}},
        {"is_deleted a number", {{"is_deleted", 1}}},
        {"edit_count a string", {{"edit_count", "2"}}},
        {"attachment id a number", {{"attachments", QJsonArray{QJsonObject{{"id", 3}}}}}},
        {"three levels down", nested({{"is_mine", "yes"}})},
    };
    for (const Case& c : comments) {
        // Each case has a single wrong field, so the throw can only come from that field's check.
        // The conversion is part of the expression because the failure may surface only in
        // toEntity.
        EXPECT_THROW(RecordCommentModel(c.comment).toEntity(), JsonShapeError) << c.what;
    }
    const QJsonObject entries[] = {
        {{"comment_id", 5}},    {{"content_after", 5}},  {{"actor_name", true}},
        {{"actor_profile", 1}}, {{"is_deletion", "no"}},
    };
    for (const QJsonObject& entry : entries) {
        EXPECT_THROW(RecordCommentHistoryEntryModel(entry).toEntity(), JsonShapeError);
    }
    // Not types the reader checks: they read as none.
    const RecordComment lenient =
        RecordCommentModel({{"attachments", "f-1"}, {"replies", "c-2"}, {"created_at", 1700000000}})
            .toEntity();
    EXPECT_TRUE(lenient.attachments.isEmpty());
    EXPECT_TRUE(lenient.replies.isEmpty());
    // Only validity is asserted: a numeric created_at must not throw, and the test does not fix
    // which time it gives.
    EXPECT_TRUE(lenient.createdAt.isValid());
}

TEST(RecordCommentThread, EqualForTheSameRecordAsAFamilyKey) {
    const RecordCommentThread ticket{RecordCommentKind::workRequest, QStringLiteral("42")};
    // Built from a number so that the two ids are separate strings with the same text; equality
    // has to compare contents.
    const RecordCommentThread again{RecordCommentKind::workRequest, QString::number(42)};
    const RecordCommentThread task{RecordCommentKind::task, QStringLiteral("42")};
    EXPECT_EQ(ticket, again);
    // Equal keys must hash alike, or a hashed lookup could miss the entry already made for the
    // same thread.
    EXPECT_EQ(qHash(ticket), qHash(again));
    EXPECT_NE(ticket, task);
    // The extra parentheses keep the preprocessor from splitting the braced initializer at its
    // comma.
    EXPECT_NE(ticket, (RecordCommentThread{RecordCommentKind::workRequest, "43"}));

    // Each build returns its own running number, so a read shows which build it got: `ticket`
    // makes 1, `again` finds that same 1, and `task` makes 2.
    int builds = 0;
    const ProviderFamily<int, RecordCommentThread> threadFamily(
        [&builds](Ref&, const RecordCommentThread&) { return ++builds; });
    ProviderContainer container;
    EXPECT_EQ(container.read(threadFamily(ticket)), 1);
    EXPECT_EQ(container.read(threadFamily(again)), 1);
    EXPECT_EQ(container.read(threadFamily(task)), 2);
    EXPECT_EQ(builds, 2);
}

} // namespace
