/*
 * Works the archived, search and invitation sheets with clicks and key presses while a fake
 * backend holds their requests. A test opens a sheet, lets the typing pause pass, answers the
 * request by its path, and then looks at the sheet, the shared contact book state and the toasts.
 * The order matters: a search goes out only after 400 ms without typing, and a reply can be given
 * only to a request already sent. Some replies are held back on purpose, to show what happens when
 * the user moves on first.
 */
#include "contact_ui_harness.h"
#include "dev_log_capture.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "features/contact_book/presentation/providers/archived_contacts_notifier.h"
#include "features/contact_book/presentation/providers/directory_search_notifier.h"
#include "features/contact_book/presentation/widgets/archived_contacts_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The defaults describe a row that can be restored without any special right: manageable and not
// shared.
QJsonObject archivedRow(const QString& id, bool canManage = true, bool shared = false) {
    QJsonObject row = contactRow(id);
    row.insert("can_manage", canManage);
    row.insert("shared_with_company", shared);
    return row;
}

// The total is the number of rows passed in, so a test that wants a larger total has to replace
// meta. With the default page numbers there is no next page.
QJsonObject pageOfRows(const QJsonArray& rows, int current = 1, int last = 1) {
    return {{"data", rows},
            {"meta",
             QJsonObject{{"current_page", current}, {"last_page", last}, {"total", rows.size()}}}};
}

// Decoded fully so that it compares with the text as typed. A missing item also reads as an empty
// text, which is why tests for "no search" ask hasQueryItem instead.
QString sheetSearchOf(const FakeHttpRequest& request) {
    return request.query.queryItemValue("search", QUrl::FullyDecoded);
}

// Keeps the order of the contacts, so comparing the result checks positions as well as membership.
QStringList sheetIdsOf(const QList<Contact>& contacts) {
    QStringList ids;
    for (const Contact& contact : contacts) {
        ids << contact.id;
    }
    return ids;
}

// Sends real key events to the inner line edit, so the field reacts as it does to a user. The text
// is added at the cursor and does not replace what is there.
void typeInSheet(CommonTextField* field, const QString& text) {
    QTest::keyClicks(field->lineEdit(), text);
}

// The contact book loaded with `rows`, kept alive as the page keeps it.
struct SheetHarness : ContactUiHarness {
    // Without an argument the user holds no permissions, so a test that depends on a right has to
    // name it.
    explicit SheetHarness(QSet<QString> permissions = {}) : ContactUiHarness(1280, permissions) {}

    // Listening starts the first load, which is answered at once. That load counts as the first
    // request to /contacts, so the first search in a test is number two. Storing the subscription
    // in the harness keeps the book loaded until the test ends.
    void openBook(const QJsonArray& rows) {
        f.subscriptions.push_back(f.container.listen(contactBookProvider, [] {}));
        answer("/contacts", 200, pageOfRows(rows));
    }
    ArchivedContactsSideSheet* openArchived(const QJsonObject& firstPage) {
        // The task is not awaited, because the test has to go on working while the sheet is open.
        QCoro::Task<void> shown = ArchivedContactsSideSheet::show(f.container, home);
        Q_UNUSED(shown);
        answer("/contacts/archived", 200, firstPage);
        return top<ArchivedContactsSideSheet>();
    }
    // Returns a copy of the state at this moment, so it has to be called again after each change.
    ContactBookState book() { return f.container.read(contactBookProvider).state(); }
};

