/*
 * Checks how a single member is looked up in the company roster and how a direct chat is opened
 * with one. The lookup tests replace the roster provider by one that reads a list owned by the
 * test: change the list, invalidate the provider, then spin until the index shows the new rows.
 * The chat tests call openMemberDirectChat with a real widget as the screen and look at its
 * result, the toasts and the requests.
 */
#include "member_conversation_fixture.h"

#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/profile_card_providers.h"
#include "features/member/presentation/providers/member_lookup_providers.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The roster as a test sets it; invalidating the provider publishes the new rows.
class ScriptedRoster : public CompanySelectMembersNotifier {
public:
    // Keeps a pointer and not a copy, so the list must outlive the notifier and later edits to it
    // are seen by the next build.
    explicit ScriptedRoster(QList<CompanyMember>* rows) : rows_(rows) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        const QList<CompanyMember> rows = *rows_;
        co_return rows;
    }

private:
    QList<CompanyMember>* rows_;
};

CompanyMember rosterMember(const QString& id, const QString& name) {
    CompanyMember member;
    member.id = id;
    member.name = name;
    member.active = true;
    return member;
}

class MemberLookupTest : public MemberConversationTest {
protected:
    void SetUp() override {
        // The factory makes a new notifier over the same list whenever the container asks for one.
        // It is queued before the parent's SetUp, as the parent does with its own override.
        extraOverrides.push_back(companySelectMembersProvider.overrideWith(
            [this] { return std::make_unique<ScriptedRoster>(&roster); }));
        MemberConversationTest::SetUp();
    }

    QList<CompanyMember> roster;
};

TEST_F(MemberLookupTest, ALookupIsToldOnlyWhenItsOwnMemberChanges) {
    roster = {rosterMember("u2", "Bo"), rosterMember("u3", "Cho")};
    int u2Changes = 0;
    ProviderSubscription u2 =
        container->listen(companyMemberByIdProvider("u2"), [&] { ++u2Changes; });
    // An id outside the roster has to stay empty after loading too, and must not be answered with
    // some default member.
    ProviderSubscription nobody = container->listen(companyMemberByIdProvider("u9"), [] {});
    ASSERT_TRUE(
        until([&] { return container->read(companyMemberByIdProvider("u2")).has_value(); }));
    EXPECT_EQ(container->read(companyMemberByIdProvider("u2"))->name, "Bo");
    EXPECT_EQ(container->read(companyMemberByIdProvider("u9")), std::nullopt);
    // Loading may itself notify the listener, so later changes are counted from this point and not
    // from zero.
    const int afterLoad = u2Changes;

    roster[1].name = "Cho Cho";
    container->invalidate(companySelectMembersProvider);
    // Waiting for u3's new name in the index proves that the new roster is out; otherwise an
    // unchanged u2 counter would prove nothing.
    ASSERT_TRUE(until([&] {
        return container->read(companyMemberIndexProvider)->value("u3").name == "Cho Cho";
    }));
    EXPECT_EQ(u2Changes, afterLoad) << "another member's change";

    roster[0].profile = QStringLiteral("avatars/bo.png");
    // Both edits fall before one invalidation, so u2 changes once. The winning row is taken whole:
    // it has no picture, so the one just set on the earlier row is gone from the result.
    roster.append(rosterMember("u2", "Bo Bo")); // a later row of the same id wins
    container->invalidate(companySelectMembersProvider);
    ASSERT_TRUE(until([&] { return u2Changes == afterLoad + 1; }));
    EXPECT_EQ(container->read(companyMemberByIdProvider("u2")),
              (MemberIdentity{"u2", "Bo Bo", std::nullopt}));
}

TEST_F(MemberLookupTest, WithoutACompanyTheDirectChatIsRefusedWithoutARequest) {
    // Works on a copy of the live session, so the missing company is the one difference from a
    // normal signed-in state.
    SessionState noCompany = container->read(sessionProvider).state();
    noCompany.currentCompany.reset();
    replaceSession(noCompany);
    QWidget screen;
    ProviderSubscription actions = container->listen(memberActionsProvider("team"), [] {});
    EXPECT_FALSE(awaitCall(openMemberDirectChat(&screen, *container, "team", "u2")));
    EXPECT_EQ(toasts.texts(ToastKind::error),
              QStringList{"Error: Company information not available"});
    // The refusal has to come before any network call, not from a failed reply.
    EXPECT_TRUE(h.backend.requestsTo("/company/member-book/u2/chat").isEmpty());
}

TEST_F(MemberLookupTest, AScreenClosedWhileTheChatIsMadeOpensNothing) {
    // The chat reply is a success, but it is held back so that the screen can be destroyed between
    // the request and its answer.
    holdChats = true;
    chatStatus = 200;
    chatReply = QJsonObject{{"data", QJsonObject{{"id", "u2"}, {"slug", "dm-u2"}}}};
    auto* screen = new QWidget();
    ProviderSubscription actions = container->listen(memberActionsProvider("team"), [] {});
    TaskResult<bool> opening(openMemberDirectChat(screen, *container, "team", "u2"));
    ASSERT_TRUE(until([&] { return heldChats.size() == 1; }));
    // Deleted before the reply is released: the coroutine then resumes with its screen gone and
    // must notice that instead of using the old pointer.
    delete screen;
    releaseChats();
    ASSERT_TRUE(until([&] { return opening.isDone(); }));
    EXPECT_FALSE(opening.get());
    // The chat was made on the server, yet the counter that asks the shell to open a chat must not
    // move.
    EXPECT_EQ(container->read(chatOpenRequestsProvider).state(), 0);
}

} // namespace
