/*
 * Tests the mention picker's notifier: text with an @ opens it, its rows come from the local cache
 * or the list endpoint, and a freshness check goes out as a socket whisper with an HTTP check as
 * fallback. Building a picker over a filled cache starts that check at once, so seedCache and
 * connectSocket have to run before picker(). Timers move only with h.advance, while
 * SocketHarness::spin lets real events arrive. Socket replies are simulated by setting the check
 * result provider. The last two tests call the static matcher without the fixture.
 */
#include "conversation_providers_fixture.h"

#include "core/socket/families/socket_family_signals.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_subscription.h"

#include <QJsonArray>

namespace {

constexpr char kMentionSlug[] = "team-room";
constexpr char kCheckWhisper[] = "client-mentionable-users-check";

QJsonObject mentionCandidate(const QString& id, const QString& name, const QString& updatedAt) {
    return QJsonObject{
        {"id", id}, {"name", name}, {"email", id + "@example.test"}, {"updated_at", updatedAt}};
}

// An empty tail gives the list endpoint, "/check" the check endpoint of the same slug. The backend
// counts requests by path, so the two are counted apart.
QString mentionPath(const char* tail = "") {
    return QStringLiteral("/conversation/%1/mentionable-users%2")
        .arg(QString::fromLatin1(kMentionSlug), QString::fromLatin1(tail));
}

class MentionInputTest : public ConversationProvidersTest {
protected:
    void SetUp() override {
        ConversationProvidersTest::SetUp();
        serveList({mentionCandidate("u2", "John", "2024-05-01T09:00:00Z"),
                   mentionCandidate("u3", "Joan", "2024-05-01T09:01:00Z"),
                   mentionCandidate("u4", "Mary", "2024-05-01T09:02:00Z")});
        // The check answers that nothing changed, and its timestamp equals that of Mary, the
        // newest candidate, so a cache seeded from the list above counts as up to date.
        h.backend.onJson("GET", mentionPath("/check"), 200,
                         QJsonObject{{"need_to_sync", false},
                                     {"reset", false},
                                     {"latest_updated_at", "2024-05-01T09:02:00Z"}});
    }

    // Calling this again replaces the earlier answer, which lets a test change the server's list
    // halfway through.
    void serveList(const QJsonArray& users) {
        h.backend.onJson("GET", mentionPath(), 200, QJsonObject{{"data", users}});
    }
    // Fills the local cache (and its cursor) the way an earlier session would have.
    void seedCache() {
        // This goes through the real repository and so makes one list request itself. Tests that
        // seed the cache start with a count of 1 for the list path.
        auto repository = container->read(messageRepositoryProvider);
        ASSERT_TRUE(awaitCall(repository->getMentionableUsers(kMentionSlug)).isSuccess());
    }
    // Whispers need a live connection, so this returns only after the channel of user "u1" is
    // confirmed. A failed assertion here leaves just this helper, not the calling test.
    void connectSocket() {
        ASSERT_TRUE(h.connect());
        userChannel = h.subscribe(SocketChannels::privateUser(QStringLiteral("u1")), {});
        ASSERT_TRUE(h.waitConfirmed(SocketChannels::privateUser(QStringLiteral("u1"))));
    }
    int whispers() {
        int count = 0;
        for (const FakeClientEvent& e : h.backend.pusher().clientEvents()) {
            count += e.event == QLatin1String(kCheckWhisper) ? 1 : 0;
        }
        return count;
    }
    // Holds one subscription per scope until the test ends, so repeated calls for a scope do not
    // listen twice. Two scopes give two separate pickers on the same slug.
    MentionInputNotifier& picker(const QString& scope = QStringLiteral("composer")) {
        const auto provider = mentionInputNotifierProvider({scope, kMentionSlug});
        if (!watching.contains(scope)) {
            watching.insert(
                scope, std::make_shared<ProviderSubscription>(container->listen(provider, [] {})));
        }
        return container->read(provider);
    }
    // Puts the caret behind the last character, as after typing the whole text.
    static void type(MentionInputNotifier& p, const QString& text) {
        p.onTextChanged(text, int(text.size()));
    }
    // Waits for loading to end and for the row count together. It returns at once if the present
    // state already fits, so it proves a reload only where the expected count differs from the one
    // before.
    static bool settledWith(MentionInputNotifier& p, qsizetype rows) {
        return SocketHarness::spin(
            [&] { return !p.state().isLoading && p.state().filtered.size() == rows; });
    }

    ReverbChannelSubscription userChannel;
    QHash<QString, std::shared_ptr<ProviderSubscription>> watching;
};

} // namespace

