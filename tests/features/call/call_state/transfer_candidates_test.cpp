/*
 * Checks which members a call can be transferred to and how their presences are fetched, using a
 * scripted roster and a fake backend. The roster and the search text feed the candidate list,
 * while the presences are requested for the whole roster and kept in a provider of their own.
 * Tests hold listeners on the providers while they wait for replies, because dropping the last
 * listener is itself one of the tested cases. The harness signs in before a test body runs, so the
 * providers find a user and a company with a PBX.
 */
#include "call_state_harness.h"

#include "features/call/presentation/transfer_providers.h"
#include "features/member/presentation/member_providers.h"

#include <gtest/gtest.h>

namespace {

// Builds an active member; a missing phone number stays nullopt, which the search has to cope
// with.
CompanyMember member(const QString& id, const QString& name, std::optional<QString> phone) {
    CompanyMember m;
    m.id = id;
    m.name = name;
    m.phone = std::move(phone);
    m.active = true;
    return m;
}

// The roster as a script: the current list, served at once.
class ScriptedRoster final : public CompanySelectMembersNotifier {
public:
    explicit ScriptedRoster(std::shared_ptr<QList<CompanyMember>> members)
        : members_(std::move(members)) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        // Copies the list out of the shared pointer, so the served value does not change when the
        // script is edited later.
        const QList<CompanyMember> members = *members_;
        co_return members;
    }

private:
    // Shared with the harness, so a rebuilt notifier reads the list as it is at that moment.
    std::shared_ptr<QList<CompanyMember>> members_;
};

// "u-me" signed in to a company with a PBX, over a scripted roster.
struct CandidatesHarness {
    // The overrides capture this harness and use its roster and service when a provider is first
    // built, so the harness must stay in place while the container lives.
    CandidatesHarness()
        : container(
              {voiceCallRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                       return std::make_shared<VoiceCallRepositoryImpl>(
                           std::make_shared<VoiceCallRemoteDatasource>(*api.service));
                   }),
               companySelectMembersProvider.overrideWith(
                   [this] { return std::make_unique<ScriptedRoster>(roster); }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        SessionNotifier& session = container.read(sessionProvider);
        User user;
        user.id = QStringLiteral("u-me");
        session.updateUser(user);
        session.updateCurrentCompany(CallHarness::company("c1", true));
    }
    // Disposes the providers in the destructor body, while the roster and the backend they use
    // still exist.
    ~CandidatesHarness() { container.dispose(); }

    // Gives an empty list both for no candidates and for no value yet. A test that expects an
    // empty result must first wait for a value, or it would pass too early.
    QStringList candidateIds() {
        const AsyncValue<QList<CompanyMember>> value = container.read(transferCandidatesProvider);
        QStringList ids;
        if (value.hasValue()) {
            for (const CompanyMember& m : value.value()) {
                ids << m.id;
            }
        }
        return ids;
    }
    qsizetype presenceRequests() const {
        return api.backend.requestsTo("/calls/presences", "GET").size();
    }

    // "u-me" is on the roster so that leaving out the signed-in user can be seen, and "u-2" has no
    // phone number. The numbers of "u-1" and "u-3" share the start "09 111".
    std::shared_ptr<QList<CompanyMember>> roster =
        std::make_shared<QList<CompanyMember>>(QList<CompanyMember>{
            member("u-1", "Mya Mya", "09 111 222"), member("u-me", "Me Myself", "09 333"),
            member("u-2", "Aung Ko", std::nullopt), member("u-3", "Zaw", "09 111 999")});
    // The order of these members matters: the container is built from the clock in api, and
    // members are destroyed in reverse, so the container goes first.
    ApiHarness api;
    ProviderContainer container;
};

TEST(TransferCandidates, FilterTheRosterInItsOrder) {
    struct Case {
        const char* query;
        QStringList ids;
    };
    // The query is trimmed, compared without regard to case, and looked for in names and phone
    // numbers. "09 111" finds "09 111 222" and "09 111 999", in roster order. "me" occurs in the
    // name of the signed-in user alone, so it finds nobody.
    const Case cases[] = {
        {"", {"u-1", "u-2", "u-3"}},
        {"   ", {"u-1", "u-2", "u-3"}},
        {"MYA", {"u-1"}},
        {" ko ", {"u-2"}},
        {"09 111", {"u-1", "u-3"}},
        {"999", {"u-3"}},
        {"me", {}},
        {"nobody", {}},
    };
    CandidatesHarness h;
    // The listener keeps the provider alive between the reads while the query changes.
    auto keep = h.container.listen(transferCandidatesProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return h.container.read(transferCandidatesProvider).hasValue(); }));
    for (const Case& c : cases) {
        h.container.read(transferSearchQueryProvider).set(c.query);
        EXPECT_EQ(h.candidateIds(), c.ids) << c.query;
    }
}

