// The profile card, its presence line and role labels, and the direct-chat gate over the
// company's chatting policy, against the fake backend.
#include "profile_fixture.h"

#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/company/presentation/company_providers.h"
#include "features/conversation/presentation/chat/sheets/profile_presence_indicator.h"
#include "features/member/domain/entities/conversation_role.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "l10n/app_localizations.h"
#include "utils/format/date_time_context.h"

#include "framework/async/virtual_time_source.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {
// A null key becomes nullopt, so a table row can spell "no role" as a plain nullptr.
std::optional<QString> role(const char* key) {
    return key ? std::optional<QString>(QString::fromLatin1(key)) : std::nullopt;
}
} // namespace

// Each row asks whether a holder of `own` may start a personal chat with a holder of `peer`. Going
// down passes (management to staff, staff to entry) and so does the same role at supervisor or
// owner, while entry to entry is refused. Staff and contractor refuse each other in both
// directions. The "BOD" to "Management" row shows that capitals in a key don't matter. A missing
// role on either side refuses, as does a peer key of "admin", even for an owner.
TEST(SystemRoleTypeTest, PersonalChatsGoDownAndSidewaysOnlyAboveStaff) {
    const struct {
        const char* own;
        const char* peer;
        bool allowed;
    } cases[] = {
        {"management", "staff", true},  {"staff", "supervisor", false},
        {"staff", "contractor", false}, {"contractor", "staff", false},
        {"staff", "entry", true},       {"supervisor", "supervisor", true},
        {"owner", "owner", true},       {"entry", "entry", false},
        {"entry", "owner", false},      {"BOD", "Management", true},
        {nullptr, "entry", false},      {"owner", nullptr, false},
        {"owner", "", false},           {"owner", "admin", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemRoleType::canStartPersonalChat(role(c.own), role(c.peer)), c.allowed)
            << (c.own ? c.own : "none") << " -> " << (c.peer ? c.peer : "none");
    }
    EXPECT_EQ(SystemRoleType::rankOf(QStringLiteral("Contractor")), 4);
    // No role gives no rank at all rather than some lowest number, so a comparison has to deal
    // with it apart from the real ranks.
    EXPECT_EQ(SystemRoleType::rankOf(std::nullopt), std::nullopt);
}

// Staff to supervisor is a pair the roles refuse, so the change from false to true can come from
// the policy alone. `chattingPolicy` stays unset, which makes the fixture answer the settings
// request with an empty list of rows.
TEST_F(ProfileTest, WhileTheSettingsLoadChatsFollowTheRolesThenTheOpenPolicy) {
    // The company has no chatting policy: open, once the settings are known.
    setOwnRole(QStringLiteral("staff"));
    // Held to the end of the test, so that the gate stays listened to while the settings load.
    ProviderSubscription gate =
        container->listen(canStartDirectChatProvider(QStringLiteral("supervisor")), [] {});
    // This read has to come before settingsLoaded(), which runs the event loop and lets the
    // settings answer arrive.
    EXPECT_FALSE(container->read(canStartDirectChatProvider(QStringLiteral("supervisor"))))
        << "settings still loading count as restricted";
    ASSERT_TRUE(settingsLoaded());
    // An absent setting reads as a real value, not as nullopt. That is also what lets
    // settingsLoaded() finish in this test, since it waits for the policy to have a value.
    EXPECT_EQ(container->read(companyChattingPolicyProvider), QStringLiteral("non_restrict"));
    EXPECT_TRUE(container->read(canStartDirectChatProvider(QStringLiteral("supervisor"))));
}

// Works in two halves: first each stored policy is loaded and must count as restricted, then the
// role table runs under the policy that the last pass of that loop left in place.
TEST_F(ProfileTest, UnderARestrictivePolicyTheRolesDecide) {
    for (const char* stored : {"restrict", "Restrict", ""}) {
        SCOPED_TRACE(stored);
        chattingPolicy = QString::fromLatin1(stored);
        // The fixture's handler reads `chattingPolicy` when a request comes in, so the field is
        // set first and the cached settings are thrown away second. Without this the next pass
        // would still see the previous answer.
        container->invalidate(companySettingsProvider);
        ProviderSubscription restricted = container->listen(isChattingRestrictedProvider, [] {});
        // Waits for this pass's own value. settingsLoaded() would not do here, because the answer
        // of an earlier pass could already satisfy it. The comparison also shows that the stored
        // spelling is handed on as it is: "Restrict" doesn't become "restrict".
        ASSERT_TRUE(SocketHarness::spin(
            [&] { return container->read(companyChattingPolicyProvider) == chattingPolicy; }));
        EXPECT_TRUE(container->read(isChattingRestrictedProvider));
    }
    const struct {
        const char* own;
        const char* peer;
        bool allowed;
    } cases[] = {
        {"management", "staff", true},  {"staff", "supervisor", false},
        {"staff", "contractor", false}, {"supervisor", "supervisor", true},
        {"entry", "entry", false},      {nullptr, "entry", false},
        {"management", nullptr, false},
    };
    // No wait is needed after a role change. Even if the new session made the settings load again,
    // loading counts as restricted too, so the roles decide either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2")
                         .arg(c.own ? c.own : "none", c.peer ? c.peer : "none")
                         .toStdString());
        setOwnRole(role(c.own));
        // A missing peer role goes to the provider as a null QString here, not as nullopt.
        const QString peer = c.peer ? QString::fromLatin1(c.peer) : QString();
        ProviderSubscription gate = container->listen(canStartDirectChatProvider(peer), [] {});
        EXPECT_EQ(container->read(canStartDirectChatProvider(peer)), c.allowed);
    }
}

