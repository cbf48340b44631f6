/*
 * Checks the company member lists from the providers down to the widgets that show them. The
 * provider tests script "/company/member-list" on the fake backend, listen to a provider to keep
 * it in use, spin until its state settles, then compare the state and the requests that were sent.
 * The widget tests need no backend: they build a pill, an empty view or a card from a
 * CompanyMember and read back its texts and colours. Counters and held responders are locals
 * captured by reference in the handlers, so they have to live as long as the handler can be
 * called.
 */
#include "member_conversation_fixture.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "features/member/presentation/widgets/member_list_card.h"
#include "features/member/presentation/widgets/member_status_pill.h"

#include "fake_http_responder.h"

#include <QPointer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Ids run from `from` upwards: (0, 30) gives m0 to m29 and (100, 2) gives m100 and m101. Ranges
// that do not overlap keep the ids of a second page apart from those of the first.
QJsonArray numberedMembers(int from, int count) {
    QJsonArray rows;
    for (int i = from; i < from + count; ++i) {
        rows.append(MemberConversationTest::memberRow(QStringLiteral("m%1").arg(i), "Member"));
    }
    return rows;
}

using MemberListsTest = MemberConversationTest;

// Page 1 is answered at once and any other page is held back, so the test can look at the state
// while the next page is still loading and count how many requests a burst of calls really made.
TEST_F(MemberListsTest, LoadMoreAsksOnceForTheNextPageWithTheSameFilters) {
    const struct {
        const char* name;
        QJsonObject firstPage;
        std::optional<QString> except;
        // Calls made back to back without waiting; with 3 calls and 1 expected request, the two
        // extra calls must be dropped.
        int loadMoreCalls;
        int secondPageRequests;
        // The first page plus the two rows of the held reply: 2 + 2 = 4 and 30 + 2 = 32. It stays
        // 30 when no second page is asked for.
        int itemsAfter;
    } cases[] = {
        {"a full page that states there is no next page",
         QJsonObject{{"data", numberedMembers(0, 30)},
                     {"links", QJsonObject{{"next", QJsonValue()}}}},
         std::nullopt, 1, 0, 30},
        {"a current page below the last page",
         memberPage(numberedMembers(0, 2), QJsonObject{{"current_page", 1}, {"last_page", 2}}),
         std::nullopt, 1, 1, 4},
        {"a burst of calls while the next page loads",
         memberPage(numberedMembers(0, 30), QJsonObject{{"current_page", 1}, {"last_page", 5}}),
         std::nullopt, 3, 1, 32},
        {"the excluded conversation on the next page too",
         memberPage(numberedMembers(0, 30), QJsonObject{{"current_page", 1}, {"last_page", 5}}),
         QStringLiteral("team"), 1, 1, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the check of the filters at the end of the loop would also see the
        // requests of the cases before, which used other filters.
        h.backend.clearRequests();
        // A QPointer turns null when its responder is destroyed, so an entry does not dangle if
        // the request ends early.
        QList<QPointer<FakeHttpResponder>> held;
        h.backend.onDeferred("GET", "/company/member-list",
                             [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 const QString page =
                                     QUrlQuery(request.query).queryItemValue("page");
                                 if (page == "1") {
                                     responder->send(FakeHttpReply::json(200, c.firstPage));
                                 } else {
                                     held << QPointer<FakeHttpResponder>(responder);
                                 }
                             });
        // A key of its own per case: the previous case's list may not be disposed yet.
        const CompanyMembersListKey key{c.except, std::nullopt, QString::fromLatin1(c.name),
                                        "active"};
        // Held until the end of the case so that the list stays watched while the `notifier`
        // reference is in use.
        ProviderSubscription list = container->listen(companyMembersListProvider(key), [] {});
        CompanyMembersListNotifier& notifier = container->read(companyMembersListProvider(key));
        // Loading more makes sense once page 1 is in, because the paging facts of that reply
        // decide whether there is a next page.
        ASSERT_TRUE(until([&] { return notifier.state().page == 1; }));
        for (int i = 0; i < c.loadMoreCalls; ++i) {
            // A QCoro task starts running when it is called and goes on after its handle is
            // dropped, so the calls overlap as quick scrolling would make them.
            QCoro::Task<void> loading = notifier.loadMore();
            Q_UNUSED(loading);
        }
        if (c.secondPageRequests > 0) {
            ASSERT_TRUE(until([&] { return held.size() == c.secondPageRequests; }));
            EXPECT_TRUE(notifier.state().isLoadingMore);
            // The reply names itself the last page, so `hasMore` has to turn false even in the
            // cases whose first page promised five pages.
            held.first()->send(FakeHttpReply::json(
                200, memberPage(numberedMembers(100, 2),
                                QJsonObject{{"current_page", 2}, {"last_page", 2}})));
            ASSERT_TRUE(until([&] { return !notifier.state().isLoadingMore; }));
            EXPECT_FALSE(notifier.state().hasMore);
        }
        // Lets work that is already due run before the count, so that a surplus request would show
        // up in `held`.
        h.time.advance(0);
        EXPECT_EQ(held.size(), c.secondPageRequests);
        EXPECT_EQ(notifier.state().items.size(), c.itemsAfter);
        for (const FakeHttpRequest& request : h.backend.requestsTo("/company/member-list")) {
            QStringList except;
            QStringList status;
            // Walks through the pairs instead of asking for one value, so a filter sent twice
            // gives a list of two and fails the comparison. Page 1 and page 2 requests are both
            // checked.
            for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (name == "except_conversation_slugs[]") {
                    except << value;
                } else if (name == "status") {
                    status << value;
                }
            }
            EXPECT_EQ(except, c.except ? QStringList{*c.except} : QStringList{});
            EXPECT_EQ(status, QStringList{"active"});
        }
    }
}

