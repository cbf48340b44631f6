/*
 * Runs the notification providers against a fake backend, with the real API client and list
 * notifier in between. The constructor sets up what outlasts a session: preferences, client and
 * the routes for the list and the unread count. start() builds a container on top of these and
 * stop() takes it down, so a test can start again with the same preferences and pages. List
 * replies are built from `pages`, `lastPage` and `total` at the moment they are sent, and a
 * request for `heldPage` is parked until release().
 */
#include "notification_state_fixture.h"

#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "utils/shared_pref_utils.h"

#include <QUrlQuery>

namespace {

// Starts with token, user and company in place, so no sign-in has to run first. The user id must
// be the one push() builds its channel from, or pushed events would go to another user's channel.
class NotifiedSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kNotifiedUser};
        state.hasCompany = true;
        return state;
    }
};

} // namespace

NotificationSession::NotificationSession() {
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    runTask(prefs->init(), 10000);
    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
    config.links = socket.links;
    config.timeSource = &socket.time;
    // Taking the upper bound for each draw makes whatever the client derives from it the same on
    // every run.
    config.randomDraw = [](std::int64_t max) { return max; };
    api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
    socket.backend.onDeferred("GET", QStringLiteral("/notification/list"),
                              [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                  const int page =
                                      request.query.queryItemValue(QStringLiteral("page")).toInt();
                                  // An empty `heldPage` equals no number, so by default nothing is
                                  // parked. A request without a `page` value reads as page 0.
                                  if (heldPage == page) {
                                      held_.append(responder);
                                      heldPages_.append(page);
                                      return;
                                  }
                                  responder->send(pageReply(page));
                              });
    serveUnreadCount(0);
}

NotificationSession::~NotificationSession() {
    // Members are destroyed in reverse order of declaration, so `handedOn` would go before the
    // container whose list notifier appends to it. Stopping first ends the container while its
    // targets still exist.
    stop();
}

void NotificationSession::start() {
    stop();
    handedOn.clear();
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            sessionProvider.overrideWith([] { return std::make_unique<NotifiedSession>(); }),
            reverbServiceProvider.overrideWithValue(socket.service),
            notificationRemoteDataSourceProvider.overrideWith(
                [this](Ref&) -> std::shared_ptr<NotificationRemoteDataSource> {
                    return std::make_shared<NotificationRemoteDataSourceImpl>(*api);
                }),
            notificationFilterProvider.overrideWith(
                [this] { return std::make_unique<NotificationFilterNotifier>(prefs); }),
            notificationListProvider.overrideWith([this] {
                return std::make_unique<NotificationListNotifier>(
                    [this](const NotificationItem& item) { handedOn.append(item); });
            }),
        },
        &socket.time);
}

void NotificationSession::stop() {
    // Subscriptions are dropped while their container still exists. The null check below lets
    // stop() run before the first start() or twice in a row.
    subscriptions.clear();
    if (container) {
        container->dispose();
        container.reset();
    }
}

QJsonObject NotificationSession::row(const QString& id, const QString& createdAt, bool read,
                                     const QString& event) {
    return QJsonObject{{"id", id},
                       {"event", event},
                       {"created_at", createdAt},
                       {"is_read", read},
                       {"meta", QJsonObject{{"mentioned_by", QJsonObject{{"name", "Ko Zaw"}}}}}};
}

FakeHttpReply NotificationSession::pageReply(int page) const {
    return FakeHttpReply::json(200, QJsonObject{{"data", pages.value(page)},
                                                {"meta", QJsonObject{{"current_page", page},
                                                                     {"last_page", lastPage},
                                                                     {"per_page", 30},
                                                                     {"total", total}}}});
}

void NotificationSession::release() {
    // Cleared before the replies go out, so that a new request for this page is answered directly
    // and not parked again.
    heldPage.reset();
    for (qsizetype i = 0; i < held_.size(); ++i) {
        // The pointer turns null if the responder was deleted while it waited. Index i pairs a
        // responder with its page, so both lists must grow and be cleared together.
        if (held_[i]) {
            held_[i]->send(pageReply(heldPages_[i]));
        }
    }
    held_.clear();
    heldPages_.clear();
}

void NotificationSession::serveUnreadCount(const QJsonValue& count) {
    socket.backend.onJson("GET", QStringLiteral("/notification/unread-count"), 200,
                          QJsonObject{{"data", QJsonObject{{"unread_count", count}}}});
}

QStringList NotificationSession::listQueries() const {
    QStringList queries;
    for (const FakeHttpRequest& request : socket.backend.requestsTo("/notification/list")) {
        queries << request.query.query(QUrl::FullyEncoded);
    }
    return queries;
}

int NotificationSession::requestCount(const QString& path) const {
    return static_cast<int>(socket.backend.requestsTo(path).size());
}

void NotificationSession::settle() {
    // The condition never holds, so each round runs out its time; several rounds give a reply room
    // to set off a further request.
    for (int i = 0; i < 10; ++i) {
        SocketHarness::spin([] { return false; }, 20);
    }
}

bool NotificationSession::spin(const std::function<bool()>& done) {
    return SocketHarness::spin(done);
}

void NotificationSession::push(const QString& event, const QJsonValue& data) {
    socket.backend.pushEvent(SocketChannels::privateUser(kNotifiedUser), event, data);
}
