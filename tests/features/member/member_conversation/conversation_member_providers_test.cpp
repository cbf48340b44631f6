/*
 * Drives the conversation member providers against a fake HTTP backend and a clock the test moves
 * by hand, then checks both the state they expose and the requests they send. The usual path is to
 * set up replies, open subscriptions with container->listen, pump events with until, and read the
 * state back through the container. Where the state in between matters, the responder is held in a
 * list and answered by hand once the busy state has been checked. Subscriptions stay in named
 * variables because a provider may be dropped once nobody listens, and some tests release them
 * early to bring that about.
 */
#include "member_conversation_fixture.h"

#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/providers/company_members_providers.h"

#include "fake_http_responder.h"

#include <QPointer>
#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using ConversationMemberProvidersTest = MemberConversationTest;

// The status is part of the key, so the active list of a conversation is a separate entry from its
// unfiltered list, which is keyed with std::nullopt.
ConversationMembersKey activeOf(const QString& slug) {
    return ConversationMembersKey{slug, MemberStatus::active};
}

// The row of "u1" decides the outcome. In "owner" another member's admin row comes first, so
// taking the first row would not do, and "ADMIN" shows that the case of the role does not matter.
// In "outside-admin" the two answers are independent: an outside admin still manages and is
// external as well. In "not-a-member" the owner row belongs to "u2", so "u1" has no row and counts
// as external.
TEST_F(ConversationMemberProvidersTest, OnlyOwnersAndAdminsManageAndUnknownUsersCountAsExternal) {
    const struct {
        const char* slug;
        QJsonArray active;
        bool manage;
        bool external;
    } cases[] = {
        {"shouting-admin", QJsonArray{conversationRow("u1", "ADMIN")}, true, false},
        {"owner", QJsonArray{conversationRow("u2", "admin"), conversationRow("u1", "owner")}, true,
         false},
        {"observer", QJsonArray{conversationRow("u1", "observer")}, false, false},
        {"outside-admin", QJsonArray{conversationRow("u1", "admin", true)}, true, true},
        {"not-a-member", QJsonArray{conversationRow("u2", "owner")}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slug);
        // A slug per case gives each its own list key, so no case can be answered from a list that
        // an earlier case loaded.
        const QString slug = QString::fromLatin1(c.slug);
        h.backend.onJson("GET", "/conversation/" + slug + "/members", 200,
                         QJsonObject{{"data", c.active}});
        ProviderSubscription manage =
            container->listen(canManageConversationMembersProvider(slug), [] {});
        ProviderSubscription edit = container->listen(canEditConversationProvider(slug), [] {});
        ProviderSubscription external =
            container->listen(isCurrentUserExternalProvider(slug), [] {});
        // Waits on the list itself rather than on the permissions. While it loads they read as not
        // managing and external, which is just what "not-a-member" expects, so that case would
        // otherwise pass before any reply had arrived.
        ASSERT_TRUE(until([&] {
            return container->read(conversationMembersProvider(activeOf(slug))).state().hasValue();
        }));
        EXPECT_EQ(container->read(canManageConversationMembersProvider(slug)), c.manage);
        // Editing the conversation is checked against the same expected value as managing members:
        // both rights follow the same roles.
        EXPECT_EQ(container->read(canEditConversationProvider(slug)), c.manage);
        EXPECT_EQ(container->read(isCurrentUserExternalProvider(slug)), c.external);
    }
}

