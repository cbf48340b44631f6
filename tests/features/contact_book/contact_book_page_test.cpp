/*
 * Drives the contact book page, the details view and the add and edit form as a user would, with
 * clicks, typing and accessibility actions, against requests that wait for the test's answer.
 * PageHarness opens the page as the navigator's home; FormHarness opens the form sheet over a
 * loaded, empty book. A test acts, lets queued work run, answers the request, then checks widget
 * state, toasts or what was sent. Debounces and retries run on a virtual clock, so the test must
 * advance it, while replies need real time to arrive.
 */
#include "contact_ui_harness.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/views/disconnected_view.h"
#include "features/contact_book/presentation/offered/contact_avatar.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"
#include "features/contact_book/presentation/offered/contact_sheet_header.h"
#include "features/contact_book/presentation/pages/contact_book_page.h"
#include "features/contact_book/presentation/widgets/contact_details_view.h"
#include "features/contact_book/presentation/widgets/contact_excel_export_action.h"
#include "features/contact_book/presentation/widgets/contact_form_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_labels.h"
#include "features/contact_book/presentation/widgets/contact_list_view.h"
#include "features/contact_book/presentation/widgets/contact_pending_pill.h"
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_township_dropdown.h"
#include "framework/state/provider_container.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonObject rowsPage(const QStringList& ids, int current = 1, int last = 1) {
    return contactPage(ids, current, last);
}

// Reads the rows the list widget holds, in their order, so a test sees what is shown and not what
// the provider stores.
QStringList namesOf(const ContactListView* list) {
    QStringList names;
    for (const ContactListRow& row : list->rows()) {
        names << row.contact.displayName();
    }
    return names;
}

// The width picks the layout: 1280 gives the desktop page and 600 the mobile one. After
// construction the first GET of /contacts is out but unanswered, so a test starts in the loading
// state and has to answer it.
struct PageHarness : ContactUiHarness {
    explicit PageHarness(int width = 1280, QSet<QString> permissions = {})
        : ContactUiHarness(width, std::move(permissions)) {
        page = new ContactBookPage(f.container);
        navigator->setHome(page);
        settle();
    }
    ContactListView* list() const { return page->list(); }

    ContactBookPage* page = nullptr;
};

TEST(ContactBookPage, AnEmptyBookAndAnEmptySearchSayDifferentThings) {
    PageHarness p;
    EXPECT_EQ(p.page->body(), ContactBookPage::Body::loading);
    p.answer("/contacts", 200, rowsPage({}));
    EXPECT_EQ(p.page->body(), ContactBookPage::Body::list);
    EXPECT_EQ(p.list()->empty(), ContactListView::Empty::noContactYet);
    EXPECT_TRUE(p.page->detailPlaceholder()) << "\"Select a Contact\" with an empty list";

    // The search field exists only after the action was clicked, hence the settle and the check
    // before typing.
    QTest::mouseClick(p.page->searchAction(), Qt::LeftButton);
    p.settle();
    ASSERT_TRUE(p.page->searchField());
    QTest::keyClicks(p.page->searchField()->lineEdit(), "zz");
    // Typing alone moves no virtual time; this takes the clock past the pause after the last key,
    // so that the search request goes out for the answer below.
    p.advance(400);
    p.answer("/contacts", 200, rowsPage({}));
    EXPECT_EQ(p.list()->empty(), ContactListView::Empty::noResults);

    // Pulling the empty list refreshes with the search.
    p.list()->refresh();
    p.settle();
    // The record includes requests still held, so the refresh can be checked without answering it.
    // The last entry is the newest.
    const QList<FakeHttpRequest> sent = p.f.h.backend.requestsTo("/contacts", "GET");
    EXPECT_EQ(sent.last().query.queryItemValue("search"), QString("zz"));
}