TEST_F(MentionInputTest, AnEmptyCacheLoadsFromTheServerWithoutAWhisper) {
    connectSocket();
    MentionInputNotifier& p = picker();
    type(p, QStringLiteral("hi @jo"));
    // The query "jo" fits John and Joan but not Mary, and the rows keep the server's order.
    ASSERT_TRUE(settledWith(p, 2));
    EXPECT_EQ(p.state().filtered.at(0).name, QStringLiteral("John"));
    EXPECT_EQ(p.state().filtered.at(1).name, QStringLiteral("Joan"));
    EXPECT_TRUE(p.lastLoadWasCold());
    EXPECT_EQ(requestCount(mentionPath()), 1);
    // A cold load has just fetched the full list, so no check is sent and no fallback timer waits
    // for a reply.
    EXPECT_EQ(whispers(), 0);
    EXPECT_FALSE(p.fallbackArmed());
}

TEST_F(MentionInputTest, OneWhisperPerThirtySecondsAndOneHttpRefreshAfterFiveSilentSeconds) {
    seedCache();
    connectSocket();
    MentionInputNotifier& p = picker();
    // Building the picker checks at once.
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers() == 1; }));
    ASSERT_TRUE(p.fallbackArmed());
    EXPECT_EQ(container->read(pendingMentionableCheckSlugProvider).state(),
              QString::fromLatin1(kMentionSlug));

    // Opening while the whisper awaits its reply reads the cache and asks nothing more.
    type(p, QStringLiteral("@"));
    ASSERT_TRUE(settledWith(p, 3));
    EXPECT_FALSE(p.lastLoadWasCold());
    // This single list request is the one seedCache made; opening the picker added none.
    EXPECT_EQ(requestCount(mentionPath()), 1);

    // No reply: after 5 s one HTTP check, and the open picker reloads from the cache.
    h.advance(MentionInputNotifier::fallbackMs);
    ASSERT_TRUE(SocketHarness::spin([&] { return requestCount(mentionPath("/check")) == 1; }));
    ASSERT_TRUE(settledWith(p, 3));
    EXPECT_FALSE(p.fallbackArmed());
    EXPECT_EQ(h.countLog(QStringLiteral("MentionInputNotifier: no socket reply in 5s — HTTP "
                                        "fallback")),
              1);

    // Reopening within 30 s of the whisper sends nothing.
    type(p, QStringLiteral("done"));
    type(p, QStringLiteral("done @"));
    ASSERT_TRUE(settledWith(p, 3));
    // The condition is never true, so this runs the event loop for the full 100 ms and gives an
    // unwanted whisper time to show up before the count.
    SocketHarness::spin([] { return false; }, 100);
    EXPECT_EQ(whispers(), 1);

    h.advance(MentionInputNotifier::checkIntervalMs);
    type(p, QStringLiteral("done"));
    type(p, QStringLiteral("done @"));
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers() == 2; }));
    // The second whisper has only just gone out and its own fallback wait has not passed, so the
    // HTTP check count stays at 1.
    EXPECT_EQ(requestCount(mentionPath("/check")), 1);
}

TEST_F(MentionInputTest, AReplyAfterTheFallbackIsStillAppliedToEveryPickerOfTheSlug) {
    seedCache();
    connectSocket();
    MentionInputNotifier& composer = picker(QStringLiteral("composer"));
    MentionInputNotifier& comment = picker(QStringLiteral("report_comment"));
    type(composer, QStringLiteral("@"));
    type(comment, QStringLiteral("@ma"));
    ASSERT_TRUE(settledWith(composer, 3));
    ASSERT_TRUE(settledWith(comment, 1));
    h.advance(MentionInputNotifier::fallbackMs);
    // Two pickers wait on the same slug, so the count is tested as a lower bound.
    ASSERT_TRUE(SocketHarness::spin([&] { return requestCount(mentionPath("/check")) >= 1; }));

    // The server now lists one more person, and a late reply says start over.
    serveList({mentionCandidate("u2", "John", "2024-05-01T09:00:00Z"),
               mentionCandidate("u3", "Joan", "2024-05-01T09:01:00Z"),
               mentionCandidate("u4", "Mary", "2024-05-01T09:02:00Z"),
               mentionCandidate("u5", "Mark", "2024-05-03T10:00:00Z")});
    const int listsBefore = requestCount(mentionPath());
    SocketCheckResult reset;
    reset.reset = true;
    reset.needToSync = true;
    container->read(mentionableUsersSocketCheckResultProvider)
        .set(ConversationScopedCheckPost{1, reset, QString::fromLatin1(kMentionSlug)});
    // With Mark added, "@" lists four people and "@ma" two, Mary and Mark. Both counts differ from
    // the earlier 3 and 1, so these waits cannot succeed on the old rows.
    ASSERT_TRUE(settledWith(composer, 4));
    ASSERT_TRUE(settledWith(comment, 2));
    EXPECT_GE(requestCount(mentionPath()), listsBefore + 1);

    // A reply for another conversation reaches neither.
    container->read(mentionableUsersSocketCheckResultProvider)
        .set(ConversationScopedCheckPost{2, reset, QStringLiteral("elsewhere")});
    SocketHarness::spin([] { return false; }, 100);
    EXPECT_EQ(requestCount(QStringLiteral("/conversation/elsewhere/mentionable-users")), 0);
}