TEST(ArchivedContactsSheet, ASearchTypedWithinTheDebounceSendsOneRequestAndClosingReloadsOnce) {
    SheetHarness s;
    ArchivedContactsSideSheet* sheet = s.openArchived(pageOfRows({archivedRow("a1")}));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->body(), ArchivedContactsSideSheet::Body::list);
    ASSERT_EQ(s.sent("/contacts/archived"), 1);

    // Closing an empty field sends nothing.
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    s.settle();
    ASSERT_TRUE(sheet->searchField()->isVisible());
    QTest::mouseClick(sheet->searchCloseButton(), Qt::LeftButton);
    // Well past the 400 ms pause, so a request that should not be sent would have had time to go
    // out.
    s.advance(1000);
    EXPECT_EQ(s.sent("/contacts/archived"), 1);

    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    s.settle();
    QTest::keyClicks(sheet->searchField()->lineEdit(), "ab");
    // The second text arrives at 200 ms and starts the pause anew. Nothing may be sent by 599 ms,
    // and one request goes out at 600 ms. A pause counted from "ab" would have ended at 400 ms.
    s.advance(200);
    QTest::keyClicks(sheet->searchField()->lineEdit(), "c");
    s.advance(399);
    EXPECT_EQ(s.sent("/contacts/archived"), 1);
    s.advance(1);
    ASSERT_EQ(s.sentOnceArrived("/contacts/archived", 2), 2);
    EXPECT_EQ(sheetSearchOf(s.f.h.backend.requestsTo("/contacts/archived", "GET").last()),
              QString("abc"));
    s.answer("/contacts/archived", 200, pageOfRows({}));
    s.f.waiting.clear();
    EXPECT_EQ(sheet->body(), ArchivedContactsSideSheet::Body::empty);

    // Typing again and closing before the pause: the pending search is dropped and the
    // unfiltered list loads once.
    QTest::keyClicks(sheet->searchField()->lineEdit(), "d");
    QTest::mouseClick(sheet->searchCloseButton(), Qt::LeftButton);
    s.advance(1000);
    // The third request is the reload caused by closing. The search for "abcd" was still waiting
    // and must not add one of its own.
    ASSERT_EQ(s.sentOnceArrived("/contacts/archived", 3), 3);
    EXPECT_FALSE(
        s.f.h.backend.requestsTo("/contacts/archived", "GET").last().query.hasQueryItem("search"));
}

TEST(ArchivedContactsSheet, OnlySpacesReloadWithoutASearch) {
    SheetHarness s;
    ArchivedContactsSideSheet* sheet = s.openArchived(pageOfRows({archivedRow("a1")}));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    s.settle();
    // Spaces are an edit and so cause a request, but trimmed they leave nothing to search for, so
    // the parameter is left out altogether.
    QTest::keyClicks(sheet->searchField()->lineEdit(), "   ");
    s.advance(400);
    ASSERT_EQ(s.sentOnceArrived("/contacts/archived", 2), 2);
    EXPECT_FALSE(
        s.f.h.backend.requestsTo("/contacts/archived", "GET").last().query.hasQueryItem("search"));
}

TEST(ArchivedContactsSheet, RestoreNeedsTheRightsAndPutsTheContactFirstInTheBook) {
    SheetHarness s;
    // The book already holds r1, between two others, so that putting it first and removing the old
    // copy can both be seen.
    s.openBook({contactRow("b1"), contactRow("r1"), contactRow("b2")});
    ArchivedContactsSideSheet* sheet = s.openArchived(
        pageOfRows({archivedRow("r1"), archivedRow("r2"), archivedRow("shared", true, true),
                    archivedRow("foreign", false)}));
    ASSERT_TRUE(sheet);
    // This user has no permissions, so can_manage alone is enough for a contact that is not
    // shared. The two refusals below each fail a different condition.
    EXPECT_TRUE(sheet->restoreButtonOf("r1"));
    EXPECT_FALSE(sheet->restoreButtonOf("shared")) << "shared, without manage_shared_contact";
    EXPECT_FALSE(sheet->restoreButtonOf("foreign")) << "can_manage false";

    QTest::mouseClick(sheet->restoreButtonOf("r1"), Qt::LeftButton);
    ASSERT_TRUE(s.answerDialog(true));
    // The reply is held back, which keeps this restore running while the second one is tried.
    ASSERT_EQ(s.waitHeld("/contacts/r1/unarchive", "POST"), 1);
    // A second restore while one runs: confirmed, but nothing is sent.
    QTest::mouseClick(sheet->restoreButtonOf("r2"), Qt::LeftButton);
    ASSERT_TRUE(s.answerDialog(true));
    // Gives a request sent by mistake the time to arrive before the count is taken.
    s.settle();
    EXPECT_EQ(s.sent("/contacts/r2/unarchive", "POST"), 0);

    // The reply carries no contact: the one restored is used.
    s.answer("/contacts/r1/unarchive", 200, QJsonObject{{"message", "ok"}}, "POST");
    EXPECT_EQ(sheetIdsOf(s.book().contacts), (QStringList{"r1", "b1", "b2"}))
        << "first, and the stale copy gone";
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Contact restored successfully"});
    // The contact also has to leave the archived list, or it would appear in both places.
    EXPECT_FALSE(
        sheetIdsOf(s.f.container.read(archivedContactsProvider).state().contacts).contains("r1"));
}

