// A provider's personal chat view in a 1280 × 800 offscreen window against the fake backend
// on loopback, over a session of 500 cached Markdown messages (the check answers that nothing
// is new). A plain program printing its figures:
// 1. Opening the cached session from the sidebar (the tap runs loadSession) with the view
//    already built, and re-entering the page (a new view over the loaded chat): the time to
//    the first painted frame that shows the newest rows (goal: within 16 ms) and the bubbles
//    built for it (goal: only those on screen).
// 2. A 20,000-character Markdown answer typing out at the end of those 500 messages, through
//    to the tick that settles it under the server's id: every 33 ms tick runs the reveal, its
//    posted work and the window's paint. Goal: each tick repaints the streaming bubble and no
//    row whose pixels did not change (rows the growing answer pushes up did change), and
//    every frame stays under 16 ms.
// 3. Scrolling the 500 messages from the newest to the oldest a wheel notch a frame (goal:
//    every frame under 16 ms).

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/providers/llm_message_state.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/llm_chat_view.h"
#include "features/auth/presentation/session_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_fonts.h"
#include "socket_harness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kViewBenchMessages = 500;
const QString kViewBenchSession = QStringLiteral("s-1");

class ViewBenchSession final : public SessionNotifier {
public:
    explicit ViewBenchSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

// Answers of mixed shape and length: prose, lists, a table now and then, a code block.
QString viewBenchMarkdown(int i) {
    QString text = QStringLiteral("### Answer %1\n\nThe **stock** of store %1 was counted; "
                                  "here is what changed since *last week*:\n\n")
                       .arg(i);
    for (int step = 1; step <= 2 + i % 5; ++step) {
        text += QStringLiteral("- Aisle %1: %2 items moved, `shelf-%1` needs a label\n")
                    .arg(step)
                    .arg(step * 7 + i);
    }
    if (i % 3 == 0) {
        text += QStringLiteral("\n| Item | Count |\n|---|---:|\n| Rice | %1 |\n| Oil | %2 |\n")
                    .arg(i * 3)
                    .arg(i * 2);
    }
    if (i % 4 == 1) {
        text += QStringLiteral("\n```python\nprint(sum(row.count for row in rows))\n```\n");
    }
    text += QStringLiteral("\nAsk again when the numbers change.\n");
    return text;
}

QString viewBenchLongAnswer() {
    QString text;
    int i = 0;
    while (text.size() < 20000) {
        text += viewBenchMarkdown(i++) + QLatin1Char('\n');
    }
    return text.left(20000);
}

QList<ask::ChatMessage> viewBenchMessages() {
    const QDateTime base = QDateTime(QDate(2026, 4, 1), QTime(8, 0), Qt::UTC);
    QList<ask::ChatMessage> messages;
    for (int i = 0; i < kViewBenchMessages; ++i) {
        ask::ChatMessage m;
        m.id = QStringLiteral("m-%1").arg(i, 4, 10, QLatin1Char('0'));
        m.conversationId = kViewBenchSession;
        m.isMe = i % 2 == 0;
        m.senderId = m.isMe ? QStringLiteral("u1") : QStringLiteral("assistant");
        m.content = m.isMe ? QStringLiteral("Question %1: how did the count of store %1 go?").arg(i)
                           : viewBenchMarkdown(i);
        m.timestamp = base.addSecs(qint64(i) * 30);
        messages << m;
    }
    return messages;
}

template <class T> auto viewBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

void viewBenchFinishVoid(QCoro::Task<void> task) {
    if (!runTask(std::move(task), 120000)) {
        throw std::runtime_error("the call did not finish");
    }
}

// Paint events per row, counted on every widget of a row and credited to its bubble.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (QObject* o = watched; o; o = o->parent()) {
                if (qobject_cast<ask::AskMessageBubble*>(o)) {
                    ++paints[o];
                    break;
                }
            }
        }
        return false;
    }
    // Where each row's bubble sits in the list: a row that moved changed its pixels, so
    // painting it is no waste; one that stayed put and is painted again is.
    QHash<QObject*, QRect> places(PositionedList* list) const {
        QHash<QObject*, QRect> at;
        for (auto* bubble : list->findChildren<ask::AskMessageBubble*>()) {
            if (bubble->isVisible()) {
                at.insert(bubble, QRect(bubble->mapTo(list, QPoint(0, 0)), bubble->size()));
            }
        }
        return at;
    }
    void watchRows(PositionedList* list) {
        for (QWidget* widget : list->findChildren<QWidget*>()) {
            if (!watched.contains(widget)) {
                widget->installEventFilter(this);
                watched.insert(widget);
            }
        }
    }
    QHash<QObject*, int> paints;
    QSet<QObject*> watched;
};