TEST_F(MentionInputTest, AWhisperThatCannotGoOutFallsBackToHttpAtOnce) {
    seedCache();
    // No socket connection.
    MentionInputNotifier& p = picker();
    // The clock is not advanced here, so the HTTP check comes from the failed whisper itself and
    // not from the five-second timer. No timer is left armed afterwards.
    ASSERT_TRUE(SocketHarness::spin([&] { return requestCount(mentionPath("/check")) == 1; }));
    EXPECT_EQ(whispers(), 0);
    EXPECT_FALSE(p.fallbackArmed());
    EXPECT_EQ(h.countLog(QStringLiteral("MentionInputNotifier: "
                                        "mentionable-check whisper not sent — HTTP fallback "
                                        "(Mentionable check not sent — socket unavailable)")),
              1);
}

TEST_F(MentionInputTest, BuildInsertionReplacesExactlyTheTriggerAndTheQuery) {
    MentionInputNotifier& p = picker();
    const MentionableUser john{"u2", "John", "u2@example.test", std::nullopt};

    // Without an open trigger there is nothing to replace, so no insertion is returned.
    EXPECT_FALSE(p.buildInsertion(QStringLiteral("no trigger"), john).has_value());

    struct Case {
        QString text;
        int caret;
        QString expected;
        int expectedCaret;
    };
    // The stretch from the @ to the caret is replaced by "@John " with its trailing space, and the
    // caret lands behind it. In the first case the @ is at 3, so the caret becomes 3 + 6 = 9, and
    // the space already before "there" stays, which gives two in a row. The third case shows that
    // an @ right after a line break is a trigger too.
    const Case cases[] = {
        {"hi @jo there", 6, "hi @John  there", 9},
        {"@", 1, "@John ", 6},
        {"a\n@j", 4, "a\n@John ", 8},
        {"x @jo", 5, "x @John ", 8},
    };
    for (const Case& c : cases) {
        p.onTextChanged(c.text, c.caret);
        ASSERT_TRUE(p.state().isOpen) << c.text.toStdString();
        const auto insertion = p.buildInsertion(c.text, john);
        ASSERT_TRUE(insertion.has_value()) << c.text.toStdString();
        EXPECT_EQ(insertion->text, c.expected);
        EXPECT_EQ(insertion->caret, c.expectedCaret);
        // Building the insertion also closes the picker and clears the trigger, so each case has
        // to enter its text again first.
        EXPECT_FALSE(p.state().isOpen);
        EXPECT_EQ(p.state().triggerIndex, -1);
    }
}

TEST(MentionInputMatcher, MatchesNameOrEmailIgnoringCase) {
    const MentionableUser user{"u2", "John Smith", "JS@Example.test", std::nullopt};
    struct Case {
        const char* query;
        bool matches;
    };
    // "smi" matches in the middle of the name and "js@ex" only in the email, whose capitals are
    // folded.
    const Case cases[] = {{"john", true}, {"smi", true}, {"js@ex", true}, {"zed", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MentionInputNotifier::matches(user, QString::fromLatin1(c.query)), c.matches)
            << c.query;
    }
}

TEST(MentionInputMatcher, FoldsCaseTheSameWayForAsciiAndOtherNames) {
    struct Case {
        QString name;
        QString email;
        QString query;
        bool matches;
    };
    // Matching is by substring, so "n s" fits across the space, while a query longer than the name
    // fails. Folding changes case but keeps accents: "ünal" finds "Ünal" and "unal" does not. The
    // queries are lower case already, so the cases test the folding of names and emails.
    const Case cases[] = {
        {"John Smith", "js@example.test", "ith", true},
        {"John Smith", "js@example.test", "john smith and more", false},
        {"John Smith", "js@example.test", "n s", true},
        {"JOHN", "", "john", true},
        {QString::fromUtf8("Ünal Öz"), "", QString::fromUtf8("ünal"), true},
        {QString::fromUtf8("Ünal Öz"), "", QString::fromUtf8("öz"), true},
        {QString::fromUtf8("Ünal Öz"), "", "unal", false},
        // A Kelvin sign folds to an ASCII "k".
        {QString::fromUtf8("\u212Aelvin"), "", "kel", true},
        {QString::fromUtf8("Aye"), QString::fromUtf8("aye@\u00E9xample.test"),
         QString::fromUtf8("@\u00E9x"), true},
    };
    for (const Case& c : cases) {
        const MentionableUser user{"u3", c.name, c.email, std::nullopt};
        EXPECT_EQ(MentionInputNotifier::matches(user, c.query), c.matches)
            << c.name.toStdString() << " / " << c.query.toStdString();
    }
}
