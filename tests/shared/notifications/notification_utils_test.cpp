/*
 * Drives NotificationUtils from both ends: payloads go in through show or through a simulated
 * click, and the results are read from the recording service, the sound player, the captured log
 * and the providers. The showing tests cover suppression, sound choice, ids and failures; the tap
 * tests cover which tab, conversation and scroll target a payload leads to. Most tests are tables
 * whose rows share one fixture, so each loop clears or resets whatever the previous row could have
 * left behind. A few tests check plain functions and need no fixture.
 */
#include "notification_test_fixture.h"

#include "dev_log_capture.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/notification/domain/push_navigation_decision.h"
#include "l10n/app_localizations.h"
#include "shared/assets/asset_resolver.h"
#include "shared/enums/notification_sound.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/notifications/notification_desktop_layer.h"

#include <QJsonDocument>
#include <QWidget>

namespace {

// Text that does not parse, or whose root is no object, comes back as an empty object rather than
// an error, so a typo in a test payload shows up as a payload without keys.
QJsonObject parseObject(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Looks for the part anywhere in a line, so callers need not match a prefix or the payload printed
// after it.
bool anyLineContains(const QStringList& lines, const QString& part) {
    for (const QString& line : lines) {
        if (line.contains(part)) {
            return true;
        }
    }
    return false;
}

class NotificationUtilsTest : public NotificationTestBase {};

} // namespace

// No window source is installed here, so the slug comparison alone decides. The slug is taken from
// the conversation object, or from its JSON text, and action_url serves as a fallback when
// conversation is absent, is unreadable text or is an object with an empty slug.
// "/conversation/abc/messages" yields "abc", while "/chat/abc" yields nothing. A top-level
// conversationSlug is not considered, although a tap does route by it.
TEST_F(NotificationUtilsTest, PushForTheOpenConversationIsSuppressedByEachSlugRule) {
    struct Case {
        const char* activeSlug; // nullptr: preference absent
        const char* payload;
        bool suppressed;
    };
    const Case cases[] = {
        {"abc", R"({"conversation":{"slug":"abc"}})", true},
        {"abc", R"({"conversation":{"slug":"other"}})", false},
        {nullptr, R"({"conversation":{"slug":"abc"}})", false},
        {"", R"({"conversation":{"slug":"abc"}})", false},
        {"abc", R"({"conversation":"{\"slug\":\"abc\"}"})", true},
        // A JSON text with an empty slug names no conversation; action_url is not consulted.
        {"abc", R"({"conversation":"{\"slug\":\"\"}","action_url":"/conversation/abc"})", false},
        {"abc", R"({"conversation":"not json","action_url":"/conversation/abc/messages"})", true},
        {"abc", R"({"conversation":{"slug":""},"action_url":"/conversation/abc"})", true},
        {"abc", R"({"action_url":"/conversation/abc"})", true},
        {"abc", R"({"action_url":"/conversation/"})", false},
        {"abc", R"({"action_url":"/chat/abc"})", false},
        {"abc", R"({"conversationSlug":"abc"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        if (c.activeSlug) {
            setPref(QStringLiteral("active_chat_slug"), QString::fromUtf8(c.activeSlug));
        } else {
            // Rows share one preferences store, so "absent" needs a real removal; otherwise the
            // "abc" saved by an earlier row would still count as the open conversation.
            ASSERT_TRUE(
                runTask(prefs_->remove(QStringLiteral("active_chat_slug"))).value_or(false));
        }
        service_->shown.clear();
        player_->played.clear();
        // Created anew for each row, so the line looked for below can only come from this row's
        // call.
        DevLogCapture log;
        show(parseObject(c.payload));
        EXPECT_EQ(service_->shown.empty(), c.suppressed);
        // Suppression covers the sound as well as the notification: a row has either both or
        // neither.
        EXPECT_EQ(player_->played.isEmpty(), c.suppressed);
        EXPECT_EQ(anyLineContains(log.lines, QStringLiteral("suppressed: user is already viewing "
                                                            "this conversation (payload=")),
                  c.suppressed);
    }
}

TEST_F(NotificationUtilsTest, ShowsTitleBodyAndPayloadThenPlaysTheChosenSound) {
    setPref(QStringLiteral("notification_sound_id"), QStringLiteral("crystal_chime"));
    const QJsonObject payload = parseObject(R"({"id":"p-1","event":"user_mentioned"})");
    show(payload);
    ASSERT_EQ(service_->shown.size(), 1u);
    const RecordingNotificationService::Shown& shown = service_->shown.front();
    EXPECT_EQ(shown.title, QStringLiteral("title"));
    EXPECT_EQ(shown.body, QStringLiteral("body"));
    // Compared as parsed objects, so neither key order nor spacing in the payload text matters.
    EXPECT_EQ(QJsonDocument::fromJson(shown.payload.toUtf8()).object(), payload);
    EXPECT_EQ(shown.details, LocalNotificationDetails{});
    EXPECT_EQ(player_->played, QStringList{QStringLiteral("assets/sounds/crystal_chime.mp3")});
}

// Pins the defaults: with nothing stored, sounds are on and liquid_sync plays, and an unknown id
// such as "no_such_sound" falls back to the same sound. Switching sounds off silences the buzz
// too, even with a valid sound id stored.
TEST_F(NotificationUtilsTest, SoundPreferencesChooseWhatPlays) {
    struct Case {
        const char* soundOn; // nullptr: absent
        const char* soundId; // nullptr: absent
        const char* selected;
        const char* buzz;
    };
    const Case cases[] = {
        {nullptr, nullptr, "assets/sounds/liquid_sync.mp3", "assets/sounds/buzz_knock.wav"},
        {"true", "wizards_whisper", "assets/sounds/wizards_whisper.mp3",
         "assets/sounds/buzz_knock.wav"},
        {"true", "no_such_sound", "assets/sounds/liquid_sync.mp3", "assets/sounds/buzz_knock.wav"},
        {"false", "crystal_chime", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soundOn ? c.soundOn : "-") + "/" +
                     (c.soundId ? c.soundId : "-"));
        for (const auto& [key, value] : {std::pair{"notification_sound_on", c.soundOn},
                                         {"notification_sound_id", c.soundId}}) {
            if (value) {
                setPref(QString::fromUtf8(key), QString::fromUtf8(value));
            } else {
                // The first row removes keys that were not stored before, so removal has to report
                // success for an absent key as well.
                ASSERT_TRUE(runTask(prefs_->remove(QString::fromUtf8(key))).value_or(false));
            }
        }
        player_->played.clear();
        service_->shown.clear();
        show(parseObject(R"({"id":"x"})"));
        // Goes to the same player as the notification above, so the list holds the chosen sound
        // first and the buzz second.
        ASSERT_TRUE(runTask(NotificationUtils::playBuzzSound()).has_value());
        // Sounds off still shows the notification with the same presentation.
        ASSERT_EQ(service_->shown.size(), 1u);
        EXPECT_EQ(service_->shown.front().details, LocalNotificationDetails{});
        // Built in playing order, and left empty for the row with sounds off, which also rules out
        // extra sounds.
        QStringList expected;
        if (c.selected) {
            expected << QString::fromUtf8(c.selected);
        }
        if (c.buzz) {
            expected << QString::fromUtf8(c.buzz);
        }
        EXPECT_EQ(player_->played, expected);
    }
}

