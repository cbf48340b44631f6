/*
 * Runs the Google Calendar link against a fake backend: reading the status reply, opening the
 * consent page, coming back from it, unlinking, and the sheet that confirms the unlinking. Apart
 * from the status parsing test, each test builds a CalendarHarness, prepares the backend, takes a
 * subscription from watchLoaded() and then runs the notifier's tasks. Outcomes are read from the
 * notifier's state, the requests the backend counted, the links launched and the toasts shown.
 * Replies have to be in place before watchLoaded(), because a new notifier reads the status by
 * itself.
 */
#include "api_harness.h"
#include "recording_link_launcher.h"
#include "recording_toasts.h"

#include "core/socket/families/account_socket_ports.h"
#include "dev_accounts.h"
#include "dev_world.h"
#include "features/calendar/data/datasources/google_calendar_remote_datasource.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "features/calendar/presentation/widgets/google_calendar_disconnect_sheet.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include "common_widget/common_ink_well.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kStatus = QStringLiteral("/calendar/integrations/status");
const QString kConnect = QStringLiteral("/calendar/google/connect");
const QString kDisconnect = QStringLiteral("/calendar/google/disconnect");
// Taken from the datasource instead of being copied, so the expected error follows the text the
// code uses.
const QString kFailed = QString::fromLatin1(GoogleCalendarRemoteDatasource::kFailedText);

// Both values are raw JSON so that a case can pass a wrong type, such as the text "true", or a
// null email.
QJsonObject entry(const QString& provider, const QJsonValue& connected, const QJsonValue& email) {
    return {{"provider", provider}, {"connected", connected}, {"email", email}};
}

QJsonObject linked(const QString& email = QStringLiteral("aung@shwepyi.example")) {
    return {{"data", QJsonArray{entry("google", true, email)}}};
}

// A session's providers on the harness's API client, with the link launcher recorded.
struct CalendarHarness {
    // The toast overlay is set through a static call, so it outlives this object unless the
    // destructor takes it back.
    CalendarHarness()
        : container({googleCalendarRemoteDatasourceProvider.overrideWithValue(
                        std::make_shared<GoogleCalendarRemoteDatasource>(*h.service))},
                    &h.time) {
        AppToast::setOverlayService(&toasts);
    }
    // Runs before the members are destroyed, so AppToast never holds a pointer to a dead `toasts`.
    ~CalendarHarness() { AppToast::setOverlayService(nullptr); }

    // Looks the notifier up on every call. After an invalidation the container builds a new one,
    // and a reference kept from before would miss it.
    GoogleCalendarNotifier& notifier() { return container.read(googleCalendarProvider); }
    const GoogleCalendarState& state() { return notifier().state(); }
    int asked(const QString& path, const QByteArray& method = "GET") const {
        return int(h.backend.requestsTo(path, method).size());
    }
    // Keeps the auto-disposed notifier alive and waits for its first status.
    ProviderSubscription watchLoaded() {
        ProviderSubscription watching = container.listen(googleCalendarProvider, [] {});
        // An EXPECT, because gtest's ASSERT macros do a plain return and do not compile in a
        // function that returns a value.
        EXPECT_TRUE(spinUntil([&] { return !state().isLoading; }));
        return watching;
    }

    // Must stay above `container`, whose initializer uses the service and the clock in here.
    // Destruction runs in reverse, so the container goes first.
    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    InstalledLinkLauncher launcher;
};

} // namespace