// A failed second page must leave the 30 loaded rows alone, put the server's message in the state,
// end the loading flag and write one log line.
TEST_F(MemberListsTest, AFailedPageKeepsWhatWasLoadedAndSaysWhy) {
    int served = 0;
    h.backend.on("GET", "/company/member-list", [&](const FakeHttpRequest&) {
        // The postfix increment lets the first request see 0 and get the page; later requests get
        // the 500.
        if (served++ == 0) {
            return FakeHttpReply::json(
                200, memberPage(numberedMembers(0, 30),
                                QJsonObject{{"current_page", 1}, {"last_page", 3}}));
        }
        return FakeHttpReply::json(500, QJsonObject{{"message", "Server is resting."}});
    });
    const CompanyMembersListKey key{};
    ProviderSubscription list = container->listen(companyMembersListProvider(key), [] {});
    CompanyMembersListNotifier& notifier = container->read(companyMembersListProvider(key));
    ASSERT_TRUE(until([&] { return notifier.state().page == 1; }));
    // The task is kept here, unlike in the burst test, because the end of the call is what the
    // test waits for.
    TaskResult<void> loading(notifier.loadMore());
    ASSERT_TRUE(until([&] { return loading.isDone(); }));
    EXPECT_EQ(notifier.state().items.size(), 30);
    EXPECT_EQ(notifier.state().error, "Server is resting.");
    EXPECT_FALSE(notifier.state().isLoadingMore);
    // `filter` keeps the lines that contain this text, so a size of 1 means the failure was logged
    // once and not repeated.
    EXPECT_EQ(
        h.log.lines.filter("CompanyMembersListNotifier: page 2 failed - Server is resting.").size(),
        1);
}

