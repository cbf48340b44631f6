// A busy conversation's list reply of 2,000 messages (readers, reactions, attachments):
// decoded, parsed into models on the worker the list call uses, then written through
// to the message cache as one page.

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/models/parse_message_model_batch.h"
#include "framework/async/coro.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// The reply's last_seen block is written for this size, so a change here has to be carried over
// there.
constexpr int pageSize = 2000;

// Each message carries three of these, which makes the reader list a good part of the 2,000-row
// body.
QJsonObject reader(int user, const QString& at) {
    return QJsonObject{{"user_id", QStringLiteral("user-%1").arg(user)},
                       {"name", QStringLiteral("Member %1").arg(user)},
                       {"profile", QStringLiteral("https://cdn.example/avatars/%1.png").arg(user)},
                       {"seen_at", at}};
}

QJsonObject serverMessage(int i, const QDateTime& base) {
    const QString created = base.addSecs(i * 11LL).toString(Qt::ISODateWithMs);
    // Readers see a message 30 seconds after it was created, so seen times never come before the
    // message itself.
    const QString seen = base.addSecs(i * 11LL + 30).toString(Qt::ISODateWithMs);
    QJsonArray attachments;
    // A quarter of the messages, 500 of 2,000, carry one file. Indexes divisible by 8 are images
    // and the others, such as 4 and 12, are documents.
    if (i % 4 == 0) {
        attachments.append(QJsonObject{
            {"id", QStringLiteral("att-%1").arg(i)},
            {"type", "file"},
            {"data_type", i % 8 == 0 ? "image" : "document"},
            {"file_name", QStringLiteral("report-%1.pdf").arg(i)},
            {"file_url", QStringLiteral("uploads/2026/04/report-%1.pdf").arg(i)},
            {"size", 48213 + i},
        });
    }
    // The parts of a row agree with each other: the token in the text names user-2, and so does
    // the mentions list; message_type is "file" just when an attachment was added. Reaction ids
    // are i * 2 and i * 2 + 1, so message 7 has 14 and 15 and no id repeats across the page.
    QJsonObject message{
        {"id", QStringLiteral("msg-%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"conversation_id", "conv-1"},
        {"sender_id", QStringLiteral("user-%1").arg(i % 7)},
        {"sender", QStringLiteral("Member %1").arg(i % 7)},
        {"profile", QStringLiteral("https://cdn.example/avatars/%1.png").arg(i % 7)},
        {"message", QStringLiteral("Update %1 for @[Member 2](user-2): the numbers are in, see the "
                                   "attached report and reply before Friday")
                        .arg(i)},
        {"message_type", attachments.isEmpty() ? "text" : "file"},
        {"type", i % 3 == 0 ? "send" : "receive"},
        {"created_at", created},
        {"updated_at", created},
        {"seen", QJsonArray{reader(1, seen), reader(2, seen), reader(3, seen)}},
        {"unseen", QJsonArray{QJsonObject{{"user_id", "user-4"}, {"name", "Member 4"}}}},
        {"reacts", QJsonArray{QJsonObject{{"id", i * 2},
                                          {"type", "👍"},
                                          {"user_id", "user-2"},
                                          {"user_name", "Member 2"}},
                              QJsonObject{{"id", i * 2 + 1},
                                          {"type", "❤️"},
                                          {"user_id", "user-3"},
                                          {"user_name", "Member 3"}}}},
        {"mentions", QJsonArray{QJsonObject{{"user_id", "user-2"}, {"name", "Member 2"}}}},
        {"attachments", attachments},
        {"comment_count", i % 5},
    };
    return message;
}

// The reply body exactly as it comes over the wire.
QByteArray listReplyBody() {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    QJsonArray rows;
    for (int i = 0; i < pageSize; ++i) {
        rows.append(serverMessage(i, base));
    }
    // The numbers fit together: 5400 messages at 2000 a page make three pages. The last row is
    // msg-001999, and 1999 * 11 = 21,989 seconds after 08:00:00 is 14:06:29.
    const QJsonObject reply{
        {"data", rows},
        {"meta",
         QJsonObject{
             {"current_page", 1}, {"last_page", 3}, {"per_page", pageSize}, {"total", 5400}}},
        {"last_seen",
         QJsonObject{{"message_id", "msg-001999"}, {"message_created_at", "2026-04-01T14:06:29Z"}}},
    };
    // Compact output has no added whitespace, so the byte count reported later is that of the data
    // itself.
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Blocks until the task is done, so work handed to another thread falls inside the timed pass. An
// empty result throws, and as nothing catches it, the run stops.
template <class T> auto finish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("call did not finish");
    }
    return std::move(*result);
}

// A body that fails to decode gives an empty array here and not an error, so the caller has to
// check the number of models.
QList<ChatMessageModel> parsePage(const QByteArray& body) {
    const QJsonArray rows = QJsonDocument::fromJson(body).object().value("data").toArray();
    return finish(parseMessageModelBatch(rows));
}

void BM_ParseListReply(benchmark::State& state) {
    const QByteArray body = listReplyBody();
    for (auto _ : state) {
        const QList<ChatMessageModel> models = parsePage(body);
        // Catches both a failed decode and lost rows, either of which would otherwise pass as a
        // very fast parse.
        if (models.size() != pageSize) {
            state.SkipWithError("expected a full page");
            break;
        }
        benchmark::DoNotOptimize(models);
    }
    state.SetItemsProcessed(state.iterations() * pageSize);
    // Gives throughput in bytes of the JSON body, next to the messages per second.
    state.SetBytesProcessed(state.iterations() * body.size());
}
// Wall-clock time is used because the parsing runs on a worker. The CPU time of the waiting thread
// would leave that work out.
BENCHMARK(BM_ParseListReply)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the parse, to see where its time goes.
void BM_DecodeListReplyJson(benchmark::State& state) {
    const QByteArray body = listReplyBody();
    for (auto _ : state) {
        // The same decoding chain as in parsePage, so this figure can be set against the whole.
        QJsonArray rows = QJsonDocument::fromJson(body).object().value("data").toArray();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_DecodeListReplyJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows are decoded once beforehand and parsed by a direct call, with no task to wait for.
// Adding this figure to the decoding one and comparing with BM_ParseListReply shows what going
// through the task changes.
void BM_ReadRowsIntoModels(benchmark::State& state) {
    const QJsonArray rows =
        QJsonDocument::fromJson(listReplyBody()).object().value("data").toArray();
    for (auto _ : state) {
        QList<ChatMessageModel> models = parseMessageModelRows(rows);
        benchmark::DoNotOptimize(models);
    }
}
BENCHMARK(BM_ReadRowsIntoModels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseListReplyAndCache(benchmark::State& state) {
    // Declared first so that it is destroyed last: the cache and the database are gone before the
    // directory with their files is removed.
    QTemporaryDir dir;
    auto prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
    finish(prefs->init());
    AppDatabase db(openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
    MessageLocalDataSource cache(db.cachedMessagesDao(), db.pendingMessagesDao(), prefs);
    const QByteArray body = listReplyBody();
    for (auto _ : state) {
        QList<ChatMessageModel> models = parsePage(body);
        // The models are new in each pass, so they can be moved into the cache call without a
        // copy. The ids are the same each time, so the first pass alone writes to an empty cache.
        finish(cache.upsertMessages("conv-1", std::move(models), QDateTime::currentDateTime()));
    }
    state.SetItemsProcessed(state.iterations() * pageSize);
}
// Wall-clock time again, so that waiting for the parse and the database write is counted.
BENCHMARK(BM_ParseListReplyAndCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every cache write logs a line; the benchmark measures the work, not the terminal.
void dropLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before the benchmarks start, so the log lines of the cache writes do not slow the timed
    // passes.
    qInstallMessageHandler(dropLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
