// The report page over a conversation whose cache holds 5,000 reports, in a 1280 × 800
// offscreen window, against the fake backend on loopback (the check answers that nothing is
// new): grouping the reports into day rows and finding the initial index (goal: under 2 ms);
// from the cached reports arriving in the message state to the first painted frame (goal:
// 16 ms); scrolling through all 5,000 a screen at a time (only the visible rows are built;
// the 3,000 the cache does not keep are paged in from the backend first).

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "core/socket/families/check_reply_reader.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/pages/report_display_items.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "socket_harness.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kReportBenchRows = 5000;
const QString kReportBenchSlug = QStringLiteral("bench-report");

// Gives the container a signed-in session without any login: build() returns the state handed to
// the constructor.
class ReportBenchSession final : public SessionNotifier {
public:
    explicit ReportBenchSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

// Builds row i from its number alone, so the cache and the fake server agree on any given message.
// Rows are 1700 seconds apart, about 50 to a day, and a higher i is newer. Every fourth row is
// sent by "u1", the user the session is signed in as; the others come from one of three peers, for
// example row 5 from peer2.
QJsonObject reportBenchRow(int i) {
    const QString created = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)
                                .addSecs(i * 1700LL)
                                .toString(Qt::ISODateWithMs);
    return QJsonObject{{"id", QStringLiteral("m%1").arg(i)},
                       {"conversation_id", "c1"},
                       {"sender_id", i % 4 == 0 ? "u1" : QStringLiteral("peer%1").arg(i % 3)},
                       {"sender", i % 4 == 0 ? "Aye" : QStringLiteral("Peer %1").arg(i % 3)},
                       {"message", QStringLiteral("Message %1, a line of ordinary chat text that "
                                                  "is long enough to wrap in a bubble now and then")
                                       .arg(i)},
                       {"message_type", "text"},
                       {"type", i % 4 == 0 ? "send" : "receive"},
                       {"is_seen", true},
                       {"created_at", created},
                       {"updated_at", created},
                       {"seen", QJsonArray()},
                       {"seen_user_ids", QJsonArray()},
                       {"attachments", QJsonArray()}};
}