// Calls the datasource directly, without a notifier. An odd body still has to give a success that
// reads as not connected, not an error.
TEST(GoogleCalendarStatus, OnlyTheFirstGoogleEntryConnectedByTheBooleanTrueCounts) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        bool connected;
        std::optional<QString> email;
    };
    const QString mail = QStringLiteral("aung@shwepyi.example");
    // In "google second" the outlook entry is skipped, the next entry gives true and its email,
    // and the later google entry saying false changes nothing. "data not a list" passes the bare
    // entry object without its array. "connected as text" shows the two fields are read
    // separately: the email is kept although the link does not count.
    const std::vector<Case> cases{
        {"google first", 200, linked(mail), true, mail},
        {"google second", 200,
         QJsonObject{
             {"data", QJsonArray{entry("outlook", true, "o@x.example"), entry("google", true, mail),
                                 entry("google", false, "late@x.example")}}},
         true, mail},
        {"other providers only", 200,
         QJsonObject{{"data", QJsonArray{entry("outlook", true, "o@x.example")}}}, false,
         std::nullopt},
        {"data not a list", 200, QJsonObject{{"data", linked().value("data")[0]}}, false,
         std::nullopt},
        {"connected as text", 200, QJsonObject{{"data", QJsonArray{entry("google", "true", mail)}}},
         false, mail},
        {"email null", 200, QJsonObject{{"data", QJsonArray{entry("google", true, QJsonValue())}}},
         true, std::nullopt},
        {"no content", 204, QJsonValue(), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApiHarness h;
        h.backend.onJson("GET", kStatus, c.status, c.body);
        GoogleCalendarRemoteDatasource remote(*h.service);
        const auto result = runTask(remote.getStatus());
        // An empty result has no error to print, hence the check inside the message as well.
        ASSERT_TRUE(result && result->isSuccess())
            << (result ? result->error()->toStdString() : "");
        EXPECT_EQ(result->data()->connected, c.connected);
        EXPECT_EQ(result->data()->email, c.email);
    }
}

// Separates three endings: a reply without a usable auth_url sets kFailed, an address that is not
// a web page is dropped before the launcher sees it, and a browser that refuses or throws was
// asked but did not open. The last two leave no error in the state.
TEST(GoogleCalendarLink, ConnectOpensOnlyAWebConsentPageAndKeepsConnectingOnceItOpened) {
    struct Case {
        const char* name;
        QJsonObject reply;
        // What the fake launcher returns; `launchThrows` makes it throw, whatever this value is.
        bool launchAnswers;
        bool launchThrows;
        // Expected both as the result of connect() and as isConnecting afterwards.
        bool opened;
        // Whether the launcher was asked at all, which tells a rejected address from a browser
        // that refused: both give `opened` false.
        bool launched;
        std::optional<QString> error;
    };
    const QString consent = QStringLiteral("https://accounts.example/consent?state=abc");
    const std::vector<Case> cases{
        {"no auth_url", QJsonObject{{"data", 1}}, true, false, false, false, kFailed},
        {"empty auth_url", QJsonObject{{"auth_url", ""}}, true, false, false, false, kFailed},
        {"file address", QJsonObject{{"auth_url", "file:///etc/passwd"}}, true, false, false, false,
         std::nullopt},
        {"mail address", QJsonObject{{"auth_url", "mailto:a@b.example"}}, true, false, false, false,
         std::nullopt},
        {"browser refuses", QJsonObject{{"auth_url", consent}}, false, false, false, true,
         std::nullopt},
        {"browser throws", QJsonObject{{"auth_url", consent}}, true, true, false, true,
         std::nullopt},
        {"browser opens", QJsonObject{{"auth_url", consent}}, true, false, true, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarHarness t;
        // An empty list is a valid status, so loading ends unlinked and without an error that
        // could be mistaken for one from connect().
        t.h.backend.onJson("GET", kStatus, 200, QJsonObject{{"data", QJsonArray{}}});
        t.h.backend.onJson("GET", kConnect, 200, c.reply);
        t.launcher->answer = c.launchAnswers;
        t.launcher->throws = c.launchThrows;
        const ProviderSubscription watching = t.watchLoaded();
        const auto opened = runTask(t.notifier().connect());
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, c.opened);
        EXPECT_EQ(t.state().isConnecting, c.opened) << "stays true only once the page opened";
        EXPECT_EQ(t.state().error, c.error);
        EXPECT_EQ(t.launcher->launched.isEmpty(), !c.launched);
    }
}

// The status count goes 1 after loading, still 1 after a return without a link, 2 after the return
// that follows connect(), and still 2 after another return.
TEST(GoogleCalendarLink, ReturningReadsTheStatusOnceAfterALinkAndNeverWithoutOne) {
    CalendarHarness t;
    t.h.backend.onJson("GET", kStatus, 200, QJsonObject{{"data", QJsonArray{}}});
    t.h.backend.onJson("GET", kConnect, 200,
                       QJsonObject{{"auth_url", "https://accounts.example/consent"}});
    const ProviderSubscription watching = t.watchLoaded();
    ASSERT_EQ(t.asked(kStatus), 1);
    runTask(t.notifier().refreshAfterReturn());
    EXPECT_EQ(t.asked(kStatus), 1) << "no link pending";

    ASSERT_EQ(runTask(t.notifier().connect()), std::optional<bool>(true));
    // Stands for the account being linked in the browser: the next status read gets this body in
    // place of the empty list.
    t.h.backend.onJson("GET", kStatus, 200, linked());
    runTask(t.notifier().refreshAfterReturn());
    EXPECT_EQ(t.asked(kStatus), 2);
    EXPECT_TRUE(t.state().isConnected());
    EXPECT_FALSE(t.state().isConnecting);
    EXPECT_FALSE(t.state().isLoading);
    runTask(t.notifier().refreshAfterReturn());
    EXPECT_EQ(t.asked(kStatus), 2) << "the link is no longer pending";
}

