/*
 * Checks how JSON becomes task entities, by feeding fixture objects through TaskModel and
 * TaskSummaryModel and comparing what toEntity gives. Two of the tests are driven by fixture
 * tables: one lists lenient inputs with the values expected for them, the other lists inputs that
 * must throw JsonShapeError. The helpers turn an entity back into JSON, so that a table's expected
 * values can be compared key by key. The test that compares formatted local times pins the zone
 * before reading, because those texts depend on it.
 */
#include "task_data_fixture.h"

#include "core/types/json_fields.h"
#include "features/task/data/models/task_model.h"
#include "pinned_local_zone.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A missing value becomes an explicit JSON null, while an empty text stays a text, so a table
// entry can tell the two apart.
QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Converting to UTC first makes the text independent of the machine's zone: an instant of 09:30
// UTC ends in 09:30:00Z wherever the test runs.
QJsonValue utcText(const std::optional<QDateTime>& time) {
    return time ? QJsonValue(time->toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// The fields the fixture table names, in its terms.
QJsonObject described(const Task& task, const QDateTime& readFrom, const QDateTime& readUntil) {
    // A createdAt that defaults to the current time cannot be compared with a fixed text, so the
    // caller passes the instants around the reading and gets a yes or no. Lists are reduced to
    // their sizes, groupProgress to its presence and sourceTicket to its id.
    return {
        {"boardStatus", task.boardStatus
                            ? QJsonValue(WorkRequestBoardStatusApi::apiValue(*task.boardStatus))
                            : QJsonValue(QJsonValue::Null)},
        {"requiresProof", task.requiresProof},
        {"round", task.round},
        {"workRequestStepNo",
         task.workRequestStepNo ? QJsonValue(*task.workRequestStepNo) : QJsonValue::Null},
        {"dueAt", utcText(task.dueAt)},
        {"createdAtIsReadingTime", task.createdAt >= readFrom && task.createdAt <= readUntil},
        {"subtasks", task.subtasks.size()},
        {"attachments", task.attachments.size()},
        {"groupProgress", task.groupProgress.has_value()},
        {"sourceTicket",
         task.sourceTicket ? QJsonValue(task.sourceTicket->id) : QJsonValue(QJsonValue::Null)},
        {"status", task_enums::toString(task.status)},
        {"priority", task_enums::toString(task.priority)},
        {"source", task_enums::toString(task.source)},
        {"title", task.title},
        {"assigneeProfile", optionalText(task.assigneeProfile)},
    };
}

TEST(TaskModel, TolerantKeysTakeTheirDefaults) {
    const QJsonArray cases = taskFixture(QStringLiteral("tolerant_keys.json")).toArray();
    // toArray gives an empty array for a value that is not one, and the loop would then pass
    // without checking anything.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const std::string what = c.value("case").toString().toStdString();
        // Taken before the parse; the clock is read again after it, in the call to described. A
        // createdAt filled in by toEntity must fall between the two, ends included.
        const QDateTime before = QDateTime::currentDateTime();
        Task task;
        ASSERT_NO_THROW(task = TaskModel(c.value("task").toObject()).toEntity()) << what;
        const QJsonObject seen = described(task, before, QDateTime::currentDateTime());
        const QJsonObject expected = c.value("expect").toObject();
        // Compares just the keys the case lists, so a table entry states the defaults it is about
        // and leaves the other fields alone.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Without this, a misspelt key in the table would be compared with an undefined value,
            // and the failure would not say why.
            ASSERT_TRUE(seen.contains(it.key())) << what << ": no field " << it.key().toStdString();
            EXPECT_EQ(seen.value(it.key()), it.value()) << what << ": " << it.key().toStdString();
        }
    }
}

TEST(TaskModel, WrongTypesUnderStrictKeysFailTheReading) {
    const QJsonArray cases = taskFixture(QStringLiteral("strict_keys.json")).toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        // EXPECT rather than ASSERT lets the remaining cases run after one that does not throw. An
        // exception of an unrelated type fails the case as well.
        EXPECT_THROW(TaskModel(c.value("task").toObject()).toEntity(), JsonShapeError)
            << c.value("case").toString().toStdString();
    }
}