// Runs a task to its end from ordinary, non-coroutine code and hands back its value. An empty
// result from runTask means the task did not finish, and it becomes an exception, so a stalled
// setup cannot go on with missing data.
template <class T> auto reportBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// Members are destroyed in reverse order, and the order here matters: the container's overrides
// refer to the api, the database and the harness clock, so the container is declared after them.
// The directory comes first because the preferences and database files live in it and must be
// closed before it is removed.
struct ReportPageBench {
    QTemporaryDir dir;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    ReportPageBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        // The preferences are initialised to completion before they are installed as the shared
        // instance, so nobody who asks for that instance finds it half ready.
        reportBenchFinish(prefs->init());
        SharedPrefUtils::setInstance(prefs);
        db = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.versionName = QStringLiteral("1.0.0");
        config.links = h.links;
        config.timeSource = &h.time;
        api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);
        SessionState session;
        session.token = QStringLiteral("t");
        session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
        Company company;
        company.id = QStringLiteral("co1");
        Role role;
        role.systemType = QStringLiteral("owner");
        company.role = role;
        // Returns its argument unchanged, so the two data sources that receive it get the same
        // answer in every run and the timings stay comparable.
        const auto noDraw = [](std::int64_t max) { return max; };
        // The remote data sources talk to the fake backend through the api, while the local ones
        // work on the temporary database. The repositories and notifiers above them are not
        // overridden here, so the page runs through their usual providers.
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith(
                [session] { return std::make_unique<ReportBenchSession>(session); }),
            currentCompanyProvider.overrideWithValue(std::optional(company)),
            messageRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<MessageRemoteDataSourceImpl>(*api, h.time, noDraw)),
            conversationRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<ConversationRemoteDataSourceImpl>(*api, h.time, noDraw)),
            messageDraftRemoteDataSourceProvider.overrideWithValue(
                std::make_shared<MessageDraftRemoteDataSourceImpl>(*api)),
            messageLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                         db->pendingMessagesDao(), prefs, &h.time)),
            mentionableUsersLocalDataSourceProvider.overrideWithValue(
                std::make_shared<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(),
                                                                  prefs)),
            pinnedMessagesLocalDataSourceProvider.overrideWithValue(
                std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao())),
            conversationLocalDataSourceProvider.overrideWithValue(
                std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs)),
            reverbServiceProvider.overrideWithValue(h.service),
            attachmentAutoDownloadServiceProvider.overrideWithValue(nullptr),
            // The composer watches its attachment queue; nothing here uploads.
            uploadFileUseCaseProvider.overrideWithValue(nullptr),
        };
        container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
        h.backend.onJson("GET", "/message/check", 200,
                         QJsonObject{{"data", QJsonObject{{"need_to_sync", false}}}});
        h.backend.onJson(
            "GET", "/conversation/list", 200,
            QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}});
        // The cache keeps the newest 2,000; older pages come from the server, newest first.
        h.backend.on("GET", "/message/list", [](const FakeHttpRequest& request) {
            // A missing or unreadable number becomes 0 in toInt(), and max() lifts it to 1. That
            // keeps the page arithmetic in range and the division for the last page away from
            // zero.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            const int perPage = std::max(1, request.query.queryItemValue("per_page").toInt());
            QJsonArray rows;
            // Walks down from the newest row of the page. With 50 rows per page, page 1 holds 5000
            // to 4951 and page 100 holds 50 to 1; page 101 would start at 0, so it comes back
            // empty.
            for (int i = kReportBenchRows - (page - 1) * perPage;
                 i > std::max(0, kReportBenchRows - page * perPage); --i) {
                rows.append(reportBenchRow(i));
            }
            // Division rounded up, so that a partly filled last page counts: 300 per page gives 17
            // pages, the last with 200 rows.
            const int lastPage = (kReportBenchRows + perPage - 1) / perPage;
            return FakeHttpReply::json(
                200, QJsonObject{{"data", rows},
                                 {"meta", QJsonObject{{"current_page", page},
                                                      {"last_page", lastPage},
                                                      {"per_page", perPage},
                                                      {"total", kReportBenchRows}}}});
        });
        QList<ChatMessageModel> models;
        for (int i = 1; i <= kReportBenchRows; ++i) {
            models.append(ChatMessageModel::fromJson(reportBenchRow(i)));
        }
        // Stored through the container's own repository, so the page later reads the same database
        // by the same route. It is waited for here, before any page can be opened.
        reportBenchFinish(
            container->read(messageRepositoryProvider)->cacheMessages(models, kReportBenchSlug));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        // The layout belongs to the window. With its margins set to zero, a page fills the whole
        // 1280 × 800.
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->show();
    }
    // The window goes first, with any page still in it, while the container it reads from is
    // alive. The rounds of event handling then let queued work run before the members it may use
    // are destroyed. Clearing the shared instance last drops the global hold on the preferences.
    ~ReportPageBench() {
        window.reset();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        SharedPrefUtils::setInstance(nullptr);
    }

    // Opens the page as a child of the window. The callers delete it themselves before opening
    // another, so the layout holds one page at a time; a page left over would go with the window.
    ReportDetailPage* open() {
        Conversation conversation;
        conversation.id = QStringLiteral("c1");
        conversation.slug = kReportBenchSlug;
        conversation.name = QStringLiteral("Bench");
        conversation.type = QStringLiteral("report");
        auto* page =
            new ReportDetailPage(*container, kReportBenchSlug, true, conversation, window.get());
        window->layout()->addWidget(page);
        return page;
    }
    const MessageState& state() {
        return container->read(messageListProvider(kReportBenchSlug)).state();
    }
};