TEST(ArchivedContactsSheet, ASharedContactIsRestorableWithTheRight) {
    SheetHarness s({QStringLiteral("manage_shared_contact")});
    // The same row that gets no button in the test above; only the permission differs.
    ArchivedContactsSideSheet* sheet =
        s.openArchived(pageOfRows({archivedRow("shared", true, true)}));
    EXPECT_TRUE(sheet->restoreButtonOf("shared"));
}

TEST(ArchivedContactsState, PagingGoesOnAfterAPageDroppedForANewFirstPage) {
    SheetHarness s;
    // No sheet is opened here. The notifier is driven directly, so the replies can be given in an
    // order of the test's choosing.
    ProviderSubscription kept = s.f.container.listen(archivedContactsProvider, [] {});
    ArchivedContactsNotifier& archived = s.f.container.read(archivedContactsProvider);
    QCoro::Task<void> first = archived.loadFirstPage();
    Q_UNUSED(first);
    s.answer("/contacts/archived", 200, pageOfRows({archivedRow("a1")}, 1, 3));
    QCoro::Task<void> more = archived.loadMore();
    Q_UNUSED(more);
    // Takes the request for page 2 without answering it, so it is still on its way when the new
    // first page is asked for.
    const QPointer<FakeHttpResponder> page2 = s.f.next("/contacts/archived");
    QCoro::Task<void> again = archived.loadFirstPage(QStringLiteral("x"));
    Q_UNUSED(again);
    // The old page arrives while the new first page is loading. Its row belongs to the list
    // without a search and must not be added.
    s.f.answer(page2, 200, pageOfRows({archivedRow("stale")}, 2, 3));
    s.answer("/contacts/archived", 200, pageOfRows({archivedRow("x1")}, 1, 2));
    EXPECT_EQ(sheetIdsOf(archived.state().contacts), QStringList{"x1"});
    // The dropped page still has to end its loading state. Otherwise the list would count as
    // loading, and the loadMore below could not go on.
    EXPECT_FALSE(archived.state().isLoadingMore);

    // A failed next page keeps hasNext, so the retry asks the same page.
    QCoro::Task<void> next = archived.loadMore();
    Q_UNUSED(next);
    s.answer("/contacts/archived", 500, QJsonObject{{"message", "down"}});
    EXPECT_TRUE(archived.state().pagingError);
    EXPECT_TRUE(archived.state().hasNext);
    QCoro::Task<void> retry = archived.loadMore();
    Q_UNUSED(retry);
    const QPointer<FakeHttpResponder> retried = s.f.next("/contacts/archived");
    ASSERT_TRUE(retried);
    // The failed attempt did not move the page number on: page 1 of the search is loaded, so the
    // retry asks for 2 again, with the same search text.
    EXPECT_EQ(retried->request().query.queryItemValue("page"), QString("2"));
    EXPECT_EQ(retried->request().query.queryItemValue("search"), QString("x"));
}

struct SearchHarness : SheetHarness {
    // Opening this sheet loads nothing, so there is no reply to give, and settling is enough.
    ContactSearchSideSheet* open() {
        QCoro::Task<void> shown = ContactSearchSideSheet::show(f.container, home);
        Q_UNUSED(shown);
        settle();
        return top<ContactSearchSideSheet>();
    }
};

