// The company assistant's hot paths. Opening: a database of 100,000 cached messages over 1,000
// conversations; a new notifier reads its slug's window of 10 rows, parses and sorts them
// (goal: under 3 ms). Live traffic: 1,000 NewMessage payloads applied through the notifier
// to 500 loaded messages (goal: under 40 ms in all). An answer of 20,000 characters in 2,000
// delta events, framed from 1,460-byte reads, parsed, buffered and the watchdog restarted
// for each (goal: under 5 ms before done).

#include "base_repositories/api/server_sent_event_framer.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/ask/data/datasources/ask_message_local_data_source.h"
#include "features/ask/data/datasources/ask_sse_parser.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/domain/repositories/message_repository.h"
#include "features/ask/domain/usecases/get_messages_use_case.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Measures the data side of the company assistant without a network: reading one conversation's
// window from a large cache, merging live messages into a loaded list, and turning a streamed
// answer into text. The same generator supplies the messages for the database rows, the loaded
// page and the live events. A stub repository stands behind the notifier, and virtual time
// replaces real timers. Each benchmark checks the size of its result and stops with an error if it
// is wrong, so a run that did too little work is not reported as fast.
constexpr int kAskSlugs = 1000;
constexpr int kAskRowsPerSlug = 100;
const QString kAskOpened = QStringLiteral("ask-42");

const QDateTime& askBenchBase() {
    static const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    return base;
}

// Builds one message whose id and time both follow from i, so a higher i is a later message. For
// slug ask-42 and i = 7 the id is ask-42-000007, the time is 49 seconds after the base, and the
// odd number makes it a received bot message; even numbers are sent by the user.
QJsonObject askBenchMessage(const QString& slug, int i) {
    const QString created = askBenchBase().addSecs(i * 7LL).toString(Qt::ISODateWithMs);
    return QJsonObject{
        {"id", QStringLiteral("%1-%2").arg(slug).arg(i, 6, 10, QLatin1Char('0'))},
        {"conversation_id", slug},
        {"sender_id", i % 2 ? "bot" : "u1"},
        {"sender", i % 2 ? "Velmora AI" : "Aye"},
        {"message", QStringLiteral("Answer number %1 with a few words of text in it").arg(i)},
        {"message_type", "text"},
        {"type", i % 2 ? "receive" : "send"},
        {"created_at", created},
        {"updated_at", created},
        {"seen", QJsonArray()},
        {"attachments", QJsonArray()},
    };
}

// Runs a task to its end and moves the value out. A timeout after 120 seconds becomes an
// exception, so callers never handle an empty result.
template <class T> auto askBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// Answers nothing from the network: the notifier's own work is what is measured.
class AskBenchRepository final : public ask::MessageRepository {
public:
    QCoro::Task<Result<QList<ask::ChatMessage>>>
    getMessageList(std::optional<int>, std::optional<int>, QString) override {
        // Ignores the paging arguments and returns the whole list, so one load brings in all 500
        // messages.
        co_return Success<QList<ask::ChatMessage>>{loaded};
    }
    QCoro::Task<Result<QList<ask::ChatMessage>>> getCachedMessages(QString) override {
        // An empty cache leaves getMessageList as this stub's one source of messages.
        co_return Success<QList<ask::ChatMessage>>{{}};
    }
    QCoro::Task<Result<void>> cacheMessages(QList<ask::ChatMessage>, QString) override {
        co_return Success<void>{};
    }
    QCoro::Task<Result<void>> purgeCachedMessages(QStringList) override {
        co_return Success<void>{};
    }
    QCoro::Task<Result<void>> clearCachedMessages(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<std::optional<MessageCursor>>> getCachedMessageCursor(QString) override {
        co_return Success<std::optional<MessageCursor>>{std::nullopt};
    }
    QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QDateTime>,
                                                          QString) override {
        co_return Success<MessageCheckResult>{{}};
    }
    QCoro::Task<Result<ask::AskMessageSyncResult>> syncMessages(std::optional<QString>, QString,
                                                                QString) override {
        co_return Success<ask::AskMessageSyncResult>{{}};
    }
    QCoro::Task<Result<ask::ChatMessage>> seeMoreMessage(QString) override {
        co_return Failure{QStringLiteral("none")};
    }
    QCoro::Task<Result<ask::ChatMessage>> getMessageById(QString) override {
        co_return Failure{QStringLiteral("none")};
    }
    std::shared_ptr<ask::AskAnswerStream> sendMessageStream(std::optional<QStringList>, QString,
                                                            MessageType, QString,
                                                            std::optional<QStringList>) override {
        // There is no stream to hand out; these benchmarks send no message through the repository.
        return nullptr;
    }

    // Has to be filled before a notifier is created, because the notifier's first load reads it.
    QList<ask::ChatMessage> loaded;
};

