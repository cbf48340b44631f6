/*
 * Drives the share-intent and calendar-return listeners end to end over an in-process messenger on
 * which the test also plays the host. Each test reads a listener provider to start it, then sends
 * channel messages or delivers links and checks the resulting provider state, notifier builds,
 * toasts and exact log lines. Channel traffic is queued, so results that depend on it are checked
 * after pumping the event loop, while links given to deliver() are acted on at once. The fixture
 * installs process-wide instances before it builds the container and takes them down in the
 * opposite sense, container first.
 */
#include "dev_log_capture.h"
#include "silent_report_scope.h"
#include "test_dirs.h"

#include "core/deep_link/app_links.h"
#include "core/deep_link/deep_link_providers.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/presentation/session_providers.h"
#include "features/calendar/domain/repositories/google_calendar_repository.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/app_messenger.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/toast_overlay_service.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"
#include "framework/channels/method_channel.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the title and kind of each toast in order, so tests can check both the count and the
// wording without an overlay.
class RecordedToasts final : public ToastOverlayService {
public:
    ToastHandle show(const ToastRequest& request) override {
        shown.append({request.title.text, request.kind});
        // The handle is the size after the append: the first toast gets 1, the second 2, and no
        // handle is 0.
        return {int(shown.size())};
    }
    void dismiss(ToastHandle) override {}
    bool contains(ToastHandle) const override { return false; }

    QList<std::pair<QString, ToastKind>> shown;
};

// Counts the reads of the calendar connection that the stand-in would make.
// The link's server side, never linked: the listeners' tests only count renewals.
class UnlinkedCalendarRepository final : public GoogleCalendarRepository {
public:
    // Succeeds with a default-constructed connection, so the real notifier code can build without
    // a network.
    QCoro::Task<Result<GoogleCalendarConnection>> getStatus() override {
        co_return Success<GoogleCalendarConnection>{};
    }
    QCoro::Task<Result<QString>> getConnectUrl() override { co_return Failure{"not here"}; }
    QCoro::Task<Result<void>> disconnect() override { co_return Failure{"not here"}; }
};

// Runs the real notifier's build and counts it. The counter belongs to the fixture and is reached
// by pointer, so the total survives a notifier being replaced.
class CountingCalendarNotifier final : public GoogleCalendarNotifier {
public:
    explicit CountingCalendarNotifier(int* builds) : builds_(builds) {}

protected:
    GoogleCalendarState build(Ref& ref) override {
        // Counted before the base build runs, so a rebuild is recorded whatever state that build
        // returns.
        ++*builds_;
        return GoogleCalendarNotifier::build(ref);
    }

private:
    int* builds_;
};

// Builds the map a host sends for a share. Empty file names are passed through as they are, and
// without a text the "text" key is absent rather than null, so tests can tell a missing text from
// a blank one. The MIME type is the same for every file.
EncodableMap shareMap(const QStringList& files, const std::optional<QString>& text) {
    EncodableList list;
    for (const QString& file : files) {
        list.emplace_back(file);
    }
    EncodableMap map{{"filePaths", list}, {"mimeType", "image/png"}};
    if (text) {
        map.emplace("text", *text);
    }
    return map;
}

