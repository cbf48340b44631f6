/*
 * Runs the profile tests on real services over a fake backend, with a session that can be changed
 * in the middle of a test. The provider overrides are queued before the base SetUp() runs, and the
 * routes are added after it. The route handlers read the fixture's fields when a request arrives,
 * so a test can change a card, the policy or the chat reply at any point before the request. Chat
 * requests can be held back and answered later with whatever reply is set by then.
 */
#include "profile_fixture.h"

#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "features/collection/presentation/providers/collection_providers.h"

#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/repositories/contact_book_repository_impl.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/data/datasources/profile_card_service.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>

// build() returns the state given to the constructor, and set() publishes a later one through
// setState(). `state_` itself is not updated, so a rebuilt session would start from the
// constructor's state again.
class SwitchableSession final : public SessionNotifier {
public:
    explicit SwitchableSession(SessionState state) : state_(std::move(state)) {}
    void set(SessionState state) { setState(std::move(state)); }

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

namespace {
// Without a role the company's `role` stays unset, instead of holding a Role with no system type.
// The company is copied into both `currentCompany` and `companies`, so it must be complete, role
// included, before those two assignments.
SessionState profileSession(std::optional<QString> role) {
    SessionState session;
    session.token = QStringLiteral("t");
    session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
    Company company;
    company.id = QStringLiteral("co1");
    company.name = QStringLiteral("Shwe Pyi");
    if (role) {
        Role own;
        own.id = QStringLiteral("r1");
        own.systemType = role;
        company.role = own;
    }
    session.currentCompany = company;
    session.companies = {company};
    return session;
}
} // namespace

void ProfileTest::SetUp() {
    extraOverrides.push_back(sessionProvider.overrideWith([] {
        return std::make_unique<SwitchableSession>(profileSession(QStringLiteral("staff")));
    }));
    // `api` is reached through `this` when the provider is built, not at this point, where the
    // base SetUp() has yet to run. The overrides below follow the same pattern.
    extraOverrides.push_back(profileCardServiceProvider.overrideWith(
        [this](Ref&) { return std::make_shared<ProfileCardService>(*api); }));
    extraOverrides.push_back(contactBookRepositoryProvider.overrideWith(
        [this](Ref& ref) -> std::shared_ptr<ContactBookRepository> {
            return std::make_shared<ContactBookRepositoryImpl>(
                std::make_shared<ContactBookRemoteDatasource>(*api, ref.timeSource()));
        }));
    extraOverrides.push_back(memberServiceProvider.overrideWith(
        [this](Ref&) { return std::make_shared<ConversationMemberService>(*api); }));
    // Opening a chat asks which collection holds it, over the same backend.
    extraOverrides.push_back(collectionRemoteDatasourceProvider.overrideWith(
        [this](Ref&) { return std::make_shared<CollectionRemoteDatasource>(*api); }));
    ConversationProvidersTest::SetUp();
    AppToast::setOverlayService(&toasts);
    // With no policy set the reply has no row at all, which is a different case from a row with
    // some value. Building the rows inside the handler lets a test change the policy and load the
    // settings again.
    h.backend.on("GET", "/company/settings", [this](const FakeHttpRequest&) {
        QJsonArray rows;
        if (chattingPolicy) {
            rows.append(QJsonObject{{"key", "chatting_policy"}, {"value", *chattingPolicy}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"},
                                                                 {"name", "Aye"},
                                                                 {"conversation_role", "admin"},
                                                                 {"is_external", false}}}}});
    h.backend.onDeferred("POST", "/company/member-book/{id}/chat",
                         [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             if (holdChats) {
                                 // Kept as a QPointer because the responder may be destroyed
                                 // before the test releases it. The pointer then turns null and
                                 // releaseChats() skips it.
                                 heldChats << QPointer<FakeHttpResponder>(responder);
                                 return;
                             }
                             responder->send(FakeHttpReply::json(chatStatus, chatReply));
                         });
    // An id without an entry gets a 404. An entry may be any JSON value, so a test can also serve
    // a malformed card with status 200.
    h.backend.on("GET", "/users/{id}/card", [this](const FakeHttpRequest& request) {
        const QString id = request.param(QStringLiteral("id"));
        if (!cards.contains(id)) {
            return FakeHttpReply::json(404, QJsonObject{{"message", "User not found."}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", cards.value(id)}});
    });
}

// Held requests are answered first, while the base fixture is still up. The toast target is
// removed last, so a toast raised during the base teardown still has somewhere to go.
void ProfileTest::TearDown() {
    releaseChats();
    ConversationProvidersTest::TearDown();
    AppToast::setOverlayService(nullptr);
}

void ProfileTest::releaseChats() {
    // Works on a copy and empties the list first, because sending a reply can run code that asks
    // for another chat and appends to `heldChats` during the loop.
    const QList<QPointer<FakeHttpResponder>> held = heldChats;
    heldChats.clear();
    for (const QPointer<FakeHttpResponder>& responder : held) {
        if (responder) {
            responder->send(FakeHttpReply::json(chatStatus, chatReply));
        }
    }
}

void ProfileTest::setOwnRole(std::optional<QString> role) {
    // The cast holds because SetUp() overrides the session provider with a SwitchableSession. A
    // test that puts in another notifier must not call this or replaceSession().
    static_cast<SwitchableSession&>(container->read(sessionProvider))
        .set(profileSession(std::move(role)));
}

void ProfileTest::replaceSession(SessionState state) {
    static_cast<SwitchableSession&>(container->read(sessionProvider)).set(std::move(state));
}

// The policy is nullopt until the settings are answered and has a value afterwards, even if the
// setting is absent. An answer that is already there ends the wait at once, so this doesn't wait
// for a reload.
bool ProfileTest::settingsLoaded() {
    return SocketHarness::spin(
        [&] { return container->read(companyChattingPolicyProvider).has_value(); });
}
