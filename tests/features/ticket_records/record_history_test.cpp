/*
 * Checks how a ticket's change history and its status history are read from JSON. The first two
 * tests compare each entry of a shared fixture with a table row at the same index, so the
 * fixture's order matters. The last test feeds hand-made values to both readers and separates
 * input that yields an empty list from input that throws.
 */
#include "ticket_records_fixture.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/domain/entities/record_history_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Reads the fixture anew on each call and returns one of its top-level values. A missing key gives
// an undefined value, not an error, and shows up later as a wrong number of entries.
QJsonValue historyKey(const char* key) {
    return recordsFixture(QStringLiteral("history.json")).toObject().value(QLatin1String(key));
}

TEST(RecordHistoryModel, ReadsTheChangeHistoryOnePerObject) {
    // Taken just before and after the reading, so that an entry without a usable time can be
    // checked against a range instead of an exact moment.
    const QDateTime before = QDateTime::currentDateTime();
    const QList<RecordHistoryEntry> entries =
        RecordHistoryModel::historyFromJson(historyKey("history"));
    const QDateTime after = QDateTime::currentDateTime();
    // The expected entry for one fixture object. An empty `from` or `to` means that no value was
    // read, which differs from an empty text.
    struct Row {
        const char* id;
        RecordHistoryAction action;
        const char* actorName;
        QStringList keys;
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<QDateTime> createdAt; // none: the time of reading
    } const rows[] = {
        {"h-1",
         RecordHistoryAction::created,
         "Aung Aung",
         {},
         std::nullopt,
         std::nullopt,
         utcTime(2026, 2, 10, 9, 0)},
        // Numbers become their text; non-text keys are dropped.
        {"h-2",
         RecordHistoryAction::edited,
         "Aung Aung",
         {"amount", "due_date"},
         QStringLiteral("100"),
         QStringLiteral("250.5"),
         QDateTime(QDate(2026, 2, 11), QTime(10, 0))},
        {"h-3",
         RecordHistoryAction::unknown,
         "",
         {},
         QStringLiteral("true"),
         QStringLiteral("false"),
         std::nullopt},
        {"h-4", RecordHistoryAction::unknown, "", {}, std::nullopt, std::nullopt, std::nullopt},
        {"h-5",
         RecordHistoryAction::unknown,
         "",
         {"title"},
         QStringLiteral("Old title"),
         std::nullopt,
         std::nullopt},
        {"h-6", RecordHistoryAction::edited, "", {}, std::nullopt, std::nullopt, std::nullopt},
    };
    // Fatal because the loop indexes `rows` by the entries' positions; a longer result would read
    // past the table.
    ASSERT_EQ(entries.size(), std::size(rows));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Row& row = rows[i];
        const RecordHistoryEntry& got = entries[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(got.id, QLatin1String(row.id));
        // Compares the printed forms, so a mismatch shows names such as
        // RecordHistoryAction.edited.
        EXPECT_EQ(request_ticket_enums::toString(got.action),
                  request_ticket_enums::toString(row.action));
        EXPECT_EQ(got.actorName, QLatin1String(row.actorName));
        EXPECT_EQ(got.changedKeys, row.keys);
        EXPECT_EQ(got.from, row.from);
        EXPECT_EQ(got.to, row.to);
        if (row.createdAt) {
            // Compared as instants, since the rows are written in different zones: h-1 expects
            // 09:00 UTC, while h-2 expects 10:00 local time.
            EXPECT_EQ(got.createdAt.toUTC(), row.createdAt->toUTC());
        } else {
            // Both bounds are inclusive, because the clock may not tick between the reading and
            // the samples around it.
            EXPECT_TRUE(got.createdAt >= before && got.createdAt <= after);
        }
        // Whatever zone the source used, entries are handed out in local time.
        EXPECT_EQ(got.createdAt.timeSpec(), Qt::LocalTime);
    }
    EXPECT_EQ(entries[0].actorProfile, QStringLiteral("https://files.example/u-1.png"));
}

TEST(RecordHistoryModel, ReadsLanesOnlyFromTextsAndKeepsTheTicketStatuses) {
    using L = WorkRequestBoardStatus;
    const QList<RecordStatusChange> changes =
        RecordHistoryModel::statusHistoryFromJson(historyKey("status_history"));
    // Lanes and ticket statuses are held apart, as either may be missing without the other: sh-2
    // has a status but no lane on its from side, and sh-4 has lanes but no statuses.
    struct Row {
        const char* id;
        std::optional<L> from;
        std::optional<L> to;
        std::optional<QString> fromStatus;
        std::optional<QString> toStatus;
    } const rows[] = {
        {"sh-1", L::pending, L::todo, QStringLiteral("in_review"), QStringLiteral("accepted")},
        // No from-lane, but the statuses are still there.
        {"sh-2", std::nullopt, L::ongoing, QStringLiteral("accepted"), QStringLiteral("task_open")},
        // Any other text is pending; a number is no lane.
        {"sh-3", L::pending, std::nullopt, std::nullopt, std::nullopt},
        {"sh-4", L::pending, L::completed, std::nullopt, std::nullopt},
    };
    ASSERT_EQ(changes.size(), std::size(rows));
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(changes[i].id, QLatin1String(row.id));
        // An empty optional equals only another empty one, so a missing lane that was read as
        // pending would fail here.
        EXPECT_EQ(changes[i].fromBoardStatus, row.from);
        EXPECT_EQ(changes[i].toBoardStatus, row.to);
        EXPECT_EQ(changes[i].from, row.fromStatus);
        EXPECT_EQ(changes[i].to, row.toStatus);
    }
    EXPECT_EQ(changes[0].actorName, "Daw Mya");
    EXPECT_EQ(changes[0].createdAt.toUTC(), utcTime(2026, 2, 11, 10, 15));
}

TEST(RecordHistoryModel, NonListsAreEmptyAndTheActorKeysAreStrict) {
    // The last value is a list, but neither 1 nor "two" is an object. Such elements are skipped,
    // so the result is empty all the same.
    for (const QJsonValue& value :
         {QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject{{"id", "h-1"}}),
          QJsonValue(QStringLiteral("h-1")), QJsonValue(QJsonArray{1, "two"})}) {
        EXPECT_TRUE(RecordHistoryModel::historyFromJson(value).isEmpty());
        EXPECT_TRUE(RecordHistoryModel::statusHistoryFromJson(value).isEmpty());
    }
    // Each object has one key of the wrong type: a number as id, a boolean as name, an array as
    // profile. One such object makes the whole reading throw, unlike the non-object elements
    // above, which are passed over.
    for (const QJsonObject& bad : {QJsonObject{{"id", 7}}, QJsonObject{{"actor_name", true}},
                                   QJsonObject{{"actor_profile", QJsonArray()}}}) {
        EXPECT_THROW(RecordHistoryModel::historyFromJson(QJsonArray{bad}), JsonShapeError);
        EXPECT_THROW(RecordHistoryModel::statusHistoryFromJson(QJsonArray{bad}), JsonShapeError);
    }
}

} // namespace