// The policy is open, so the roles don't get in the way, and each refused row differs from the
// first one in a single field. A failure therefore points at the one condition that the row
// changes.
TEST_F(ProfileTest, TheQuickViewsChatButtonIsNeverForExternalChatsOrOneself) {
    chattingPolicy = QStringLiteral("non_restrict");
    const struct {
        const char* name;
        // The values stand in this order: whether the conversation is external, the other user's
        // id, that user's role, and the conversation's slug.
        DirectChatGateKey key;
        bool shown;
    } cases[] = {
        {"a colleague", {false, "u2", "staff", "team"}, true},
        {"external conversation", {true, "u2", "staff", "team"}, false},
        {"oneself", {false, "u1", "staff", "team"}, false},
        {"the viewer is an outside member", {false, "u2", "staff", "guests"}, false},
        {"the viewer is not a member", {false, "u2", "staff", "gone"}, false},
    };
    // The viewer "u1" is listed here as an admin but also as external, so being an admin doesn't
    // make up for being an outside member.
    h.backend.onJson("GET", "/conversation/guests/members", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"},
                                                                 {"conversation_role", "admin"},
                                                                 {"is_external", true}}}}});
    // The list loads without trouble but holds just "u3". The gate is then refused because the
    // viewer is absent, not because the request failed.
    h.backend.onJson("GET", "/conversation/gone/members", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u3"}}}}});
    for (const auto& c : cases) {
        ProviderSubscription gate = container->listen(showDirectChatProvider(c.key), [] {});
        ASSERT_TRUE(settingsLoaded());
        // Four of the rows expect false, which a gate still waiting for its members could give as
        // well. Waiting for the list makes sure that the answer rests on loaded data.
        ASSERT_TRUE(SocketHarness::spin([&] {
            return container->read(conversationMembersProvider({c.key.slug, MemberStatus::active}))
                .state()
                .hasValue();
        })) << c.name;
        EXPECT_EQ(container->read(showDirectChatProvider(c.key)), c.shown) << c.name;
    }
}

// Both the user id and the slug hold characters that can't go into a URL as they are. The slash
// matters most: unencoded, it would split the id into two path segments and the request would miss
// the card route.
TEST_F(ProfileTest, TheCardIsAskedForWithTheConversationAndTheIdEncoded) {
    // The fixture looks cards up by the id taken from the path, so this entry is found only if the
    // id arrives decoded as "u 7/x". Otherwise the reply is a 404.
    cards.insert(QStringLiteral("u 7/x"), QJsonObject{{"id", "u 7/x"},
                                                      {"name", "Hnin Wai"},
                                                      {"profile", "avatars/hnin.png"},
                                                      {"application_role", "Accountant"},
                                                      {"system_role", "staff"},
                                                      {"chat_role", "admin"},
                                                      {"email", "hnin@example.com"},
                                                      {"presence_status", "available"},
                                                      {"last_active_at", "2023-05-01T09:00:00Z"}});
    const ProfileCardKey key{QStringLiteral("team chat"), QStringLiteral("u 7/x")};
    ProviderSubscription watching = container->listen(profileCardProvider(key), [] {});
    // Waiting for the end of loading, rather than for a value, lets a failed request end the wait
    // too. The null check below then reports it.
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return !container->read(profileCardProvider(key)).state().isLoading(); }));
    const ProfileCard* card = container->read(profileCardProvider(key)).state().valueOrNull();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Hnin Wai");
    EXPECT_EQ(card->chatRole, QStringLiteral("admin"));
    EXPECT_EQ(card->presenceStatus, PresenceStatus::available);
    EXPECT_EQ(card->lastActiveAt, QDateTime(QDate(2023, 5, 1), QTime(9, 0), QTimeZone::utc()));
    const QList<FakeHttpRequest> asked = h.backend.requestsTo(QStringLiteral("/users/u 7/x/card"));
    ASSERT_EQ(asked.size(), 1);
    // requestsTo() was given the decoded path, so the encoding has to be checked on the raw one:
    // the space is sent as %20 and the slash as %2F.
    EXPECT_EQ(asked[0].rawPath, "/users/u%207%2Fx/card");
    EXPECT_EQ(asked[0].query.queryItemValue("conversation", QUrl::FullyDecoded), "team chat");
}