// Holds the backend's replies back so that a second call surely arrives while the first is still
// running.
TEST(GoogleCalendarLink, ASecondConnectOrDisconnectWhileOneRunsSendsNothing) {
    CalendarHarness t;
    t.h.backend.onJson("GET", kStatus, 200, linked());
    // QPointer turns null if the responder is deleted while it waits here.
    QList<QPointer<FakeHttpResponder>> held;
    for (const auto& [method, path] : {std::pair<QByteArray, QString>{"GET", kConnect},
                                       std::pair<QByteArray, QString>{"POST", kDisconnect}}) {
        t.h.backend.onDeferred(method, path,
                               [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                   held.append(responder);
                               });
    }
    const ProviderSubscription watching = t.watchLoaded();

    // TaskResult starts the task and lets the test go on, where runTask would wait for a reply
    // that is being held.
    TaskResult<bool> first(t.notifier().connect());
    ASSERT_TRUE(spinUntil([&] { return held.size() == 1; }));
    // Finishes with false while the first request is still unanswered, so it does not wait for the
    // first call either.
    EXPECT_EQ(runTask(t.notifier().connect()), std::optional<bool>(false));
    // Taking the responder out empties `held`, so the later wait for size 1 can only be met by the
    // disconnect request.
    held.takeFirst()->send(
        FakeHttpReply::json(200, QJsonObject{{"auth_url", "https://a.example"}}));
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_EQ(t.asked(kConnect), 1);

    TaskResult<void> unlinking(t.notifier().disconnect());
    ASSERT_TRUE(spinUntil([&] { return held.size() == 1; }));
    EXPECT_TRUE(t.state().isDisconnecting);
    runTask(t.notifier().disconnect());
    held.takeFirst()->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(spinUntil([&] { return unlinking.isDone(); }));
    EXPECT_EQ(t.asked(kDisconnect, "POST"), 1);
    // Unlinking leaves a default connection, not an empty optional, which would mean that no
    // status is known.
    EXPECT_EQ(t.state().connection, GoogleCalendarConnection());
    EXPECT_FALSE(t.state().isDisconnecting);
}

TEST(GoogleCalendarLink, TheSocketPortRenewsTheLinkWhichReadsTheStatusAgain) {
    CalendarHarness t;
    t.h.backend.onJson("GET", kStatus, 200, QJsonObject{{"data", QJsonArray{}}});
    t.h.backend.onJson("GET", kConnect, 200, QJsonObject{{"auth_url", "https://a.example"}});
    const ProviderSubscription watching = t.watchLoaded();
    ASSERT_EQ(runTask(t.notifier().connect()), std::optional<bool>(true));
    // Set before the invalidation, because the renewed notifier reads the status on its own.
    t.h.backend.onJson("GET", kStatus, 200, linked());

    // Drops the notifier whose isConnecting is true. The next state() call reaches its
    // replacement, which starts with that flag false and a status read under way, making two reads
    // in all.
    t.container.read(googleCalendarSocketPortProvider)->invalidateConnection();
    EXPECT_FALSE(t.state().isConnecting) << "a new notifier";
    EXPECT_TRUE(t.state().isLoading);
    ASSERT_TRUE(spinUntil([&] { return !t.state().isLoading; }));
    EXPECT_EQ(t.asked(kStatus), 2);
    EXPECT_TRUE(t.state().isConnected());
}