TEST(ContactSearchSheet, TheSocialIdWinsAndNoLogLineHoldsTheQuery) {
    SearchHarness s;
    s.openBook({});
    // Capturing begins before the sheet opens, so lines written while typing and searching are
    // included.
    DevLogCapture logs;
    ContactSearchSideSheet* sheet = s.open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->body(), ContactSearchSideSheet::Body::none);
    typeInSheet(sheet->phoneField(), "0942011");
    // Both fields are filled within one pause, so a single request goes out, and it carries the
    // social id instead of the phone.
    typeInSheet(sheet->socialField(), "mgmg.social");
    s.advance(400);
    ASSERT_EQ(s.sentOnceArrived("/contacts", 2), 2);
    EXPECT_EQ(sheetSearchOf(s.f.h.backend.requestsTo("/contacts", "GET").last()),
              QString("mgmg.social"));
    QJsonArray many;
    for (int i = 0; i < 20; ++i) {
        many.append(contactRow(QString("p%1").arg(i)));
    }
    QJsonObject page = pageOfRows(many, 1, 3);
    // Replaces the meta built above, whose total would be 20. The sheet still lists just the 20
    // rows it received.
    page["meta"] = QJsonObject{{"current_page", 1}, {"last_page", 3}, {"total", 47}};
    s.answer("/contacts", 200, page);
    EXPECT_EQ(sheet->body(), ContactSearchSideSheet::Body::results);
    EXPECT_EQ(sheet->shownNames().size(), 20);

    // Clearing the social id searches for the phone after the pause.
    sheet->socialField()->lineEdit()->selectAll();
    QTest::keyClick(sheet->socialField()->lineEdit(), Qt::Key_Delete);
    s.advance(400);
    ASSERT_EQ(s.sentOnceArrived("/contacts", 3), 3);
    EXPECT_EQ(sheetSearchOf(s.f.h.backend.requestsTo("/contacts", "GET").last()),
              QString("0942011"));
    // The search ends in an error, so the lines logged on failure are checked for the query too.
    s.answer("/contacts", 500, QJsonObject{{"message", "boom"}});
    // Without this the loop would also pass if nothing had been logged at all.
    bool sawSearchLine = false;
    for (const QString& line : logs.lines) {
        EXPECT_FALSE(line.contains("mgmg") || line.contains("0942011")) << line.toStdString();
        sawSearchLine = sawSearchLine || line.contains("SEARCH contacts");
    }
    EXPECT_TRUE(sawSearchLine);
}

TEST(ContactSearchSheet, ChattedAndInvitedPeopleAreNotOffered) {
    SearchHarness s;
    QJsonObject chatted = contactRow("chatted", "account_chatted");
    QJsonObject pending = contactRow("pending", "invitation_pending");
    // "plain" is in the book as well and is still offered below, so it is the status that hides a
    // person and not being in the book.
    s.openBook({chatted, pending, contactRow("plain")});
    ContactSearchSideSheet* sheet = s.open();
    typeInSheet(sheet->socialField(), "ko");
    s.advance(400);
    s.answer("/contacts", 200,
             pageOfRows({chatted, pending, contactRow("plain"), contactRow("new")}));
    EXPECT_EQ(sheet->shownNames(), (QStringList{"Name plain", "Name new"}));

    // The only result already chatted with: "No results found".
    typeInSheet(sheet->socialField(), "o");
    s.advance(400);
    s.answer("/contacts", 200, pageOfRows({chatted}));
    // The reply had a row, but what counts is what remains after the filter, so the sheet reports
    // no results.
    EXPECT_EQ(sheet->body(), ContactSearchSideSheet::Body::noResults);
}

