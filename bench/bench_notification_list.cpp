// Notification payloads as the list and the socket deliver them: 10,000 rows of mixed kinds
// read into items (derived titles, mention tokens, nested meta), and one 30-row page merged
// into a list of 3,000 loaded items.

#include "features/notification/domain/notification_model.h"
#include "features/notification/presentation/providers/notification_list_notifier.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Times turning notification JSON into items and merging a page of items into a longer list.
// payload() picks the event name and metaOf() the matching meta object from the same i % 8, so the
// order of this array and the cases of that switch have to change together. Payloads and items are
// built ahead of the loops from a fixed base time, which leaves parsing or merging as the timed
// work and gives the same input in each run. The merge benchmark makes its items through the same
// parsing path.
const char* kEvents[] = {"user_mentioned",    "message_replied",        "private_message_received",
                         "calendar_reminder", "work_request_decided",   "work_request_task_updated",
                         "message_buzzed",    "conversation_invitation"};

// Shaped as the backend sends each kind: the conversation and the people it names, or the
// ticket, task or event it is about.
QJsonObject metaOf(int kind, int i, const QDateTime& base) {
    // Forty conversations are shared out by i % 40, so notifications 1 and 41 name the same one.
    // collection_id is present but null, which a reader has to tell from a text value.
    const QJsonObject conversation{{"id", QStringLiteral("c-%1").arg(i % 40)},
                                   {"slug", QStringLiteral("shwe-pyi-%1").arg(i % 40)},
                                   {"name", "Sales Team"},
                                   {"profile", "avatars/team.png"},
                                   {"collection_id", QJsonValue()}};
    // Holds a mention token, a name in brackets followed by an id, so the text is not plain when
    // it is read.
    const QString preview =
        QStringLiteral("Please check @[Aung Min Thu](1) the delivery for Yard B");
    switch (kind) {
    // The mentioned message is named twice, as message_id and as mentionable_id, with the same
    // value.
    case 0:
        return {
            {"conversation", conversation},
            {"mentioned_by", QJsonObject{{"name", "Hnin Wai Phyo"}, {"profile", "avatars/h.png"}}},
            {"message_id", QStringLiteral("msg-%1").arg(i)},
            {"mentionable_type", "App\\Models\\Message"},
            {"mentionable_id", QStringLiteral("msg-%1").arg(i)},
            {"preview", preview}};
    case 1:
        return {{"conversation", conversation},
                {"replied_by", QJsonObject{{"name", "Ko Zaw"}}},
                {"message_id", QStringLiteral("msg-%1").arg(i)},
                {"preview", preview}};
    case 2:
        // This preview has no mention token, and there is no message_id in this kind.
        return {{"conversation", conversation},
                {"sender", QJsonObject{{"name", "Ko Zaw"}, {"profile", "avatars/z.png"}}},
                {"preview", QStringLiteral("On my way to the yard")}};
    case 3:
        return {{"event_id", QStringLiteral("ev-%1").arg(i)},
                {"title", "Weekly sales review"},
                {"starts_at", base.addSecs(i * 60).toString(Qt::ISODate)},
                {"location", "Meeting room 2"}};
    case 4:
        return {{"work_request_id", QStringLiteral("wr-%1").arg(i)},
                {"title", "Cement order"},
                {"tracking_code", QStringLiteral("TK-%1").arg(i)},
                {"verb", "approve"},
                {"remark", "See the updated quote"}};
    case 5:
        return {{"work_request_id", QStringLiteral("wr-%1").arg(i)},
                {"task_id", QStringLiteral("task-%1").arg(i)},
                {"title", "Deliver to Yard B"},
                {"tracking_code", QStringLiteral("TK-%1").arg(i)},
                {"keys", QJsonArray{"due_date", "priority"}}};
    case 6:
        return {{"conversation", conversation}, {"buzzed_by", QJsonObject{{"name", "Ko Zaw"}}}};
    // Kinds run from 0 to 7, so this is kind 7, the invitation. Its meta is flat, with no
    // conversation object.
    default:
        return {{"inviter_name", "Ko Zaw"},
                {"conversation_name", "Yard B"},
                {"inviter_profile", "avatars/z.png"}};
    }
}

QJsonObject payload(int i, const QDateTime& base) {
    return QJsonObject{{"id", QStringLiteral("ntf-%1").arg(i)},
                       {"event", kEvents[i % 8]},
                       {"created_at", base.addSecs(-i * 37).toString(Qt::ISODateWithMs)},
                       {"read_at", i % 3 ? QJsonValue() : QJsonValue("2026-03-01T09:00:00Z")},
                       {"meta", metaOf(i % 8, i, base)}};
}

void BM_ParseNotificationPayloads(benchmark::State& state) {
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    QList<QJsonObject> payloads;
    for (int i = 0; i < 10000; ++i) {
        // Built before the loop, so the cost of making the JSON is not in the parsing time.
        payloads.append(payload(i, base));
    }
    for (auto _ : state) {
        for (const QJsonObject& json : payloads) {
            NotificationItem item = NotificationModel::fromJson(json).toEntity();
            benchmark::DoNotOptimize(item);
        }
    }
    // Gives the report a rate in payloads per second, as one iteration reads all 10,000.
    state.SetItemsProcessed(state.iterations() * payloads.size());
}
BENCHMARK(BM_ParseNotificationPayloads)->Unit(benchmark::kMillisecond);

// An item as the list holds it: read from a payload, its time in local time.
NotificationItem item(int i, const QDateTime& base) {
    return NotificationModel::fromJson(payload(i, base)).toEntity();
}

void BM_MergePageIntoLoadedList(benchmark::State& state) {
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    QList<NotificationItem> loaded;
    for (int i = 0; i < 3000; ++i) {
        // Rising indexes append ever older items, so the list starts out in descending order of
        // time.
        loaded.append(item(i, base));
    }
    // The next page: ten rows repeat loaded ones, twenty are older.
    QList<NotificationItem> page;
    for (int i = 0; i < 30; ++i) {
        // The first ten give 2990 to 2999, ids already in the loaded list. The others give 3010 to
        // 3029, past its end and older than all of it.
        page.append(item(i < 10 ? 2990 + i : 3000 + i, base));
    }
    for (auto _ : state) {
        // The result goes into a new list and loaded is not assigned, so the merged items do not
        // pile up over the iterations.
        QList<NotificationItem> merged = NotificationListNotifier::mergeAndSortDesc(loaded, page);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergePageIntoLoadedList)->Unit(benchmark::kMicrosecond);

} // namespace

// Parsing and merging are called directly, without widgets or an event loop, so the stock main
// without an application object is enough.
BENCHMARK_MAIN();
