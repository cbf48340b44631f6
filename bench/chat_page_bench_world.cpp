/*
 * Sets up what a chat page needs to open from a local cache, and tears it down again. Generated
 * server rows become models that seed() stores through the repository; open() then puts a page
 * over the same provider container, and state() reads a message list from it. The slug from
 * pageBenchSlug ties the three together, so they must be given the same conversation number.
 * Asynchronous steps are run to their end by spinning the event loop, so a QApplication must exist
 * first.
 */
#include "chat_page_bench_world.h"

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

// Returns a ready session from build(), so the providers see a signed-in user from their first
// read.
class PageBenchSession final : public SessionNotifier {
public:
    explicit PageBenchSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

} // namespace

QString pageBenchSlug(int conversation) {
    return conversation == 0 ? kPageBenchSlug
                             : kPageBenchSlug + QStringLiteral("-%1").arg(conversation);
}

QJsonObject pageBenchRow(int i, int conversation) {
    // Rows are 97 seconds apart, so 2,000 of them span about 2.2 days, and the seven days between
    // conversations keep their time ranges from overlapping. Row 1 of conversation 0 falls at
    // 09:01:37 on 1 May.
    const QString created = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)
                                .addDays(conversation * 7LL)
                                .addSecs(i * 97LL)
                                .toString(Qt::ISODateWithMs);
    // Conversation 0 keeps the ids and texts it always had.
    const int n = i + conversation * kPageBenchRows;
    // n runs on across conversations, so ids stay unique in the shared database: row 1 of
    // conversation 1 is m2001, right after m2000. The sender id, name and type repeat the same i %
    // 4 test and must agree; row 4 is sent by u1, row 5 comes from peer2.
    return QJsonObject{{"id", QStringLiteral("m%1").arg(n)},
                       {"conversation_id", QStringLiteral("c%1").arg(conversation + 1)},
                       {"sender_id", i % 4 == 0 ? "u1" : QStringLiteral("peer%1").arg(i % 3)},
                       {"sender", i % 4 == 0 ? "Aye" : QStringLiteral("Peer %1").arg(i % 3)},
                       {"message", QStringLiteral("Message %1, a line of ordinary chat text that "
                                                  "is long enough to wrap in a bubble now and then")
                                       .arg(n)},
                       {"message_type", "text"},
                       {"type", i % 4 == 0 ? "send" : "receive"},
                       {"is_seen", true},
                       {"created_at", created},
                       {"updated_at", created},
                       {"seen", QJsonArray()},
                       {"seen_user_ids", QJsonArray()},
                       {"attachments", QJsonArray()}};
}

// The steps build on each other: the preferences and the database come before the data sources
// that take them, the container needs the finished overrides, and seeding needs the container.
ChatPageBench::ChatPageBench() {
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
    // Returns the bound it is given, so the data sources get the same number whenever they ask
    // with the same bound.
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
        messageLocalDataSourceProvider.overrideWithValue(std::make_shared<MessageLocalDataSource>(
            db->cachedMessagesDao(), db->pendingMessagesDao(), prefs, &h.time)),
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
    // The answers are registered before a page can open, so its first requests find them.
    h.backend.onJson("GET", "/message/check", 200,
                     QJsonObject{{"data", QJsonObject{{"need_to_sync", false}}}});
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}});
    seed(0);
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    new QVBoxLayout(window.get());
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->show();
}
ChatPageBench::~ChatPageBench() {
    // The pages were given a reference to the container, so the window and its pages go first,
    // while the container and the services still live.
    window.reset();
    // Lets work left in the event queue run while the objects it may use are still there. This
    // takes about 200 ms at most, and less when the queue is empty.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The global instance would otherwise still refer to these preferences after their temporary
    // directory is gone.
    SharedPrefUtils::setInstance(nullptr);
}

// Rows are numbered from 1 and go through fromJson, as server data would. The call blocks until
// they are stored and throws if that takes more than 120 seconds.
void ChatPageBench::seed(int conversation) {
    QList<ChatMessageModel> models;
    for (int i = 1; i <= kPageBenchRows; ++i) {
        models.append(ChatMessageModel::fromJson(pageBenchRow(i, conversation)));
    }
    pageBenchFinish(container->read(messageRepositoryProvider)
                        ->cacheMessages(models, pageBenchSlug(conversation)));
}

// The window owns the returned page. Another call adds a page below the earlier one and does not
// replace it. open(2) uses the id c3 and the slug bench-chat-2, which match the rows stored by
// seed(2).
ChatDetailPage* ChatPageBench::open(int which) {
    ChatDetailPage::Args args;
    args.slug = pageBenchSlug(which);
    Conversation conversation;
    conversation.id = QStringLiteral("c%1").arg(which + 1);
    conversation.slug = args.slug;
    conversation.name =
        which == 0 ? QStringLiteral("Bench") : QStringLiteral("Bench %1").arg(which);
    conversation.type = QStringLiteral("group");
    args.conversation = conversation;
    auto* page = new ChatDetailPage(*container, std::move(args), window.get());
    // The window is already visible, and Qt shows a widget added to its layout through a queued
    // call, so the page appears only once the event loop has turned.
    window->layout()->addWidget(page);
    return page;
}
const MessageState& ChatPageBench::state(int conversation) {
    return container->read(messageListProvider(pageBenchSlug(conversation))).state();
}

// Five turns of about 5 ms at most. A turn ends early when nothing is pending, so this does not
// wait for timers or replies that are still to come.
void pageBenchDrain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