TEST(TransferCandidates, PresencesCoverTheWholeRosterAndIgnoreTheSearch) {
    CandidatesHarness h;
    // "talking" has to come out as busy and "available" as available. The other two members are
    // missing from the reply.
    h.api.backend.onJson(
        "GET", "/calls/presences", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"user_id", "u-1"},
                                                    {"has_account", true},
                                                    {"connected", true},
                                                    {"line_state", "talking"}},
                                        QJsonObject{{"user_id", "u-3"},
                                                    {"has_account", true},
                                                    {"connected", true},
                                                    {"line_state", "available"}}}}});
    auto candidates = h.container.listen(transferCandidatesProvider, [] {});
    // Read before any reply can have arrived: an unfinished request counts as no presences, not as
    // an error.
    EXPECT_TRUE(transferPresencesOf(h.container.read(transferPresencesProvider).state()).isEmpty());
    auto presences = h.container.listen(transferPresencesProvider, [] {});
    ASSERT_TRUE(spinUntil([&] {
        return h.presenceRequests() == 1 &&
               h.container.read(transferPresencesProvider).state().hasValue();
    }));
    // The request names "u-me" as well, although the list of candidates leaves that user out,
    // since the ids come from the roster and not from the filtered list.
    EXPECT_EQ(presenceIdsOf(h.api.backend.requestsTo("/calls/presences").first()),
              (QStringList{"u-1", "u-me", "u-2", "u-3"}));
    const QHash<QString, CallPresence> shown =
        transferPresencesOf(h.container.read(transferPresencesProvider).state());
    EXPECT_EQ(shown.value("u-1").status(), CallPeerStatus::busy);
    EXPECT_EQ(shown.value("u-3").status(), CallPeerStatus::available);

    // Typing sends nothing.
    h.container.read(transferSearchQueryProvider).set("zaw");
    // This query matches nobody, so the list is now empty, which prepares the second half of the
    // test.
    h.container.read(transferSearchQueryProvider).set("nobody");
    settleCallLoopback();
    EXPECT_EQ(h.presenceRequests(), 1);

    // The list showed no rows, so its presences went; clearing the search brings rows back
    // and a fresh request.
    presences = {};
    // No virtual time passes, so the second request cannot come from an interval that ran out; it
    // belongs to the listener added below.
    h.api.time.advance(0);
    h.container.read(transferSearchQueryProvider).set("");
    presences = h.container.listen(transferPresencesProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return h.presenceRequests() == 2; }));
}

TEST(TransferCandidates, APresenceFailureShowsNoneFirstAndKeepsThePreviousAnswerLater) {
    CandidatesHarness h;
    h.api.backend.onJson("GET", "/calls/presences", 500, QJsonObject{{"message", "down"}});
    auto presences = h.container.listen(transferPresencesProvider, [] {});
    ASSERT_TRUE(
        spinUntil([&] { return h.container.read(transferPresencesProvider).state().hasError(); }));
    // With no earlier answer to fall back on, a failure shows no presences at all.
    EXPECT_TRUE(transferPresencesOf(h.container.read(transferPresencesProvider).state()).isEmpty());

    h.api.backend.onJson(
        "GET", "/calls/presences", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"user_id", "u-1"}, {"has_account", true}}}}});
    h.container.refresh(transferPresencesProvider);
    ASSERT_TRUE(spinUntil([&] {
        // A refreshed provider can be loading again beside an older result, so the wait asks for a
        // value and for the end of loading before the reply is switched back to a failure.
        return h.container.read(transferPresencesProvider).state().hasValue() &&
               !h.container.read(transferPresencesProvider).state().isLoading();
    }));
    h.api.backend.onJson("GET", "/calls/presences", 500, QJsonObject{{"message", "down"}});
    h.container.refresh(transferPresencesProvider);
    ASSERT_TRUE(
        spinUntil([&] { return h.container.read(transferPresencesProvider).state().hasError(); }));
    // The state has an error now and still gives the entry of the last good answer, so a passing
    // failure does not empty the list.
    EXPECT_EQ(transferPresencesOf(h.container.read(transferPresencesProvider).state()).keys(),
              QStringList{"u-1"});
}

TEST(TransferCandidates, NoPresencesWithoutAPbx) {
    CandidatesHarness h;
    // Replaces the company with a PBX that the harness signed in with, before the presence
    // provider is listened to.
    h.container.read(sessionProvider).updateCurrentCompany(CallHarness::company("c1", false));
    auto presences = h.container.listen(transferPresencesProvider, [] {});
    settleCallLoopback();
    // Without a PBX the provider must finish with a value, not stay loading, and must do so
    // without a request.
    EXPECT_TRUE(h.container.read(transferPresencesProvider).state().hasValue());
    EXPECT_EQ(h.presenceRequests(), 0);
    EXPECT_EQ(h.container.read(transferModeChoiceProvider).state(), CallTransferMode::attended);
}

} // namespace