TEST_F(NotificationUtilsTest, EverySoundHasAnAssetAndALabel) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    QStringList labels;
    // Walks the values the class itself offers, so a newly added sound is checked for an asset
    // here, and then fails the label list below until that list is extended.
    for (const NotificationSound sound : NotificationSound::values()) {
        EXPECT_FALSE(AssetResolver::resolve(sound.asset()).isEmpty())
            << sound.asset().toStdString();
        // The id is what the preference stores, so it has to lead back to the same sound after
        // saving and loading.
        EXPECT_EQ(NotificationSound::fromId(sound.id()), sound);
        // Sound names are treated as proper names: both languages must show the same text.
        EXPECT_EQ(sound.label(en), sound.label(my));
        labels << sound.label(en);
    }
    // Fixes the order of values() as well as the wording.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Liquid Sync"), QStringLiteral("Crystal Chime"),
                                   QStringLiteral("Wizard's Whisper")}));
    EXPECT_FALSE(AssetResolver::resolve(buzzSoundAsset()).isEmpty());
    EXPECT_EQ(NotificationSound::fromId(std::nullopt), NotificationSound::liquidSync);
}

// An id derived from the push id lets a repeated push take the place of the earlier one, and lets
// a later cancel find it without any stored mapping in the caller.
TEST_F(NotificationUtilsTest, SamePushIdReplacesAndCancelsByPushId) {
    show(parseObject(R"({"id":"call_7","type":"incoming_call"})"));
    show(parseObject(R"({"id":"call_7","type":"incoming_call"})"));
    show(parseObject(R"({"id":"other"})"));
    ASSERT_EQ(service_->shown.size(), 3u);
    EXPECT_EQ(service_->shown[0].id, service_->shown[1].id);
    EXPECT_NE(service_->shown[0].id, service_->shown[2].id);
    // Three calls were recorded, but the second "call_7" replaced the first, leaving "call_7" and
    // "other". Cancelling "call_7" then leaves one.
    EXPECT_EQ(service_->visible.size(), 2u);
    for (const auto& shown : service_->shown) {
        EXPECT_GE(shown.id, 0);
    }

    ASSERT_TRUE(runTask(NotificationUtils::cancelForPushId(QStringLiteral("call_7"))).has_value());
    ASSERT_EQ(service_->cancelled.size(), 1u);
    EXPECT_EQ(service_->cancelled.front(), service_->shown[0].id);
    EXPECT_EQ(service_->visible.size(), 1u);

    // Without an id (or with one that is not a text) the ids count up.
    const int first = NotificationUtils::notificationIdFor(QJsonObject{});
    // Only the differences are checked, so no starting value is assumed. If the first call
    // returned 5, the number 12 as id would give 6 and the empty text 7.
    const int second = NotificationUtils::notificationIdFor(parseObject(R"({"id":12})"));
    const int third = NotificationUtils::notificationIdFor(parseObject(R"({"id":""})"));
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, second + 1);
}

