/*
 * Drives the phone's contact book sheet against a scripted member book of three colleagues and
 * checks what the user, the backend and a screen reader each get from it. A test builds the
 * harness, which scripts the book reply, then calls `open()`, which shows the sheet and waits
 * until its list is up. From there it types, clicks or presses keys, and reads the result from the
 * rows, the recorded requests, the toasts or the accessibility tree. Time is virtual, so the
 * search debounce moves only when a test advances the clock.
 */
#include "call_history_ui_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/tables/paginated_list_view.h"
#include "fake_http_responder.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/phone_contact_book_sheet.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty phone or e-mail is sent as an explicit JSON null, while an empty slug leaves the whole
// `conversation` object out. A row therefore has a chat only when a slug is passed: "m2" with
// "dm-7" has one, "m1" and "m3" do not.
QJsonObject memberRow(const QString& id, const QString& name, const QString& phone = {},
                      const QString& email = {}, const QString& slug = {}) {
    QJsonObject row{{"id", id}, {"name", name}};
    row.insert("phone", phone.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(phone));
    row.insert("email", email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(email));
    if (!slug.isEmpty()) {
        row.insert("conversation", QJsonObject{{"slug", slug}, {"is_external_enabled", false}});
    }
    return row;
}

// The member book of three colleagues; Nyein already has a chat.
struct ContactBookHarness : CallHistoryUiHarness {
    ContactBookHarness() {
        // Scripted in the constructor so that the reply is in place before `open()` makes the
        // sheet ask for the book. The meta says page 1 of 1, so these three rows are the whole
        // book.
        api.backend.onJson(
            "GET", "/company/member-book", 200,
            QJsonObject{{"data", QJsonArray{memberRow("m1", "Aye Aye", "+95 9 400 1", "aye@x.mm"),
                                            memberRow("m2", "Nyein", {}, {}, "dm-7"),
                                            memberRow("m3", "Zaw", "0977")}},
                        {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    }

    // Waits for the list body and not just for the sheet, because `rowOf()` is of use only once
    // the rows are there. A failed assertion leaves this method alone; the calling test goes on.
    void open() {
        showPhoneContactBookSheet(home, container);
        ASSERT_TRUE(settleUntil([this] {
            sheet = navigator->findChild<PhoneContactBookSheet*>();
            return sheet && sheet->body() == PhoneContactBookSheet::Body::list;
        }));
    }
    QList<FakeHttpRequest> bookRequests() const {
        return api.backend.requestsTo("/company/member-book");
    }
    // Clicks near the header's top left corner instead of its centre, then settles, so the next
    // line already sees the row expanded or collapsed.
    void tapHeader(const QString& id) {
        PhoneContactRow* row = sheet->rowOf(id);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->header(), Qt::LeftButton, {}, QPoint(10, 10));
        settle();
    }
    // A disc counts as enabled when its button takes mouse events; the widget's own `isEnabled()`
    // is not asked. A null disc gives false as well, so a test that expects false and needs the
    // disc to exist must check for null separately.
    static bool enabled(CallActionDisc* disc) {
        return disc && disc->button() &&
               !disc->button()->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Turns null by itself once the sheet is deleted, which is how the search test tells that the
    // sheet has really gone.
    QPointer<PhoneContactBookSheet> sheet;
};

} // namespace

TEST(PhoneContactBook, SearchSetsTheSharedQueryOnceAfterQuietAndNeverAfterClosing) {
    ContactBookHarness h;
    h.open();
    EXPECT_EQ(h.bookRequests().size(), 1);
    EXPECT_EQ(h.sheet->findChild<ContactBookTabBar*>()->selected(), ContactBookTab::companyMember);
    QStringList queries;
    // The subscription starts after the sheet has opened, and `queries` must still be empty after
    // typing, so it collects changes only and not the value the provider already holds.
    auto watch = h.container.listen(contactSearchQueryProvider,
                                    [&](const QString& text) { queries << text; });

    QLineEdit* field = h.sheet->searchField()->lineEdit();
    // The leading space here and the trailing one below are typed on purpose: " aye " has to reach
    // the provider as "aye".
    QTest::keyClicks(field, QStringLiteral(" ay"));
    h.api.time.advance(399);
    QTest::keyClicks(field, QStringLiteral("e "));
    // The second burst of keys restarts the wait. 798 ms have passed since the first key but only
    // 399 since the last, so nothing may be sent yet; the single millisecond further down
    // completes 400 and lets the query out.
    h.api.time.advance(399);
    // Runs whatever is already posted, so that an empty list means the debounce is holding the
    // query back and not that events are still queued.
    h.settle();
    EXPECT_TRUE(queries.isEmpty());
    h.api.time.advance(1);
    EXPECT_EQ(queries, QStringList{"aye"});
    // The query changes at once when the timer fires, but the request follows asynchronously and
    // has to be waited for. It is the second one; the first came from opening the sheet.
    ASSERT_TRUE(h.settleUntil([&] { return h.bookRequests().size() == 2; }));
    EXPECT_EQ(h.bookRequests().last().query.queryItemValue("search"), "aye");

    // A keystroke, then the sheet closes before the debounce fires.
    QTest::keyClicks(field, QStringLiteral("x"));
    h.navigator->pop();
    h.settle();
    // The sheet has to be destroyed by now, otherwise the silence checked below would say nothing
    // about closing.
    ASSERT_TRUE(h.sheet.isNull());
    // Well past the 400 ms debounce, so a timer that outlived the sheet would have added "ayex" or
    // similar to `queries`.
    h.api.time.advance(1000);
    h.settle();
    EXPECT_EQ(queries, QStringList{"aye"});
}

TEST(PhoneContactBook, OneRowIsExpandedAtATimeAndCallingNeedsAFreeRegisteredLine) {
    ContactBookHarness h;
    h.open();
    // Checked for null first, because `enabled()` would also return false for a row that had no
    // disc at all.
    EXPECT_NE(h.sheet->rowOf("m1")->headerCall(), nullptr);
    EXPECT_FALSE(ContactBookHarness::enabled(h.sheet->rowOf("m1")->headerCall()))
        << "the line is not registered";

    h.tapHeader("m1");
    EXPECT_TRUE(h.sheet->rowOf("m1")->isExpanded());
    // Expanding takes the call disc out of the header; an expanded row offers its discs through
    // `callDisc()`, `chatDisc()` and `videoDisc()` instead.
    EXPECT_EQ(h.sheet->rowOf("m1")->headerCall(), nullptr);
    EXPECT_EQ(h.sheet->rowOf("m1")->detailLines(), (QStringList{"+95 9 400 1", "aye@x.mm"}))
        << "a member's phone is shown as the book sent it";
    // Opening "m2" has to close "m1" without a tap on it, and a second tap on "m2" closes it
    // again, leaving no row open.
    h.tapHeader("m2");
    EXPECT_FALSE(h.sheet->rowOf("m1")->isExpanded());
    EXPECT_TRUE(h.sheet->rowOf("m2")->isExpanded());
    EXPECT_TRUE(h.sheet->rowOf("m2")->detailLines().isEmpty()) << "no phone, no e-mail";
    h.tapHeader("m2");
    EXPECT_FALSE(h.sheet->rowOf("m2")->isExpanded());
    h.tapHeader("m3");

    // The same row pointer is used before and after the line registers, so the open row must
    // update its discs in place. Chat is enabled in both states because it needs no phone line.
    PhoneContactRow* row = h.sheet->rowOf("m3");
    EXPECT_FALSE(ContactBookHarness::enabled(row->callDisc()));
    EXPECT_FALSE(ContactBookHarness::enabled(row->videoDisc()));
    EXPECT_TRUE(ContactBookHarness::enabled(row->chatDisc()));
    h.registered();
    EXPECT_TRUE(ContactBookHarness::enabled(row->callDisc()));
    EXPECT_TRUE(ContactBookHarness::enabled(row->videoDisc()));

    // Call: the member is called by id and number, and the sheet closes.
    h.originateReplies(QJsonObject{{"call_id", "srv-1"}});
    QTest::mouseClick(row->callDisc()->button(), Qt::LeftButton);
    ASSERT_TRUE(h.settleUntil([&] { return h.sheets() == 0; }));
    ASSERT_TRUE(h.settleUntil([&] { return h.requestsTo("/calls/originate", "POST") == 1; }));
    QString callee;
    // The callee is read from the multipart body by part name. If no such part was sent, `callee`
    // stays empty and the comparison with "m3" fails.
    for (const FakeHttpPart& part :
         h.api.backend.requestsTo("/calls/originate", "POST").first().multipartParts()) {
        if (part.name == "callee_user_id") {
            callee = QString::fromUtf8(part.body);
        }
    }
    EXPECT_EQ(callee, "m3");
}

TEST(PhoneContactBook, AnExistingChatOpensAtOnceAndAFailedStartKeepsTheSheet) {
    ContactBookHarness h;
    h.open();
    int opened = 0;
    auto watch = h.container.listen(chatOpenRequestsProvider, [&] { ++opened; });

    // The path is a pattern, so this one refusal covers a chat started with any member. It is what
    // lets the second half show that "m2" opens without a request: a POST for it would be refused
    // too.
    h.api.backend.onJson("POST", "/company/member-book/{id}/chat", 500,
                         QJsonObject{{"message", "member_chat_refused"}});
    h.tapHeader("m1");
    QTest::mouseClick(h.sheet->rowOf("m1")->chatDisc()->button(), Qt::LeftButton);
    ASSERT_TRUE(h.settleUntil([&] { return !h.toasts.shown.empty(); }));
    // The backend's key reaches the user with its underscores turned into spaces.
    EXPECT_EQ(h.toasts.texts(), QStringList{"member chat refused"});
    EXPECT_EQ(h.sheets(), 1);
    // The failure is shown as a toast and must not stay behind in the member book's state.
    EXPECT_FALSE(h.container.read(companyMemberBookProvider).state().error) << "cleared";
    EXPECT_EQ(opened, 0);

    // "m2" carries the slug "dm-7", so its chat opens directly: the open count goes to one, the
    // sheet closes and no POST is made for it.
    h.tapHeader("m2");
    QTest::mouseClick(h.sheet->rowOf("m2")->chatDisc()->button(), Qt::LeftButton);
    ASSERT_TRUE(h.settleUntil([&] { return opened == 1; }));
    EXPECT_EQ(h.sheets(), 0);
    EXPECT_EQ(h.api.backend.requestsTo("/company/member-book/m2/chat", "POST").size(), 0);
    // Still the one toast from the failed start; the chat that opened adds none.
    EXPECT_EQ(h.toasts.shown.size(), 1u);
}

namespace {

// The first of `root`'s descendants in the accessibility tree with that role and name.
QAccessibleInterface* findAccessible(QAccessibleInterface* root, QAccessible::Role role,
                                     const QString& name) {
    // Depth first, each child before its own descendants. The root itself is never compared, and a
    // null root ends the loop at once and yields null.
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) {
            continue;
        }
        if (child->role() == role && child->text(QAccessible::Name) == name) {
            return child;
        }
        if (QAccessibleInterface* found = findAccessible(child, role, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

TEST(PhoneContactBook, RowsAreNamedListItemsWithTheirCallButtons) {
    ContactBookHarness h;
    h.open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(h.sheet->list()->view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Fatal on a mismatch, because the loop below reads `child(0)` to `child(2)`.
    ASSERT_EQ(list->childCount(), 3);
    // The name, then the line the row shows for them.
    const QString names[] = {"Aye Aye, " + h.sheet->rowOf("m1")->member().phone, "Nyein",
                             "Zaw, " + h.sheet->rowOf("m3")->member().phone};
    // Guards the expected names: with an empty phone, "Aye Aye, " would be compared and the check
    // would no longer cover the number.
    EXPECT_FALSE(h.sheet->rowOf("m1")->member().phone.isEmpty());
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(row->text(QAccessible::Name), names[i]);
        // Parent and index have to agree with `child(i)`, since assistive tools walk the tree in
        // both directions.
        EXPECT_EQ(row->parent(), list) << i;
        EXPECT_EQ(list->indexOfChild(row), i);
    }
    // Each collapsed row's Call disc says whom it calls; expanded, so do Chat and Video call.
    EXPECT_NE(findAccessible(list->child(2), QAccessible::Button, "Call Zaw"), nullptr);
    h.tapHeader("m1");
    QAccessibleInterface* aye = list->child(0);
    EXPECT_TRUE(aye->state().expanded);
    for (const char* name : {"Call Aye Aye", "Chat with Aye Aye", "Video call Aye Aye"}) {
        EXPECT_NE(findAccessible(aye, QAccessible::Button, QString::fromLatin1(name)), nullptr)
            << name;
    }
}

TEST(PhoneContactBook, ArrowsMoveAVisibleSelectionAndEnterOpensTheRow) {
    ContactBookHarness h;
    h.open();
    QListView* view = h.sheet->list()->view();
    // A widget reports focus only while its window is active, so the window is activated before
    // the list is focused.
    h.host->activateWindow();
    view->setFocus();
    h.settle();
    ASSERT_TRUE(view->hasFocus());
    // Looks the row up afresh on each call instead of keeping a pointer across key presses.
    const auto row = [&](const char* id) { return h.sheet->rowOf(QString::fromLatin1(id)); };
    EXPECT_TRUE(row("m1")->isCurrent()) << "the first row is selected when the list gets focus";
    QTest::keyClick(view, Qt::Key_Down);
    h.settle();
    EXPECT_FALSE(row("m1")->isCurrent());
    EXPECT_TRUE(row("m2")->isCurrent());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    // The accessibility tree must follow the visible selection: index 1 is "m2", both selected and
    // focused, and the list names it as its focus child.
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().focused);
    EXPECT_EQ(list->focusChild(), list->child(1));

    // Return opens the current row and Space closes it again, with the selection staying on "m2".
    QTest::keyClick(view, Qt::Key_Return);
    h.settle();
    EXPECT_TRUE(row("m2")->isExpanded());
    QTest::keyClick(view, Qt::Key_Space);
    h.settle();
    EXPECT_FALSE(row("m2")->isExpanded());
    // Pressed through the screen reader, a row opens as a tap on it would.
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    h.settle();
    EXPECT_TRUE(row("m3")->isExpanded());
}

TEST(PhoneContactBook, TheTabsArePageTabsFixedOnCompanyMember) {
    ContactBookHarness h;
    h.open();
    QAccessibleInterface* tabs =
        QAccessible::queryAccessibleInterface(h.sheet->findChild<ContactBookTabBar*>());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 2);
    QAccessibleInterface* clients = tabs->child(0);
    QAccessibleInterface* members = tabs->child(1);
    EXPECT_EQ(clients->role(), QAccessible::PageTab);
    EXPECT_EQ(clients->text(QAccessible::Name), "Clients");
    EXPECT_EQ(members->text(QAccessible::Name), "Company Member");
    EXPECT_TRUE(members->state().selected);
    EXPECT_FALSE(clients->state().selected);
    // Clients is disabled here: no press, and pressing it anyway changes nothing.
    EXPECT_TRUE(clients->state().disabled);
    EXPECT_TRUE(clients->actionInterface()->actionNames().isEmpty());
    // A caller can invoke an action that is not listed, so the press is also sent directly and the
    // selection must stay where it was.
    clients->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(h.sheet->findChild<ContactBookTabBar*>()->selected(), ContactBookTab::companyMember);
    EXPECT_TRUE(tabs->rect().contains(members->rect()));

    // A bar with no fixed tab: a press chooses, as a tap does.
    ContactBookTabBar bar;
    bar.resize(320, 40);
    bar.show();
    // Empty until the callback runs, so the comparison below fails if the press never reached it.
    std::optional<ContactBookTab> chosen;
    bar.setOnChanged([&](ContactBookTab tab) { chosen = tab; });
    QAccessibleInterface* free = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_EQ(free->child(1)->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    free->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, ContactBookTab::companyMember);
    EXPECT_TRUE(free->child(1)->state().selected);
}