void BM_AskWindowFromHundredThousand(benchmark::State& state) {
    QTemporaryDir dir;
    AppDatabase db(openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
    const QDateTime now = QDateTime::currentDateTime();
    for (int c = 0; c < kAskSlugs; ++c) {
        const QString slug = QStringLiteral("ask-%1").arg(c);
        QList<CachedMessagesCompanion> batch;
        batch.reserve(kAskRowsPerSlug);
        for (int i = 0; i < kAskRowsPerSlug; ++i) {
            const QJsonObject json = askBenchMessage(slug, i);
            const QDateTime created = askBenchBase().addSecs(i * 7LL);
            // The creation time is passed twice, once as a required value and once as an optional
            // one, matching created_at and updated_at in the JSON, which are equal too.
            batch.append(CachedMessagesCompanion::insert(
                json.value("id").toString(), slug, created,
                QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)), now,
                std::optional<QDateTime>(created), false));
        }
        // Writes one conversation's 100 rows per call and waits for it, so all 100,000 rows are
        // stored before anything is timed.
        askBenchFinish(db.cachedMessagesDao().upsertAll(batch));
    }
    ask::AskMessageLocalDataSource local(db.cachedMessagesDao());
    for (auto _ : state) {
        QList<ask::ChatMessageModel> window = askBenchFinish(local.getCachedMessages(kAskOpened));
        // The sort is part of the timed work, since the window must end up in chronological order.
        std::stable_sort(window.begin(), window.end(), ask::compareMessagesChronologically);
        // The conversation has 100 rows, so exactly 10 shows that the read was limited to its
        // window and found the right slug.
        if (window.size() != 10) {
            state.SkipWithError("expected the window of 10");
            break;
        }
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(BM_AskWindowFromHundredThousand)->Unit(benchmark::kMicrosecond);

void BM_AskThousandNewMessagesIntoFiveHundred(benchmark::State& state) {
    auto repository = std::make_shared<AskBenchRepository>();
    for (int i = 0; i < 500; ++i) {
        repository->loaded.append(
            ask::ChatMessageModel::fromJson(askBenchMessage(kAskOpened, i * 2)));
    }
    QList<QJsonObject> events;
    for (int i = 0; i < 1000; ++i) {
        // Live messages take the odd numbers 1 to 1999. Number 7, at 49 seconds, belongs between
        // the loaded 6 and 8, while those from 999 on are newer than the whole page. Both
        // insertion in the middle and at the end are therefore exercised, and no id occurs twice.
        events.append(QJsonObject{{"data", askBenchMessage(kAskOpened, i * 2 + 1)}});
    }
    VirtualTimeSource time;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs a new notifier: with the old one the same events would arrive as
        // duplicates and the count would not grow. Creating and loading it happens with the clock
        // stopped.
        ask::MessageNotifier notifier({std::make_shared<ask::GetMessagesUseCase>(repository),
                                       repository, kAskOpened, QStringLiteral("u1"), &time});
        // Lets the initial load finish; the check below confirms that its 500 messages arrived
        // before events are added.
        QCoreApplication::processEvents();
        if (notifier.state().messages.size() != 500) {
            state.SkipWithError("the page did not load");
            break;
        }
        state.ResumeTiming();
        for (const QJsonObject& event : events) {
            // Parsing the payload is timed together with applying it.
            notifier.addIncomingMessage(ask::ChatMessageModel::fromJson(event));
        }
        // 500 loaded plus 1,000 distinct events; fewer would mean that some were dropped or
        // merged.
        if (notifier.state().messages.size() != 1500) {
            state.SkipWithError("every event should have added a row");
            break;
        }
    }
}
BENCHMARK(BM_AskThousandNewMessagesIntoFiveHundred)->Unit(benchmark::kMillisecond);

void BM_AskLongAnswerPieces(benchmark::State& state) {
    QByteArray body;
    const QString myanmar = QStringLiteral("မြန်မာစာ");
    for (int i = 0; i < 2000; ++i) {
        const QString piece =
            (i % 3 == 0 ? myanmar + QStringLiteral(" ab") : QStringLiteral("piece text")).left(10);
        body += "event: delta\ndata: " +
                QJsonDocument(QJsonObject{{"text", piece}}).toJson(QJsonDocument::Compact) + "\n\n";
    }
    VirtualTimeSource time;
    for (auto _ : state) {
        // Lives across all reads of a pass, because an event cut off at the end of one read is
        // completed by the next.
        ServerSentEventFramer framer;
        QList<ServerSentEvent> events;
        QString buffer;
        TimeSource::TimerId watchdog = 0;
        for (qsizetype at = 0; at < body.size(); at += 1460) {
            // The last read is shorter, since sliced() must not reach past the end of the body.
            framer.feed(QByteArrayView(body).sliced(at, qMin<qsizetype>(1460, body.size() - at)),
                        events);
            for (const ServerSentEvent& event : events) {
                const std::optional<ask::AskStreamChunk> chunk =
                    ask::AskSseParser::parseEvent(event.name, event.data);
                time.cancel(watchdog);
                // The old timer is cancelled first, so at most one is pending. Virtual time is
                // never advanced here, so the watchdog never fires and only the cost of restarting
                // it counts.
                watchdog = time.singleShot(30000, nullptr, [] {});
                buffer.append(chunk->text);
            }
            // The framer adds to this list, so it is emptied before the next read; otherwise
            // earlier events would be appended to the answer again.
            events.resize(0);
        }
        // The time source is shared by all passes, so the last timer must not be left behind in
        // it.
        time.cancel(watchdog);
        if (buffer.size() != 20000) {
            state.SkipWithError("the answer should be 20,000 characters");
            break;
        }
    }
}
BENCHMARK(BM_AskLongAnswerPieces)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