TEST_F(NotificationUtilsTest, AFailingServiceReachesTheCallerOfShow) {
    service_->failShow = true;
    // Held as a TaskResult so that the failure itself can be examined after the task is done.
    TaskResult<void> result(NotificationUtils::showNotificationWithActions(
        QStringLiteral("b"), parseObject(R"({"id":"x"})"), QStringLiteral("t")));
    // Runs the event loop until the task finishes, for at most 5000 ms, so a task that hangs fails
    // the test instead of blocking it.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return result.isDone(); }, 5000));
    EXPECT_TRUE(result.hasFailed());
    // A notification that could not be shown must not make a sound either.
    EXPECT_TRUE(player_->played.isEmpty());
}

// Checks that the layer passes its calls on to the same service the static functions use, with
// title and body in the right places.
TEST_F(NotificationUtilsTest, TheDesktopLayerShowsThroughTheUtilities) {
    NotificationDesktopLayer layer;
    ASSERT_TRUE(runTask(layer.initialize()).has_value());
    EXPECT_EQ(service_->initializeCount, 1);
    // The body comes first and the title third; both are texts, so swapping them would still
    // compile. The check for "Ann" as title catches that.
    ASSERT_TRUE(runTask(layer.showNotificationWithActions(QStringLiteral("Incoming call"),
                                                          parseObject(R"({"id":"call_1"})"),
                                                          QStringLiteral("Ann"), QString()))
                    .has_value());
    ASSERT_TRUE(runTask(layer.cancelForPushId(QStringLiteral("call_1"))).has_value());
    ASSERT_EQ(service_->shown.size(), 1u);
    EXPECT_EQ(service_->shown.front().title, QStringLiteral("Ann"));
    // The cancel names only the push id "call_1", and has to arrive as the very number the
    // notification was shown with.
    EXPECT_EQ(service_->cancelled, std::vector<int>{service_->shown.front().id});
}

