/*
 * Runs the contact book, member book, selection and township providers against a fake HTTP backend
 * and checks the state they publish after each answer. A test starts a request by listening to a
 * provider or calling a notifier, picks up the held request by its path, may inspect its query,
 * and then answers it at a moment of its own choosing. That control over timing lets the tests
 * swap the order of replies or look at state while a call is still running. Subscriptions are
 * stored in the fixture, so the watched providers stay alive between steps.
 */
#include "contact_book_fixture.h"

#include "features/chatting_policy/presentation/chatting_policy_providers.h"

#include <gtest/gtest.h>

namespace {

// Keeps list order, so the comparisons below check the position of rows as well as their presence.
QStringList idsOf(const QList<Contact>& contacts) {
    QStringList ids;
    for (const Contact& contact : contacts) {
        ids.append(contact.id);
    }
    return ids;
}

QString searchOf(const QPointer<FakeHttpResponder>& responder) {
    return responder ? responder->request().query.queryItemValue("search", QUrl::FullyDecoded)
                     : QStringLiteral("<none>");
}

// A missing request gives an empty string, which fails a comparison with a page number such as "2"
// instead of crashing on a null pointer.
QString pageOf(const QPointer<FakeHttpResponder>& responder) {
    return responder ? responder->request().query.queryItemValue("page") : QString();
}

// Kept apart from the test class so that a test can also build its own harness, either afresh on
// each pass of a loop or with provider overrides.
struct BookHarness {
    explicit BookHarness(std::vector<ProviderOverride> extra = {}) : f(std::move(extra)) {}

    ContactBookNotifier& book() { return f.container.read(contactBookProvider); }
    CompanyMemberBookNotifier& members() { return f.container.read(companyMemberBookProvider); }
    void setSearch(const QString& text) { f.container.read(contactSearchQueryProvider).set(text); }
    // Keeps the client book alive and answers its first page.
    void openBook(const QJsonObject& firstPage) {
        // Listening has to come before the answer, because it is what makes the provider ask for
        // its first page.
        f.subscriptions.push_back(f.container.listen(contactBookProvider, [] {}));
        f.answer("/contacts", 200, firstPage);
    }
    void openMembers(const QJsonObject& firstPage) {
        f.subscriptions.push_back(f.container.listen(companyMemberBookProvider, [] {}));
        f.answer("/company/member-book", 200, firstPage);
    }

