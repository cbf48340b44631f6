// The chat state's two hot paths. Opening a conversation from the cache: a database of
// 100,000 messages over 500 conversations, the opened one holding 2,000; the newest 200
// read, sorted, last-seen derived and the outbox merged (the database time and the UI
// thread's share measured apart). Live traffic: 1,000 complete NewMessage payloads applied
// to 2,000 loaded messages (parse, binary insertion, a new state each), one message at the
// tail of 1,000, 10,000 and 20,000 loaded ones, and a 100-row delta page written to the
// cache and the list repainted from it.

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/utils/message_merge.h"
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
#include <optional>
#include <stdexcept>

namespace {

constexpr int kConversations = 500;
constexpr int kOpenedRows = 2000;
constexpr int kTotalRows = 100000;
constexpr int kPaint = 200;
const QString kOpened = QStringLiteral("conv-open");

const QDateTime& chatBenchBase() {
    static const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    return base;
}

QJsonObject chatBenchMessage(const QString& slug, int i) {
    const QString created = chatBenchBase().addSecs(i * 7LL).toString(Qt::ISODateWithMs);
    return QJsonObject{
        {"id", QStringLiteral("%1-%2").arg(slug).arg(i, 6, 10, QLatin1Char('0'))},
        {"conversation_id", slug},
        {"sender_id", QStringLiteral("user-%1").arg(i % 5)},
        {"sender", QStringLiteral("Member %1").arg(i % 5)},
        {"message", QStringLiteral("Message number %1 with a few words of text in it").arg(i)},
        {"message_type", "text"},
        {"type", "receive"},
        {"is_seen", i % 10 != 0},
        {"reply_to_id", QJsonValue::Null},
        {"created_at", created},
        {"updated_at", created},
        {"seen_user_ids", QJsonArray{"user-1", "user-2"}},
        {"seen_count", 2},
        {"reacts_count", 0},
        {"attachments", QJsonArray{}},
    };
}

template <class T> auto chatBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

struct ChatStateBench {
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<MessageLocalDataSource> source;

    ChatStateBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        chatBenchFinish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        source = std::make_unique<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                          db->pendingMessagesDao(), prefs);
    }

    void seedWorld() {
        const QDateTime now = QDateTime::currentDateTime();
        const int perOther = (kTotalRows - kOpenedRows) / (kConversations - 1);
        for (int c = 0; c < kConversations; ++c) {
            const QString slug = c == 0 ? kOpened : QStringLiteral("conv-%1").arg(c);
            const int rows = c == 0 ? kOpenedRows : perOther;
            QList<CachedMessagesCompanion> batch;
            batch.reserve(rows);
            for (int i = 0; i < rows; ++i) {
                const QJsonObject json = chatBenchMessage(slug, i);
                const QDateTime created = chatBenchBase().addSecs(i * 7LL);
                batch.append(CachedMessagesCompanion::insert(
                    json.value("id").toString(), slug, created,
                    QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)), now,
                    std::optional<QDateTime>(created), false));
            }
            chatBenchFinish(db->cachedMessagesDao().upsertAll(batch));
        }
        for (int i = 0; i < 2; ++i) {
            ChatMessage failed;
            failed.id = QStringLiteral("temp_%1").arg(i);
            failed.content = QStringLiteral("unsent %1").arg(i);
            failed.createdAt = chatBenchBase().addSecs(kOpenedRows * 7LL - 100 + i);
            failed.timestamp = failed.createdAt;
            chatBenchFinish(source->savePending(failed, kOpened));
        }
    }
};

// What the notifier does on the UI thread with what the cache gave it.
MessageState paintFromCache(const QList<ChatMessageModel>& cached,
                            const QList<ChatMessage>& failed) {
    QList<ChatMessage> painted(cached.cbegin(), cached.cend());
    sortMessagesChronologically(painted);
    const std::optional<LastSeen> derived = MessageNotifier::deriveLastSeenFromCache(painted);
    MessageState state = MessageState{}.copyWith({.messages = painted, .lastSeen = derived});
    state = state.copyWith({.messages = mergeAndSortMessagesById(state.messages, failed)});
    benchmark::DoNotOptimize(state.effectiveLastSeen());
    return state;
}

void BM_OpenFromCacheEndToEnd(benchmark::State& state) {
    ChatStateBench bench;
    bench.seedWorld();
    for (auto _ : state) {
        const QList<ChatMessageModel> cached =
            chatBenchFinish(bench.source->getMessages(kOpened, kPaint, QStringLiteral("me")));
        const QList<ChatMessage> failed =
            chatBenchFinish(bench.source->pendingForSlug(kOpened, "me", "Me", std::nullopt));
        const MessageState painted = paintFromCache(cached, failed);
        if (painted.messages.size() != kPaint + 2) {
            state.SkipWithError("expected the newest 200 and two failed sends");
            break;
        }
    }
}
BENCHMARK(BM_OpenFromCacheEndToEnd)->Unit(benchmark::kMillisecond);