TEST(ContactBookPage, NoConnectionWithoutRowsIsAViewAndWithRowsAToast) {
    PageHarness p;
    p.answer("/contacts", 200, rowsPage({}));
    // The book is loaded but has no rows, which is the case where a failure takes over the whole
    // body.
    p.f.h.refuseConnections();
    p.list()->refresh();
    // Connection faults are retried on the virtual clock before they are reported.
    p.settleUntil([&] {
        p.f.h.time.advanceToNextTimer();
        return p.page->body() == ContactBookPage::Body::disconnected;
    });
    ASSERT_EQ(p.page->body(), ContactBookPage::Body::disconnected);
    EXPECT_TRUE(p.toasts.texts(ToastKind::error).isEmpty()) << "no toast over the view";

    // Must come before the click, or the retry would meet the refused connection again.
    p.f.h.acceptConnections();
    p.page->disconnectedView()->retryButton()->click();
    p.answer("/contacts", 200, rowsPage({"a1", "a2"}));
    EXPECT_EQ(p.page->body(), ContactBookPage::Body::list);
    EXPECT_EQ(namesOf(p.list()), (QStringList{"Name a1", "Name a2"}));

    // With rows shown, the same failure keeps them (no full-page indicator) and toasts.
    p.f.h.refuseConnections();
    p.list()->refresh();
    // Lets the reload start without moving the clock, so the retries are still pending and the
    // body is seen in the middle of the reload.
    p.settle();
    EXPECT_EQ(p.page->body(), ContactBookPage::Body::list) << "rows stay during a reload";
    p.settleUntil([&] {
        p.f.h.time.advanceToNextTimer();
        return !p.toasts.texts(ToastKind::error).isEmpty();
    });
    EXPECT_EQ(p.toasts.texts(ToastKind::error).size(), 1);
    EXPECT_EQ(namesOf(p.list()).size(), 2);
    EXPECT_EQ(p.page->body(), ContactBookPage::Body::list);
    // An error left in the state could be shown again by a later change.
    EXPECT_FALSE(p.f.container.read(contactBookProvider).state().error) << "cleared once shown";
}

TEST(ContactBookPage, ScrollingNearTheEndAsksTheNextPageOnceAndItsFooterRetries) {
    PageHarness p(1280);
    QStringList ids;
    // Twenty rows make the list taller than the view, and page 1 of 3 leaves more to load. Both
    // are needed for scrolling to ask for anything.
    for (int i = 0; i < 20; ++i) {
        ids << QString("c%1").arg(i);
    }
    p.answer("/contacts", 200, rowsPage(ids, 1, 3));
    QScrollBar* bar = p.list()->verticalScrollBar();
    // Keeps the position of maximum - 300 below above zero, so it is a real scroll position.
    ASSERT_GT(bar->maximum(), 300);
    // 300 from the end is still too far to load: the count stays at 1, the first page. At 199 from
    // the end the next page is asked for.
    bar->setValue(bar->maximum() - 300);
    p.settle();
    EXPECT_EQ(p.sent("/contacts"), 1);
    // Three moves inside the loading zone without a settle in between, so a second request would
    // be sent if the first one did not block it.
    bar->setValue(bar->maximum() - 199);
    bar->setValue(bar->maximum() - 100);
    bar->setValue(bar->maximum());
    p.settle();
    EXPECT_EQ(p.sentOnceArrived("/contacts", 2), 2) << "one next-page request";
    EXPECT_EQ(p.list()->footer(), ContactListView::Footer::loading);
    p.answer("/contacts", 500, QJsonObject{{"message", "failed_to_fetch_contacts"}});
    EXPECT_EQ(p.list()->footer(), ContactListView::Footer::failed);
    EXPECT_FALSE(p.list()->footerMessage().isEmpty());
    // The failed page was never added, so the retry asks for page 2 again and does not move on to
    // page 3.
    p.list()->retry();
    p.settle();
    ASSERT_EQ(p.sentOnceArrived("/contacts", 3), 3);
    EXPECT_EQ(p.f.h.backend.requestsTo("/contacts", "GET").last().query.queryItemValue("page"),
              QString("2"));
}