    ContactBookFixture f;
};

// GoogleTest builds a new object for each TEST_F, so every such test starts with its own
// container, and the harness helpers can be called without a prefix.
struct ContactBookStateTest : ::testing::Test, BookHarness {};

TEST_F(ContactBookStateTest, OfTwoFirstPagesAnsweredOutOfOrderTheNewerIsKept) {
    // Listens directly rather than through openBook, which would answer the first page; here that
    // request must still be open when the search changes.
    f.subscriptions.push_back(f.container.listen(contactBookProvider, [] {}));
    const QPointer<FakeHttpResponder> first = f.next("/contacts");
    setSearch("  ko ko ");
    const QPointer<FakeHttpResponder> second = f.next("/contacts");
    EXPECT_EQ(searchOf(first), QString());
    EXPECT_EQ(searchOf(second), QString("ko ko")) << "the search goes out trimmed";
    // The newer request is answered first. If the late reply were accepted, the list would be a1,
    // a2, and hasNext would be true because that reply is page 1 of 2, so the checks below tell
    // the two outcomes apart.
    f.answer(second, 200, contactPage({"k1"}));
    f.answer(first, 200, contactPage({"a1", "a2"}, 1, 2));
    EXPECT_EQ(idsOf(book().state().contacts), QStringList{"k1"});
    EXPECT_EQ(book().state().search, QString("ko ko"));
    EXPECT_FALSE(book().state().hasNext);
    EXPECT_FALSE(book().state().isLoading);

    // Only spaces: page 1 without a search, and an empty stored search.
    setSearch("   ");
    const QPointer<FakeHttpResponder> blank = f.next("/contacts");
    ASSERT_TRUE(blank);
    // Checks that the parameter is absent, since reading its value would give an empty string for
    // a missing and for an empty search alike.
    EXPECT_FALSE(blank->request().query.hasQueryItem("search"));
    f.answer(blank, 200, contactPage({"a1"}));
    EXPECT_EQ(book().state().search, QString());
}

// Changing the search while page 2 is on its way makes that page stale. Both arrival orders are
// tried, because the stale rows must be ignored whether they come before or after the new first
// page.
TEST(ContactBookState, ANextPageDroppedForANewFirstPageLeavesPagingGoing) {
    for (const bool stalePageFirst : {true, false}) {
        SCOPED_TRACE(stalePageFirst ? "the stale page arrives first" : "the new first page first");
        BookHarness b;
        b.openBook(contactPage({"a1", "a2"}, 1, 3));
        ASSERT_TRUE(b.book().state().hasNext);
        // A QCoro task starts running when it is called, so the page request goes out without the
        // task being awaited.
        QCoro::Task<void> more = b.book().loadMore();
        Q_UNUSED(more);
        const QPointer<FakeHttpResponder> page2 = b.f.next("/contacts");
        EXPECT_EQ(pageOf(page2), QString("2"));
        b.setSearch("x");
        const QPointer<FakeHttpResponder> fresh = b.f.next("/contacts");
        if (stalePageFirst) {
            b.f.answer(page2, 200, contactPage({"a3"}, 2, 3));
            b.f.answer(fresh, 200, contactPage({"x1"}, 1, 2));
        } else {
            b.f.answer(fresh, 200, contactPage({"x1"}, 1, 2));
            b.f.answer(page2, 200, contactPage({"a3"}, 2, 3));
        }
        EXPECT_EQ(idsOf(b.book().state().contacts), QStringList{"x1"});
        // The dropped page must still end the loading state, or the list would appear to be paging
        // with no request behind it.
        EXPECT_FALSE(b.book().state().isLoadingMore);
        QCoro::Task<void> again = b.book().loadMore();
        Q_UNUSED(again);
        const QPointer<FakeHttpResponder> resumed = b.f.next("/contacts");
        // Paging counts from the new first page: page 1 of "x" is loaded, so page 2 is next and
        // carries the same search. Counting on from the stale page 2 would have asked for 3.
        EXPECT_EQ(pageOf(resumed), QString("2"));
        EXPECT_EQ(searchOf(resumed), QString("x"));
        // A row the list holds already is added once.
        b.f.answer(resumed, 200, contactPage({"x1", "x2"}, 2, 2));
        // The reply brings x1 and x2 while x1 is already listed, so just x2 is appended. It is
        // page 2 of 2, which turns hasNext off.
        EXPECT_EQ(idsOf(b.book().state().contacts), (QStringList{"x1", "x2"}));
        EXPECT_FALSE(b.book().state().hasNext);
        QCoro::Task<void> done = b.book().loadMore();
        Q_UNUSED(done);
        // Pending work is run before counting, so that a request sent with a delay would still be
        // seen.
        b.f.settle();
        EXPECT_EQ(b.f.held("/contacts"), 0) << "no next page without hasNext";
    }
}

// Paging failures and first-page failures are held in separate fields, and neither removes rows
// that are already shown.
TEST_F(ContactBookStateTest, AFailedNextPageKeepsTheRowsAndMayBeTriedAgain) {
    openBook(contactPage({"a1"}, 1, 2));
    QCoro::Task<void> more = book().loadMore();
    Q_UNUSED(more);
    f.answer("/contacts", 500, QJsonObject{{"message", "Server is down"}});
    EXPECT_EQ(idsOf(book().state().contacts), QStringList{"a1"});
    EXPECT_EQ(book().state().pagingError, QString("Server is down"));
    // The failed page does not use up hasNext, which is what lets loadMore ask again.
    EXPECT_TRUE(book().state().hasNext);
    EXPECT_FALSE(book().state().error);
    // A failed first page keeps the old list.
    setSearch("z");
    f.answer("/contacts", 500, QJsonObject{{"message", "Server is down"}});
    EXPECT_EQ(idsOf(book().state().contacts), QStringList{"a1"});
    EXPECT_EQ(book().state().error, QString("Server is down"));
    EXPECT_FALSE(book().state().pagingError) << "a first page clears the paging error";
}

// One invitation at a time holds for the whole book, not per contact: while c1 is being invited,
// both inviteChat and resendInvite for c2 end at once with an empty result.
TEST_F(ContactBookStateTest, ASecondInvitationWhileOneRunsSendsNothing) {
    openBook(contactPage({"c1", "c2"}));
    TaskResult<std::optional<Contact>> first(book().inviteChat("c1"));
    const QPointer<FakeHttpResponder> invite = f.next("/contacts/c1/invite-chat", "POST");
    ASSERT_TRUE(invite);
    EXPECT_EQ(book().state().invitingContactId, QString("c1"));
    TaskResult<std::optional<Contact>> second(book().inviteChat("c2"));
    TaskResult<std::optional<Contact>> resend(book().resendInvite("c2"));
    // Neither task needs the event loop to finish, as no request stands behind it. The assertion
    // also guards the get calls that follow.
    ASSERT_TRUE(second.isDone() && resend.isDone());
    EXPECT_FALSE(second.get());
    EXPECT_FALSE(resend.get());
    f.settle();
    EXPECT_EQ(f.h.backend.requestsTo("/contacts/c2/invite-chat", "POST").size(), 0);
    EXPECT_EQ(f.h.backend.requestsTo("/contacts/c2/invite-chat/resend", "POST").size(), 0);
    // The returned row replaces the one with the same id: c1 stays at index 0 and its status
    // becomes invitationPending.
    f.answer(invite, 200, QJsonObject{{"data", contactRow("c1", "invitation_pending")}});
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    ASSERT_TRUE(first.get());
    EXPECT_EQ(first.get()->status, ContactStatus::invitationPending);
    EXPECT_EQ(book().state().contacts.at(0).status, ContactStatus::invitationPending);
    EXPECT_EQ(idsOf(book().state().contacts), (QStringList{"c1", "c2"})) << "replaced in place";
    // Clearing the id when the call ends matters, since it marks which contact has an invitation
    // running.
    EXPECT_FALSE(book().state().invitingContactId);
}

// The member endpoint is used when the member tab is open and the id is in the member list. The
// other cases shown go through the client book's invitation, even for m1 when the clients tab is
// open.
TEST_F(ContactBookStateTest, ChatHandOffGoesToTheMemberBookOnlyForItsMembers) {
    openBook(contactPage({"c1"}));
    openMembers(contactPage({"m1"}));
    // The cases share one container and run in order, so contactsAfter is cumulative: d9, added by
    // the second case, is still expected in the third and fourth. Reordering the cases means
    // reworking these lists.
    struct Case {
        const char* name;
        ContactBookTab tab;
        QString id;
        QString path;
        QStringList contactsAfter;
    };
    const Case cases[] = {
        {"a client contact", ContactBookTab::clients, "c1", "/contacts/c1/invite-chat", {"c1"}},
        {"an id of neither list is invited, and joins the list",
         ContactBookTab::clients,
         "d9",
         "/contacts/d9/invite-chat",
         {"c1", "d9"}},
        {"a member on the member tab",
         ContactBookTab::companyMember,
         "m1",
         "/company/member-book/m1/chat",
         {"c1", "d9"}},
        {"a member on the clients tab is not the member book's",
         ContactBookTab::clients,
         "m1",
         "/contacts/m1/invite-chat",
         {"c1", "d9", "m1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.container.read(contactBookTabProvider).set(c.tab);
        TaskResult<std::optional<Contact>> started(startChatForContact(f.container, c.id));
        QJsonObject row = contactRow(c.id, "account_chatted");
        // The slug is given both flat and inside the conversation object, so one body can answer
        // either endpoint. For c1 it is "dm-c1".
        row.insert("conversation_slug", "dm-" + c.id);
        row.insert("conversation", QJsonObject{{"slug", "dm-" + c.id}});
        f.answer(c.path, 201, QJsonObject{{"data", row}}, "POST");
        ASSERT_TRUE(spinUntil([&] { return started.isDone(); }));
        ASSERT_TRUE(started.get());
        EXPECT_EQ(started.get()->conversationSlug, "dm-" + c.id);
        EXPECT_EQ(idsOf(book().state().contacts), c.contactsAfter);
    }
    EXPECT_EQ(members().state().members.first().conversationSlug, QString("dm-m1"))
        << "the member row is replaced by the returned member";
}

// The member book has its own guard: a start for m2 while m1 is running ends at once, empty and
// without a request.
TEST_F(ContactBookStateTest, AFailedMemberChatIsTheBooksErrorAndASecondStartSendsNothing) {
    openMembers(contactPage({"m1", "m2"}));
    TaskResult<std::optional<Contact>> first(members().startChat("m1"));
    const QPointer<FakeHttpResponder> request = f.next("/company/member-book/m1/chat", "POST");
    TaskResult<std::optional<Contact>> second(members().startChat("m2"));
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    EXPECT_EQ(members().state().startingChatUserId, QString("m1"));
    // A refusal comes back to the caller as an empty result, and the server's message is kept in
    // the book's state. The running id is cleared too.
    f.answer(request, 422, QJsonObject{{"message", "Chatting is restricted."}});
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_FALSE(first.get());
    EXPECT_EQ(members().state().error, QString("Chatting is restricted."));
    EXPECT_FALSE(members().state().startingChatUserId);
    EXPECT_EQ(f.h.backend.requestsTo("/company/member-book/m2/chat", "POST").size(), 0);
}

// On the clients tab the member list is not consulted, so m1 is unknown there. On the member tab
// both lists count and the client book wins: "both" gives book, and m1 gives companyDirectory.
TEST_F(ContactBookStateTest, WhereAnIdComesFromFollowsTheTabAndBothLists) {
    openBook(contactPage({"c1", "both"}));
    openMembers(contactPage({"m1", "both"}));
    struct Case {
        ContactBookTab tab;
        const char* id;
        ContactSource source;
    };
    const Case cases[] = {
        {ContactBookTab::clients, "c1", ContactSource::book},
        {ContactBookTab::clients, "m1", ContactSource::unknown},
        {ContactBookTab::clients, "zz", ContactSource::unknown},
        {ContactBookTab::companyMember, "m1", ContactSource::companyDirectory},
        {ContactBookTab::companyMember, "c1", ContactSource::book},
        {ContactBookTab::companyMember, "both", ContactSource::book},
        {ContactBookTab::companyMember, "zz", ContactSource::unknown},
    };
    for (const Case& c : cases) {
        f.container.read(contactBookTabProvider).set(c.tab);
        EXPECT_EQ(f.container.read(contactSourceProvider(c.id)), c.source)
            << c.id << " on tab " << int(c.tab);
    }
}

TEST_F(ContactBookStateTest, TheActiveListItsSelectionAndItsBusyRow) {
    openBook(contactPage({"c1", "c2"}));
    openMembers(contactPage({"m1"}));
    const auto selected = [&]() -> QString {
        const std::optional<Contact> contact = f.container.read(selectedContactProvider);
        return contact ? contact->id : QStringLiteral("<none>");
    };
    f.subscriptions.push_back(f.container.listen(selectedContactProvider, [] {}));
    f.subscriptions.push_back(f.container.listen(chatBusyContactIdProvider, [] {}));
    EXPECT_EQ(selected(), QString("c1")) << "nothing selected: the first";
    f.container.read(selectedContactIdProvider).set(QString("c2"));
    EXPECT_EQ(selected(), QString("c2"));
    f.container.read(contactBookTabProvider).set(ContactBookTab::companyMember);
    EXPECT_EQ(idsOf(f.container.read(activeContactListProvider)), QStringList{"m1"});
    // The selected id is still c2, which is not in the member list, so the first member is
    // returned instead.
    EXPECT_EQ(selected(), QString("m1")) << "a selection outside the list gives its first";
    TaskResult<std::optional<Contact>> starting(members().startChat("m1"));
    EXPECT_EQ(f.container.read(chatBusyContactIdProvider), QString("m1"));
    f.container.read(contactBookTabProvider).set(ContactBookTab::clients);
    // The chat start for m1 is still open here. The busy id follows the active tab, so the clients
    // tab reports none while the member tab reported m1.
    EXPECT_EQ(f.container.read(chatBusyContactIdProvider), std::nullopt);
    f.answer("/company/member-book/m1/chat", 201,
             QJsonObject{{"data", QJsonObject{{"id", "m1"}, {"name", "Mya"}}}}, "POST");
    // Both books are being watched and both follow the search text, so one change sends two
    // requests and each needs its answer.
    setSearch("nobody");
    f.answer("/contacts", 200, contactPage({}));
    f.answer("/company/member-book", 200, contactPage({}));
    EXPECT_EQ(selected(), QString("<none>")) << "an empty list selects nothing";
}

TEST_F(ContactBookStateTest, AddUpdateArchiveAndRestoreChangeTheLoadedList) {
    openBook(contactPage({"c1", "c2", "c3"}));
    // The call runs up to its request before returning, which is why isSaving can be checked
    // before any answer is given.
    TaskResult<bool> added(book().addContact({.name = "New", .phone = QString("0911")}));
    EXPECT_TRUE(book().state().isSaving);
    // Adding uses the same path as loading the list, so the method is named to pick the right
    // request. The new row goes to the end.
    f.answer("/contacts", 201, QJsonObject{{"data", contactRow("c4")}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return added.isDone(); }));
    EXPECT_TRUE(added.get());
    EXPECT_FALSE(book().state().isSaving);
    EXPECT_EQ(idsOf(book().state().contacts), (QStringList{"c1", "c2", "c3", "c4"}));

    TaskResult<bool> updated(book().updateContact("c2", {.name = "Renamed"}));
    QJsonObject renamed = contactRow("c2");
    renamed.insert("name", "Renamed");
    f.answer("/contacts/c2", 200, QJsonObject{{"data", renamed}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return updated.isDone(); }));
    EXPECT_TRUE(updated.get());
    // The updated row keeps its place at index 1.
    EXPECT_EQ(book().state().contacts.at(1).name, QString("Renamed"));

    TaskResult<bool> archived(book().archiveContact("c3"));
    EXPECT_TRUE(book().state().isArchiving);
    // A 204 carries no row, so the contact to remove is known from the id passed in.
    f.answer("/contacts/c3/archive", 204, QJsonValue(), "POST");
    ASSERT_TRUE(spinUntil([&] { return archived.isDone(); }));
    EXPECT_TRUE(archived.get());
    EXPECT_EQ(idsOf(book().state().contacts), (QStringList{"c1", "c2", "c4"}));

    TaskResult<bool> refused(book().archiveContact("c1"));
    // A refused archive leaves the list as it was, c1 included, and reports through both the false
    // result and the error.
    f.answer("/contacts/c1/archive", 403, QJsonObject{{"message", "Permission denied"}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return refused.isDone(); }));
    EXPECT_FALSE(refused.get());
    EXPECT_EQ(book().state().error, QString("Permission denied"));
    EXPECT_EQ(idsOf(book().state().contacts), (QStringList{"c1", "c2", "c4"}));
    book().clearError();
    EXPECT_FALSE(book().state().error);