// Fixes the answers given before the list is known: managing is refused and the user counts as
// external. Once the owner row of "u1" arrives, both answers flip without a new subscription.
TEST_F(ConversationMemberProvidersTest, WhileTheActiveListLoadsNothingIsAllowed) {
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("GET", "/conversation/slow/members",
                         [&](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             // The list does not own the responder. The QPointer turns null if the
                             // responder is destroyed first, and since the handler fills held by
                             // reference, held has to outlive the requests to this route.
                             held << QPointer<FakeHttpResponder>(responder);
                         });
    ProviderSubscription manage =
        container->listen(canManageConversationMembersProvider("slow"), [] {});
    ProviderSubscription external = container->listen(isCurrentUserExternalProvider("slow"), [] {});
    // The request must have reached the backend before the checks below, so that they run while it
    // is out and unanswered.
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    EXPECT_FALSE(container->read(canManageConversationMembersProvider("slow")));
    EXPECT_TRUE(container->read(isCurrentUserExternalProvider("slow")));
    held.first()->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner")}}}));
    // The reply travels through the event loop, so the new answer is polled for and not read
    // straight after send.
    ASSERT_TRUE(
        until([&] { return container->read(canManageConversationMembersProvider("slow")); }));
    EXPECT_FALSE(container->read(isCurrentUserExternalProvider("slow")));
}

// The flag in the key chooses the sources: with true the tab joins pending members with external
// invitations, with false it shows the members alone. Holding back the invitations while the
// members are answered separates the two, since the internal tab can finish while the external one
// cannot.
TEST_F(ConversationMemberProvidersTest, ThePendingTabWaitsForBothSourcesAndFailsWithEither) {
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow("u5", "participant")}}});
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("GET", "/conversation/team/external-invitations",
                         [&](const FakeHttpRequest&, FakeHttpResponder* r) { held << r; });
    const PendingTabKey external{true, "team"};
    ProviderSubscription tab = container->listen(pendingTabDataProvider(external), [] {});
    ProviderSubscription internal =
        container->listen(pendingTabDataProvider(PendingTabKey{false, "team"}), [] {});
    ASSERT_TRUE(until([&] {
        return held.size() == 1 &&
               container->read(pendingTabDataProvider(PendingTabKey{false, "team"})).hasValue();
    }));
    EXPECT_EQ(
        container->read(pendingTabDataProvider(PendingTabKey{false, "team"})).value(),
        (PendingTabData{{}, {ConversationMember::fromJson(conversationRow("u5", "participant"))}}))
        << "without outside users only the pending members";
    // The internal tab already has its value here, so the member reply has come in. The external
    // tab is still loading because of the held invitations alone.
    EXPECT_TRUE(container->read(pendingTabDataProvider(external)).isLoading());
    // One failed source is enough: the members loaded without trouble, yet the tab turns to an
    // error and does not show half of its data.
    held.first()->send(FakeHttpReply::json(500, QJsonObject{{"message", "Invitations are down."}}));
    ASSERT_TRUE(
        until([&] { return container->read(pendingTabDataProvider(external)).hasError(); }));
    // The tab asks the server for pending members with a status in the query, instead of loading
    // the whole list and sorting it out itself.
    EXPECT_EQ(QUrlQuery(h.backend.requestsTo("/conversation/team/members").first().query)
                  .queryItemValue("status"),
              "pending");
}