// Follows one query through loading, a minute without watchers and an invalidation, and checks
// that the old rows can be read until the new ones arrive.
TEST_F(MemberListsTest, ATablePageStaysOnScreenWhileItRefreshes) {
    int served = 0;
    // The row id tells which request produced it: the first reply holds m10 and the second m20.
    h.backend.on("GET", "/company/member-list", [&](const FakeHttpRequest&) {
        ++served;
        return FakeHttpReply::json(200, memberPage(numberedMembers(served * 10, 1)));
    });
    const CompanyMembersQuery query{1, std::nullopt, QStringLiteral("ko"), std::nullopt};
    ProviderSubscription page = container->listen(companyMembersProvider(query), [] {});
    ASSERT_TRUE(
        until([&] { return container->read(companyMembersProvider(query)).state().hasValue(); }));
    // Assigning an empty subscription drops the only watcher this test holds, so the next checks
    // show whether the page survives unwatched.
    page = {};
    h.time.advance(60'000);
    EXPECT_TRUE(container->read(companyMembersProvider(query)).state().hasValue())
        << "kept without watchers";
    // Still one request, so the value read after the minute is the kept one and not a silent
    // reload.
    EXPECT_EQ(served, 1);

    // Nothing spins between this call and the next checks, so the new reply cannot have come in
    // yet: the state must be loading and still hold m10.
    invalidateCompanyMemberLists(*container);
    const auto& refreshing = container->read(companyMembersProvider(query)).state();
    EXPECT_TRUE(refreshing.isLoading());
    ASSERT_TRUE(refreshing.hasValue());
    EXPECT_EQ(refreshing.value().members.first().id, "m10");
    // The state is read afresh on each pass, and both conditions are needed because the refreshing
    // state already has a value.
    ASSERT_TRUE(until([&] {
        const auto& state = container->read(companyMembersProvider(query)).state();
        return !state.isLoading() && state.hasValue();
    }));
    EXPECT_EQ(container->read(companyMembersProvider(query)).state().value().members.first().id,
              "m20");
    // The last request is the refresh, which must carry the same search text as the first load.
    EXPECT_EQ(QUrlQuery(h.backend.requestsTo("/company/member-list").last().query)
                  .queryItemValue("search"),
              "ko");
}

// Text and colour come from different fields: `status` gives the words and `active` the colours.
// The first two cases make them disagree, so a pill that took its colour from the status would
// fail.
TEST_F(MemberListsTest, TheStatusPillIsColouredByTheActiveFlag) {
    const struct {
        const char* name;
        bool active;
        std::optional<QString> status;
        QString text;
        QRgb background;
    } cases[] = {
        {"banned yet active", true, "banned", "Banned", MemberStatusPill::activeBackground},
        {"active status yet inactive", false, "active", "Active",
         MemberStatusPill::inactiveBackground},
        {"no status", true, std::nullopt, "-", MemberStatusPill::activeBackground},
    };
    for (const auto& c : cases) {
        CompanyMember member;
        member.active = c.active;
        member.status = c.status;
        MemberStatusPill pill(member);
        EXPECT_EQ(pill.text(), c.text) << c.name;
        EXPECT_EQ(pill.background().rgba(), c.background) << c.name;
        // Compares two booleans, so the inactive text colour must appear for an inactive member
        // and must not appear for an active one.
        EXPECT_EQ(pill.foreground() == QColor::fromRgba(MemberStatusPill::inactiveText), !c.active)
            << c.name;
    }
}

// A search outranks the caller's message: with both set, the hint about the search term wins. With
// neither, the subtitle is empty while the title stays.
TEST_F(MemberListsTest, TheEmptyViewAsksForAnotherSearchWheneverOneIsSet) {
    const struct {
        bool hasSearch;
        std::optional<QString> message;
        QString subtitle;
    } cases[] = {
        {true, QStringLiteral("Invite someone"), "Try a different search term"},
        {false, QStringLiteral("Invite someone"), "Invite someone"},
        {false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        MemberEmptyView view(c.hasSearch, c.message);
        EXPECT_EQ(view.title(), "No members found");
        EXPECT_EQ(view.subtitle(), c.subtitle);
    }
}

TEST_F(MemberListsTest, TheCardShowsRoleAndDeviceWithDashesForWhatIsMissing) {
    CompanyMember known = CompanyMember::fromJson(
        QJsonObject{{"id", "m1"},
                    {"name", "Su Su"},
                    {"role", QJsonObject{{"id", "r1"}, {"name", "Accountant"}}},
                    {"last_login", QJsonObject{{"device", "iPhone"}, {"ip_address", "10.0.0.7"}}}});
    // Has no role and no last login, the two objects that the role and device texts are read from.
    CompanyMember bare = CompanyMember::fromJson(QJsonObject{{"id", "m2"}, {"name", "Bo"}});
    MemberListCard full(*container, known);
    EXPECT_EQ(full.roleText(), "Accountant");
    EXPECT_EQ(full.deviceText(), "iPhone · 10.0.0.7");
    MemberListCard empty(*container, bare);
    EXPECT_EQ(empty.roleText(), "-");
    EXPECT_EQ(empty.deviceText(), "-");
}

// A card can be reused for another member, so `setMember` has to reset what the new member lacks.
// Each refill is compared with a card built from scratch, which needs no list of expected texts
// per member.
TEST_F(MemberListsTest, ACardRefilledForAnotherMemberShowsWhatACardBuiltForItShows) {
    const CompanyMember known = CompanyMember::fromJson(
        QJsonObject{{"id", "m1"},
                    {"name", "Su Su"},
                    {"email", "su@example.com"},
                    {"active", true},
                    {"status", "active"},
                    {"role", QJsonObject{{"id", "r1"}, {"name", "Accountant"}}},
                    {"last_login", QJsonObject{{"device", "iPhone"}, {"ip_address", "10.0.0.7"}}}});
    const CompanyMember bare = CompanyMember::fromJson(
        QJsonObject{{"id", "m2"}, {"name", "bo"}, {"active", false}, {"status", "banned"}});
    // Has a picture but no email, role or login, so the step to it checks that a picture appears
    // and the step after it that the picture goes.
    const CompanyMember pictured = CompanyMember::fromJson(QJsonObject{
        {"id", "m3"}, {"name", "Kyaw"}, {"profile", "profiles/kyaw.png"}, {"status", "pending"}});
    // Flattens what the card shows into one list, so a single comparison covers the texts, the
    // pill colour and the avatar. A new visible part of the card is covered once it is added here.
    const auto shown = [](const MemberListCard& card) {
        return QStringList{
            card.nameText(),           card.emailText(),
            card.roleText(),           card.deviceText(),
            card.statusPill()->text(), card.statusPill()->background().name(QColor::HexArgb),
            card.avatar()->initial(),  card.avatar()->fullUrl()};
    };
    // Begins with the member who has most fields set, so the first refill, to `bare`, has a role,
    // a device and an email to clear.
    MemberListCard refilled(*container, known);
    // Each step shows exactly what a fresh card of that member shows, nothing of the one before.
    for (const CompanyMember& member : {bare, pictured, known, bare}) {
        refilled.setMember(member);
        MemberListCard fresh(*container, member);
        EXPECT_EQ(shown(refilled), shown(fresh)) << member.id.toStdString();
    }
    // The loop ended on `bare`, so these fixed values belong to that member. They guard against
    // both cards being wrong in the same way: the initial of "bo" is the capital B and the address
    // of the picture is empty.
    EXPECT_EQ(refilled.emailText(), "-");
    EXPECT_EQ(refilled.statusPill()->text(), "Banned");
    EXPECT_EQ(refilled.avatar()->initial(), "B");
    EXPECT_TRUE(refilled.avatar()->fullUrl().isEmpty());
}

} // namespace
