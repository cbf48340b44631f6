// The conversation list cache at a company's scale: 500 conversations cached,
// then the 200 newest of the chat list read back as models (first paint).

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "framework/async/coro.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int conversationCount = 500;

// Builds conv-0 to conv-499, each updated 37 seconds after the one before, so a higher number is
// newer: conv-499 is 499 * 37 = 18,463 seconds after the base, at 13:07:43. No two share an update
// time, which leaves the newest 200 unambiguous. Unread counts run from 0 to 6.
QList<ConversationModel> companyConversations() {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    QList<ConversationModel> models;
    for (int i = 0; i < conversationCount; ++i) {
        const QString id = QStringLiteral("conv-%1").arg(i);
        QJsonArray participants;
        for (int p = 0; p < 4; ++p) {
            participants.append(QJsonObject{{"id", QStringLiteral("user-%1").arg(p)},
                                            {"name", QStringLiteral("Member %1").arg(p)}});
        }
        models.append(ConversationModel::fromJson(QJsonObject{
            {"id", id},
            {"slug", "slug-" + id},
            {"name", "Conversation " + id},
            {"type", "group"},
            {"unseen_messages_count", i % 7},
            {"participant_count", 4},
            {"created_at", base.toString(Qt::ISODateWithMs)},
            {"updated_at", base.addSecs(i * 37LL).toString(Qt::ISODateWithMs)},
            {"participants", participants},
        }));
    }
    return models;
}

// Runs a coroutine to its end from plain code and hands back its value. An empty result means the
// limit ran out, and it throws, so a stuck call can't pass for a fast one. The value is moved out
// of the local result and returned by value, so nothing refers to the local afterwards.
template <class T> auto finish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("cache call did not finish");
    }
    return std::move(*result);
}

// A cache on real files in a directory of its own. Member order matters: destruction runs in
// reverse, so the data source goes before the database and preferences it was built from, and the
// temporary directory is removed last, once they are gone.
struct CacheBench {
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<ConversationLocalDataSource> source;

    CacheBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        // The preferences finish loading before the data source receives them.
        finish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        source = std::make_unique<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs);
    }
};

// The database lives through the whole loop: the first iteration writes to an empty cache, the
// later ones go over the same 500 conversations.
void BM_ReconcileCompanyList(benchmark::State& state) {
    CacheBench bench;
    const QList<ConversationModel> models = companyConversations();
    for (auto _ : state) {
        finish(bench.source->reconcileConversations(QDateTime::currentDateTime(), "company-1",
                                                    models, true, "chat"));
    }
    // Lets the report show conversations per second beside the time of a whole pass.
    state.SetItemsProcessed(state.iterations() * conversationCount);
}
BENCHMARK(BM_ReconcileCompanyList)->Unit(benchmark::kMillisecond);

void BM_UpsertCompanyList(benchmark::State& state) {
    CacheBench bench;
    const QList<ConversationModel> models = companyConversations();
    for (auto _ : state) {
        finish(bench.source->upsertConversations(QDateTime::currentDateTime(), "company-1", models,
                                                 "chat"));
    }
    state.SetItemsProcessed(state.iterations() * conversationCount);
}
BENCHMARK(BM_UpsertCompanyList)->Unit(benchmark::kMillisecond);

void BM_ReadFirstPaint(benchmark::State& state) {
    CacheBench bench;
    // The cache is filled once, outside the timing, with more than twice the rows that are read
    // back.
    finish(bench.source->reconcileConversations(QDateTime::currentDateTime(), "company-1",
                                                companyConversations(), true, "chat"));
    for (auto _ : state) {
        const QList<ConversationModel> models =
            finish(bench.source->getConversations("company-1", 200, "chat"));
        if (models.size() != 200) {
            state.SkipWithError("expected 200 conversations");
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            break;
        }
        benchmark::DoNotOptimize(models);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ReadFirstPaint)->Unit(benchmark::kMillisecond);

// Every write logs a line; the benchmark measures the cache, not the terminal.
void dropCacheLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

// Written out rather than taken from BENCHMARK_MAIN because the Qt application object must exist
// before the first benchmark runs a task, and the log handler must be in place by then.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropCacheLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