// Steps to either side of the 120 s limit. After 119,000 ms without a listener the list is still
// there and the request count stays at 1. After the next release and another 121,000 ms, a new
// listener causes request number 2.
TEST_F(ConversationMemberProvidersTest, AListStaysCachedForTwoMinutesAfterItArrived) {
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner")}}});
    {
        // The inner block ends this subscription, so the list has no listener while the clock
        // moves. With one still open, finding the value later would say nothing about the cache.
        ProviderSubscription watching =
            container->listen(conversationMembersProvider({"team", std::nullopt}), [] {});
        ASSERT_TRUE(until([&] {
            return container->read(conversationMembersProvider({"team", std::nullopt}))
                .state()
                .hasValue();
        }));
    }
    // The recorded requests are not cleared in this test, so the count runs on from the first
    // load.
    const auto asked = [&] { return h.backend.requestsTo("/conversation/team/members").size(); };
    h.time.advance(119'000);
    ProviderSubscription again =
        container->listen(conversationMembersProvider({"team", std::nullopt}), [] {});
    // Read without until: a cached value has to be there at once, not after another round trip.
    EXPECT_TRUE(
        container->read(conversationMembersProvider({"team", std::nullopt})).state().hasValue());
    EXPECT_EQ(asked(), 1) << "still cached";
    // Assigning an empty subscription releases the listener. The step that follows is longer than
    // 120 s by itself, so the entry is due whether the time runs from the arrival or from this
    // release.
    again = {};
    h.time.advance(121'000);
    ProviderSubscription later =
        container->listen(conversationMembersProvider({"team", std::nullopt}), [] {});
    ASSERT_TRUE(until([&] { return asked() == 2; })) << "dropped after its 120 s";
}

// Follows the raw text, which changes at once, and the debounced text, which changes 400 ms after
// the last edit. "an" at 0 ms and " ann " at 300 ms yield one settled value, "ann", at 700 ms.
TEST_F(ConversationMemberProvidersTest, TheSheetSearchSettlesOnTheLastTextTyped) {
    ProviderSubscription search = container->listen(memberSheetSearchProvider("team"), [] {});
    // This reference is good just as long as a subscription keeps the notifier alive, so it must
    // not be used after both are released at the end of the test.
    MemberSheetSearchNotifier& notifier = container->read(memberSheetSearchProvider("team"));
    QStringList debounced{""};
    ProviderSubscription changes = container->listen(memberSheetSearchProvider("team"),
                                                     [&](const MemberSheetSearchState& state) {
                                                         // The listener is also told of changes to the raw
                                                         // text, so a value is recorded just when the
                                                         // debounced part differs from the last one seen.
                                                         if (debounced.last() != state.debounced) {
                                                             debounced << state.debounced;
                                                         }
                                                     });
    notifier.setQuery("an");
    EXPECT_EQ(notifier.state().raw, "an");
    h.time.advance(300);
    notifier.setQuery(" ann ");
    // The blanks around the text are cut before it is stored, so raw holds "ann" and not " ann ".
    EXPECT_EQ(notifier.state().raw, "ann");
    // Now at 699 ms. Had the second edit not restarted the wait, "an" would have settled at 400 ms
    // and the check below would find it.
    h.time.advance(399);
    EXPECT_EQ(notifier.state().debounced, "");
    h.time.advance(1);
    EXPECT_EQ(notifier.state(), (MemberSheetSearchState{"ann", "ann"}));
    // Trimmed, this equals the current text. Even a full second later no further debounced value
    // may have been recorded.
    notifier.setQuery("ann ");
    h.time.advance(1000);
    EXPECT_EQ(debounced, (QStringList{"", "ann"}))
        << "one settled value; an equal text changes nothing";

    notifier.setQuery("bo");
    // Either subscription would keep the notifier alive, so both are released while the wait for
    // "bo" is still running.
    search = {};
    changes = {};
    // A step of zero runs what is already due, so the release can take effect before the clock
    // passes the 400 ms at which "bo" would settle.
    h.time.advance(0);
    h.time.advance(1000); // the pending update died with the notifier
}

// Which lists of "team" a successful action reads again.
struct Refreshed {
    // The order of these fields matters: the case table and refreshedSince both fill them by
    // position. With false as the default, an empty {} stands for an action that reads nothing
    // again.
    bool roster = false;
    bool teamInvitations = false;
    // The invitations of a second conversation, "other". Cancelling an external invitation from
    // "team" reads these again too.
    bool otherInvitations = false;
    bool companyLists = false;

    bool operator==(const Refreshed&) const = default;
};

// Runs each action twice against the same watched lists. The first run is held and answered with
// 200, which shows the busy field, the return to an empty state and the lists read again. The
// second is answered with 201 and no message, which must count as a failure.
TEST_F(ConversationMemberProvidersTest, EveryActionFollowsOnePattern) {
    using Call = std::function<QCoro::Task<bool>(MemberActionsNotifier&)>;
    // Gives an action that returns nothing the same shape as one that returns bool, so that one
    // table can hold both. Its true says merely that the call ended; whether the action worked has
    // to be read from the notifier's state.
    const auto asVoid = [](std::function<QCoro::Task<void>(MemberActionsNotifier&)> call) -> Call {
        // The coroutine reads call from this closure, so the closure must live until the coroutine
        // has finished. It does, because the case table owns it for the whole test.
        return [call](MemberActionsNotifier& actions) -> QCoro::Task<bool> {
            QCoro::Task<void> running = call(actions);
            co_await running;
            co_return true;
        };
    };
    const struct {
        const char* name;
        QString path;
        Call call;
        // Points at the one field of the state that is set while this action runs, so the loop can
        // build the expected busy state without a branch per action.
        std::optional<QString> MemberActionsState::*field;
        // The id the action was given for its member or invitation, which can differ from the one
        // in the path: the ban posts to "p-u2" but marks "u2" as busy.
        QString busyId;
        Refreshed refreshed;
        // The error key expected when the reply carries no message of its own.
        QString defaultKey;
    } cases[] = {
        {"ban",
         "/conversation/team/members/p-u2/ban",
         asVoid([](auto& a) { return a.banMember("u2", "p-u2"); }),
         &MemberActionsState::loadingMemberId,
         "u2",
         {true, false, false, false},
         "failed_to_remove_member_please_try_again"},
        {"unban",
         "/conversation/team/members/p-u2/unban",
         asVoid([](auto& a) { return a.unbanMember("u2", "p-u2"); }),
         &MemberActionsState::loadingMemberId,
         "u2",
         {true, false, false, false},
         "unexpected_error"},
        {"change role",
         "/conversation/team/members/p-u2/change-role",
         asVoid([](auto& a) { return a.changeRole("u2", "p-u2", "admin"); }),
         &MemberActionsState::changingRoleMemberId,
         "u2",
         {true, false, false, false},
         "failed_to_change_role_please_try_again"},
        {"cancel a conversation invitation",
         "/conversation/team/cancel-invitation",
         [](auto& a) { return a.cancelConversationInvite("mya@example.com", false, "u3"); },
         &MemberActionsState::cancellingInviteId,
         "u3",
         {true, false, false, false},
         "unexpected_error"},
        {"cancel an external invitation",
         "/conversation/team/external-invitations/x1/cancel",
         [](auto& a) { return a.cancelConversationInvite("t@outside.example", true, "x1"); },
         &MemberActionsState::cancellingInviteId,
         "x1",
         {false, true, true, false},
         "unexpected_error"},
        {"resend an external invitation",
         "/conversation/team/external-invitations/x1/resend",
         [](auto& a) { return a.resendConversationInvite("t@outside.example", true, "x1"); },
         &MemberActionsState::resendingInviteId,
         "x1",
         {},
         "unexpected_error"},
        {"block",
         "/company/block-member/u2",
         asVoid([](auto& a) { return a.blockCompanyMember("u2"); }),
         &MemberActionsState::loadingMemberId,
         "u2",
         {true, false, false, true},
         "failed_to_remove_member_please_try_again"},
        {"unblock",
         "/company/unblock-member/u2",
         asVoid([](auto& a) { return a.unblockCompanyMember("u2"); }),
         &MemberActionsState::loadingMemberId,
         "u2",
         {true, false, false, true},
         "unexpected_error"},
        {"cancel a company invitation",
         "/company/cancel-invitation",
         [](auto& a) { return a.cancelInvitation("mya@example.com", "u3"); },
         &MemberActionsState::cancellingInviteId,
         "u3",
         {false, false, false, true},
         "unexpected_error"},
        {"resend a company invitation",
         "/company/resend-invitation",
         [](auto& a) { return a.resendInvitation("mya@example.com", "u3"); },
         &MemberActionsState::resendingInviteId,
         "u3",
         {},
         "unexpected_error"},
    };
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner")}}});
    for (const char* slug : {"team", "other"}) {
        h.backend.onJson("GET", QStringLiteral("/conversation/%1/external-invitations").arg(slug),
                         200, QJsonObject{{"data", QJsonArray{}}});
    }
    h.backend.onJson("GET", "/company/member-list", 200, memberPage(QJsonArray{}));
    // The four lists stay watched through all the cases, so a list that an action refreshes shows
    // up as a new request on the backend.
    ProviderSubscription roster =
        container->listen(conversationMembersProvider(activeOf("team")), [] {});
    ProviderSubscription team = container->listen(externalInvitationsProvider("team"), [] {});
    ProviderSubscription other = container->listen(externalInvitationsProvider("other"), [] {});
    ProviderSubscription company =
        container->listen(companyMembersListProvider(CompanyMembersListKey{}), [] {});
    // Having a value is not enough for the roster, which must also have no load running. The
    // company list counts as settled once its state stands at page 1.
    const auto settled = [&] {
        return container->read(conversationMembersProvider(activeOf("team"))).state().hasValue() &&
               !container->read(conversationMembersProvider(activeOf("team")))
                    .state()
                    .isLoading() &&
               !container->read(externalInvitationsProvider("team")).state().isLoading() &&
               !container->read(externalInvitationsProvider("other")).state().isLoading() &&
               container->read(companyMembersListProvider(CompanyMembersListKey{})).state().page ==
                   1;
    };
    // Reports what was requested since the last clearRequests, so it means something just when the
    // log was cleared after the lists had settled. It tells whether a list was read, not how
    // often.
    const auto refreshedSince = [&] {
        return Refreshed{
            !h.backend.requestsTo("/conversation/team/members").isEmpty(),
            !h.backend.requestsTo("/conversation/team/external-invitations").isEmpty(),
            !h.backend.requestsTo("/conversation/other/external-invitations").isEmpty(),
            !h.backend.requestsTo("/company/member-list").isEmpty()};
    };
    // Keeps one notifier alive across all cases. The reference below depends on it, and each case
    // starts from the state the previous one left behind.
    ProviderSubscription actionsAlive = container->listen(memberActionsProvider("team"), [] {});
    MemberActionsNotifier& actions = container->read(memberActionsProvider("team"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Succeeds: the busy field while it runs, then the empty state and the refreshes.
        ASSERT_TRUE(until(settled));
        // Cleared after settling, since otherwise the first loads, or refreshes of the case
        // before, would be counted for this action.
        h.backend.clearRequests();
        // Lives for one pass of the loop. The handler below refers to it, and the route gets a
        // plain reply further down before the list goes out of scope.
        QList<QPointer<FakeHttpResponder>> held;
        h.backend.onDeferred("POST", c.path, [&](const FakeHttpRequest&, FakeHttpResponder* r) {
            held << QPointer<FakeHttpResponder>(r);
        });
        TaskResult<bool> running(c.call(actions));
        ASSERT_TRUE(until([&] { return held.size() == 1; }));
        MemberActionsState busy;
        // Sets just the field this case names, for "ban" loadingMemberId to "u2". Comparing whole
        // states then also proves that no other busy field and no error is set.
        busy.*c.field = c.busyId;
        EXPECT_EQ(actions.state(), busy);
        held.first()->send(FakeHttpReply::json(200, QJsonObject{{"message", "Done"}}));
        ASSERT_TRUE(until([&] { return running.isDone(); }));
        EXPECT_TRUE(running.get());
        EXPECT_EQ(actions.state(), MemberActionsState{});
        ASSERT_TRUE(until(settled));
        EXPECT_EQ(refreshedSince(), c.refreshed);

        // Answered 201 without a message: the default key, nothing refreshed.
        ASSERT_TRUE(until(settled));
        h.backend.clearRequests();
        // 201 lies in the success range, yet the actions accept 200 alone. The body has no
        // message, so the error must come from the default key.
        h.backend.onJson("POST", c.path, 201, QJsonObject{{"data", QJsonObject{}}});
        TaskResult<bool> refused(c.call(actions));
        // The returned value is left unread, because a wrapped action gives true even when it was
        // refused. The state below holds the answer.
        ASSERT_TRUE(until([&] { return refused.isDone(); }));
        MemberActionsState failed;
        failed.error = c.defaultKey;
        EXPECT_EQ(actions.state(), failed);
        // Lets work that is already due run first, so that a refresh wrongly put in the queue
        // would appear in the check below.
        h.time.advance(0);
        EXPECT_EQ(refreshedSince(), Refreshed{});
    }
}

// The ban is sent, its notifier is released, and then the reply arrives. The task must still come
// to its end, but the roster must not be read again.
TEST_F(ConversationMemberProvidersTest, AnActionAnsweredAfterDisposalChangesNothing) {
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner")}}});
    // The roster stays watched to the end, so a refresh set off by the late reply would be visible
    // as a request.
    ProviderSubscription roster =
        container->listen(conversationMembersProvider(activeOf("team")), [] {});
    ASSERT_TRUE(until([&] {
        return container->read(conversationMembersProvider(activeOf("team"))).state().hasValue();
    }));
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("POST", "/conversation/team/members/p-u2/ban",
                         [&](const FakeHttpRequest&, FakeHttpResponder* r) { held << r; });
    // Held through a pointer so that it can be released in the middle of the test, while the ban
    // is out.
    auto actionsAlive = std::make_unique<ProviderSubscription>(
        container->listen(memberActionsProvider("team"), [] {}));
    TaskResult<void> banning(
        container->read(memberActionsProvider("team")).banMember("u2", "p-u2"));
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    actionsAlive.reset();
    h.time.advance(0);
    // Drops the roster's first load from the log; whatever is found there at the end can come just
    // from the late reply.
    h.backend.clearRequests();
    held.first()->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(until([&] { return banning.isDone(); }));
    h.time.advance(0);
    EXPECT_TRUE(h.backend.requestsTo("/conversation/team/members").isEmpty());
}

// While the chat with "u2" is being created, a second call for "u3" is turned away. It returns
// nothing and sends nothing, and the first call still finishes with its slug.
TEST_F(ConversationMemberProvidersTest, OnePersonalChatStartsAtATime) {
    holdChats = true;
    chatStatus = 200;
    chatReply = QJsonObject{
        {"data", QJsonObject{{"id", "u2"}, {"conversation", QJsonObject{{"slug", "dm-u2"}}}}}};
    ProviderSubscription alive = container->listen(memberActionsProvider(""), [] {});
    MemberActionsNotifier& actions = container->read(memberActionsProvider(""));
    TaskResult<std::optional<QString>> first(actions.createPersonalChat("co1", "u2"));
    ASSERT_TRUE(until([&] { return heldChats.size() == 1; }));
    EXPECT_EQ(actions.state().creatingChatMemberId, "u2");
    TaskResult<std::optional<QString>> second(actions.createPersonalChat("co1", "u3"));
    // Asserted without until: the refusal has to come at once, without waiting for the first
    // chat's reply.
    ASSERT_TRUE(second.isDone());
    EXPECT_EQ(second.get(), std::nullopt);
    releaseChats();
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    // The slug is taken from the conversation object inside data, here "dm-u2", and not from the
    // id beside it.
    EXPECT_EQ(first.get(), "dm-u2");
    EXPECT_EQ(actions.state(), MemberActionsState{});
    EXPECT_EQ(h.backend.requestsTo("/company/member-book/u3/chat").size(), 0);
    EXPECT_EQ(h.backend.requestsTo("/company/member-book/u2/chat").size(), 1);
}

// None of these replies has a slug at data.conversation.slug: the first has data without a
// conversation, the second has text where the object belongs, and the third has no data. Each must
// end with an empty result and the chat's own error key, even with status 200.
TEST_F(ConversationMemberProvidersTest, AChatReplyWithoutASlugFailsWithTheChatKey) {
    const struct {
        int status;
        QJsonObject reply;
    } cases[] = {
        {200, QJsonObject{{"data", QJsonObject{{"id", "u2"}}}}},
        {201, QJsonObject{{"data", "dm-u2"}}},
        {200, QJsonObject{}},
    };
    ProviderSubscription alive = container->listen(memberActionsProvider(""), [] {});
    MemberActionsNotifier& actions = container->read(memberActionsProvider(""));
    for (const auto& c : cases) {
        chatStatus = c.status;
        chatReply = c.reply;
        EXPECT_EQ(awaitCall(actions.createPersonalChat("co1", "u2")), std::nullopt);
        EXPECT_EQ(actions.state().error, "failed_to_start_the_chat");
    }
}

} // namespace