// Opening needs both a non-empty slug and one of the message events, compared without regard to
// case, so "User_Mentioned" counts. Anything else gives the default decision, even when a message
// id is present, as with "task_assigned" and "m".
TEST(PushNavigationDecisionTest, OnlyMessageEventsWithASlugOpenAConversation) {
    struct Case {
        std::optional<QString> slug;
        std::optional<QString> event;
        // An empty text is treated like a missing id: the "message_replied" row passes QString()
        // and expects nullopt in the decision.
        std::optional<QString> messageId;
        PushNavigationDecision expected;
    };
    const QString s = QStringLiteral("s");
    const Case cases[] = {
        {s, QStringLiteral("private_message_received"), std::nullopt, {s, std::nullopt, true}},
        {s, QStringLiteral("User_Mentioned"), QStringLiteral("m"), {s, QStringLiteral("m"), true}},
        {s, QStringLiteral("message_replied"), QString(), {s, std::nullopt, true}},
        {s, QStringLiteral("message_commented"), std::nullopt, {s, std::nullopt, true}},
        {s, QStringLiteral("MESSAGE_BUZZED"), std::nullopt, {s, std::nullopt, true}},
        {s, QStringLiteral("task_assigned"), QStringLiteral("m"), {}},
        {s, std::nullopt, std::nullopt, {}},
        {QString(), QStringLiteral("user_mentioned"), std::nullopt, {}},
        {std::nullopt, QStringLiteral("user_mentioned"), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.value_or(QStringLiteral("-")).toStdString());
        EXPECT_EQ(decidePushNavigation(c.slug, c.event, true, c.messageId), c.expected);
    }
}