struct LlmChatViewBench {
    QTemporaryDir dir;
    SocketHarness h;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<ask::LlmRepositoryImpl> repo;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
    QWidget* page = nullptr;
    ask::AskPageResources* resources = nullptr;
    QPointer<FakeHttpResponder> responder;

    LlmChatViewBench() {
        db = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.versionName = QStringLiteral("1.0.0");
        config.links = h.links;
        config.timeSource = &h.time;
        api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);
        auto local = std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                               db->cachedLlmMessagesDao());
        repo = std::make_shared<ask::LlmRepositoryImpl>(std::make_shared<AiApiService>(*api), local,
                                                        h.time);
        viewBenchFinishVoid(local->upsertMessages(QDateTime::currentDateTime(), viewBenchMessages(),
                                                  kViewBenchSession));
        SessionState session;
        session.token = QStringLiteral("t");
        session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
        BaseAPIService* service = api.get();
        std::shared_ptr<ask::LlmRepositoryImpl> repository = repo;
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith(
                [session] { return std::make_unique<ViewBenchSession>(session); }),
            ask::llmRepositoryProvider.overrideWith(
                [repository](Ref&) -> std::shared_ptr<ask::LlmRepository> { return repository; }),
            aiApiServiceProvider.overrideWith(
                [service](Ref&) { return std::make_shared<AiApiService>(*service); }),
            reverbServiceProvider.overrideWithValue(h.service),
            // The composer watches its attachment queue; nothing here uploads.
            uploadFileUseCaseProvider.overrideWithValue(nullptr),
        };
        container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
        const QJsonObject configRow{{"id", "cfg"},
                                    {"provider", "chatgpt"},
                                    {"api_key", "sk-bench-12345"},
                                    {"supports_vision", true},
                                    {"max_files", 4}};
        h.backend.onJson("GET", "/llm/configs", 200, QJsonObject{{"data", QJsonArray{configRow}}});
        h.backend.onJson("GET", "/llm/chat-histories/" + kViewBenchSession + "/check", 200,
                         QJsonObject{{"need_to_sync", false}});
        h.backend.onDeferred("POST", "/llm/ask",
                             [this](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 responder = r;
                                 r->beginEventStream();
                             });
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        page = new QWidget;
        navigator->setHome(page);
        new AppLocalizationsScope(navigator.get());
        resources = new ask::AskPageResources(*container, page);
        container->read(aiProvidersProvider);
        navigator->show();
        QElapsedTimer waited;
        waited.start();
        while (ask::LlmSessionActions::resolveLlmConfigId(*container, "chatgpt") !=
               QStringLiteral("cfg")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 20000) {
                throw std::runtime_error("the provider list did not load");
            }
        }
    }

    ask::LlmChatView* newView() {
        auto* view = new ask::LlmChatView(*container, *resources, "chatgpt",
                                          new RichTextController(page), page);
        view->setGeometry(0, 0, 1280, 800);
        view->show();
        return view;
    }
    ask::LlmMessageNotifier& chat() {
        return container->read(ask::llmMessageListProvider("cfg")).notifier();
    }
};

void viewBenchDrain(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Until the list shows the newest message painted; false after 20 s.
bool untilNewestPainted(ask::LlmChatView* view, const std::function<bool()>& ready) {
    QElapsedTimer timer;
    timer.start();
    while (!ready() || !view->messageList() || !view->messageList()->list() ||
           view->messageList()->list()->itemPositions().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (timer.elapsed() > 20000) {
            return false;
        }
    }
    // The frame: what the step posted, then the window's paint.
    QCoreApplication::sendPostedEvents();
    view->repaint();
    return true;
}

// CPU time of this thread, in milliseconds: less swayed by other work on the machine.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(double(values.size()) * p)));
}

} // namespace

