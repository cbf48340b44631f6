// The personal AI chats' hot paths. Reopening: a database of 200 sessions × 500 cached
// messages; one session's 500 rows read, parsed and sorted into the shown order (goal: under
// 5 ms). Caching: 500 messages written with the prune that follows (goal: under 20 ms).
// Typing out: one 33 ms reveal tick with 500 messages shown (goal: under 50 µs on the UI
// thread); typing out 20,000 characters takes 2,500 ticks over 82 s, so a tick under 50 µs
// is well below 2 % of one core.

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/network/session_links.h"
#include "fake_backend.h"
#include "fake_http_responder.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/providers/message_state.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/async/virtual_time_source.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kLlmBenchSessions = 200;
constexpr int kLlmBenchPerSession = 500;
// Every measured tick types out: the answer's stream stays silent, so its watchdog would
// give it up after 30 s of ticks and the later ticks would have nothing to show.
constexpr int kLlmBenchRevealTicks = 800;
static_assert(kLlmBenchRevealTicks * ask::LlmMessageNotifier::revealIntervalMs <
              ask::LlmMessageNotifier::watchdogMs);

template <class T> auto llmBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 300000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

void llmBenchFinishVoid(QCoro::Task<void> task) {
    if (!runTask(std::move(task), 300000)) {
        throw std::runtime_error("the call did not finish");
    }
}

QList<ask::ChatMessage> llmBenchMessages(const QString& session, int count, int salt = 0) {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00.000Z", Qt::ISODateWithMs);
    QList<ask::ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        ask::ChatMessage m;
        m.id = QStringLiteral("%1-%2-%3").arg(session).arg(salt).arg(i, 4, 10, QLatin1Char('0'));
        m.conversationId = session;
        m.isMe = i % 2 == 0;
        m.content = QStringLiteral("Message %1 with a few words of text, ပြန်လည်စစ်ဆေးပြီး 😀").arg(i);
        m.timestamp = base.addMSecs(qint64(i) * 1500 + salt);
        messages << m;
    }
    return messages;
}

// One database file shared by the benchmarks, filled once.
struct LlmBenchDatabase {
    LlmBenchDatabase() {
        db = std::make_shared<AppDatabase>(openAppDatabaseConnectionAt(dir.filePath("app.sqlite")));
        local = std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                          db->cachedLlmMessagesDao());
        for (int s = 0; s < kLlmBenchSessions; ++s) {
            const QString session = QStringLiteral("s-%1").arg(s);
            llmBenchFinishVoid(local->upsertMessages(QDateTime::currentDateTime(),
                                                     llmBenchMessages(session, kLlmBenchPerSession),
                                                     session));
        }
    }
    static LlmBenchDatabase& instance() {
        static LlmBenchDatabase database;
        return database;
    }

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<ask::LlmLocalDataSource> local;
};

void BM_ReopenSessionFromCache(benchmark::State& state) {
    LlmBenchDatabase& bench = LlmBenchDatabase::instance();
    for (auto _ : state) {
        QList<ask::ChatMessage> messages = llmBenchFinish(bench.local->getMessages("s-42"));
        std::sort(messages.begin(), messages.end(), ask::compareMessagesChronologically);
        ask::MessageList shown(messages);
        if (shown.size() != kLlmBenchPerSession) {
            state.SkipWithError("the session did not read back whole");
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ReopenSessionFromCache)->Unit(benchmark::kMillisecond);

// The database read alone, without parsing: what the reopening above waits for first.
void BM_ReopenReadRowsOnly(benchmark::State& state) {
    LlmBenchDatabase& bench = LlmBenchDatabase::instance();
    for (auto _ : state) {
        const QList<CachedLlmMessageRow> rows =
            llmBenchFinish(bench.db->cachedLlmMessagesDao().messagesForSession("s-42"));
        if (rows.size() != kLlmBenchPerSession) {
            state.SkipWithError("the session did not read back whole");
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReopenReadRowsOnly)->Unit(benchmark::kMillisecond);

void BM_CacheFiveHundredWithPrune(benchmark::State& state) {
    LlmBenchDatabase& bench = LlmBenchDatabase::instance();
    int round = 0;
    for (auto _ : state) {
        // New ids each round, so every write replaces the session's 500 rows through the prune.
        state.PauseTiming();
        const QList<ask::ChatMessage> messages = llmBenchMessages("s-7", 500, ++round * 1000);
        state.ResumeTiming();
        llmBenchFinishVoid(
            bench.local->upsertMessages(QDateTime::currentDateTime(), messages, "s-7"));
    }
}
BENCHMARK(BM_CacheFiveHundredWithPrune)->Unit(benchmark::kMillisecond);

// A chat with 500 messages shown and a 20,000-character answer typing out.
void BM_RevealTick(benchmark::State& state) {
    LlmBenchDatabase& bench = LlmBenchDatabase::instance();
    FakeBackend backend;
    if (!backend.start()) {
        state.SkipWithError("the fake backend did not start");
        return;
    }
    VirtualTimeSource time;
    BaseAPIService::Config config;
    config.apiKey = QStringLiteral("bench");
    config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
    config.timeSource = &RealTimeSource::instance();
    BaseAPIService service(backend.httpBaseUrl(), config);
    backend.on("GET", "/llm/chat-histories/s-42/check", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"need_to_sync", false}});
    });
    QPointer<FakeHttpResponder> responder;
    backend.onDeferred("POST", "/llm/ask",
                       [&responder](const FakeHttpRequest&, FakeHttpResponder* r) {
                           responder = r;
                           r->beginEventStream();
                       });
    auto repository = std::make_shared<ask::LlmRepositoryImpl>(
        std::make_shared<AiApiService>(service), bench.local, time);
    ask::LlmMessageNotifier chat(repository, "cfg", time);
    QCoro::Task<void> loading = chat.loadSession("s-42");
    // Real waits: processEvents returns at once when nothing is pending.
    asyncdetail::spinEventLoopUntil(
        [&chat] { return !chat.state().isLoading && chat.state().hasLoadedOnce; }, 30000);
    chat.sendMessage("Type out a long answer");
    asyncdetail::spinEventLoopUntil([&responder] { return !responder.isNull(); }, 30000);
    if (!responder) {
        state.SkipWithError("the question did not arrive");
        return;
    }
    responder->writeEvent(QJsonDocument(QJsonObject{{"text", QString(20000, QLatin1Char('x'))}})
                              .toJson(QJsonDocument::Compact),
                          "delta");
    asyncdetail::spinEventLoopUntil([&chat] { return chat.state().streamingMessageId.has_value(); },
                                    30000);
    if (chat.state().messages.size() < kLlmBenchPerSession) {
        state.SkipWithError("the session was not shown");
        return;
    }
    for (auto _ : state) {
        time.advance(ask::LlmMessageNotifier::revealIntervalMs);
    }
    // The answer, wherever the session's catch-up sorted it.
    const ask::MessageList& shown = chat.state().messages;
    const qsizetype answer =
        chat.state().streamingMessageId ? shown.indexOf(*chat.state().streamingMessageId) : -1;
    if (answer < 0) {
        state.SkipWithError("the answer stopped typing out");
        return;
    }
    state.counters["shown"] = double(shown[answer].content.size());
    chat.stopStreaming();
}
BENCHMARK(BM_RevealTick)->Unit(benchmark::kMicrosecond)->Iterations(kLlmBenchRevealTicks);

void dropLlmBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // As the program starts: local times without a file check per conversion.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropLlmBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