TEST(ContactBookPage, MobileSearchOpensTheSheetAndNeverFilters) {
    // Below the desktop width the same search action opens a sheet of its own, and the page's
    // inline field and the query provider stay untouched.
    PageHarness p(600);
    EXPECT_FALSE(p.page->isDesktop());
    p.answer("/contacts", 200, rowsPage({"a1"}));
    QTest::mouseClick(p.page->searchAction(), Qt::LeftButton);
    p.settle();
    EXPECT_TRUE(p.top<ContactSearchSideSheet>());
    EXPECT_FALSE(p.page->searchField());
    EXPECT_EQ(p.f.container.read(contactSearchQueryProvider).state(), QString());
}

TEST(ContactBookPage, DesktopSearchFiltersTheShownTabAndClosingRestoresIt) {
    PageHarness p;
    p.answer("/contacts", 200, rowsPage({"a1", "a2"}));
    // The tab is changed before searching, to show that the search goes to the list on display:
    // the filtered request arrives at /company/member-book, not /contacts.
    p.page->tabBar()->choose(ContactBookTab::companyMember);
    p.settle();
    p.answer("/company/member-book", 200, rowsPage({"m1", "m2"}));
    EXPECT_EQ(namesOf(p.list()), (QStringList{"Name m1", "Name m2"}));
    QTest::mouseClick(p.page->searchAction(), Qt::LeftButton);
    p.settle();
    QTest::keyClicks(p.page->searchField()->lineEdit(), "m2");
    p.advance(400);
    p.answer("/company/member-book", 200, rowsPage({"m2"}));
    EXPECT_EQ(namesOf(p.list()), QStringList{"Name m2"});
    // Closing the field clears the query, which causes a new request; the full list returns only
    // once that one is answered.
    p.page->collapseSearch();
    p.settle();
    EXPECT_FALSE(p.page->searchField());
    p.answer("/company/member-book", 200, rowsPage({"m1", "m2"}));
    EXPECT_EQ(namesOf(p.list()), (QStringList{"Name m1", "Name m2"}));
}