TEST(ContactSearchSheet, EmptyingBothFieldsDropsTheSearchOnItsWay) {
    SearchHarness s;
    s.openBook({});
    ContactSearchSideSheet* sheet = s.open();
    typeInSheet(sheet->phoneField(), "09");
    s.advance(400);
    // Taken but not answered, so the search is still running when the field is emptied.
    const QPointer<FakeHttpResponder> running = s.f.next("/contacts");
    ASSERT_TRUE(running);
    EXPECT_EQ(sheet->body(), ContactSearchSideSheet::Body::loading);
    // "09" has two characters, so it takes two key presses to empty the field.
    QTest::keyClick(sheet->phoneField()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(sheet->phoneField()->lineEdit(), Qt::Key_Backspace);
    s.advance(400);
    s.f.answer(running, 200, pageOfRows({contactRow("late")}));
    s.settle();
    // Neither results nor noResults: with both fields empty the sheet is back in its state before
    // any search, and the late reply is ignored.
    EXPECT_EQ(sheet->body(), ContactSearchSideSheet::Body::none);
    EXPECT_TRUE(sheet->shownNames().isEmpty());
}

TEST(ContactInvitationSheet, APersonOfNeitherListIsInvitedOnceAndThenLeavesTheResults) {
    SearchHarness s;
    s.openBook({contactRow("b1")});
    ContactSearchSideSheet* search = s.open();
    typeInSheet(search->socialField(), "zaw");
    s.advance(400);
    QJsonObject stranger = contactRow("stranger");
    // Phone and e-mail are both set because the invitation sheet joins them with a bar in its
    // subtitle.
    stranger.insert("phone", "09420111222");
    stranger.insert("email", "zaw@shop.mm");
    s.answer("/contacts", 200, pageOfRows({stranger}));
    ASSERT_TRUE(search->inviteButtonOf("stranger"));
    QTest::mouseClick(search->inviteButtonOf("stranger"), Qt::LeftButton);
    s.settle();
    auto* sheet = s.top<ContactProfileSideSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->mode(), ContactProfileMode::invite);
    EXPECT_EQ(sheet->subtitle(), QString("09420111222 | zaw@shop.mm"));
    ASSERT_TRUE(sheet->inviteButton());
    // Counts the search sheet and the invitation on top of it. After the invite one fewer is
    // expected: the invitation closes and the search stays.
    const int depth = s.sheets();

    // The second click comes before any reply, so only the running invite can hold it off.
    sheet->inviteButton()->click();
    sheet->inviteButton()->click();
    const QPointer<FakeHttpResponder> inviting = s.f.next("/contacts/stranger/invite-chat", "POST");
    ASSERT_TRUE(inviting);
    s.settle();
    // The first request was already taken above, so anything still held would be a second invite.
    EXPECT_EQ(s.f.held("/contacts/stranger/invite-chat", "POST"), 0) << "sent once";
    EXPECT_TRUE(sheet->inviteButton()->isLoading());
    // The reply carries the new status. It puts the person in the book as pending, and pending
    // people are filtered from the results.
    QJsonObject invited = contactRow("stranger", "invitation_pending");
    s.f.answer(inviting, 200, QJsonObject{{"data", invited}});
    s.settle();
    EXPECT_EQ(s.sheets(), depth - 1);
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Invite Sent Successfully!"});
    EXPECT_TRUE(sheetIdsOf(s.book().contacts).contains("stranger"));
    EXPECT_TRUE(search->shownNames().isEmpty()) << "the person is no longer offered";
}

TEST(ContactInvitationSheet, AFailedInviteKeepsTheSheetWithoutAToast) {
    SearchHarness s;
    s.openBook({contactRow("b1")});
    // Opened directly and not from a search, so this is the only sheet and the count below has to
    // stay at one.
    QCoro::Task<void> shown = ContactProfileSideSheet::showInvite(
        s.f.container, s.home, Contact{.id = QStringLiteral("b1"), .name = QStringLiteral("B")});
    Q_UNUSED(shown);
    s.settle();
    auto* sheet = s.top<ContactProfileSideSheet>();
    ASSERT_TRUE(sheet && sheet->inviteButton());
    sheet->inviteButton()->click();
    s.answer("/contacts/b1/invite-chat", 422, QJsonObject{{"message", "failed_to_start_the_chat"}},
             "POST");
    EXPECT_EQ(s.sheets(), 1);
    EXPECT_TRUE(s.toasts.texts(ToastKind::success).isEmpty());
    // The loading state has to end after a failure too, so that the button can be used again.
    EXPECT_FALSE(sheet->inviteButton()->isLoading());
}

} // namespace