// One session container on a messenger that App and a test "host" share, with the links
// facility of the test.
class DeepLinkListenerTest : public ::testing::Test {
protected:
    // The preferences, messenger and toast service are global instances, so they are in place
    // before the container exists and any provider can look them up.
    void SetUp() override {
        Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                                   QStringLiteral("0123456789abcdef"));
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath("prefs.json"));
        runTask(prefs_->init());
        SharedPrefUtils::setInstance(prefs_);
        setAppMessenger(&messenger);
        AppToast::setOverlayService(&toasts);
        // Both sides must meet in the same objects: the links override is the fixture's own
        // instance, so a test's deliver() reaches the listeners created in this container.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
            appLinksProvider.overrideWithValue(links),
            googleCalendarRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<GoogleCalendarRepository>(
                    std::make_shared<UnlinkedCalendarRepository>())),
            googleCalendarProvider.overrideWith(
                [this] { return std::make_unique<CountingCalendarNotifier>(&calendarBuilds); }),
        });
    }
    void TearDown() override {
        // Goes first, while the messenger, toast service and preferences that its providers may
        // still use during disposal are installed.
        container.reset();
        // One test attaches a navigator that lives on its own stack, so the key is cleared before
        // the next test starts.
        navigatorKey.attach(nullptr);
        AppToast::setOverlayService(nullptr);
        setAppMessenger(nullptr);
        SharedPrefUtils::setInstance(nullptr);
        Env::clearOverridesForTesting();
    }

    // Signs in through the container's session notifier and waits for the save to finish, so
    // listeners in the same container see the session change. User "7" gets the token "token-7".
    void signIn(const QString& userId) {
        LoginResponse reply;
        reply.token = QStringLiteral("token-") + userId;
        User user;
        user.id = userId;
        user.name = QStringLiteral("Aye Chan");
        reply.user = user;
        runTask(container->read(sessionProvider).saveSession(reply));
    }

    // Channel messages are queued: lets every one in flight arrive.
    static void settle() {
        // Handling one message can queue another, such as a reply to a call, so a single pass
        // might stop halfway through an exchange.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void hostSendsShare(const EncodableMap& map) {
        // The outcome itself is ignored: hostAnswers rises for a success, an error or an
        // unimplemented call alike.
        hostChannel().invokeMethod(QStringLiteral("onShare"), map,
                                   [this](const MethodCallOutcome&) { ++hostAnswers; });
        settle();
    }

    // Stands in for a host that implements the channel's pull: counts the pulls and answers
    // each with `answer`.
    void hostAnswersPulls(std::function<void(std::unique_ptr<MethodResult>&)> answer) {
        // A second call replaces the earlier answer, which lets one test try several replies. The
        // handler goes on the same messenger and channel name that the listener uses, so tests
        // that call this do not send shares from the host afterwards.
        hostChannel().setMethodCallHandler(
            [this, answer](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                if (call.method == QLatin1String("getInitialShare")) {
                    ++pulls;
                    answer(result);
                }
            });
    }

    // A new channel object for each use is enough, because handlers are registered with the
    // messenger and outlive the temporary.
    MethodChannel hostChannel() { return MethodChannel(&messenger, shareIntentChannelName()); }

    std::optional<SharePayload> incoming() {
        return container->read(incomingSharePayloadProvider).state();
    }

    TestDirs dirs_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    BinaryMessenger messenger;
    std::shared_ptr<AppLinks> links = std::make_shared<AppLinks>();
    RecordedToasts toasts;
    int calendarBuilds = 0;
    int hostAnswers = 0;
    int pulls = 0;
    // Declared last, so it would also be destroyed before the messenger, links and counters above
    // it that its overrides refer to.
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(DeepLinkListenerTest, ShareFromTheHostReachesTheSignedInUser) {
    signIn(QStringLiteral("7"));
    DevLogCapture log;
    // Reading the provider creates the listener, which must happen before the host sends anything.
    container->read(shareIntentListenerProvider);
    settle();

    // The empty file name is discarded on the way in, so two entries become one file, both in the
    // payload and in the logged count.
    hostSendsShare(shareMap({"/tmp/a.png", ""}, QStringLiteral("look")));
    EXPECT_EQ(hostAnswers, 1) << "the host's call is answered";
    EXPECT_EQ(incoming(), (SharePayload{{"/tmp/a.png"}, QStringLiteral("look"), "image/png"}));
    EXPECT_TRUE(log.lines.contains("ShareIntentListener: Share received: 1 file(s), text=true"))
        << log.lines.join('\n').toStdString();

    // What the main layout does once it has taken the share.
    container->read(incomingSharePayloadProvider).set(std::nullopt);
    // Text made of whitespace counts as no text. The state was cleared just before, so a payload
    // seen below could come only from these two calls.
    hostSendsShare(shareMap({}, QStringLiteral(" \n ")));
    hostSendsShare(shareMap({}, std::nullopt));
    EXPECT_FALSE(incoming()) << "a share without files or text is dropped";

    // Calls other than "onShare" are not taken as shares.
    hostChannel().invokeMethod(QStringLiteral("somethingElse"), shareMap({"/tmp/x"}, {}));
    settle();
    EXPECT_FALSE(incoming());
}

// A share that arrives without a session is held by the listener and handed over by the next
// sign-in, after which it is forgotten.
TEST_F(DeepLinkListenerTest, ShareArrivingSignedOutIsOfferedOnceAfterSignIn) {
    DevLogCapture log;
    container->read(shareIntentListenerProvider);
    settle();

    const EncodableMap map = shareMap({"/tmp/report.pdf"}, std::nullopt);
    hostSendsShare(map);
    EXPECT_FALSE(incoming());
    EXPECT_TRUE(log.lines.contains("ShareIntentListener: Share arrived signed out — deferred"));

    signIn(QStringLiteral("7"));
    // No settle() is needed here: the payload is published by the time the sign-in has completed.
    EXPECT_EQ(incoming(), SharePayload::fromChannel(map));
    // Clearing the state makes a second delivery visible; otherwise the old payload would hide it.
    container->read(incomingSharePayloadProvider).set(std::nullopt);

    // Later session changes, even another user, find nothing waiting.
    signIn(QStringLiteral("7"));
    signIn(QStringLiteral("8"));
    EXPECT_FALSE(incoming());
}