TEST(TaskModel, AFullTaskReadsEveryField) {
    // Must exist before the parse and until the last formatted comparison. Yangon is UTC+6:30, an
    // offset with a half hour, so the expected times below hold in few other zones.
    PinnedLocalZone zone("Asia/Yangon");
    const Task task =
        TaskModel(taskFixture(QStringLiteral("task_full.json")).toObject()).toEntity();

    EXPECT_EQ(task.id, QStringLiteral("task-41"));
    EXPECT_EQ(task.trackingCode, QStringLiteral("TSK-0041"));
    EXPECT_EQ(task.title, QStringLiteral("Replace the lobby printer"));
    EXPECT_EQ(task.description, QStringLiteral("The old one jams on every second page."));
    EXPECT_EQ(task.status, TaskStatus::open);
    EXPECT_EQ(task.boardStatus, WorkRequestBoardStatus::ongoing);
    EXPECT_EQ(task.priority, TaskPriority::high);
    EXPECT_EQ(task.assigneeId, QStringLiteral("u-7"));
    EXPECT_EQ(task.assigneeName, QStringLiteral("Hnin Wai"));
    EXPECT_EQ(task.assigneeProfile, QStringLiteral("https://cdn.example.test/p/u-7.png"));
    EXPECT_EQ(task.createdBy, QStringLiteral("u-1"));
    EXPECT_EQ(task.creatorName, QStringLiteral("Aung Ko"));
    EXPECT_EQ(task.creatorProfile, std::nullopt);
    // Ends the test here if the date is absent, as the lines below dereference the optional.
    ASSERT_TRUE(task.dueAt.has_value());
    EXPECT_EQ(task.dueAt->timeSpec(), Qt::LocalTime);
    // 16:00 in Yangon is 09:30 UTC on the same day.
    EXPECT_EQ(task.formattedDueAt(), QStringLiteral("01 Mar 2026 04:00 PM"));
    EXPECT_EQ(task.round, 2);
    EXPECT_EQ(task.reopenRemark, QStringLiteral("Toner still missing"));
    EXPECT_EQ(task.rejectRemark, std::nullopt);
    EXPECT_TRUE(task.requiresProof);
    EXPECT_EQ(task.parentId, std::nullopt);
    EXPECT_EQ(task.projectName, QStringLiteral("Office move"));
    EXPECT_TRUE(task.groupProgress.has_value());
    EXPECT_EQ(task.workRequestId, QStringLiteral("wr-9"));
    EXPECT_EQ(task.workRequestStepNo, 2);
    EXPECT_EQ(task.source, TaskSource::workRequest);
    ASSERT_TRUE(task.sourceTicket.has_value());
    EXPECT_EQ(task.sourceTicket->id, QStringLiteral("wr-9"));
    // The same instant as 23:45 UTC on 17 February, so the local date differs from the UTC one,
    // not just the hour.
    EXPECT_EQ(task.formattedCreatedAt(), QStringLiteral("18 Feb 2026 06:15 AM"));
    EXPECT_EQ(task.clientName, QStringLiteral("Shwe Pyi"));
    EXPECT_EQ(task.positionName, QStringLiteral("Office manager"));
    EXPECT_EQ(task.departmentName, QStringLiteral("Facilities"));

    // Subtasks to any depth; the texts and numbers among them are skipped.
    ASSERT_EQ(task.subtasks.size(), 1);
    const Task& order = task.subtasks[0];
    EXPECT_EQ(order.id, QStringLiteral("task-42"));
    EXPECT_EQ(order.parentId, QStringLiteral("task-41"));
    EXPECT_EQ(order.source, TaskSource::subtask);
    EXPECT_EQ(order.boardStatus, WorkRequestBoardStatus::todo);
    ASSERT_EQ(order.subtasks.size(), 1);
    EXPECT_EQ(order.subtasks[0].id, QStringLiteral("task-43"));
    EXPECT_EQ(order.subtasks[0].status, TaskStatus::completed);
    EXPECT_TRUE(order.subtasks[0].subtasks.isEmpty());

    // The histories go through the record-history readers, objects only.
    ASSERT_EQ(task.statusHistory.size(), 1);
    EXPECT_EQ(task.statusHistory[0].fromBoardStatus, WorkRequestBoardStatus::todo);
    EXPECT_EQ(task.statusHistory[0].toBoardStatus, WorkRequestBoardStatus::ongoing);
    ASSERT_EQ(task.history.size(), 1);
    EXPECT_EQ(task.history[0].action, RecordHistoryAction::edited);
    EXPECT_EQ(task.history[0].changedKeys, QStringList{QStringLiteral("due_date")});
}

