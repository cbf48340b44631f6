// The message cache of one busy conversation: 10,000 messages written in one
// batch, then the newest window of 50 read back as models (first paint of a chat).

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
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

// Also the index of the first message in the later page, so that page's ids follow on from the
// stored ones.
constexpr int messageCount = 10000;
constexpr int windowSize = 50;

// Messages are seven seconds apart, so the last of 10,000 is 69,993 seconds after the base. Ids
// are padded to six digits, as in msg-000042, so their order as text matches their order in time.
QJsonObject serverMessage(int i, const QDateTime& base) {
    const QString created = base.addSecs(i * 7LL).toString(Qt::ISODateWithMs);
    return QJsonObject{
        {"id", QStringLiteral("msg-%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"conversation_id", "conv-1"},
        {"sender_id", QStringLiteral("user-%1").arg(i % 5)},
        {"sender", QStringLiteral("Member %1").arg(i % 5)},
        {"message", QStringLiteral("Message number %1 with a few words of text in it").arg(i)},
        {"message_type", "text"},
        {"type", "receive"},
        {"created_at", created},
        {"updated_at", created},
        {"seen_user_ids", QJsonArray{"user-1", "user-2"}},
        {"seen_count", 2},
        {"react_ids", QJsonArray{QJsonObject{{"id", "r1"}, {"user_id", "user-3"}, {"type", "👍"}}}},
        {"reacts_count", 1},
        {"attachments", QJsonArray{}},
    };
}

// Rows as the data source writes them: the server's object as text.
QList<CachedMessagesCompanion> conversationRows() {
    // A fixed base gives the same ids and times on each run. The write time, by contrast, is the
    // current time and is shared by all the rows.
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    const QDateTime now = QDateTime::currentDateTime();
    QList<CachedMessagesCompanion> rows;
    rows.reserve(messageCount);
    for (int i = 0; i < messageCount; ++i) {
        const QJsonObject json = serverMessage(i, base);
        // Must use the same step as serverMessage. The row's own time columns and the created_at
        // and updated_at inside its text then name the same moment.
        const QDateTime created = base.addSecs(i * 7LL);
        rows.append(CachedMessagesCompanion::insert(
            json.value("id").toString(), "conv-1", created,
            QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)), now,
            std::optional<QDateTime>(created), false));
    }
    return rows;
}

// Waits for a task and moves its value out. An empty result becomes an exception, which nothing
// here catches, so a stalled call ends the run instead of giving a false figure.
template <class T> auto finish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("cache call did not finish");
    }
    return std::move(*result);
}

// Each benchmark function builds its own, so it starts from a new database. Member order matters:
// destruction runs backwards, so the data source goes first, then the database whose DAOs it was
// given, and the temporary directory is removed last.
struct MessageCacheBench {
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<MessageLocalDataSource> source;

    MessageCacheBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        // The preferences are initialised before the data source receives them.
        finish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        source = std::make_unique<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                          db->pendingMessagesDao(), prefs);
    }
};

void BM_UpsertTenThousandInOneBatch(benchmark::State& state) {
    MessageCacheBench bench;
    const QList<CachedMessagesCompanion> rows = conversationRows();
    // All passes write the same ids, so the first one fills an empty table and later ones meet
    // rows that already exist.
    for (auto _ : state) {
        finish(bench.db->cachedMessagesDao().upsertAll(rows));
    }
    state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_UpsertTenThousandInOneBatch)->Unit(benchmark::kMillisecond);

void BM_ReadNewestWindow(benchmark::State& state) {
    MessageCacheBench bench;
    // The table is filled before the loop, so the write is not part of the read's figure.
    finish(bench.db->cachedMessagesDao().upsertAll(conversationRows()));
    for (auto _ : state) {
        const QList<ChatMessageModel> models =
            finish(bench.source->getMessages("conv-1", windowSize, QStringLiteral("user-1")));
        // A short window would look like a fast read. After SkipWithError the loop has to be left
        // at once, hence the break.
        if (models.size() != windowSize) {
            state.SkipWithError("expected a full window");
            break;
        }
        benchmark::DoNotOptimize(models);
    }
    state.SetItemsProcessed(state.iterations() * windowSize);
}
BENCHMARK(BM_ReadNewestWindow)->Unit(benchmark::kMicrosecond);

// A page written through the data source: parse-free row building, batch, then the cap.
void BM_UpsertMessagesPageThenCap(benchmark::State& state) {
    MessageCacheBench bench;
    finish(bench.db->cachedMessagesDao().upsertAll(conversationRows()));
    // Any rows beyond the cap are removed before timing starts. Otherwise the first pass would
    // carry that one-off cost.
    finish(bench.db->cachedMessagesDao().pruneSlugBeyond(
        MessageLocalDataSource::maxCachedPerConversation, "conv-1"));
    const QDateTime base = QDateTime::fromString("2026-05-01T08:00:00Z", Qt::ISODate);
    QList<ChatMessageModel> page;
    for (int i = 0; i < windowSize; ++i) {
        // Indexes start at 10,000 and the base is a month later, so these ids, from msg-010000 to
        // msg-010049, are new and later than the stored messages. From the second pass on, the
        // same 50 are written again.
        page.append(ChatMessageModel::fromJson(serverMessage(messageCount + i, base)));
    }
    for (auto _ : state) {
        finish(bench.source->upsertMessages("conv-1", page, QDateTime::currentDateTime()));
    }
    state.SetItemsProcessed(state.iterations() * windowSize);
}
BENCHMARK(BM_UpsertMessagesPageThenCap)->Unit(benchmark::kMillisecond);

// Every write logs a line; the benchmark measures the cache, not the terminal.
void dropCacheLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Installed before the benchmarks run, so Qt's log lines are dropped from the first write on.
    // The benchmark report does not go through Qt's logging and still appears.
    qInstallMessageHandler(dropCacheLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
