// The chat page over a conversation whose cache holds 2,000 messages, in a 1280 × 800
// offscreen window, against the fake backend on loopback (the check answers that nothing is
// new): the open to the first painted frame showing the newest rows (and the rows built for
// it); scrolling through the 2,000 loaded messages a screen at a time (each step laid out,
// its posted work run and painted; the row widgets alive); an incoming message (the rows
// refilled).

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/positioned_list/positioned_list.h"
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
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "socket_harness.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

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

constexpr int kPageBenchRows = 2000;
const QString kPageBenchSlug = QStringLiteral("bench-chat");

class PageBenchSession final : public SessionNotifier {
public:
    explicit PageBenchSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

QJsonObject pageBenchRow(int i) {
    const QString created = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)
                                .addSecs(i * 97LL)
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

template <class T> auto pageBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

struct ChatPageBench {
    QTemporaryDir dir;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    ChatPageBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        pageBenchFinish(prefs->init());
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
        const auto noDraw = [](std::int64_t max) { return max; };
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith(
                [session] { return std::make_unique<PageBenchSession>(session); }),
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
        QList<ChatMessageModel> models;
        for (int i = 1; i <= kPageBenchRows; ++i) {
            models.append(ChatMessageModel::fromJson(pageBenchRow(i)));
        }
        pageBenchFinish(
            container->read(messageRepositoryProvider)->cacheMessages(models, kPageBenchSlug));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->show();
    }
    ~ChatPageBench() {
        window.reset();
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        SharedPrefUtils::setInstance(nullptr);
    }

    ChatDetailPage* open() {
        ChatDetailPage::Args args;
        args.slug = kPageBenchSlug;
        Conversation conversation;
        conversation.id = QStringLiteral("c1");
        conversation.slug = kPageBenchSlug;
        conversation.name = QStringLiteral("Bench");
        conversation.type = QStringLiteral("group");
        args.conversation = conversation;
        auto* page = new ChatDetailPage(*container, std::move(args), window.get());
        window->layout()->addWidget(page);
        return page;
    }
    const MessageState& state() {
        return container->read(messageListProvider(kPageBenchSlug)).state();
    }
};

void pageBenchDrain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ChatPageBench bench;

    // 1. Opening: from the page's creation to a painted frame showing the newest row.
    std::vector<double> openMs;
    int rowsBuilt = 0;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        ChatDetailPage* page = bench.open();
        while (!page->messageList() || page->messageList()->itemPositions().isEmpty() ||
               page->messageList()->itemPositions().first().index != 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (timer.elapsed() > 20000) {
                std::fprintf(stderr, "the page did not open\n");
                return 1;
            }
        }
        QPixmap frame(page->size());
        page->render(&frame);
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        rowsBuilt = page->messageList()->builtWidgetCount();
        delete page;
        pageBenchDrain();
    }
    std::printf("open to first painted frame: median %.2f ms over 20 opens (rows built %d)\n",
                median(openMs), rowsBuilt);

    // 2. Scrolling through 2,000 loaded messages a screen at a time.
    ChatDetailPage* page = bench.open();
    while (!page->messageList() || bench.state().isLoading) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    MessageNotifier& notifier =
        bench.container->read(messageListProvider(kPageBenchSlug)).notifier();
    while (bench.state().messages.size() < kPageBenchRows) {
        const qsizetype before = bench.state().messages.size();
        pageBenchFinish(notifier.loadMoreMessages());
        if (bench.state().messages.size() == before) {
            break;
        }
    }
    pageBenchDrain();
    PositionedList* list = page->messageList();
    const int items = int(bench.state().messages.size());
    std::vector<double> stepMs;
    int maxAlive = 0;
    int index = 0;
    while (true) {
        const QList<ItemPosition> positions = list->itemPositions();
        int top = 0;
        for (const ItemPosition& p : positions) {
            top = std::max(top, p.index);
        }
        if (top + 1 >= items) {
            break;
        }
        index = top + 1;
        QElapsedTimer timer;
        timer.start();
        list->jumpTo(index, 0);
        // A frame of the event loop also runs what the step posted (layout requests,
        // deferred deletes); left queued they pile up over the steps and every post and
        // delete scans the whole queue.
        QCoreApplication::sendPostedEvents();
        QPixmap frame(list->size());
        list->render(&frame);
        stepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        maxAlive = std::max(maxAlive, list->builtWidgetCount());
    }
    std::printf("scroll a screen at a time over %d messages: %zu steps, median %.2f ms, "
                "worst %.2f ms, row widgets alive at most %d\n",
                items, stepMs.size(), median(stepMs),
                *std::max_element(stepMs.begin(), stepMs.end()), maxAlive);

    // 3. An incoming message at the newest row.
    list->jumpTo(0, 0);
    pageBenchDrain();
    const int fillsBefore = page->rowFillCount();
    QJsonObject incoming = pageBenchRow(kPageBenchRows + 1);
    incoming.insert("id", "incoming");
    notifier.addIncomingMessage(ChatMessageModel::fromJson(incoming));
    pageBenchDrain();
    std::printf("incoming message: rows refilled %d\n", page->rowFillCount() - fillsBefore);
    delete page;
    return 0;
}