TEST(GoogleCalendarDisconnectSheetTest, ClosesWithAToastWhenUnlinkedAndStaysOpenOnAFailure) {
    // Lets the sheet open and close without the test waiting for a transition.
    Navigator::setAnimationsEnabled(false);
    for (const bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds ? "unlinked" : "refused");
        CalendarHarness t;
        t.h.backend.onJson("GET", kStatus, 200, linked());
        t.h.backend.onJson("POST", kDisconnect, succeeds ? 200 : 500,
                           QJsonObject{{"message", "server_busy"}});
        const ProviderSubscription watching = t.watchLoaded();
        // Declared after the harness, so the window and the sheet inside it are destroyed before
        // the container they use.
        QWidget window;
        window.resize(1280, 800);
        auto* navigator = new Navigator(&window);
        navigator->resize(window.size());
        auto* home = new QWidget;
        navigator->setHome(home);
        window.show();
        // Finishes when the sheet closes, so isDone() tells whether it is still open.
        TaskResult<void> shown(showGoogleCalendarDisconnectSheet(home, t.container));
        GoogleCalendarDisconnectSheet* sheet = nullptr;
        // The sheet is built while the event loop turns, so it is searched for again on each pass.
        ASSERT_TRUE(spinUntil([&] {
            sheet = navigator->findChild<GoogleCalendarDisconnectSheet*>();
            return sheet != nullptr;
        }));
        ASSERT_TRUE(sheet->disconnectButton()->isVisible());
        EXPECT_EQ(sheet->disconnectButton()->accessibleName(), QStringLiteral("Disconnect"));
        QTest::mouseClick(sheet->disconnectButton(), Qt::LeftButton);
        // Both outcomes show a toast, which makes it the common sign that the request has been
        // answered.
        ASSERT_TRUE(spinUntil([&] { return !t.toasts.shown.empty(); }));
        if (succeeds) {
            EXPECT_EQ(t.toasts.texts(), QStringList{"Google Calendar disconnected"});
            ASSERT_TRUE(spinUntil([&] { return shown.isDone(); }));
        } else {
            // Only the number of error toasts is checked, not their wording.
            EXPECT_EQ(t.toasts.texts(ToastKind::error).size(), 1);
            EXPECT_FALSE(t.state().error) << "cleared once shown";
            EXPECT_FALSE(shown.isDone());
            EXPECT_TRUE(sheet->disconnectButton()->isVisible());
            EXPECT_TRUE(t.state().isConnected());
        }
    }
}

// Uses the seeded dev backend instead of scripted replies, so linking and unlinking change stored
// state that later status reads return.
TEST(GoogleCalendarLink, TheDevBackendsConsentPageLinksTheAccountAndUnlinkingRemovesIt) {
    CalendarHarness t;
    seedWorld(t.h.backend);
    DevAccounts& accounts = DevAccounts::of(t.h.backend);
    DevAccounts::User* user =
        accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
    ASSERT_NE(user, nullptr);
    // Comes before watchLoaded(), so that the first status request is already made as this user.
    t.h.tokens->setToken(accounts.signIn(*user, QStringLiteral("calendar-device"),
                                         QStringLiteral("desktop"), QStringLiteral("Desk")));
    const ProviderSubscription watching = t.watchLoaded();
    // A present but unlinked connection shows that the status was read; isConnected() alone would
    // also be false without one.
    ASSERT_TRUE(t.state().connection.has_value());
    EXPECT_FALSE(t.state().isConnected());

    ASSERT_EQ(runTask(t.notifier().connect()), std::optional<bool>(true));
    ASSERT_EQ(t.launcher->launched.size(), 1);
    // The browser's part: the consent page links the account.
    QNetworkAccessManager browser;
    // Loads the launched address over HTTP, as the browser would. Until this request the account
    // is not linked on the server.
    QNetworkReply* page = browser.get(QNetworkRequest(QUrl(t.launcher->launched.first())));
    ASSERT_TRUE(spinUntil([page] { return page->isFinished(); }));
    EXPECT_EQ(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The caller has to release a finished reply; deleteLater() waits for the event loop, as Qt
    // advises.
    page->deleteLater();

    runTask(t.notifier().refreshAfterReturn());
    EXPECT_TRUE(t.state().isConnected());
    EXPECT_EQ(t.state().connection->email, user->email);

    runTask(t.notifier().disconnect());
    EXPECT_FALSE(t.state().isConnected());
    // The state after disconnect() could be a local change alone. A new notifier has to ask the
    // server again, which proves the link is gone there.
    t.container.invalidate(googleCalendarProvider);
    ASSERT_TRUE(spinUntil([&] { return !t.state().isLoading; }));
    EXPECT_FALSE(t.state().isConnected()) << "the server forgot the link too";
}
