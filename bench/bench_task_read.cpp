// Tasks: one list page of 30 tasks, each with 3 subtasks, 10 history entries and 2
// attachments, read into records as the data source reads a decoded reply (the goal: under
// 0.5 ms); the same page with 10 status-history entries more per task, and without any
// history (the task records alone); and the first page from the reply's bytes, decoding
// included.

#include "features/task/data/datasources/task_remote_datasource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

QJsonObject taskJson(int id, const QString& parentId) {
    // The due day is 1 + id % 28, which stays within 1 to 28 and so is a real date in any month;
    // the width of 2 pads it, as a one-digit day would not be valid ISO 8601.
    return QJsonObject{
        {"id", QStringLiteral("task-%1").arg(id)},
        {"tracking_code", QStringLiteral("TSK-%1").arg(id, 4, 10, QLatin1Char('0'))},
        {"title", QStringLiteral("Check the fire extinguishers on floor %1").arg(id % 12)},
        {"description", "Every extinguisher gets a tag with today's date and the inspector."},
        {"status", "open"},
        {"board_status", id % 2 == 0 ? "todo" : "ongoing"},
        {"priority", id % 3 == 0 ? "urgent" : "medium"},
        {"assignee_id", "u-1"},
        {"assignee_name", "Aung Ko"},
        {"assignee_profile", "https://cdn.example.test/p/u-1.png"},
        {"created_by", "u-3"},
        {"creator_name", "Thida"},
        {"due_date", QStringLiteral("2026-03-%1T09:30:00Z").arg(1 + id % 28, 2, 10, QChar('0'))},
        {"round", 1},
        {"requires_proof", id % 4 == 0},
        {"parent_id", parentId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(parentId)},
        {"project_name", "Safety week"},
        {"source", parentId.isEmpty() ? "standalone" : "subtask"},
        {"created_at", "2026-02-10T03:00:00.000000Z"},
        {"department_name", "Facilities"},
    };
}

// Entry 0 is the creation and the later ones are edits. The day is "1" followed by i % 10, so ten
// entries run from the 10th to the 19th and an eleventh would fall on the 10th again. Ids restart
// at h-0 for each task, and a count of 0 gives an empty array.
QJsonArray historyJson(int count) {
    QJsonArray entries;
    for (int i = 0; i < count; ++i) {
        entries.append(QJsonObject{
            {"id", QStringLiteral("h-%1").arg(i)},
            {"action", i == 0 ? "created" : "edited"},
            {"actor_name", "Thida"},
            {"actor_profile", "https://cdn.example.test/p/u-3.png"},
            {"changes", QJsonObject{{"keys", QJsonArray{"due_date"}},
                                    {"from", "2026-03-01 09:30:00"},
                                    {"to", "2026-03-02 09:30:00"}}},
            {"created_at", QStringLiteral("2026-02-1%1T03:00:00Z").arg(i % 10)},
        });
    }
    return entries;
}

// Uses the same day scheme as historyJson, one hour later. Only the board status moves here: the
// from and to inside changes are both "open".
QJsonArray statusHistoryJson(int count) {
    QJsonArray entries;
    for (int i = 0; i < count; ++i) {
        entries.append(QJsonObject{
            {"id", QStringLiteral("sh-%1").arg(i)},
            {"actor_name", "Aung Ko"},
            {"from_board_status", "todo"},
            {"to_board_status", "ongoing"},
            {"changes", QJsonObject{{"from", "open"}, {"to", "open"}}},
            {"created_at", QStringLiteral("2026-02-1%1T04:00:00Z").arg(i % 10)},
        });
    }
    return entries;
}

// Task ids step by 10 to leave room for the subtasks: task 20 owns 21, 22 and 23, so no id occurs
// twice. The page holds 30 tasks and 90 subtasks, 120 task records in all.
QJsonObject pageReply(int historyEntries, int statusEntries) {
    QJsonArray data;
    for (int t = 0; t < 30; ++t) {
        QJsonObject task = taskJson(t * 10, QString());
        QJsonArray subtasks;
        for (int s = 1; s <= 3; ++s) {
            subtasks.append(taskJson(t * 10 + s, task.value("id").toString()));
        }
        task.insert("subtasks", subtasks);
        // The history key is present even with 0 entries, as an empty array, while status_history
        // is left out altogether at 0. Subtasks get neither key.
        task.insert("history", historyJson(historyEntries));
        if (statusEntries > 0) {
            task.insert("status_history", statusHistoryJson(statusEntries));
        }
        task.insert("attachments", QJsonArray{QJsonObject{{"id", "a-1"},
                                                          {"data_type", "image"},
                                                          {"file_url", "/dev-files/tag.jpg"},
                                                          {"file_name", "tag.jpg"},
                                                          {"size", 204800}},
                                              QJsonObject{{"id", "a-2"},
                                                          {"data_type", "file"},
                                                          {"file_url", "/dev-files/report.pdf"},
                                                          {"file_name", "report.pdf"},
                                                          {"size", 1048576}}});
        // The array takes the object by value, so each key has to be inserted before this append.
        data.append(task);
    }
    return QJsonObject{
        {"data", data},
        {"meta",
         QJsonObject{{"current_page", 1}, {"last_page", 4}, {"per_page", 30}, {"total", 100}}}};
}

// The reply is built before the loop, so its cost stays out of the timing. The page is destroyed
// at the end of each round, so freeing the records is counted along with reading them.
void BM_TaskPageRead(benchmark::State& state) {
    const QJsonValue body =
        pageReply(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        PaginatedTasks page = TaskRemoteDatasource::readPage(body, 1);
        benchmark::DoNotOptimize(page);
    }
}
// The numbers in Args follow the order of ArgNames and of state.range: history first, then status
// history.
BENCHMARK(BM_TaskPageRead)
    ->ArgNames({"history", "status_history"})
    ->Args({10, 0})
    ->Args({10, 10})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

// Parses the same bytes in each round and then reads the page. The data matches the {10, 0} case
// of BM_TaskPageRead, so the difference between the two times is roughly the cost of decoding.
void BM_TaskPageReadFromBytes(benchmark::State& state) {
    const QByteArray bytes = QJsonDocument(pageReply(10, 0)).toJson(QJsonDocument::Compact);
    state.counters["reply_bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        const QJsonValue body = QJsonDocument::fromJson(bytes).object();
        PaginatedTasks page = TaskRemoteDatasource::readPage(body, 1);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_TaskPageReadFromBytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // As the host does at start: local times without a check of the zone file per conversion.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        // The leading colon tells the C library that the rest names a zone file. A TZ that already
        // has a value is kept, and this has to run before the first local time conversion.
        qputenv("TZ", ":/etc/localtime");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