    Contact restored;
    restored.id = "c4";
    restored.name = "Back";
    // Works on the loaded list at once, with no request to answer. As c4 is already there, it
    // moves to the front with its new name instead of appearing twice.
    book().restoreContact(restored);
    EXPECT_EQ(idsOf(book().state().contacts), (QStringList{"c4", "c1", "c2"}));
    EXPECT_EQ(book().state().contacts.first().name, QString("Back"));
}

// Follows the township list through a failure, a second try and a later reuse, with options read
// in two languages from the same loaded rows.
TEST_F(ContactBookStateTest, TownshipOptionsByLanguageAndAFailedListIsNotKept) {
    // Held in an optional so that the watcher can be dropped and set up again partway through the
    // test.
    std::optional<ProviderSubscription> watching;
    watching.emplace(f.container.listen(townshipOptionsProvider("my"), [] {}));
    f.answer("/locations/townships", 500, QJsonObject{{"message", "Try later"}});
    EXPECT_TRUE(f.container.read(townshipOptionsProvider("my")).hasError());
    EXPECT_EQ(f.container.read(townshipOptionsProvider("my")).error().message,
              QString("Try later"));
    // With no watcher left and the clock moved on, the failed result is let go, so listening again
    // sends a new request and shows loading, not the old error.
    watching.reset();
    f.settle();
    f.h.time.advance(60000);
    f.settle();

    watching.emplace(f.container.listen(townshipOptionsProvider("my"), [] {}));
    const QPointer<FakeHttpResponder> again = f.next("/locations/townships");
    ASSERT_TRUE(again) << "a failed list is asked for again";
    EXPECT_TRUE(f.container.read(townshipOptionsProvider("my")).isLoading());
    // Each row tests one rule. Dala has no postcode and gives no option; Latha has no local name
    // and falls back to English; BAHAN repeats Bahan in another case; one name is blank. Pabedan
    // shares postcode 11201 with Bahan and is still kept, since repeats are judged by name, not by
    // postcode.
    f.answer(
        again, 200,
        QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"name_en", "Bahan"}, {"name_mm", "ဗဟန်း"}, {"postcode_full", "11201"}},
                 QJsonObject{{"name_en", "Dala"}, {"name_mm", "ဒလ"}},
                 QJsonObject{{"name_en", "Latha"}, {"postcode_full", "11141"}},
                 QJsonObject{{"name_en", "BAHAN"}, {"postcode_full", "11202"}},
                 QJsonObject{{"name_en", ""}, {"postcode_full", "11000"}},
                 QJsonObject{
                     {"name_en", "Pabedan"}, {"name_mm", "ပန်းဘဲတန်း"}, {"postcode_full", "11201"}},
             }}});
    const auto labels = [&](const QString& language) {
        QStringList shown;
        const AsyncValue<QList<CommonSelectOption>>& options =
            f.container.read(townshipOptionsProvider(language));
        // The value is read just when there is one, so a list that is loading or failed gives no
        // labels.
        for (const CommonSelectOption& option :
             options.hasValue() ? options.value() : QList<CommonSelectOption>()) {
            shown.append(option.id + "=" + option.label);
        }
        return shown;
    };
    EXPECT_EQ(labels("my"), (QStringList{"11201=ဗဟန်း", "11141=Latha", "11201=ပန်းဘဲတန်း"}));
    EXPECT_EQ(labels("en"), (QStringList{"11201=Bahan", "11141=Latha", "11201=Pabedan"}));
    // The list holds Bahan, Dala, Latha and Pabedan. Dala counts here although it yields no
    // option, so this is one more than the three labels above.
    EXPECT_EQ(f.container.read(townshipListProvider).state().value().size(), 4)
        << "blank and case-repeated English names are left out";

    // Kept once loaded: nobody watching, and still no second request.
    watching.reset();
    f.settle();
    f.h.time.advance(60000);
    f.settle();
    watching.emplace(f.container.listen(townshipOptionsProvider("en"), [] {}));
    f.settle();
    // The two requests are the failed one and the successful one. Asking for "en" adds none,
    // because both languages draw on the one kept list.
    EXPECT_EQ(f.h.backend.requestsTo("/locations/townships").size(), 2);
    EXPECT_EQ(labels("en").size(), 3);
}

// Uses a plain TEST because the policy override has to be passed to the harness constructor.
TEST(ContactBookState, NobodyMayChatWithThemselvesWhateverThePolicy) {
    // A stand-in chatting policy: members of the "owner" role are off limits.
    BookHarness b({canStartDirectChatProvider.overrideWith(
        [](Ref&, const QString& role) { return role != QLatin1String("owner"); })});
    struct Case {
        const char* memberId;
        std::optional<QString> role;
        bool allowed;
    };
    // u-me is refused even as "staff", a role the policy lets through for u-7, so the check on
    // oneself does not depend on the policy. u-8 shows that a missing role does not block a chat,
    // and u-9 that the policy still applies to others.
    const Case cases[] = {
        {"u-me", std::nullopt, false},    {"u-me", QString("staff"), false},
        {"u-7", QString("staff"), true},  {"u-8", std::nullopt, true},
        {"u-9", QString("owner"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            b.f.container.read(canChatWithCompanyMemberProvider(MemberChatKey{c.memberId, c.role})),
            c.allowed)
            << c.memberId << " " << c.role.value_or("<none>").toStdString();
    }
}

} // namespace