int main(int argc, char** argv) {
    // As the program starts: local times without a file check per conversion.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Navigator::setAnimationsEnabled(false);
    LlmChatViewBench bench;
    const auto loaded = [&bench] {
        const ask::LlmMessageState& s = bench.chat().state();
        return !s.isLoading && s.messages.size() == kViewBenchMessages;
    };

    // VIEW_BENCH_PARTS=open,type,scroll (all by default).
    const QString parts = qEnvironmentVariable("VIEW_BENCH_PARTS", "open,type,scroll");
    if (parts.contains("open")) {
        // 1a. The sidebar's tap on the cached session, the view already built.
        std::vector<double> tapMs;
        int tapRows = 0;
        for (int run = 0; run < 20; ++run) {
            ask::LlmChatView* view = bench.newView();
            bench.chat().startNewChat();
            viewBenchDrain();
            QElapsedTimer timer;
            timer.start();
            QCoro::Task<void> opening = bench.chat().loadSession(kViewBenchSession, "Stock");
            if (!untilNewestPainted(view, loaded)) {
                std::fprintf(stderr, "the session did not open\n");
                return 1;
            }
            tapMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            tapRows = view->messageList()->bubblesBuilt();
            viewBenchFinishVoid(std::move(opening));
            viewBenchDrain();
            delete view;
            viewBenchDrain();
        }
        // The first tap of the program meets cold font, glyph and style caches; the rest are
        // what a user's taps after the first screens are.
        std::printf(
            "tap on a cached session of %d messages to first painted frame: median %.2f ms, "
            "worst %.2f ms over 20 (first tap %.2f ms, worst after it %.2f ms; bubbles "
            "built %d)\n",
            kViewBenchMessages, median(tapMs), *std::max_element(tapMs.begin(), tapMs.end()),
            tapMs.front(), *std::max_element(tapMs.begin() + 1, tapMs.end()), tapRows);

        // 1b. Re-entering the page: a new view over the chat already loaded.
        std::vector<double> enterMs;
        int enterRows = 0;
        for (int run = 0; run < 20; ++run) {
            QElapsedTimer timer;
            timer.start();
            ask::LlmChatView* view = bench.newView();
            if (!untilNewestPainted(view, loaded)) {
                std::fprintf(stderr, "the page did not show the chat\n");
                return 1;
            }
            enterMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            enterRows = view->messageList()->bubblesBuilt();
            delete view;
            viewBenchDrain();
        }
        std::printf("re-entering the page over the loaded chat to first painted frame: median %.2f "
                    "ms, worst %.2f ms over 20 (bubbles built %d)\n",
                    median(enterMs), *std::max_element(enterMs.begin(), enterMs.end()), enterRows);
    }

    ask::LlmChatView* view = bench.newView();
    if (!loaded()) {
        viewBenchFinishVoid(bench.chat().loadSession(kViewBenchSession, "Stock"));
    }
    if (!untilNewestPainted(view, loaded)) {
        std::fprintf(stderr, "the session did not open\n");
        return 1;
    }
    viewBenchDrain();
    PositionedList* list = view->messageList()->list();
    if (parts.contains("type")) {
        // 2. A 20,000-character Markdown answer typing out below the 500 messages.
        bench.chat().sendMessage("Write the long report");
        QElapsedTimer waited;
        waited.start();
        while (!bench.responder || !bench.responder->hasStarted()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 20000) {
                std::fprintf(stderr, "the question did not arrive\n");
                return 1;
            }
        }
        const QString answer = viewBenchLongAnswer();
        bench.responder->writeEvent(
            QJsonDocument(QJsonObject{{"text", answer}}).toJson(QJsonDocument::Compact), "delta");
        // The server is done long before the text is typed out (about 80 s at 8 characters a
        // tick); without it the 30 s idle watchdog would cut the answer short.
        bench.responder->writeEvent(R"({"message":{"id":"a-long","session_id":"s-1"}})", "done");
        while (!bench.chat().state().streamingMessageId) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        viewBenchDrain(10);
        PaintCounter counter;
        counter.watchRows(list);
        const QString streamingId = *bench.chat().state().streamingMessageId;
        std::vector<double> tickMs;
        std::vector<double> tickCpuMs;
        // VIEW_BENCH_SLOW=1 lists the ticks over 8 ms of CPU with the text they ended at.
        const bool listSlow = qEnvironmentVariableIsSet("VIEW_BENCH_SLOW");
        int ticksWithOtherRows = 0;
        int movedRowPaints = 0;
        int ticksWithoutStreamingPaint = 0;
        int otherRowPaints = 0;
        // The answer's row: streaming, then settled under the server's id by the last tick.
        const auto isStreamingBubble = [&](QObject* o) {
            auto* bubble = qobject_cast<ask::AskMessageBubble*>(o);
            return bubble && (bubble->inputs().message.id == streamingId ||
                              bubble->inputs().message.id == QLatin1String("a-long"));
        };
        while (bench.chat().state().streamingMessageId) {
            counter.paints.clear();
            const QHash<QObject*, QRect> before = counter.places(list);
            QElapsedTimer timer;
            timer.start();
            const double cpuAt = threadCpuMs();
            bench.h.time.advance(ask::LlmMessageNotifier::revealIntervalMs);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            tickMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            tickCpuMs.push_back(threadCpuMs() - cpuAt);
            if (listSlow && tickCpuMs.back() > 8) {
                const QString shown = bench.chat().state().messages.last().content;
                std::printf(
                    "  slow tick %zu: %.2f ms (CPU %.2f ms) at %lld: ...%s\n", tickMs.size(),
                    tickMs.back(), tickCpuMs.back(), (long long)shown.size(),
                    qPrintable(shown.right(40).replace(QLatin1Char('\n'), QLatin1Char('|'))));
            }
            counter.watchRows(list);
            int streamingPaints = 0;
            int others = 0;
            const QHash<QObject*, QRect> after = counter.places(list);
            const auto moved = [&](QObject* o) {
                return !before.contains(o) || !after.contains(o) ||
                       before.value(o) != after.value(o);
            };
            for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it) {
                if (isStreamingBubble(it.key())) {
                    streamingPaints += it.value();
                } else if (moved(it.key())) {
                    movedRowPaints += it.value();
                } else {
                    others += it.value();
                }
            }
            if (listSlow && others > 0) {
                for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it) {
                    if (!isStreamingBubble(it.key()) && !moved(it.key())) {
                        std::printf("  tick %zu painted %s %d times\n", tickMs.size(),
                                    qPrintable(it.key()->objectName()), it.value());
                    }
                }
            }
            ticksWithOtherRows += others > 0 ? 1 : 0;
            otherRowPaints += others;
            ticksWithoutStreamingPaint += streamingPaints == 0 ? 1 : 0;
            if (tickMs.size() > 10000) {
                break;
            }
        }
        if (bench.chat().state().messages.last().content != answer) {
            std::fprintf(stderr, "the answer was not typed out whole\n");
            return 1;
        }
        std::printf("typing out %lld characters: %zu ticks, frame median %.2f ms, p99 %.2f ms, "
                    "worst %.2f ms; ticks over 16 ms %lld; ticks painting another row that did not "
                    "move %d (%d paints; rows pushed up by the growing answer: %d paints); ticks "
                    "without a paint of the streaming bubble %d; CPU per tick median %.2f ms, p99 "
                    "%.2f ms, worst %.2f ms, the settling tick %.2f ms\n",
                    (long long)answer.size(), tickMs.size(), median(tickMs),
                    percentile(tickMs, 0.99), *std::max_element(tickMs.begin(), tickMs.end()),
                    (long long)std::count_if(tickMs.begin(), tickMs.end(),
                                             [](double ms) { return ms > 16; }),
                    ticksWithOtherRows, otherRowPaints, movedRowPaints, ticksWithoutStreamingPaint,
                    median(tickCpuMs), percentile(tickCpuMs, 0.99),
                    *std::max_element(tickCpuMs.begin(), tickCpuMs.end()), tickCpuMs.back());
        bench.chat().stopStreaming();
        viewBenchDrain(10);
    }
    if (parts.contains("scroll")) {

        // 3. Scrolling from the newest to the oldest message a wheel notch a frame.
        std::vector<double> scrollMs;
        const int items = view->messageList()->messageCount();
        QWidget* viewport = list;
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        for (int step = 0; step < 20000; ++step) {
            const QList<ItemPosition> positions = list->itemPositions();
            int top = 0;
            for (const ItemPosition& p : positions) {
                top = std::max(top, p.index);
            }
            const std::optional<int> beyond = view->messageList()->pixelsBeyondOldest();
            if (top + 1 >= items && beyond && *beyond <= 0) {
                break;
            }
            QElapsedTimer timer;
            timer.start();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            scrollMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf(
            "scrolling %d Markdown messages a wheel notch a frame: %zu frames, median %.2f "
            "ms, p99 %.2f ms, worst %.2f ms, frames over 16 ms %lld, row widgets alive %d\n",
            items, scrollMs.size(), median(scrollMs), percentile(scrollMs, 0.99),
            *std::max_element(scrollMs.begin(), scrollMs.end()),
            (long long)std::count_if(scrollMs.begin(), scrollMs.end(),
                                     [](double ms) { return ms > 16; }),
            list->builtWidgetCount());
    }
    delete view;
    viewBenchDrain();
    return 0;
}