TEST(TaskModel, AttachmentsKeepNamesAndSizesButOnlyOpenableFilesOpen) {
    const Task task =
        TaskModel(taskFixture(QStringLiteral("task_full.json")).toObject()).toEntity();
    struct Row {
        const char* id;
        const char* fileName;
        const char* sizeLabel;
        std::optional<QString> previewUrl;
        bool opens;
    } const rows[] = {
        {"a-1", "lobby.jpg", "200.0 KB", QStringLiteral("/dev-files/lobby.jpg"), true},
        // Purged: name and size stay, nothing to preview or open.
        {"a-2", "old.jpg", "1.5 KB", std::nullopt, false},
        // Size 0: no label; a file is never previewed.
        {"a-3", "quote.pdf", "", std::nullopt, true},
        // No address: nothing to open; no name is the empty text.
        {"a-4", "", "10 B", std::nullopt, false},
    };
    // Rows are matched by position, so the order of the attachments counts too. The size check
    // keeps rows[i] within bounds.
    ASSERT_EQ(task.attachments.size(), std::size(rows));
    for (qsizetype i = 0; i < task.attachments.size(); ++i) {
        const TaskAttachment& seen = task.attachments[i];
        const Row& row = rows[i];
        EXPECT_EQ(seen.id, QLatin1String(row.id));
        EXPECT_EQ(seen.fileName, QLatin1String(row.fileName)) << row.id;
        EXPECT_EQ(seen.sizeLabel, QString::fromUtf8(row.sizeLabel)) << row.id;
        EXPECT_EQ(seen.previewUrl, row.previewUrl) << row.id;
        // Name and size sit on the outer entry, which is why they remain for a file whose inner
        // attachment is absent and which cannot be opened.
        EXPECT_EQ(seen.attachment.has_value(), row.opens) << row.id;
        if (seen.attachment) {
            EXPECT_EQ(seen.attachment->id, QLatin1String(row.id));
        }
    }
}

TEST(TaskModel, SummaryCountsTruncateAndDefaultToZero) {
    PinnedLocalZone zone("UTC");
    const TaskSummary plain =
        TaskSummaryModel(taskFixture(QStringLiteral("summary.json")).toObject()).toEntity();
    // The outer parentheses keep the commas inside the braces from being split into macro
    // arguments.
    EXPECT_EQ(plain, (TaskSummary{5, 2, 3, std::nullopt}));

    const TaskSummary withDue =
        TaskSummaryModel(taskFixture(QStringLiteral("summary_next_due.json")).toObject())
            .toEntity();
    EXPECT_EQ(withDue.total, 9);
    EXPECT_EQ(withDue.done, 4);
    // Taken from the reply, not derived from the other counts: 9 minus 4 would give 5.
    EXPECT_EQ(withDue.remaining, 0);
    ASSERT_TRUE(withDue.nextDueAt.has_value());
    EXPECT_EQ(withDue.nextDueAt->toUTC(), QDateTime(QDate(2026, 3, 2), QTime(3, 0), Qt::UTC));

    // Missing counts are tolerated and give the default summary; a count of the wrong type, as in
    // the next check, is not.
    EXPECT_EQ(TaskSummaryModel(QJsonObject()).toEntity(), TaskSummary{});
    EXPECT_THROW(TaskSummaryModel(QJsonObject{{"done", "2"}}).toEntity(), JsonShapeError);
}

} // namespace