// Sends payloads through the service's click and reads the outcome from the providers, so the
// listener, the decoding, the decision and the opener are exercised together.
TEST_F(NotificationUtilsTest, ATapOpensTheConversationItIsAbout) {
    ASSERT_TRUE(runTask(NotificationUtils::initialize()).has_value());
    NotificationUtils::startListeningToTaps();
    NotificationUtils::startListeningToTaps(); // started once: one route per tap
    // A desktop-sized window: the conversation is selected in the chat section.
    QWidget screen;
    screen.resize(1280, 800);
    screen.show();
    NotificationUtils::setTapContextSource([&screen] { return &screen; });

    struct Case {
        const char* name;
        const char* payload;
        // The tab after the tap. AppTab::settings is the tab each row starts on, so expecting it
        // means that the tap navigated nowhere.
        AppTab tab;
        // Set when the payload carries a message id as well as a slug. In the mention row
        // message_id is null, so messageId supplies "m2", and the slug "s2" is cut out of
        // "/conversation/s2/x". The conversationSlug row has no message id and therefore no
        // target.
        std::optional<ChatScrollTarget> scrollTarget;
        // A conversation given as JSON text opens nothing, unlike in suppression, where the text
        // is decoded; the tap then ends on the notifications tab, as it does for an event that is
        // not about a message.
        const char* openedSlug; // nullptr: no conversation opened
        bool buzz;
    };
    // Each payload says the conversation is no client's: an unknown flag or a client
    // conversation makes the opener look the row up in (or load) the conversation lists,
    // which the opener's own tests cover over the fake backend.
    const Case cases[] = {
        {"buzz",
         R"({"event":"message_buzzed","conversation":{"slug":"s1","id":"c1","is_external_enabled":0},"message_id":"m1"})",
         AppTab::chat, ChatScrollTarget{QStringLiteral("m1"), QStringLiteral("s1")}, "s1", true},
        {"mention via action_url",
         R"({"event":"USER_MENTIONED","action_url":"/conversation/s2/x","message_id":null,"messageId":"m2","is_external_enabled":false})",
         AppTab::chat, ChatScrollTarget{QStringLiteral("m2"), QStringLiteral("s2")}, "s2", false},
        {"message via conversationSlug",
         R"({"event":"private_message_received","conversationSlug":"s3","is_external_enabled":"0"})",
         AppTab::chat, std::nullopt, "s3", false},
        {"other event", R"({"event":"task_assigned","conversation":{"slug":"s4"}})",
         AppTab::notifications, std::nullopt, nullptr, false},
        {"conversation as text is not decoded for routing",
         R"({"event":"private_message_received","conversation":"{\"slug\":\"s5\"}"})",
         AppTab::notifications, std::nullopt, nullptr, false},
        {"incoming call without a conversation", R"({"type":"incoming_call","id":"call_1"})",
         AppTab::settings, std::nullopt, nullptr, false},
        {"undecodable", R"({"event":)", AppTab::settings, std::nullopt, nullptr, false},
        {"not a map", R"(["user_mentioned"])", AppTab::settings, std::nullopt, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        container_->read(selectedTabProvider).select(AppTab::settings);
        // Cleared so that a target left by the previous row cannot pass for one set by this tap.
        container_->read(pendingChatScrollTargetProvider).set(std::nullopt);
        // Kept by value: the notifier is not reset between rows, so a buzz is recognised by the
        // state having changed, not by it being non-empty.
        const BuzzState buzzBefore = container_->read(buzzNotifierProvider).state();
        DevLogCapture log;
        service_->click(QString::fromUtf8(c.payload));
        EXPECT_EQ(container_->read(selectedTabProvider).state(), c.tab);
        EXPECT_EQ(container_->read(pendingChatScrollTargetProvider).state(), c.scrollTarget);
        // Exactly one line per click shows that the second startListeningToTaps added no further
        // handler. Payloads that cannot be decoded are logged here too.
        EXPECT_EQ(
            log.lines.filter(QStringLiteral("notification tap (foreground): payload=")).size(), 1);
        const QStringList opened =
            log.lines.filter(QStringLiteral("[ChatShell] opening conversation"));
        if (c.openedSlug) {
            // Fatal, because front() below must not be called on an empty list.
            ASSERT_EQ(opened.size(), 1);
            // The colon closes the slug, so "s1" would not match a line about "s10".
            EXPECT_TRUE(opened.front().contains(QStringLiteral("conversation ") +
                                                QString::fromUtf8(c.openedSlug) +
                                                QLatin1Char(':')));
            // The chat section opens it in the chat list.
            EXPECT_EQ(container_->read(selectedChatProvider).state(),
                      QString::fromUtf8(c.openedSlug));
            EXPECT_EQ(container_->read(chatReportJumpToTabProvider).state(), 0);
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        // A buzz opened from the notification centre outlines its message and rings its
        // conversation (the tap does not make it the active one).
        const BuzzState& buzz = container_->read(buzzNotifierProvider).state();
        EXPECT_EQ(buzz != buzzBefore, c.buzz);
        if (c.buzz) {
            // The ids are fixed here because only the first row of the table expects a buzz.
            EXPECT_TRUE(buzz.highlightedMessageIds.contains(QStringLiteral("m1")));
            EXPECT_TRUE(buzz.buzzingSlugs.contains(QStringLiteral("s1")));
        }
    }
    // Repeats the undecodable row, this time for its message: the payload breaks off after the
    // colon, and the tap must leave a trace in the log rather than fail silently.
    DevLogCapture log;
    service_->click(QStringLiteral("{\"event\":"));
    EXPECT_TRUE(
        anyLineContains(log.lines, QStringLiteral("failed to decode notification payload: ")));
}

TEST_F(NotificationUtilsTest, ATapWithoutANavigatorDoesNothing) {
    // Replaces the fixture's source with one that yields no container, as when a tap arrives
    // before there is anything to navigate in.
    NotificationUtils::setTapContainerSource([] { return nullptr; });
    container_->read(selectedTabProvider).select(AppTab::settings);
    // With a container this event would switch to the notifications tab, so staying on settings
    // shows that the call returned early.
    NotificationUtils::navigateFromPayload(QStringLiteral(R"({"event":"task_assigned"})"));
    EXPECT_EQ(container_->read(selectedTabProvider).state(), AppTab::settings);
}

TEST(NotificationHashTest, StableHashIsFnv1aOverUtf16Units) {
    // With no units to mix in, the result is the 32-bit FNV offset basis, written as eight
    // lowercase hex digits.
    EXPECT_EQ(NotificationUtils::stableHash(QString()), QStringLiteral("811c9dc5"));
    EXPECT_EQ(NotificationUtils::stableHash(QStringLiteral("a")), QStringLiteral("e40c292c"));
    EXPECT_EQ(NotificationUtils::stableHash(QStringLiteral("foobar")), QStringLiteral("bf9cf968"));
    // The ASCII samples give the same hash per byte and per UTF-16 unit. This one tells the two
    // apart: the emoji is two units in UTF-16 but four bytes in UTF-8.
    EXPECT_EQ(NotificationUtils::stableHash(QStringLiteral("é😀")), QStringLiteral("44cc4da1"));

    // The extension is returned in lower case with its dot, and only for png, jpeg, jpg and gif.
    // Only the last suffix of the file name counts: "/a/b.png.txt" ends in .txt and gives nothing,
    // and the dot in the folder of "/a.png/b" is ignored.
    const std::pair<const char*, const char*> extensions[] = {
        {"/a/b.PNG", ".png"}, {"/a/b.jpeg", ".jpeg"}, {"/a/b.Jpg", ".jpg"}, {"/a/b.gif", ".gif"},
        {"/a/b.webp", ""},    {"/a/b", ""},           {"/a.png/b", ""},     {"/a/b.png.txt", ""},
    };
    for (const auto& [path, extension] : extensions) {
        EXPECT_EQ(NotificationUtils::imageExtension(QString::fromUtf8(path)),
                  QString::fromUtf8(extension))
            << path;
    }
}

// A matching slug is not enough when a window source exists: it must also report the window as
// active, since a conversation open in a background window is not being read.
TEST_F(NotificationUtilsTest, TheOpenConversationIsSuppressedOnlyWhileTheWindowIsActive) {
    struct Case {
        const char* what;
        const char* payloadSlug;
        // With nullopt the slug decides alone, so the last row is suppressed just like the focused
        // one.
        std::optional<bool> windowActive; // nullopt: no window source installed
        bool suppressed;
    };
    const Case cases[] = {
        {"open and focused", "sales-team", true, true},
        {"open, window in the background", "sales-team", false, false},
        {"another conversation, focused", "other", true, false},
        {"open, no window source", "sales-team", std::nullopt, true},
    };
    // Stored once, as the rows vary only the payload and the window.
    setPref(QStringLiteral("active_chat_slug"), QStringLiteral("sales-team"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.windowActive) {
            // The flag is copied into the callback, which therefore does not refer back to the
            // table row.
            NotificationUtils::setWindowActiveSource([active = *c.windowActive] { return active; });
        } else {
            // An empty function means "no source", which is not the same as a source that returns
            // false: the former suppresses the open conversation, the latter shows it.
            NotificationUtils::setWindowActiveSource({});
        }
        service_->shown.clear();
        show(
            QJsonObject{{"conversation", QJsonObject{{"slug", QString::fromUtf8(c.payloadSlug)}}}});
        EXPECT_EQ(service_->shown.empty(), c.suppressed);
    }
    // The fixture's TearDown does not reset this hook, so the test has to leave it empty itself. A
    // leftover source returning false would turn off suppression in later tests of the same
    // process.
    NotificationUtils::setWindowActiveSource({});
}