TEST(ContactBookPage, RowsAreNamedListItemsWhoseTrailingActionOpensOrStartsTheChat) {
    PageHarness p;
    // The three rows cover the three trailing actions: c1 has a chat with a slug, c3 has no
    // account and can be invited, c2 has a pending invitation that can be sent again. The order in
    // the array is also the order of the accessible children, so c3 is child 1 and c2 is child 2.
    QJsonObject chatted = contactRow("c1", "account_chatted");
    chatted.insert("conversation_slug", "slug-c1");
    QJsonObject pending = contactRow("c2", "invitation_pending");
    QJsonArray rows{chatted, contactRow("c3"), pending};
    p.answer(
        "/contacts", 200,
        QJsonObject{{"data", rows}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(p.list());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* invitee = list->child(1);
    EXPECT_EQ(invitee->role(), QAccessible::ListItem);
    EXPECT_EQ(invitee->text(QAccessible::Name), QString("Name c3"));
    // Checked first, because the calls below go through the returned pointer.
    ASSERT_TRUE(invitee->actionInterface());
    EXPECT_TRUE(invitee->actionInterface()->actionNames().contains("Invite"));
    EXPECT_TRUE(list->child(2)->actionInterface()->actionNames().contains("Retry"));

    // Invite: a request; the answer without a slug opens nothing and shows the pill.
    invitee->actionInterface()->doAction("Invite");
    p.settle();
    // The invite request is still held, so the row shows its busy state until the answer below.
    EXPECT_EQ(p.list()->rows().at(1).trailing.element, ContactTrailing::Element::loading);
    p.answer("/contacts/c3/invite-chat", 200,
             QJsonObject{{"data", contactRow("c3", "invitation_pending")}}, "POST");
    EXPECT_EQ(p.list()->rows().at(1).trailing.element, ContactTrailing::Element::pillThenRetry);

    // Retry: resend, then the toast.
    list->child(2)->actionInterface()->doAction("Retry");
    p.answer("/contacts/c2/invite-chat/resend", 200,
             QJsonObject{{"data", contactRow("c2", "invitation_pending")}}, "POST");
    EXPECT_EQ(p.toasts.texts(ToastKind::success), QStringList{"Invitation resent successfully"});

    // An existing chat opens without a request.
    const int posts = p.sent("/contacts/c1/invite-chat", "POST");
    list->child(0)->actionInterface()->doAction("Chat");
    p.settle();
    EXPECT_EQ(p.sent("/contacts/c1/invite-chat", "POST"), posts);
}

TEST(ContactBookPage, TheMemberTabDropsItsBookWhenLeftAndTheSelectionFollowsTaps) {
    PageHarness p;
    p.answer("/contacts", 200, rowsPage({"a1", "a2"}));
    ASSERT_TRUE(p.page->detailsView());
    EXPECT_EQ(p.page->detailsView()->shown().live.id, QString("a1")) << "the first row";
    // Rows count from zero, so this picks a2.
    p.list()->activateRow(1);
    p.settle();
    EXPECT_EQ(p.page->detailsView()->shown().live.id, QString("a2"));
    EXPECT_TRUE(p.list()->rows().at(1).selected);

    p.page->tabBar()->choose(ContactBookTab::companyMember);
    p.settle();
    // The member tab has its own request and its own selection: the details move to m1 although a2
    // was selected on the other tab.
    p.answer("/company/member-book", 200, rowsPage({"m1"}));
    EXPECT_TRUE(p.page->importAction()->isVisible()) << "the member import, on this tab only";
    EXPECT_TRUE(p.page->findChild<ContactExcelExportAction*>());
    EXPECT_EQ(p.page->detailsView()->shown().live.id, QString("m1"));
    p.page->tabBar()->choose(ContactBookTab::clients);
    p.settle();
    EXPECT_FALSE(p.page->importAction()->isVisible());
    EXPECT_FALSE(p.page->findChild<ContactExcelExportAction*>());
    // The provider itself is gone, not just hidden, which is why coming back has to load again.
    EXPECT_FALSE(p.f.container.exists(companyMemberBookProvider));
    p.page->tabBar()->choose(ContactBookTab::companyMember);
    p.settle();
    // The first member request was already answered and left the queue, so one held request must
    // be a new one.
    EXPECT_EQ(p.waitHeld("/company/member-book"), 1) << "the member book loads afresh";
}

// --- details rights ---

TEST(ContactDetailsView, EditAndArchiveFollowTheRights) {
    // Fields follow the order of the initialisers below: the row's flags and the user's right
    // first, then the two expected buttons.
    struct Case {
        const char* what;
        QString status;
        bool member;
        bool canManage;
        bool shared;
        bool manageShared;
        bool internal;
        bool edit;
        bool archive;
    };
    // The cases fit one rule. Edit needs can_manage, a row from the book and not the member
    // directory, and, for a shared contact, the right manage_shared_contact. Archive needs the
    // same and a contact who is not an internal user. So the company member in the book can be
    // edited but not archived, and holding the right does not help when can_manage is false.
    const Case cases[] = {
        {"private book contact", "no_account", false, true, false, false, false, true, true},
        {"shared, without the right", "no_account", false, true, true, false, false, false, false},
        {"shared, with the right", "no_account", false, true, true, true, false, true, true},
        {"not managed", "no_account", false, false, false, true, false, false, false},
        {"a company member in the book", "no_account", false, true, false, false, true, true,
         false},
        {"directory member", "account_chatted", true, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSet<QString> rights;
        if (c.manageShared) {
            rights.insert(QStringLiteral("manage_shared_contact"));
        }
        // A new harness for each case, because the permissions are fixed at construction.
        ContactUiHarness h(1280, rights);
        // Listening creates the book and keeps it alive, which the page does in the other tests.
        // Its request is the one answered below.
        ProviderSubscription book = h.f.container.listen(contactBookProvider, [] {});
        QJsonObject row = contactRow("p1", c.status);
        row.insert("can_manage", c.canManage);
        row.insert("shared_with_company", c.shared);
        row.insert("is_internal_user", c.internal);
        // Declared outside the branch so that the member book stays alive until the view has been
        // checked.
        std::optional<ProviderSubscription> members;
        if (c.member) {
            // The book is answered empty in the member case, so p1 can be found only in the
            // directory.
            h.answer("/contacts", 200, rowsPage({}));
            h.f.subscriptions.push_back(h.f.container.listen(contactBookTabProvider, [] {}));
            h.f.container.read(contactBookTabProvider).set(ContactBookTab::companyMember);
            members = h.f.container.listen(companyMemberBookProvider, [] {});
            h.answer("/company/member-book", 200,
                     QJsonObject{{"data", QJsonArray{row}},
                                 {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
        } else {
            h.answer("/contacts", 200,
                     QJsonObject{{"data", QJsonArray{row}},
                                 {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
        }
        // Opened with nothing but an id. The name "Name p1" checked below must therefore come from
        // the loaded row.
        auto* view = new ContactDetailsView(h.f.container, Contact{.id = QStringLiteral("p1")},
                                            true, h.home);
        h.settle();
        EXPECT_EQ(view->editButton() != nullptr, c.edit);
        EXPECT_EQ(view->archiveButton() != nullptr, c.archive);
        EXPECT_EQ(view->shown().live.name, QString("Name p1")) << "the live row";
        // Removed here, before the subscriptions and the harness it uses go out of scope.
        delete view;
    }
}

TEST(ContactDetailsView, ArchivingDisablesEditAndARemovedRowKeepsShowing) {
    ContactUiHarness h;
    ProviderSubscription book = h.f.container.listen(contactBookProvider, [] {});
    QJsonObject row = contactRow("p1");
    row.insert("can_manage", true);
    h.answer("/contacts", 200,
             QJsonObject{{"data", QJsonArray{row}},
                         {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    // The name "Opened" differs from the row's "Name p1" on purpose: the text on display tells
    // which of the two the view is using.
    auto* view = new ContactDetailsView(
        h.f.container, Contact{.id = QStringLiteral("p1"), .name = QStringLiteral("Opened")}, true,
        h.home);
    h.settle();
    ASSERT_TRUE(view->archiveButton());
    view->archiveButton()->click();
    ASSERT_TRUE(h.dialog());
    EXPECT_EQ(h.dialog()->titleLabel()->text(), QString("Are you sure to archive this contact?"));
    // The click alone sends nothing; the request goes out after the prompt is confirmed.
    ASSERT_TRUE(h.answerDialog(true));
    // The request stays held here, which keeps the view in its archiving state for the next
    // checks.
    ASSERT_EQ(h.waitHeld("/contacts/p1/archive", "POST"), 1);
    ASSERT_TRUE(view->editButton());
    EXPECT_FALSE(view->editButton()->canPress()) << "no edit while archiving";
    EXPECT_TRUE(view->archiveButton()->isLoading());
    h.answer("/contacts/p1/archive", 200, QJsonObject{}, "POST");
    EXPECT_EQ(h.toasts.texts(ToastKind::success), QStringList{"Contact archived successfully"});
    // The archived row has left the book, so the view falls back to the contact it was given
    // instead of going blank.
    EXPECT_EQ(view->shown().live.name, QString("Opened")) << "the contact it was opened with";
    delete view;
}

// --- the form ---

struct FormHarness : ContactUiHarness {
    // The subscription is stored in the fixture so that the book lives as long as the harness.
    // Answering its first GET leaves no list request in the queue when a test starts.
    explicit FormHarness(QSet<QString> permissions = {}) : ContactUiHarness(1280, permissions) {
        f.subscriptions.push_back(f.container.listen(contactBookProvider, [] {}));
        answer("/contacts", 200, rowsPage({}));
    }
    // With a contact it opens the edit form, without one the add form. The task is not awaited,
    // since the sheet is still open on return; dropping a QCoro task does not stop its coroutine.
    // The result is the sheet on top after settling, so callers check it.
    ContactFormSideSheet* open(std::optional<Contact> editing = std::nullopt) {
        QCoro::Task<void> shown = editing
                                      ? ContactFormSideSheet::showEdit(f.container, home, *editing)
                                      : ContactFormSideSheet::show(f.container, home);
        Q_UNUSED(shown);
        settle();
        return top<ContactFormSideSheet>();
    }
    // What closing does now: "closed", or the prompt's confirm label.
    QString close(ContactFormSideSheet* sheet) {
        QCoro::Task<void> closing = sheet->handleClose();
        Q_UNUSED(closing);
        settle();
        // The label is read before the cross is clicked, because the click closes the prompt.
        // Dismissing it that way chooses neither saving nor leaving, so the form stays open and
        // the caller can go on using the sheet.
        if (CommonConfirmDialog* shown = dialog()) {
            const QString label = shown->confirmButton()->text();
            QTest::mouseClick(shown->closeCross(), Qt::LeftButton);
            settle();
            return label;
        }
        // "stayed" means that the sheet neither closed nor asked, an outcome that none of the
        // cases expects.
        return sheets() == 0 ? QStringLiteral("closed") : QStringLiteral("stayed");
    }
};

// Sends real key events that add to the present text instead of replacing it: typing " Gyi" into
// "Ko Ko" extends the name. This also triggers the field's own change signals, as a user's typing
// would.
void typeInForm(CommonTextField* field, const QString& text) {
    QTest::keyClicks(field->lineEdit(), text);
}

TEST(ContactForm, TheCloseGuardByWhatWasTyped) {
    struct Case {
        const char* what;
        std::function<void(ContactFormSideSheet*, AddContactFormNotifier&)> fill;
        const char* outcome;
    };
    // The outcome depends on whether there is input and whether it could be saved. Empty extra
    // phone fields do not count as input. A name alone is input that cannot be saved yet, so the
    // prompt only offers to leave. Name, township and e-mail together are enough to save, so it
    // offers that instead.
    const Case cases[] = {
        {"nothing", [](ContactFormSideSheet*, AddContactFormNotifier&) {}, "closed"},
        {"blank secondary fields",
         [](ContactFormSideSheet* s, AddContactFormNotifier&) {
             s->addSecondaryPhone();
             s->addSecondaryPhone();
         },
         "closed"},
        {"a name only",
         [](ContactFormSideSheet* s, AddContactFormNotifier&) {
             typeInForm(s->nameField(), "Ko Ko");
         },
         "Close Anyway"},
        {"name, township and e-mail",
         [](ContactFormSideSheet* s, AddContactFormNotifier& form) {
             typeInForm(s->nameField(), "Ko Ko");
             typeInForm(s->emailField(), "koko@shop.mm");
             // Sets the township through the notifier, without going through the dropdown.
             form.updatePostcode("11181");
         },
         "Save Contact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so that text typed in one does not remain in the form provider for
        // the next.
        FormHarness h;
        ContactFormSideSheet* sheet = h.open();
        ASSERT_TRUE(sheet);
        c.fill(sheet, h.f.container.read(addContactFormProvider));
        h.settle();
        EXPECT_EQ(h.close(sheet), QString(c.outcome));
    }
}

TEST(ContactForm, AnUnchangedEditClosesAndAChangedOneOffersUpdate) {
    FormHarness h;
    // "Nowhere Ward" is a text and not a postcode from the list. The form has to display it and
    // send it back as it is, or an edit of the name would wipe it.
    Contact stored{.id = QStringLiteral("e1"),
                   .name = QStringLiteral("Ko Ko"),
                   .phone = QStringLiteral("+959420111222"),
                   .secondaryPhones = {QStringLiteral("+95911")},
                   .postcode = QStringLiteral("Nowhere Ward")};
    ContactFormSideSheet* sheet = h.open(stored);
    ASSERT_TRUE(sheet);
    h.settle();
    EXPECT_EQ(sheet->header()->title(), QString("Edit Contact"));
    EXPECT_EQ(sheet->township()->selectedLabel(), QString("Nowhere Ward"));
    EXPECT_FALSE(sheet->saveButton()->canPress());
    EXPECT_EQ(sheet->saveButton()->text(), QString("Save Contact"));
    // The name becomes "Ko Ko" with an extra space, which the comparison with the stored contact
    // ignores.
    typeInForm(sheet->nameField(), " ");
    h.settle();
    EXPECT_EQ(h.close(sheet), QString("closed")) << "spaces are no change";

    // The first sheet has closed, so the old pointer is replaced by a newly opened one before
    // anything else is typed.
    sheet = h.open(stored);
    typeInForm(sheet->nameField(), " Gyi");
    h.settle();
    EXPECT_EQ(h.close(sheet), QString("Update"));
    // The sheet is still usable because close() dismissed the prompt with its cross.
    ASSERT_TRUE(sheet->saveButton()->canPress());
    // Two clicks without running the event loop between them, so the second arrives before any
    // reply could disable the button.
    sheet->saveButton()->click();
    sheet->saveButton()->click();
    h.settle();
    // Takes the first save out of the queue; a second one would remain there and be counted by
    // held() below.
    const QPointer<FakeHttpResponder> saving = h.f.next("/contacts/e1", "POST");
    ASSERT_TRUE(saving);
    h.settle();
    EXPECT_EQ(h.f.held("/contacts/e1", "POST"), 0) << "a double tap saves once";
    // Copied before answering, because the responder is watched through a QPointer and may be gone
    // after its reply.
    const QJsonObject sent = QJsonDocument::fromJson(saving->request().body).object();
    h.f.answer(saving, 200, QJsonObject{{"data", contactRow("e1")}});
    h.settle();
    EXPECT_EQ(h.toasts.texts(ToastKind::success), QStringList{"Contact saved successfully"});
    EXPECT_EQ(h.sheets(), 0);
    // Reads township if the body has it as a string, otherwise postcode, so the check holds for
    // either key.
    EXPECT_EQ(sent.value("township").toString(sent.value("postcode").toString()),
              QString("Nowhere Ward"))
        << "an unknown township text goes back unchanged";
}

TEST(ContactForm, RemovingTheMiddleSecondaryFieldKeepsTheOtherTexts) {
    FormHarness h;
    ContactFormSideSheet* sheet = h.open();
    // Three fields are the fewest that have a middle one. The field is removed by its widget, and
    // the texts before and after it must keep their order both in the widgets and in the
    // provider's state.
    for (int i = 0; i < 3; ++i) {
        sheet->addSecondaryPhone();
    }
    typeInForm(sheet->secondaryFields().at(0), "0911");
    typeInForm(sheet->secondaryFields().at(1), "0922");
    typeInForm(sheet->secondaryFields().at(2), "0933");
    sheet->removeSecondaryPhone(sheet->secondaryFields().at(1));
    h.settle();
    ASSERT_EQ(sheet->secondaryFields().size(), 2);
    EXPECT_EQ(sheet->secondaryFields().at(0)->text(), QString("0911"));
    EXPECT_EQ(sheet->secondaryFields().at(1)->text(), QString("0933"));
    EXPECT_EQ(h.f.container.read(addContactFormProvider).state().secondaryPhones,
              (QStringList{"0911", "0933"}));
    // A phone only in a secondary field leaves the note and keeps Save off.
    typeInForm(sheet->nameField(), "Ko");
    h.f.container.read(addContactFormProvider).updatePostcode("11181");
    h.settle();
    EXPECT_TRUE(sheet->phoneOrEmailNote()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->saveButton()->canPress());
    EXPECT_FALSE(sheet->shareBox()->isVisibleTo(sheet)) << "without share_contact_with_company";
}

TEST(ContactForm, AFailedSaveKeepsTheSheetAndItsInput) {
    // The permission makes the share box visible, the opposite of the check at the end of the test
    // before.
    FormHarness h({QStringLiteral("share_contact_with_company")});
    ContactFormSideSheet* sheet = h.open();
    EXPECT_TRUE(sheet->shareBox()->isVisibleTo(sheet));
    typeInForm(sheet->nameField(), "Ko Ko");
    typeInForm(sheet->phoneField(), "09420111222");
    h.f.container.read(addContactFormProvider).updatePostcode("11181");
    h.settle();
    sheet->saveButton()->click();
    h.settle();
    // The message is not upload_not_completed, so the data source reports the failure at once
    // instead of retrying, and no clock has to be moved.
    h.answer("/contacts", 422, QJsonObject{{"message", "failed_to_create_contact"}}, "POST");
    // The sheet closes on success only; its text has to survive so that the user can try again.
    EXPECT_EQ(h.sheets(), 1);
    EXPECT_EQ(sheet->nameField()->text(), QString("Ko Ko"));
    EXPECT_TRUE(h.toasts.texts(ToastKind::success).isEmpty());
}

} // namespace

namespace {

// --- the sheet frame and the badges ---

TEST(ContactSheetFrame, TheFloatingCloseAsksTheSheetWhichMayRefuse) {
    // The floating button sits outside the sheet, so this checks that a click on it goes through
    // the same guard as the sheet's own closing.
    FormHarness h;
    ContactFormSideSheet* form = h.open();
    ASSERT_TRUE(form);
    auto* close =
        h.navigator->findChild<AppFloatingCloseButton*>(QStringLiteral("contactSheetClose"));
    ASSERT_TRUE(close) << "shown on desktop";
    // A name alone cannot be saved, so closing has to ask and the label is "Close Anyway", as in
    // the close guard cases.
    typeInForm(form->nameField(), "Ko Ko");
    h.settle();
    QTest::mouseClick(close->inkWell(), Qt::LeftButton);
    h.settleUntil([&] { return h.dialog() != nullptr; }, 2000);
    // The prompt is counted as a sheet too: one form and one dialog.
    EXPECT_EQ(h.sheets(), 2) << "the form stays, under the prompt";
    ASSERT_TRUE(h.dialog()) << "it asks instead";
    EXPECT_EQ(h.dialog()->confirmButton()->text(), QString("Close Anyway"));

    // A sheet opened without the floating close has none.
    ContactUiHarness narrow(600);
    narrow.f.subscriptions.push_back(narrow.f.container.listen(contactBookProvider, [] {}));
    QCoro::Task<void> shown = ContactFormSideSheet::show(narrow.f.container, narrow.home);
    Q_UNUSED(shown);
    narrow.settle();
    EXPECT_FALSE(narrow.navigator->findChild<QWidget*>(QStringLiteral("contactSheetClose")));
    auto* mobileForm = narrow.top<ContactFormSideSheet>();
    ASSERT_TRUE(mobileForm);
    // With no floating close at this width, the header's back button must be there or the form
    // would have no visible way out.
    ASSERT_TRUE(mobileForm->header()->backButton()) << "the mobile form closes by its back button";
    EXPECT_EQ(mobileForm->header()->backButton()->toolTip(), QString("Back"));
}

TEST(ContactBadges, InitialsShowWithoutAPhotoOrWhenItFailsAndTheSubtitleOnlyWhenThere) {
    ContactUiHarness h;
    // Two lower-case words: the initials are the first letter of each in upper case, "AC".
    Contact plain{.id = QStringLiteral("p"), .name = QStringLiteral("aye chan")};
    Contact broken = plain;
    // Points at a path for which the test registers no image, so the photo is requested but cannot
    // be shown.
    broken.account = ContactAccount{.id = QStringLiteral("u"),
                                    .name = QStringLiteral("Aye"),
                                    .profile = h.f.h.url("/missing-photo.png")};
    auto* first = new ContactAvatar(h.f.container, plain, 40, 16, h.home);
    auto* second = new ContactAvatar(h.f.container, broken, 40, 16, h.home);
    // Waits until the photo was really asked for. Before that, showsPhoto() would be false anyway
    // and the check would prove nothing about a failed load.
    h.settleUntil([&] { return h.sent("/missing-photo.png") > 0; }, 2000);
    h.settle();
    EXPECT_EQ(first->initials(), QString("AC"));
    EXPECT_FALSE(first->showsPhoto());
    EXPECT_FALSE(second->showsPhoto()) << "a failed photo leaves the initials";

    ContactLabels alone(plain, 600);
    // Without a phone there is no label at all, rather than an empty one that would take up space.
    EXPECT_FALSE(alone.subtitleLabel());
    Contact withPhone = plain;
    withPhone.phone = QStringLiteral("+959420111222");
    ContactLabels both(withPhone, 600);
    ASSERT_TRUE(both.subtitleLabel());
    // Compares the full text, because the label may cut what it displays to fit the width.
    EXPECT_EQ(both.subtitleLabel()->fullText(), QString("+959420111222"));

    ContactPendingPill pill;
    EXPECT_EQ(pill.text(), QString("PENDING"));
}

} // namespace