// Both replies come with status 200, so the difference lies in reading the body: a list in place
// of an object is an error, while an object without fields is a valid card.
TEST_F(ProfileTest, AReplyThatIsNotACardFailsAndAThinCardTakesItsDefaults) {
    cards.insert(QStringLiteral("listed"), QJsonArray{QJsonObject{{"name", "Nobody"}}});
    cards.insert(QStringLiteral("thin"), QJsonObject{});
    const ProfileCardKey listed{QStringLiteral("team"), QStringLiteral("listed")};
    const ProfileCardKey thin{QStringLiteral("team"), QStringLiteral("thin")};
    ProviderSubscription a = container->listen(profileCardProvider(listed), [] {});
    ProviderSubscription b = container->listen(profileCardProvider(thin), [] {});
    ASSERT_TRUE(SocketHarness::spin([&] {
        return !container->read(profileCardProvider(listed)).state().isLoading() &&
               !container->read(profileCardProvider(thin)).state().isLoading();
    }));
    const AsyncValue<ProfileCard>& failed = container->read(profileCardProvider(listed)).state();
    ASSERT_TRUE(failed.hasError());
    // A failure must not carry a half-filled card along with its error, or a view could show it as
    // a real one.
    EXPECT_FALSE(failed.hasValue());
    const ProfileCard* card = container->read(profileCardProvider(thin)).state().valueOrNull();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->name.isEmpty());
    // With no status in the reply the card counts as offline, while the optional fields stay unset
    // instead of getting a made-up value.
    EXPECT_EQ(card->presenceStatus, PresenceStatus::offline);
    EXPECT_FALSE(card->lastActiveAt.has_value());
    EXPECT_FALSE(card->chatRole.has_value());
}

// For an available user the border between "Active Now" and "Last seen" lies somewhere between 4
// and 6 minutes. Away and busy win over the activity time: busy with activity 60 seconds ago still
// reads "Busy". An activity time in the future doesn't count as active now and reads "just now".
// Offline without any activity gives no line.
TEST(ProfilePresenceTest, TheLineFollowsStatusAndLastActivity) {
    const QDateTime now(QDate(2024, 6, 10), QTime(12, 0), QTimeZone::utc());
    VirtualTimeSource clock{now};
    // The context is given a pointer to a local clock, so it has to be reset before this test
    // returns.
    DateTimeContext::setTimeSource(&clock);
    using Kind = ProfilePresenceIndicator::Kind;
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    const struct {
        const char* name;
        PresenceStatus status;
        std::optional<qint64> secondsAgo;
        Kind kind;
        QString english;
    } cases[] = {
        {"available 4 minutes ago", PresenceStatus::available, 4 * 60, Kind::activeNow,
         "Active Now"},
        {"available 6 minutes ago", PresenceStatus::available, 6 * 60, Kind::lastSeen,
         "Last seen 6m ago"},
        {"available in the future", PresenceStatus::available, -30, Kind::lastSeen,
         "Last seen just now"},
        {"offline a day ago", PresenceStatus::offline, 86400, Kind::lastSeen,
         "Last seen 1 day ago"},
        {"offline 3 days ago", PresenceStatus::offline, 3 * 86400, Kind::lastSeen,
         "Last seen 3 days ago"},
        {"away", PresenceStatus::away, std::nullopt, Kind::away, "Away"},
        {"busy and recently active", PresenceStatus::busy, 60, Kind::busy, "Busy"},
        {"offline, never active", PresenceStatus::offline, std::nullopt, Kind::none, ""},
    };
    for (const auto& c : cases) {
        ProfileCard card;
        card.presenceStatus = c.status;
        if (c.secondsAgo) {
            // A positive number lies in the past and a negative one in the future: 240 gives
            // 11:56:00, and -30 gives 12:00:30.
            card.lastActiveAt = now.addSecs(-*c.secondsAgo);
        }
        const ProfilePresenceIndicator::Line line =
            ProfilePresenceIndicator::lineFor(card, now, en);
        EXPECT_EQ(line.kind, c.kind) << c.name;
        EXPECT_EQ(line.text, c.english) << c.name;
        if (c.kind == Kind::lastSeen) {
            // The time ago stays English in Myanmar.
            const QString myanmar = ProfilePresenceIndicator::lineFor(card, now, my).text;
            // Cuts the English prefix off and looks for the rest at the end of the Myanmar line.
            // For "Last seen 6m ago" the part compared is "6m ago".
            EXPECT_TRUE(myanmar.endsWith(c.english.mid(QStringLiteral("Last seen ").size())))
                << c.name;
            EXPECT_FALSE(myanmar.startsWith(QStringLiteral("Last seen"))) << c.name;
        }
    }
    // `clock` dies with this scope, and later tests would otherwise read time through a dangling
    // pointer. The checks above are EXPECTs, which don't return early, so this line is reached
    // even when a row fails. An ASSERT added above would need another way to reset it.
    DateTimeContext::setTimeSource(nullptr);
}