// Gives work left behind by a deleted page a few short rounds to run, so that it does not fall
// into the next measurement.
void reportBenchDrain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it returns the upper
// of the two middle values: of 50 runs, the 26th smallest. at() throws on an empty list, so
// callers must have at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drops Qt's log messages, so the output holds just the results and errors printed here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ReportPageBench bench;

    // 1. Day rows and the initial index over 5,000 reports, the marker in the middle.
    QList<ChatMessage> reports;
    for (int i = 1; i <= kReportBenchRows; ++i) {
        reports.append(ChatMessageModel::fromJson(reportBenchRow(i)));
    }
    const MessageList messages(reports);
    // The list counts from 0, so at(2500) is the row with id "m2501".
    const ChatMessage& middle = reports.at(kReportBenchRows / 2);
    const LastSeen marker{middle.id, middle.createdAt};
    std::vector<double> groupMs;
    int index = 0;
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The clock covers both the grouping and the search. The items are freed at the end of the
        // run, after the time has been read, so freeing them is not counted.
        const QList<ChatDisplayItem> items = buildReportDisplayItems(messages);
        index = computeInitialScrollIndex(items, marker);
        groupMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("day rows and initial index over %d reports: median %.3f ms (goal 2 ms, "
                "index %d)\n",
                kReportBenchRows, median(groupMs), index);

    // 2. From the cached reports arriving in the message state to the first painted frame.
    std::vector<double> paintMs;
    int rowsBuilt = 0;
    for (int run = 0; run < 20; ++run) {
        // Throws away the message state of the previous run, so that the reports have to arrive
        // again. Without it the later runs would find them already in place.
        bench.container->invalidate(messageListProvider(kReportBenchSlug));
        QElapsedTimer sinceArrival;
        bool arrived = false;
        // Listening starts before the page is opened, so the first arrival cannot be missed. An
        // empty state, as during loading, does not count, and the flag stops later updates from
        // restarting the clock.
        ProviderSubscription watch = bench.container->listen(
            messageListProvider(kReportBenchSlug), [&](const MessageState& state) {
                if (!arrived && !state.messages.isEmpty()) {
                    arrived = true;
                    sinceArrival.start();
                }
            });
        ReportDetailPage* page = bench.open();
        QElapsedTimer guard;
        guard.start();
        // Three things must hold before the frame is painted: the reports have arrived, the list
        // widget exists, and it has placed at least one row. The null check has to stand before
        // the list is used. Event rounds are kept to 1 ms so that the wait adds little to the
        // measured time.
        while (!arrived || !page->reportList() || page->reportList()->itemPositions().isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (guard.elapsed() > 20000) {
                std::fprintf(stderr, "the page did not open\n");
                return 1;
            }
        }
        QPixmap frame(page->size());
        // Paints at once instead of waiting for a paint event, so the clock stops right after the
        // finished frame.
        page->render(&frame);
        paintMs.push_back(double(sinceArrival.nsecsElapsed()) / 1e6);
        // Overwritten by each run; the printed figure is that of the last one.
        rowsBuilt = page->reportList()->builtWidgetCount();
        // Lets go of the listener, which refers to variables of this run, before the page is
        // deleted and the remaining events are handled.
        watch = ProviderSubscription();
        delete page;
        reportBenchDrain();
    }
    std::printf("cached reports to first painted frame: median %.2f ms over 20 opens (goal "
                "16 ms, rows built %d)\n",
                median(paintMs), rowsBuilt);

    // 3. Scrolling through all 5,000 a screen at a time.
    ReportDetailPage* page = bench.open();
    // Paging starts once the first load is over and the list exists, since both are used below.
    while (!page->reportList() || bench.state().isLoading) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    MessageNotifier& notifier =
        bench.container->read(messageListProvider(kReportBenchSlug)).notifier();
    // Pages in older reports until all 5,000 are held. With 2,000 in the cache, 3,000 are still to
    // come. A call that adds nothing ends the loop, which would otherwise go on for ever.
    while (bench.state().messages.size() < kReportBenchRows) {
        const qsizetype before = bench.state().messages.size();
        reportBenchFinish(notifier.loadMoreMessages());
        if (bench.state().messages.size() == before) {
            break;
        }
    }
    reportBenchDrain();
    PositionedList* list = page->reportList();
    // Read after the paging and the event rounds, so it covers the pages just loaded. It counts
    // display rows, not reports, and it decides where the scrolling stops.
    const int items = page->displayItemCount();
    std::vector<double> stepMs;
    int maxAlive = 0;
    while (true) {
        // Finds the last visible row and makes the next one the start of the new screen: if rows
        // 40 to 52 are showing, the jump goes to 53. The loop ends when the last row, items - 1,
        // is in view.
        int top = 0;
        for (const ItemPosition& p : list->itemPositions()) {
            top = std::max(top, p.index);
        }
        if (top + 1 >= items) {
            break;
        }
        QElapsedTimer timer;
        timer.start();
        list->jumpTo(top + 1, 0);
        // Delivers the queued events now, so that the work the jump has posted is part of this
        // step and comes before the painting.
        QCoreApplication::sendPostedEvents();
        QPixmap frame(list->size());
        list->render(&frame);
        stepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The peak over the whole scroll; it stays small as long as rows that leave the view are
        // released.
        maxAlive = std::max(maxAlive, list->builtWidgetCount());
    }
    // With a list that fits on one screen no step is taken, so the median and the worst value fall
    // back to 0 instead of reading an empty vector.
    std::printf("scroll a screen at a time over %d rows (%lld reports): %zu steps, median "
                "%.2f ms, worst %.2f ms, row widgets alive at most %d\n",
                items, static_cast<long long>(bench.state().messages.size()), stepMs.size(),
                stepMs.empty() ? 0.0 : median(stepMs),
                stepMs.empty() ? 0.0 : *std::max_element(stepMs.begin(), stepMs.end()), maxAlive);
    // Deleted while the bench, and with it the container and the window, still exists.
    delete page;
    return 0;
}