void BM_OpenFromCacheUiThreadShare(benchmark::State& state) {
    ChatStateBench bench;
    bench.seedWorld();
    const QList<ChatMessageModel> cached =
        chatBenchFinish(bench.source->getMessages(kOpened, kPaint, QStringLiteral("me")));
    const QList<ChatMessage> failed =
        chatBenchFinish(bench.source->pendingForSlug(kOpened, "me", "Me", std::nullopt));
    for (auto _ : state) {
        benchmark::DoNotOptimize(paintFromCache(cached, failed));
    }
}
BENCHMARK(BM_OpenFromCacheUiThreadShare)->Unit(benchmark::kMicrosecond);

void BM_ThousandNewMessagesIntoTwoThousand(benchmark::State& state) {
    QList<ChatMessage> loaded;
    for (int i = 0; i < kOpenedRows; ++i) {
        loaded.append(ChatMessageModel::fromJson(chatBenchMessage(kOpened, i * 2)));
    }
    QList<QJsonObject> events;
    for (int i = 0; i < 1000; ++i) {
        // Interleaved with the loaded rows, so every insertion searches.
        events.append(QJsonObject{{"data", chatBenchMessage(kOpened, i * 4 + 1)}});
    }
    const MessageState start = MessageState{}.copyWith({.messages = loaded});
    for (auto _ : state) {
        MessageState current = start;
        for (const QJsonObject& event : events) {
            const SocketNewMessage parsed = ChatMessageModel::parseSocketNewMessage(event);
            const MessageList next =
                MessageNotifier::addNewMessageSorted(current.messages, parsed.message);
            if (next.size() != current.messages.size()) {
                current = current.copyWith({.messages = next});
            }
        }
        if (current.messages.size() != kOpenedRows + 1000) {
            state.SkipWithError("every event should have added a row");
            break;
        }
    }
}
BENCHMARK(BM_ThousandNewMessagesIntoTwoThousand)->Unit(benchmark::kMillisecond);

// One incoming message at the tail of n loaded ones, as the notifier takes it: is it already
// there, its place, the next state; an observer keeps the state before (as the chat page
// does) and reads the list's shape. Each iteration applies 100 messages to a fresh copy of
// the n loaded ones that has taken one message since it was loaded (the first copies the
// list once, into room to grow); "per_message" is the time of one of the 100.
void BM_IncomingMessageAtTail(benchmark::State& state) {
    const int n = int(state.range(0));
    constexpr int kIncoming = 100;
    MessageList loaded;
    loaded.reserve(n);
    for (int i = 0; i < n; ++i) {
        loaded.append(ChatMessageModel::fromJson(chatBenchMessage(kOpened, i)));
    }
    QList<ChatMessage> incoming;
    for (int i = 0; i <= kIncoming; ++i) {
        incoming.append(ChatMessageModel::fromJson(chatBenchMessage(kOpened, n + i)));
    }
    const auto take = [](MessageState& current, std::optional<MessageState>& observed,
                         const ChatMessage& message) {
        if (current.containsMessage(message.id)) {
            return;
        }
        current = current.copyWith(
            {.messages = MessageNotifier::addNewMessageSorted(current.messages, message)});
        benchmark::DoNotOptimize(current.listShape() == observed->listShape());
        observed = current;
    };
    // The states of one iteration go while the clock is paused, at the next one's start.
    MessageState current;
    std::optional<MessageState> observed;
    for (auto _ : state) {
        state.PauseTiming();
        MessageList fresh;
        fresh.reserve(n);
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            fresh.append(loaded.itemAt(i));
        }
        current = MessageState{}.copyWith({.messages = fresh});
        fresh.clear();
        observed = current;
        take(current, observed, incoming.first());
        state.ResumeTiming();
        for (qsizetype i = 1; i < incoming.size(); ++i) {
            take(current, observed, incoming.at(i));
        }
        if (current.messages.size() != n + kIncoming + 1) {
            state.SkipWithError("every message should have been added");
            break;
        }
    }
    state.counters["per_message"] =
        benchmark::Counter(double(state.iterations()) * kIncoming,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IncomingMessageAtTail)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

void BM_DeltaPageWrittenAndRepainted(benchmark::State& state) {
    ChatStateBench bench;
    bench.seedWorld();
    const QList<ChatMessageModel> cached =
        chatBenchFinish(bench.source->getMessages(kOpened, kPaint, QStringLiteral("me")));
    const MessageState shown = paintFromCache(cached, {});
    int round = 0;
    for (auto _ : state) {
        QList<ChatMessageModel> page;
        for (int i = 0; i < 100; ++i) {
            page.append(ChatMessageModel::fromJson(
                chatBenchMessage(kOpened, kOpenedRows + round * 100 + i)));
        }
        ++round;
        chatBenchFinish(bench.source->upsertMessages(kOpened, page, QDateTime::currentDateTime()));
        const QList<ChatMessageModel> repaint =
            chatBenchFinish(bench.source->getMessages(kOpened, kPaint, QStringLiteral("me")));
        const MessageList merged = mergeAndSortMessagesById(
            shown.messages, QList<ChatMessage>(repaint.cbegin(), repaint.cend()));
        benchmark::DoNotOptimize(shown.copyWith({.messages = merged}));
    }
}
BENCHMARK(BM_DeltaPageWrittenAndRepainted)->Unit(benchmark::kMillisecond);

// Every write logs a line; the benchmark measures the chat state, not the terminal.
void dropChatBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropChatBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