// With no handler on the host side the pull cannot be answered. That is treated as nothing
// waiting, not as a failure, so no error line may appear.
TEST_F(DeepLinkListenerTest, WithoutAHostHandlerThePullEndsSilently) {
    signIn(QStringLiteral("7"));
    DevLogCapture log;
    container->read(shareIntentListenerProvider);
    links->deliver(QUrl(QStringLiteral("velmora://share")));
    settle();
    EXPECT_FALSE(incoming());
    EXPECT_TRUE(log.lines.filter("Failed to read").isEmpty()) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.contains(
        "ShareIntentListener: Share doorbell rung (velmora://share) — re-pulling"));
}

TEST_F(DeepLinkListenerTest, TheDoorbellPullsTheWaitingShareOnce) {
    signIn(QStringLiteral("7"));
    container->read(shareIntentListenerProvider);
    // Lets the listener's start-up traffic run out before the host handler exists, so that pulls
    // counts just what the link triggers.
    settle();
    hostAnswersPulls([](std::unique_ptr<MethodResult>& result) {
        result->success(shareMap({"/tmp/door.png"}, std::nullopt));
    });

    // The query does not stop the link from matching as a doorbell.
    links->deliver(QUrl(QStringLiteral("velmora://share?token=abc")));
    settle();
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(incoming(), (SharePayload{{"/tmp/door.png"}, std::nullopt, "image/png"}));

    // Other links are not doorbells.
    for (const char* other : {"velmora://calendar", "https://share", "mailto:share@x.org"}) {
        // Scheme and host must both match: the first link has the right scheme with another host,
        // the second the right host with another scheme, and the third neither.
        links->deliver(QUrl(QString::fromLatin1(other)));
    }
    settle();
    EXPECT_EQ(pulls, 1);
}

TEST_F(DeepLinkListenerTest, APullThatFailsIsLoggedAndANullReplyMeansNothingWaits) {
    signIn(QStringLiteral("7"));
    container->read(shareIntentListenerProvider);
    settle();
    DevLogCapture log;

    // success() without a value is the null reply.
    hostAnswersPulls([](std::unique_ptr<MethodResult>& result) { result->success(); });
    links->deliver(QUrl(QStringLiteral("velmora://share")));
    settle();
    EXPECT_FALSE(incoming());
    EXPECT_TRUE(log.lines.filter("Failed to read").isEmpty());

    hostAnswersPulls([](std::unique_ptr<MethodResult>& result) {
        result->error(QStringLiteral("io"), QStringLiteral("disk gone"));
    });
    links->deliver(QUrl(QStringLiteral("velmora://share")));
    settle();
    // The log line carries the error code "io" and leaves out the message "disk gone".
    EXPECT_TRUE(log.lines.contains("ShareIntentListener: Failed to read the launching share: io"))
        << log.lines.join('\n').toStdString();
}

TEST_F(DeepLinkListenerTest, DisposedListenerLetsGoOfTheChannelAndTheLinks) {
    signIn(QStringLiteral("7"));
    container->read(shareIntentListenerProvider);
    settle();
    // Proves the handler was registered, so that its absence after dispose() means something.
    EXPECT_TRUE(messenger.hasMessageHandler(shareIntentChannelName()));

    container->dispose();
    EXPECT_FALSE(messenger.hasMessageHandler(shareIntentChannelName()));
    // Capture starts after disposal, so a line here could come only from a listener still
    // connected to the links.
    DevLogCapture log;
    links->deliver(QUrl(QStringLiteral("velmora://share")));
    settle();
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
}

TEST_F(DeepLinkListenerTest, ANewSessionKeepsTheChannelWhenTheOldOneGoesAfterIt) {
    container->read(shareIntentListenerProvider);
    // The second container shares the links and messenger but has its own secure store, so it
    // starts without the first one's session and signs in separately below.
    ProviderContainer next(std::vector<ProviderOverride>{
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
        appLinksProvider.overrideWithValue(links),
    });
    next.read(shareIntentListenerProvider);
    // The old listener goes after the new one has taken the channel name. Its clean-up must leave
    // the newer handler alone, or shares would stop arriving after a change of session.
    container->dispose();
    EXPECT_TRUE(messenger.hasMessageHandler(shareIntentChannelName()));

    LoginResponse reply;
    reply.token = QStringLiteral("t");
    reply.user = User();
    reply.user->id = QStringLiteral("9");
    runTask(next.read(sessionProvider).saveSession(reply));
    hostSendsShare(shareMap({"/tmp/n.png"}, std::nullopt));
    EXPECT_TRUE(next.read(incomingSharePayloadProvider).state());
    next.dispose();
}

TEST_F(DeepLinkListenerTest, CalendarReturnReloadsTheConnectionAndSaysSo) {
    // The subscription keeps the provider alive and builds it at once, giving the count of 1.
    // While it is held, an invalidation rebuilds immediately, so the counts below need no
    // settle().
    const ProviderSubscription calendar = container->listen(googleCalendarProvider, [] {});
    ASSERT_EQ(calendarBuilds, 1);
    container->read(deepLinkListenerProvider);
    DevLogCapture log;

    // No navigator: the reload happens without a toast.
    links->deliver(QUrl(QStringLiteral("velmora://calendar?code=4/0AbC&state=s")));
    EXPECT_EQ(calendarBuilds, 2);
    EXPECT_TRUE(toasts.shown.isEmpty());
    ASSERT_EQ(log.lines.size(), 1);
    // The logged link has lost its query, which keeps the authorization code and state out of the
    // log.
    EXPECT_EQ(log.lines.first(), "[DeepLink] calendar return bounce (velmora://calendar) — "
                                 "invalidating googleCalendarProvider");

    Navigator navigator;
    navigatorKey.attach(&navigator);
    links->deliver(QUrl(QStringLiteral("velmora://calendar")));
    EXPECT_TRUE(toasts.shown.isEmpty()) << "a navigator without texts shows nothing";

    // Gives the navigator a source of localized texts, which is what the toast was missing in the
    // delivery above.
    auto* scope = new AppLocalizationsScope(&navigator, AppLocalizationsScope::Kind::Local);
    links->deliver(QUrl(QStringLiteral("velmora://calendar")));
    scope->setLocale(AppLocale::myanmar());
    // Matching ignores letter case and a trailing slash. The toast text is looked up at delivery,
    // so it follows the locale set one line earlier.
    links->deliver(QUrl(QStringLiteral("VELMORA://Calendar/")));
    // One initial build plus four returns: without a navigator, without texts, and one in each
    // locale. Only the last two produced toasts.
    EXPECT_EQ(calendarBuilds, 5);
    ASSERT_EQ(toasts.shown.size(), 2);
    EXPECT_EQ(toasts.shown[0],
              std::pair(QStringLiteral("Google Calendar connected"), ToastKind::success));
    EXPECT_EQ(toasts.shown[1].first, QStringLiteral("Google Calendar ချိတ်ဆက်ပြီးပါပြီ"));

    for (const char* other : {"velmora://share", "https://calendar", "velmora://calendars"}) {
        // "calendars" shows that the host is compared whole, not by prefix.
        links->deliver(QUrl(QString::fromLatin1(other)));
    }
    EXPECT_EQ(calendarBuilds, 5) << "other links are not calendar returns";
    EXPECT_EQ(toasts.shown.size(), 2);
}

TEST_F(DeepLinkListenerTest, LinksAndErrorsFromTheHostChannelReachTheListeners) {
    // Without the host's channel the facility stays quiet and reports nothing.
    QStringList errors;
    QObject::connect(links.get(), &AppLinks::linkStreamError,
                     [&errors](const QString& code) { errors.append(code); });
    // With no stream handler on the messenger the attempt fails quietly, and listenTo() can be
    // called again later.
    links->listenTo(&messenger);
    settle();
    EXPECT_FALSE(links->isListening());
    EXPECT_TRUE(errors.isEmpty());

    // The host side of the link channel, as the program serves it.
    std::unique_ptr<EventSink> sink;
    EventChannel(&messenger, AppLinks::channelName())
        .setStreamHandler(
            [&sink](const EncodableValue&,
                    std::unique_ptr<EventSink> events) -> std::optional<StreamHandlerError> {
                // Keeping the sink lets the test push events after the listen call has returned.
                sink = std::move(events);
                return std::nullopt;
            });
    links->listenTo(&messenger);
    // The listen request is queued, so the sink appears only once the event loop has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink != nullptr; }));
    EXPECT_TRUE(links->isListening());

    signIn(QStringLiteral("7"));
    const ProviderSubscription calendar = container->listen(googleCalendarProvider, [] {});
    container->read(deepLinkListenerProvider);
    container->read(shareIntentListenerProvider);
    DevLogCapture log;
    sink->success("velmora://calendar?code=secret");
    // A value that is not a string cannot be read as a link; it is dropped with a log line and the
    // stream goes on.
    sink->success(42);
    sink->success("velmora://share");
    sink->error(QStringLiteral("broken"));
    // The error was sent last, so once it has arrived the three events before it have been handled
    // too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(calendarBuilds, 2);
    // The order is part of the check. The calendar listener was created first and so reports the
    // stream error first, and the doorbell's unanswered pull adds no line of its own.
    EXPECT_EQ(
        log.lines,
        (QStringList{"[DeepLink] calendar return bounce (velmora://calendar) — invalidating "
                     "googleCalendarProvider",
                     "[AppLinks] dropped an unreadable link",
                     "ShareIntentListener: Share doorbell rung (velmora://share) — re-pulling",
                     "[DeepLink] link stream error: broken",
                     "ShareIntentListener: Share link stream error: broken"}));
}

} // namespace
