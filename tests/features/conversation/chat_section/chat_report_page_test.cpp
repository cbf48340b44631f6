/*
 * Runs the chat page against a faked backend and checks it through what a user sees and what the
 * shared providers hold. A test opens the page at a wide or narrow size, waits for its lists to
 * load, then acts by mouse, keyboard or a direct provider write. Selections, the current tab, the
 * search query and pending requests live in providers of one container, so the tests set them from
 * outside the page and read them back after it has reacted. Work that finishes later is polled
 * with a condition, while a zero-length wait gives queued events a turn before a check that
 * nothing happened. The derived fixtures change the served lists or the provider overrides, and
 * which of these comes before the base set-up matters.
 */
#include "chat_section_fixture.h"
#include "unreadable_replies.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/socket/socket_channels.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/pages/chat_search_page.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/conversation_list_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/widgets/chat_list/buzz_ring_effect.h"
#include "features/conversation/presentation/widgets/chat_list/chat_report_tab_bar.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"
#include "features/conversation/presentation/widgets/invitation_accept_view.h"
#include "features/notification/presentation/providers/notification_providers.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

namespace {

// "Chat <n>" with slug "s<n>", last active `minute` minutes after 09:00.
QJsonObject sectionRow(int n, int minute, int unread, const QJsonObject& more = {}) {
    // A row with more = {} is a plain internal chat: no AI action, not external, and created at
    // the moment it was last updated.
    QJsonObject row{{"id", QStringLiteral("c%1").arg(n)},
                    {"slug", QStringLiteral("s%1").arg(n)},
                    {"name", QStringLiteral("Chat %1").arg(n)},
                    {"ai_action", "none"},
                    {"is_external_enabled", false},
                    {"unseen_messages_count", unread},
                    {"created_at", chatTime(minute)},
                    {"updated_at", chatTime(minute)}};
    // Copied in after the defaults because insert replaces the value of a key that is already
    // there. That is how reportRow swaps id, slug and name, and how one test turns "Chat 9" into
    // "Freight Client" while keeping slug "s9".
    for (auto it = more.begin(); it != more.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

// A report conversation "Report <n>" (slug "r<n>").
QJsonObject reportRow(int n, int minute, bool participant) {
    // The "rc" and "r" prefixes keep a report apart from the chat with the same number: n = 1
    // gives slug "r1" here and "s1" from sectionRow, so both can be served together. Unread is
    // fixed at 0, which leaves the report tab out of the unread counts.
    return sectionRow(n, minute, 0,
                      {{"id", QStringLiteral("rc%1").arg(n)},
                       {"slug", QStringLiteral("r%1").arg(n)},
                       {"name", QStringLiteral("Report %1").arg(n)},
                       {"ai_action", "feed"},
                       {"is_chat_role_participant", participant}});
}

// At 1280 wide the detail stands beside the list and a choice is shown in place; at 420 a choice
// is pushed as a route of its own.
const QSize kWide(1280, 800);
const QSize kNarrow(420, 800);

} // namespace

// Base fixture with four chats, one client conversation and three reports. Many tests address rows
// by position, so changing a minute or adding a row here moves their clicks to another
// conversation.
class ChatReportPageTest : public ChatSectionTest {
protected:
    void SetUp() override {
        ChatSectionTest::SetUp();
        // The minutes differ so that ordering by latest activity has no ties: 5, 4, 3 and 1 put
        // the chats at rows 0 to 3 as Chat 2, Chat 4, Chat 3 and Chat 1. Chat 3 has 120 unread to
        // pass the pill's cap, and Chat 4 is a pending invitation.
        serveLists(QJsonArray{sectionRow(1, 1, 3), sectionRow(2, 5, 0), sectionRow(3, 3, 120),
                              sectionRow(4, 4, 7, {{"participant_status", "pending"}})},
                   QJsonArray{sectionRow(
                       9, 2, 1, {{"is_external_enabled", true}, {"name", "Freight Client"}})},
                   reports());
    }
    // Virtual so that a derived fixture can change the reports alone. SetUp runs on the fully
    // constructed object, so its call reaches the override.
    virtual QJsonArray reports() const {
        return QJsonArray{reportRow(1, 1, true), reportRow(2, 9, false), reportRow(3, 4, true)};
    }

    // Waits for exactly four chat rows, so a fixture that serves another number has to call
    // openSection and wait for its own count, as the swipe and paging tests do. The check is an
    // EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns a reference.
    ChatReportPage& openLoaded(QSize size) {
        ChatReportPage& page = openSection(size);
        EXPECT_TRUE(until([&] { return rows(page).rowCount() == 4; }));
        return page;
    }
    // Hands out the panel's live model, not a copy, so calling it again inside a polled condition
    // sees rows that arrived in the meantime.
    static ConversationListModel& rows(const ChatReportPage& page,
                                       ChatReportTab tab = ChatReportTab::chat) {
        return *page.panel(tab)->model();
    }
    // Names in display order, top row first. A conversation without a name yields an empty string,
    // so the list keeps one entry per row.
    static QStringList names(const ChatReportPage& page, ChatReportTab tab = ChatReportTab::chat) {
        QStringList values;
        for (const Conversation& row : rows(page, tab).rows()) {
            values << row.name.value_or(QString());
        }
        return values;
    }
    // Null whenever the detail is something else, such as the empty view, the core memory page or
    // a report. Tests therefore poll for non-null before they read its args.
    DetailPaneStandIn* pane() const { return qobject_cast<DetailPaneStandIn*>(section->detail()); }
    // Null in two cases: nothing of type PageRoute has been pushed, or the route carries another
    // page, such as the invitation view.
    DetailPaneStandIn* pushedPage() const {
        auto* route = qobject_cast<PageRoute*>(section->pushedRoute());
        return route ? qobject_cast<DetailPaneStandIn*>(route->page()) : nullptr;
    }
    // Sends a real click to the middle of the tab's rectangle, so the tab bar's own hit testing
    // takes part. The index is the one the jump provider uses: 0 for chats, 1 for clients, 3 for
    // reports.
    void clickTab(ChatReportPage& page, int tab) {
        QTest::mouseClick(page.tabBar(), Qt::LeftButton, {}, page.tabBar()->tabRect(tab).center());
    }
};

TEST_F(ChatReportPageTest, ListsEachTabsRowsInOrderWithTheirCountsAndTitles) {
    ChatReportPage& page = openLoaded(kWide);
    // Latest activity first, whatever order the backend sent: minutes 5, 4, 3, 1.
    EXPECT_EQ(names(page), (QStringList{"Chat 2", "Chat 4", "Chat 3", "Chat 1"}));
    EXPECT_EQ(page.title(), QStringLiteral("Internal Chat"));
    EXPECT_EQ(page.tabBar()->accessibleTabName(0), QStringLiteral("Internal Chat"));
    EXPECT_EQ(page.tabBar()->accessibleTabName(1), QStringLiteral("Business"));
    // 3 + 120, the invitation's 7 not counted; past 99 the pill is capped.
    EXPECT_EQ(page.tabBar()->countOf(0), 123);
    EXPECT_EQ(page.tabBar()->pillText(0), QStringLiteral("99+"));
    EXPECT_EQ(page.tabBar()->pillText(2), QString());
    // Loading the chat list selects nothing by itself, so a wide window starts with the empty view
    // beside it.
    EXPECT_NE(qobject_cast<ConversationDetailEmptyView*>(page.detail()), nullptr);

    clickTab(page, 1);
    // Polled after the click because the client rows may still be on their way when the tab
    // changes.
    ASSERT_TRUE(until([&] { return rows(page, ChatReportTab::client).rowCount() == 1; }));
    EXPECT_EQ(page.tabBar()->pillText(1), QStringLiteral("1"));
    EXPECT_EQ(names(page, ChatReportTab::client), QStringList{"Freight Client"});
    EXPECT_EQ(page.title(), QStringLiteral("Business"));
    EXPECT_EQ(container->read(chatReportTabIndexProvider).state(), 1);
}

// Arrow keys move a current row drawn with the focus ring, Enter opens it as a click does;
// the list is named as its tab and each row by its conversation, with its unread count and
// last message as the description.
TEST_F(ChatReportPageTest, ArrowKeysMoveAVisibleRowAndEnterOpensIt) {
    ChatReportPage& page = openLoaded(kWide);
    ConversationListPanel* panel = page.panel(ChatReportTab::chat);
    QListView* list = panel->list();
    // A widget gets keyboard focus only in an active window, so activation is awaited first;
    // without it the hasFocus check below could not hold.
    list->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
    list->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_TRUE(list->hasFocus());
    // Arriving by Tab makes the first row current, which gives the arrow keys a place to start
    // from.
    EXPECT_EQ(list->currentIndex().row(), 0);

    // Names and descriptions are read through Qt's accessibility interface, the way a screen
    // reader gets them, and not from the model.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Internal Chat"));
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    // Row 2 is Chat 3, whose 120 unread messages are described with the same cap as the pill:
    // "99+".
    QAccessibleInterface* chat3 = table->cellAt(2, 0);
    ASSERT_NE(chat3, nullptr);
    EXPECT_EQ(chat3->text(QAccessible::Name), QStringLiteral("Chat 3"));
    EXPECT_TRUE(chat3->text(QAccessible::Description).startsWith(QStringLiteral("99+ unread")))
        << chat3->text(QAccessible::Description).toStdString();

    // Two steps from row 0 lead to row 2, with Chat 4 at row 1 passed over and not opened.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 2);
    // The ring in the theme's focus colour at the current row's edge, not at another's.
    const QColor ring = ThemeController::themeOf(list).input.focusedBorder;
    const QImage shot = list->viewport()->grab().toImage();
    // Samples two logical pixels inside the row's left edge at mid-height, where the ring runs.
    // The rectangle is in logical units and the grabbed image in device pixels, so both
    // coordinates are scaled: at a ratio of 2, a left edge of 0 is read at x = 4.
    const auto edgeOf = [&](int row) {
        const QRect rect = list->visualRect(panel->model()->index(row));
        return shot.pixelColor(int((rect.left() + 2) * shot.devicePixelRatio()),
                               int(rect.center().y() * shot.devicePixelRatio()));
    };
    EXPECT_EQ(edgeOf(2).rgb(), ring.rgb());
    EXPECT_NE(edgeOf(0).rgb(), ring.rgb());

    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(until([&] { return pane() != nullptr; }));
    EXPECT_EQ(pane()->args.slug, QStringLiteral("s3"));
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s3"));
}

TEST_F(ChatReportPageTest, AWideWindowShowsTheChosenConversationBesideAndSwitchesItInPlace) {
    ChatReportPage& page = openLoaded(kWide);
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return pane() != nullptr; }));
    // Kept so that later comparisons can tell the same widget showing another chat from a newly
    // built one.
    DetailPaneStandIn* shown = pane();
    EXPECT_EQ(shown->args.slug, QStringLiteral("s2"));
    EXPECT_FALSE(shown->args.pushedAsRoute);
    // The row's conversation is handed over along with the slug, so the pane knows the name "Chat
    // 2" from the start.
    ASSERT_TRUE(shown->args.conversation.has_value());
    EXPECT_EQ(shown->args.conversation->name, QStringLiteral("Chat 2"));
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s2"));
    EXPECT_TRUE(rows(page).index(0).data(ConversationListModel::SelectedRole).toBool());

    clickRow(page, 2);
    ASSERT_TRUE(until([&] { return shown->args.slug == QStringLiteral("s3"); }));
    EXPECT_EQ(pane(), shown) << "switched in place, not rebuilt";
    // One switch for one further click; the first conversation came with the pane and does not
    // count.
    EXPECT_EQ(shown->switches, 1);

    // Opened from elsewhere in the client list: the jump request brings its tab.
    container->read(chatReportJumpToTabProvider).set(1);
    // Slug "s9" is the one row of the client list. The jump request above moves the tab, and this
    // call makes the selection.
    selectClientConversation(*container, QStringLiteral("s9"));
    ASSERT_TRUE(until([&] { return pane() && pane()->args.slug == QStringLiteral("s9"); }));
    EXPECT_TRUE(pane()->args.isExternal);
    EXPECT_EQ(page.currentTab(), 1);
    // Choosing a client conversation leaves no chat selected, so the two lists never both claim
    // the detail.
    EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt);
    // The one route is the page itself.
    EXPECT_EQ(navigator->routes().size(), 1) << "nothing was pushed";
}

TEST_F(ChatReportPageTest, ANarrowWindowPushesTheConversationEveryTime) {
    ChatReportPage& page = openLoaded(kNarrow);
    // Either state is accepted: a narrow page may have no detail widget at all or keep a hidden
    // one.
    EXPECT_FALSE(page.detail() && page.detail()->isVisible());
    // Row 1 is Chat 4, the row served with participant_status "pending".
    clickRow(page, 1);
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 2; }));
    auto* route = qobject_cast<PageRoute*>(navigator->routes().last());
    ASSERT_NE(route, nullptr);
    // The pending invitation opens the invitation view.
    auto* invitation = qobject_cast<InvitationAcceptView*>(route->page());
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->conversation().slug, QStringLiteral("s4"));
    // The invitation view is told which list it was opened from: the chat list of company "co1".
    EXPECT_EQ(invitation->listKey(), (ConversationListKey{"co1", ConversationListType::chat}));

    navigator->pop();
    // The popped route has to be gone before the next click, or the search for a pushed page could
    // still meet the old one.
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 1; }));
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return pushedPage() != nullptr; }));
    EXPECT_EQ(pushedPage()->args.slug, QStringLiteral("s2"));
    EXPECT_TRUE(pushedPage()->args.pushedAsRoute);
    EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt)
        << "narrow windows push without selecting";
}

// One way of leaving a chat while a message in it is being edited, with the outcome expected.
// Every case starts on Chat 2 and, except for "same", clicks Chat 1.
struct UnsavedEditCase {
    const char* name;
    bool dirty;
    // How the question is answered: "save", "dismiss", "cross", "escape"; "" when none is
    // asked; "same" taps the selected conversation itself.
    const char* answer;
    // Whether the save callback runs, which must then be exactly once.
    bool saved;
    // Whether the selection ends on "s1" instead of staying on "s2".
    bool switched;
    // Whether the edited message is still held by its provider afterwards. This is separate from
    // switched: an unchanged edit survives a switch.
    bool editKept;
};

// Adds the case parameter to the base fixture, so each case gets a page and a container of its own
// and no edit leaks into the next.
class ChatReportUnsavedEditTest : public ChatReportPageTest,
                                  public testing::WithParamInterface<UnsavedEditCase> {};

TEST_P(ChatReportUnsavedEditTest, LeavingAnEditAsksAndDoesWhatTheAnswerSays) {
    const UnsavedEditCase& c = GetParam();
    ChatReportPage& page = openLoaded(kWide);
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return pane() != nullptr; }));
    ChatMessage editing;
    editing.id = QStringLiteral("m1");
    editing.content = QStringLiteral("Old text");
    container->read(editingMessageProvider).set(editing);
    container->read(editDirtyProvider).set(c.dirty);
    int saves = 0;
    // This callback just counts and does not end the edit. That is why the "save" case expects the
    // edit to be kept: clearing it is left to whoever does the saving.
    container->read(messageEditSaveProvider).set(MessageEditSave([&] { ++saves; }));

    const QByteArray answer(c.answer);
    // Row 0 is Chat 2, already selected; row 3 is Chat 1.
    clickRow(page, answer == "same" ? 0 : 3);
    if (answer.isEmpty() || answer == "same") {
        // Gives queued events one turn, so a question opened with a delay would be found by the
        // check.
        QTest::qWait(0);
        EXPECT_EQ(navigator->findChild<CommonConfirmDialog*>(), nullptr);
    } else {
        CommonConfirmDialog* dialog = waitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Save"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Dismiss"));
        if (answer == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // The three buttons are cast to QWidget* because the branches of a conditional
            // expression need a common type. What is neither "save" nor "dismiss" falls through to
            // the cross.
            click(answer == "save"      ? static_cast<QWidget*>(dialog->confirmButton())
                  : answer == "dismiss" ? static_cast<QWidget*>(dialog->cancelButton())
                                        : static_cast<QWidget*>(dialog->closeCross()));
        }
    }
    const QString expected = c.switched ? QStringLiteral("s1") : QStringLiteral("s2");
    // Where no switch is expected the selection holds "s2" from the start, so what is really
    // awaited is the end of the dialog.
    ASSERT_TRUE(until([&] {
        return container->read(selectedChatProvider).state() == expected &&
               !navigator->findChild<CommonConfirmDialog*>();
    }));
    // One more turn of the event loop before the final reading, so a switch that came late, after
    // the dialog had closed, would be noticed.
    QTest::qWait(0);
    EXPECT_EQ(container->read(selectedChatProvider).state(), expected);
    EXPECT_EQ(saves, c.saved ? 1 : 0);
    EXPECT_EQ(container->read(editingMessageProvider).state().has_value(), c.editKept);
}

// The last argument turns each case's name into the test's name. gtest demands unique names of
// plain letters, digits and underscores there, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChatReportUnsavedEditTest,
    testing::Values(
        UnsavedEditCase{"SaveSavesAndStays", true, "save", true, false, true},
        UnsavedEditCase{"DismissDropsTheEditAndSwitches", true, "dismiss", false, true, false},
        UnsavedEditCase{"TheCrossStays", true, "cross", false, false, true},
        UnsavedEditCase{"EscapeStays", true, "escape", false, false, true},
        UnsavedEditCase{"AnUnchangedEditIsNotAsked", false, "", false, true, true},
        UnsavedEditCase{"TheSelectedChatItselfIsNotAsked", true, "same", false, false, true}),
    [](const testing::TestParamInfo<UnsavedEditCase>& info) { return info.param.name; });

TEST_F(ChatReportPageTest, AJumpRequestSwitchesTheTabOnceAndIsConsumed) {
    ChatReportPage& page = openLoaded(kWide);
    auto& jump = container->read(chatReportJumpToTabProvider);
    // The repeated 2 is deliberate. Since a request is reset to nullopt once it has been followed,
    // the second 2 is a new change and has to be consumed too, although the tab is already right.
    // Going from 3 to 2 and back to 0 shows that the order of tabs plays no part.
    for (const int asked : {1, 0, 3, 2, 2, 0}) {
        SCOPED_TRACE(asked);
        jump.set(asked);
        // Read directly after set, with no wait: the page follows a jump request within the call.
        EXPECT_EQ(page.currentTab(), asked);
        EXPECT_EQ(container->read(chatReportTabIndexProvider).state(), asked);
        EXPECT_EQ(jump.state(), std::nullopt);
    }
}

TEST_F(ChatReportPageTest, TheSidebarsCoreMemoryRequestMadeElsewhereIsActedOnOnceWhenItMounts) {
    // All three requests are placed before the page exists, so no change reaches a listening page.
    // It has to look at their present values when it mounts, not merely react to later ones.
    container->read(chatReportCoreMemorySelectedProvider).set(true);
    container->read(chatReportJumpToTabProvider).set(3);
    container->read(chatReportTriggerCreateMemoryProvider).set(true);
    ChatReportPage& page = openSection(kWide);
    ASSERT_TRUE(until([&] { return page.currentTab() == 3; }));
    // Both one-time requests are reset once followed, so a later mount would not repeat them. The
    // core memory choice is a lasting state and stays.
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), std::nullopt);
    EXPECT_FALSE(container->read(chatReportTriggerCreateMemoryProvider).state());
    ASSERT_TRUE(
        until([&] { return qobject_cast<CoreMemoryDetailPage*>(page.detail()) != nullptr; }));
    ASSERT_TRUE(until([&] {
        return navigator->findChild<QWidget*>(QStringLiteral("createCoreMemorySideSheet")) !=
               nullptr;
    }));
    // Leaves time for a second sheet to appear before the sheets are counted, in case mounting and
    // the provider change had both opened one.
    QTest::qWait(0);
    EXPECT_EQ(navigator->findChildren<QWidget*>(QStringLiteral("createCoreMemorySideSheet")).size(),
              1)
        << "the editor opens once";
    // The report list chose nothing by itself: the core memory is the selection.
    ASSERT_TRUE(until([&] { return rows(page, ChatReportTab::report).rowCount() == 3; }));
    // The arrival of the reports is the moment an automatic choice would be made, so the check
    // comes one event turn after it.
    QTest::qWait(0);
    EXPECT_EQ(container->read(chatReportSelectedReportProvider).state(), std::nullopt);
}

TEST_F(ChatReportPageTest, TheReportTabChoosesTheFirstReportTheUserTakesPartInOnce) {
    ChatReportPage& page = openLoaded(kWide);
    // The chat rows are in and the events have had a turn, yet no report is chosen, since the tab
    // has not been opened.
    QTest::qWait(0);
    EXPECT_EQ(container->read(chatReportSelectedReportProvider).state(), std::nullopt)
        << "not while another tab shows";
    clickTab(page, 3);
    ASSERT_TRUE(until([&] { return rows(page, ChatReportTab::report).rowCount() == 3; }));
    // Participants first: Report 3, Report 1, then Report 2.
    EXPECT_EQ(names(page, ChatReportTab::report),
              (QStringList{"Report 3", "Report 1", "Report 2"}));
    ASSERT_TRUE(until([&] {
        return container->read(chatReportSelectedReportProvider).state() == QStringLiteral("r3");
    }));
    // The choice is shown at once beside the list, and not merely recorded in the provider.
    auto* report = qobject_cast<ReportDetailPage*>(page.detail());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->slug(), QStringLiteral("r3"));

    // Another report chosen by hand stays chosen across tab changes.
    clickRow(page, 2, 3);
    ASSERT_TRUE(until([&] {
        return container->read(chatReportSelectedReportProvider).state() == QStringLiteral("r2");
    }));
    // Leaving the tab and coming back would be the occasion for a second automatic choice; r2 must
    // not fall back to r3.
    clickTab(page, 0);
    clickTab(page, 3);
    QTest::qWait(0);
    EXPECT_EQ(container->read(chatReportSelectedReportProvider).state(), QStringLiteral("r2"));
}

TEST_F(ChatReportPageTest, ACompanySwitchClearsEverySelectionAndReturnsToTheFirstTab) {
    ChatReportPage& page = openLoaded(kWide);
    clickTab(page, 3);
    ASSERT_TRUE(until(
        [&] { return container->read(chatReportSelectedReportProvider).state().has_value(); }));
    // Written directly so that there is a query to lose. If it were empty, the check for an empty
    // query after the switch would prove nothing.
    container->read(chatReportSearchQueryProvider).set(QStringLiteral("Rep"));
    // Taken before the switch, so the wait further down can be met only by a request made after
    // this point.
    const int before = requestCount(QStringLiteral("/conversation/list"));

    switchCompany(QStringLiteral("co2"));
    // The tab, the selections and the query are checked without polling, since they must not lag
    // behind the company. Only the new list is waited for.
    EXPECT_EQ(page.currentTab(), 0);
    EXPECT_EQ(container->read(chatReportSelectedReportProvider).state(), std::nullopt);
    EXPECT_EQ(container->read(selectedConversationProvider).state(), std::nullopt);
    EXPECT_FALSE(container->read(chatReportAutoSelectDoneProvider).state());
    EXPECT_EQ(container->read(chatReportSearchQueryProvider).state(), QString());
    ASSERT_TRUE(until([&] { return requestCount(QStringLiteral("/conversation/list")) > before; }))
        << "the new company's chat list loads";
    EXPECT_NE(qobject_cast<ConversationDetailEmptyView*>(page.detail()), nullptr);
}

TEST_F(ChatReportPageTest, AnUnreadableFirstListOfANewCompanyShowsTheErrorWithRetry) {
    ChatReportPage& page = openLoaded(kWide);
    // Pairs a panel with its index in the tab bar, as the loop needs the first to inspect and the
    // second to click.
    struct Tab {
        ChatReportTab tab;
        int index;
    };
    // An empty list reads as empty: that is what the failures below must not look like.
    h.backend.onJson("GET", "/conversation/list", 200, QJsonObject{{"data", QJsonArray{}}});
    // The first half settles what a readable but empty list looks like, which gives the error
    // cases below something to differ from.
    switchCompany(QStringLiteral("nothing-there"));
    ASSERT_TRUE(until(
        [&] { return page.panel(ChatReportTab::chat)->face() == ConversationPanelFace::empty; }));
    EXPECT_NE(qobject_cast<ConversationEmptyView*>(page.panel(ChatReportTab::chat)->currentView()),
              nullptr);

    // Grows with each pass, giving every switch a company id not used before. With a repeated id,
    // rows or a failure from an earlier pass could be shown in place of a first load.
    int company = 0;
    for (const UnreadableReply& bad : unreadableListReplies()) {
        // The client list is not the company's; it keeps what it read before.
        for (const Tab t : {Tab{ChatReportTab::chat, 0}, Tab{ChatReportTab::report, 3}}) {
            SCOPED_TRACE(std::string(bad.name) + " on tab " + std::to_string(t.index));
            // Shared because the backend keeps the handler after the loop body has set the flag.
            // The handler holds its own copies of the pointer and of the reply, so it stays valid
            // once this pass has ended.
            auto readable = std::make_shared<bool>(false);
            h.backend.on("GET", "/conversation/list", [readable, bad](const FakeHttpRequest&) {
                // The readable answer mixes one report, one internal chat and one external
                // conversation. Both lists under test read from this same address, so each must
                // pick out its own: one row, not three.
                return *readable
                           ? FakeHttpReply::json(
                                 200,
                                 QJsonObject{
                                     {"data",
                                      QJsonArray{
                                          reportRow(7, 1, true), sectionRow(7, 1, 0),
                                          sectionRow(8, 1, 0, {{"is_external_enabled", true}})}}})
                           : bad.reply;
            });
            switchCompany(QStringLiteral("nothing-cached-%1").arg(++company));
            // The chat tab needs no click, because a company switch has just returned the page to
            // tab 0.
            if (t.index != 0) {
                clickTab(page, t.index);
            }
            ConversationListPanel* panel = page.panel(t.tab);
            // Waits for the end of loading and not for the error face, so a wrong outcome fails at
            // once with the face that was actually shown.
            ASSERT_TRUE(until([&] { return panel->face() != ConversationPanelFace::loading; }));
            EXPECT_EQ(panel->face(), ConversationPanelFace::error);
            EXPECT_EQ(qobject_cast<ConversationEmptyView*>(panel->currentView()), nullptr)
                << "never \"No conversations yet\"";
            auto* error = qobject_cast<ConversationErrorView*>(panel->currentView());
            ASSERT_NE(error, nullptr);
            ASSERT_NE(error->retryButton(), nullptr);
            EXPECT_TRUE(error->isVisible()) << "the spinner is gone";

            *readable = true;
            click(error->retryButton());
            ASSERT_TRUE(until([&] { return panel->face() == ConversationPanelFace::rows; }));
            EXPECT_EQ(rows(page, t.tab).rowCount(), 1);
        }
    }
}

TEST_F(ChatReportPageTest, AConversationOpenedFromOutsideShowsUntilItsRowArrives) {
    ChatReportPage& page = openLoaded(kWide);
    Conversation fresh;
    fresh.id = QStringLiteral("c50");
    fresh.slug = QStringLiteral("s50");
    fresh.name = QStringLiteral("Fresh");
    // Differs from fresh in slug and collection. The collection alone therefore explains why one
    // is shown and the other is not.
    Conversation filed = fresh;
    filed.slug = QStringLiteral("s51");
    filed.collectionId = QStringLiteral("col1");

    selectChatConversation(*container, filed.slug, filed);
    // The refusal leaves nothing to poll for, so events get a turn before the detail is found
    // unchanged.
    QTest::qWait(0);
    EXPECT_NE(qobject_cast<ConversationDetailEmptyView*>(page.detail()), nullptr)
        << "a conversation filed in a collection is not shown this way";

    selectChatConversation(*container, fresh.slug, fresh);
    // No row has slug "s50" yet; the pane works from the conversation handed over with the
    // selection.
    ASSERT_TRUE(until([&] { return pane() && pane()->args.slug == QStringLiteral("s50"); }));
    DetailPaneStandIn* shown = pane();
    Conversation row = fresh;
    // The row arrives under another name but the same slug. Matching goes by slug, so it must be
    // taken for the conversation already on screen.
    row.name = QStringLiteral("Fresh Row");
    row.createdAt = QDateTime::currentDateTimeUtc();
    row.updatedAt = row.createdAt;
    container->read(conversationListProvider({"co1", ConversationListType::chat}))
        .addConversationFromSocket(row);
    // rowOfSlug is negative until the row has been added, so 0 already counts as found.
    ASSERT_TRUE(until([&] { return rows(page).rowOfSlug(QStringLiteral("s50")) >= 0; }));
    EXPECT_EQ(pane(), shown) << "the same conversation stays on screen";
    EXPECT_TRUE(rows(page)
                    .index(rows(page).rowOfSlug(QStringLiteral("s50")))
                    .data(ConversationListModel::SelectedRole)
                    .toBool());
}

TEST_F(ChatReportPageTest, ABanOfTheSelectedChatToastsAndEmptiesTheDetail) {
    ChatReportPage& page = openLoaded(kWide);
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return pane() != nullptr; }));
    // The event goes straight into the provider. Its slug matches the open chat, which is what
    // makes the page drop the selection as well as show the toast.
    container->read(selfMembershipEventProvider)
        .set(SelfMembershipEvent{.isBanned = true, .name = QStringLiteral("Chat 2"), .slug = "s2"});
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("You were removed from Chat 2")));
    EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt);
    ASSERT_TRUE(until(
        [&] { return qobject_cast<ConversationDetailEmptyView*>(page.detail()) != nullptr; }));
    // A name made of blanks counts as no name, so the toast uses its general wording and not
    // "restored to" followed by spaces.
    container->read(selfMembershipEventProvider)
        .set(SelfMembershipEvent{.isBanned = false, .name = QStringLiteral("  "), .slug = "s2"});
    EXPECT_TRUE(toasts.texts().contains(QStringLiteral("You were restored to the conversation")));

    clickRow(page, 2);
    ASSERT_TRUE(until([&] { return pane() != nullptr; }));
    // Archiving the open chat empties the detail just as a ban does. Row 2 was opened for this, so
    // the event names "s3".
    container->read(conversationArchivedEventProvider)
        .set(ConversationArchivedEvent{.gen = 1, .slug = QStringLiteral("s3")});
    ASSERT_TRUE(until(
        [&] { return qobject_cast<ConversationDetailEmptyView*>(page.detail()) != nullptr; }));
}

TEST_F(ChatReportPageTest, ABuzzingRowRingsAndStandsStillUnderReducedMotion) {
    ChatReportPage& page = openLoaded(kWide);
    ConversationListPanel* panel = page.panel(ChatReportTab::chat);
    EXPECT_FALSE(panel->animating());
    container->read(buzzNotifierProvider).onBuzzReceived(QString(), QStringLiteral("s3"));
    const int row = rows(page).rowOfSlug(QStringLiteral("s3"));
    ASSERT_TRUE(until(
        [&] { return rows(page).index(row).data(ConversationListModel::BuzzingRole).toBool(); }));
    EXPECT_TRUE(panel->animating());
    // Two things are told apart here: the row stays marked as buzzing in the model, while the
    // panel stops animating. The setting takes effect in the middle of a buzz and is undone the
    // same way.
    container->read(reducedMotionProvider).set(true);
    EXPECT_FALSE(panel->animating()) << "the frame alone, without rings, shake or pecking";
    EXPECT_TRUE(rows(page).index(row).data(ConversationListModel::BuzzingRole).toBool());
    container->read(reducedMotionProvider).set(false);
    EXPECT_TRUE(panel->animating());
    // With the last buzzing row gone the panel has to stop its animation, or it would go on
    // repainting an unchanged list.
    container->read(buzzNotifierProvider).stopBuzzing(QStringLiteral("s3"));
    ASSERT_TRUE(until([&] { return !panel->animating(); }));
}

TEST_F(ChatReportPageTest, SearchingShowsTheSearchsRowsAndItsEmptyFaces) {
    ChatReportPage& page = openLoaded(kWide);
    QTest::mouseClick(page.searchButton(), Qt::LeftButton);
    EXPECT_TRUE(container->read(chatReportSearchVisibleProvider).state());
    QTest::keyClicks(page.searchField()->lineEdit(), QStringLiteral("Chat 3"));
    ConversationListPanel* panel = page.panel(ChatReportTab::chat);
    // The old rows give way to the loading face as soon as text is typed, before any search has
    // been sent, so they can't be mistaken for hits.
    EXPECT_EQ(panel->face(), ConversationPanelFace::loading) << "until the debounce has run";
    // Moves the test clock past the typing delay, so no real time has to pass.
    h.advance(300);
    ASSERT_TRUE(until([&] { return panel->face() == ConversationPanelFace::rows; }));
    EXPECT_EQ(names(page), QStringList{"Chat 3"});

    page.searchField()->lineEdit()->clear();
    QTest::keyClicks(page.searchField()->lineEdit(), QStringLiteral("nothing like it"));
    h.advance(300);
    // A search without hits has a face of its own, apart from the empty face of a list that holds
    // no conversations.
    ASSERT_TRUE(until([&] { return panel->face() == ConversationPanelFace::noMatches; }));

    // Escape closes the search, clearing the query; the focus goes back to its toggle.
    page.searchField()->lineEdit()->setFocus();
    QTest::keyClick(page.searchField()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(container->read(chatReportSearchVisibleProvider).state());
    EXPECT_TRUE(page.searchButton()->hasFocus());
    // Opened again and filled with the same query, so that the other way of closing, toggleSearch,
    // also starts from a search that found nothing.
    QTest::mouseClick(page.searchButton(), Qt::LeftButton);
    ASSERT_TRUE(container->read(chatReportSearchVisibleProvider).state());
    QTest::keyClicks(page.searchField()->lineEdit(), QStringLiteral("nothing like it"));
    h.advance(300);
    ASSERT_TRUE(until([&] { return panel->face() == ConversationPanelFace::noMatches; }));

    // Closing the search clears the query and the rows come back.
    page.toggleSearch();
    EXPECT_FALSE(container->read(chatReportSearchVisibleProvider).state());
    EXPECT_EQ(container->read(chatReportSearchQueryProvider).state(), QString());
    ASSERT_TRUE(until([&] { return panel->face() == ConversationPanelFace::rows; }));
    // All four rows return, not merely some face with rows: no filter is left behind.
    EXPECT_EQ(rows(page).rowCount(), 4);
}

// Here the user takes part in none of the reports, although one exists. The difference matters, as
// the button looks for a report of the user's own and not for any report at all.
class ChatReportMemberPageTest : public ChatReportPageTest {
protected:
    QJsonArray reports() const override { return QJsonArray{reportRow(2, 9, false)}; }
};

TEST_F(ChatReportMemberPageTest, AMemberInNoReportIsToldNoReportFound) {
    ChatReportPage& page = openLoaded(kNarrow);
    ASSERT_TRUE(page.floatingButton()->isVisible());
    QTest::mouseClick(static_cast<QAbstractButton*>(page.floatingButton()), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return toasts.texts().contains(QStringLiteral("No report found")); }));
    // The toast replaces navigation: no page is pushed, not even that of the report the user does
    // not take part in.
    EXPECT_EQ(navigator->routes().size(), 1);
}

class ChatReportArchiveSwipeTest : public ChatReportPageTest {
protected:
    // The override is registered before the base set-up and the two rows are served after it.
    // Those rows replace the four the base serves, so tests of this fixture wait for 2 and do not
    // use openLoaded.
    void SetUp() override {
        // Archiving allowed for what the user created.
        extraOverrides.push_back(canArchiveConversationProvider.overrideWith(
            [](Ref&, const QString& creatorId) { return creatorId == QStringLiteral("u1"); }));
        ChatReportPageTest::SetUp();
        serveLists(QJsonArray{sectionRow(1, 1, 0, {{"creator_id", "u1"}}),
                              sectionRow(2, 5, 0, {{"creator_id", "u7"}})},
                   {}, {});
    }
    // Presses in the middle of the row, moves in four steps and releases at the full distance. For
    // dx = -60 the moves reach -15, -30, -45 and -60. Multiplying before dividing keeps the last
    // step exact even where dx is no multiple of 4.
    void drag(QListView* list, int row, int dx) {
        const QPoint from = list->visualRect(list->model()->index(row, 0)).center();
        QWidget* viewport = list->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx * step / 4, 0)),
                             viewport->mapToGlobal(QPointF(from + QPoint(dx * step / 4, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            // The move is sent as an event that names the left button as held, which is what sets
            // a drag apart from plain hovering.
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

TEST_F(ChatReportArchiveSwipeTest, OnlyMobileSizesOfferTheSwipeAndOnlyWhereArchivingIsAllowed) {
    ChatReportPage& page = openSection(kNarrow);
    ASSERT_TRUE(until([&] { return rows(page).rowCount() == 2; }));
    EXPECT_EQ(names(page), (QStringList{"Chat 2", "Chat 1"}));
    // Chat 2 comes from creator "u7" and Chat 1 from "u1", and the override allows archiving for
    // "u1" alone.
    EXPECT_FALSE(rows(page).index(0).data(ConversationListModel::ArchivableRole).toBool());
    EXPECT_TRUE(rows(page).index(1).data(ConversationListModel::ArchivableRole).toBool());
    ConversationListPanel* panel = page.panel(ChatReportTab::chat);

    drag(panel->list(), 0, -60);
    EXPECT_EQ(panel->openSwipeSlug(), QString()) << "not the user's: no swipe";
    // The pair of -20 and -60 lies on either side of the half-open point: the shorter drag falls
    // back and the longer one stays open.
    drag(panel->list(), 1, -20);
    EXPECT_EQ(panel->openSwipeSlug(), QString()) << "less than half open closes";
    drag(panel->list(), 1, -60);
    EXPECT_EQ(panel->openSwipeSlug(), QStringLiteral("s1"));
    // While open, a tap on the row only closes it.
    clickRow(page, 1);
    EXPECT_EQ(panel->openSwipeSlug(), QString());
    // The tap was used up by closing the swipe; had it also opened the chat, there would be a
    // second route.
    EXPECT_EQ(navigator->routes().size(), 1);

    // The permission has not changed, only the width, so the role has to be worked out anew when
    // the window is resized.
    navigator->resize(kWide);
    ASSERT_TRUE(until(
        [&] { return !rows(page).index(1).data(ConversationListModel::ArchivableRole).toBool(); }));
    drag(panel->list(), 1, -60);
    EXPECT_EQ(panel->openSwipeSlug(), QString()) << "desktop sizes never swipe";
}

class ChatReportPagingTest : public ChatReportPageTest {
protected:
    void SetUp() override {
        ChatReportPageTest::SetUp();
        QJsonArray many;
        // Thirty rows of 72 px come to 2160 px, far more than the 800 px window, so the list has
        // an end to scroll to.
        for (int n = 1; n <= 30; ++n) {
            many.append(sectionRow(n, n, 0));
        }
        serveLists(many, {}, {});
    }
    int pageTwoRequests() const {
        int count = 0;
        // Counts list requests whose query asks for page 2. Requests without a page value read as
        // an empty string and are left out, so the first load never counts.
        for (const FakeHttpRequest& r :
             h.backend.requestsTo(QStringLiteral("/conversation/list"))) {
            count += r.query.queryItemValue(QStringLiteral("page")) == QStringLiteral("2") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ChatReportPagingTest, TheEndOfTheListAsksForMoreButNotWhileSearching) {
    ChatReportPage& page = openSection(kWide);
    ASSERT_TRUE(until([&] { return rows(page).rowCount() == 30; }));
    QListView* list = page.panel(ChatReportTab::chat)->list();
    // Set in the provider without opening the search field; a non-empty query is enough to hold
    // paging back.
    container->read(chatReportSearchQueryProvider).set(QStringLiteral("Chat"));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTest::qWait(0);
    EXPECT_EQ(pageTwoRequests(), 0);

    container->read(chatReportSearchQueryProvider).set(QString());
    ASSERT_TRUE(until([&] { return rows(page).rowCount() == 30; }));
    // A scroll bar reports a change only when its value differs. It may still be at the end from
    // before, so it goes to the top first and then down again.
    list->verticalScrollBar()->setValue(0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Exactly one: the scrolling may touch the end more than once, but the page is asked for a
    // single time.
    ASSERT_TRUE(until([&] { return pageTwoRequests() == 1; }));
}

TEST_F(ChatReportPageTest, TheSearchPageShowsEachListsHitsInItsSectionAndOpensThem) {
    auto* search = new ChatSearchPage(*container);
    openWindow(kNarrow, search);
    // The search page has a field and faces of its own, and is opened here without the chat page
    // around it.
    QLineEdit* field = search->field()->lineEdit();
    EXPECT_EQ(search->face(), ChatSearchPage::Face::idle);

    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_EQ(search->face(), ChatSearchPage::Face::idle) << "blanks only";

    field->clear();
    QTest::keyClicks(field, QStringLiteral("Report"));
    // Loading shows from the first letters on, before the delay has run out and the lists have
    // been asked.
    EXPECT_EQ(search->face(), ChatSearchPage::Face::loading);
    h.advance(300);
    ASSERT_TRUE(until([&] { return search->face() == ChatSearchPage::Face::results; }));
    // Sections without hits are left out of the titles, so a query for "Report" shows one heading.
    EXPECT_EQ(search->sectionTitles(), QStringList{"All Reports"});
    // The number belongs to the list and not to the position on screen: reports are section 2 even
    // when they are the sole section shown, and chats are section 0.
    QListView* reportsHit = search->section(2);
    ASSERT_NE(reportsHit, nullptr);
    QTest::mouseClick(reportsHit->viewport(), Qt::LeftButton, {},
                      reportsHit->visualRect(reportsHit->model()->index(0, 0)).center());
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 2; }));
    EXPECT_NE(qobject_cast<ReportDetailPage*>(
                  qobject_cast<PageRoute*>(navigator->routes().last())->page()),
              nullptr);
    // Back to the search page, which must be the single route again before the next hit is opened
    // and counted.
    navigator->pop();
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 1; }));

    field->clear();
    QTest::keyClicks(field, QStringLiteral("Chat"));
    h.advance(300);
    ASSERT_TRUE(until([&] { return search->face() == ChatSearchPage::Face::results; }));
    EXPECT_EQ(search->sectionTitles(), QStringList{"All Chats"});
    // The invitation among the hits opens the invitation view.
    QListView* chats = search->section(0);
    // The cast gives access to rowOfSlug, so the invitation is found by its slug and the test does
    // not depend on the order of the hits.
    const auto* model = static_cast<const ConversationListModel*>(chats->model());
    const int pending = model->rowOfSlug(QStringLiteral("s4"));
    ASSERT_GE(pending, 0);
    QTest::mouseClick(chats->viewport(), Qt::LeftButton, {},
                      chats->visualRect(chats->model()->index(pending, 0)).center());
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 2; }));
    EXPECT_NE(qobject_cast<InvitationAcceptView*>(
                  qobject_cast<PageRoute*>(navigator->routes().last())->page()),
              nullptr);
    navigator->pop();
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 1; }));

    field->clear();
    QTest::keyClicks(field, QStringLiteral("zzz"));
    h.advance(300);
    ASSERT_TRUE(until([&] { return search->face() == ChatSearchPage::Face::noResults; }));

    // Every list fails: the chat list's failure, with a retry of the same query.
    h.backend.on("GET", "/conversation/list", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "Chat search broke"}});
    });
    // A query not used before, so its answer can't come from one of the earlier searches.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Truck"));
    h.advance(300);
    ASSERT_TRUE(until([&] { return search->face() == ChatSearchPage::Face::error; }));
    auto* error = qobject_cast<ConversationErrorView*>(search->currentView());
    ASSERT_NE(error, nullptr);
    const int before = requestCount(QStringLiteral("/conversation/list"));
    click(error->retryButton());
    h.advance(300);
    // The retry has to ask for all three lists again, hence three more requests. "At least" leaves
    // room for further ones.
    ASSERT_TRUE(
        until([&] { return requestCount(QStringLiteral("/conversation/list")) >= before + 3; }));
}

// Makes the user the owner of the current company, which brings up the pinned core memory row. The
// override has to be in the list before the base set-up runs.
class ChatReportOwnerPageTest : public ChatReportPageTest {
protected:
    void SetUp() override {
        extraOverrides.push_back(isCurrentCompanyOwnerProvider.overrideWithValue(true));
        ChatReportPageTest::SetUp();
    }
};

// The pinned row is a Tab stop that Enter chooses, as a click does.
TEST_F(ChatReportOwnerPageTest, EnterOnThePinnedCoreMemoryRowChoosesIt) {
    ChatReportPage& page = openLoaded(kWide);
    ConversationListPanel* reports = page.panel(ChatReportTab::report);
    container->read(chatReportJumpToTabProvider).set(3);
    QWidget* pinned = reports->coreMemoryRow();
    // The pinned row belongs to the report tab, so it is awaited after the jump to tab 3.
    ASSERT_TRUE(until([&] { return pinned->isVisible(); }));
    // focusPolicy is a set of flags; testing the Tab bit accepts policies that also allow focus by
    // click.
    EXPECT_TRUE(pinned->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(pinned->accessibleName(), QStringLiteral("My Core Memory"));
    QTest::keyClick(pinned, Qt::Key_Return);
    EXPECT_TRUE(container->read(chatReportCoreMemorySelectedProvider).state());
}

TEST_F(ChatReportOwnerPageTest, AnOwnerChoosingMyCoreMemoryFirstGetsNoAutomaticReport) {
    ChatReportPage& page = openLoaded(kWide);
    ConversationListPanel* reports = page.panel(ChatReportTab::report);
    container->read(chatReportJumpToTabProvider).set(3);
    // The pinned row is there before the list has loaded; choosing it first wins.
    ASSERT_TRUE(reports->coreMemoryRow()->isVisible());
    click(reports->coreMemoryRow());
    EXPECT_TRUE(container->read(chatReportCoreMemorySelectedProvider).state());
    // The choice was made before the rows came, so their arrival now must not start the automatic
    // choice of Report 3 that a user without this selection would get.
    ASSERT_TRUE(until([&] { return rows(page, ChatReportTab::report).rowCount() == 3; }));
    // Two turns, because the automatic choice may be queued from an event that is itself still
    // queued.
    QTest::qWait(0);
    QTest::qWait(0);
    EXPECT_EQ(container->read(chatReportSelectedReportProvider).state(), std::nullopt);
    EXPECT_NE(qobject_cast<CoreMemoryDetailPage*>(page.detail()), nullptr);
    // The owner's floating button of mobile sizes opens the core memory page.
    navigator->resize(kNarrow);
    ASSERT_TRUE(until([&] { return page.floatingButton()->isVisible(); }));
    // Made when the button first shows: the window opened wide.
    EXPECT_EQ(page.floatingButton()->accessibleName(), QStringLiteral("My Core Memory"));
    EXPECT_FALSE(static_cast<QAbstractButton*>(page.floatingButton())->icon().isNull());
    QTest::mouseClick(static_cast<QAbstractButton*>(page.floatingButton()), Qt::LeftButton);
    // At the narrow size the core memory page comes as a second route, although it was already
    // chosen in the wide detail.
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 2; }));
    EXPECT_NE(qobject_cast<CoreMemoryDetailPage*>(
                  qobject_cast<PageRoute*>(navigator->routes().last())->page()),
              nullptr);
}

TEST_F(ChatReportPageTest, CreatingAGroupToastsItsFailureOrRefreshesTheFetchedLists) {
    ChatReportPage& page = openLoaded(kWide);
    // One reply of the create request and what the user is told about it. The toast decides the
    // branch below: an empty one means success.
    struct Case {
        const char* name;
        int status;
        QJsonObject reply;
        QString toast; // empty: none, and the fetched lists reload
    };
    for (const Case& c : {
             // Status 200 is not enough: without a slug in the data the group counts as not
             // created. The message code "name_taken" is shown with its underscore turned into a
             // space, while the sentence in the next case is shown as it is.
             Case{"a reply without a slug", 200, QJsonObject{{"message", "name_taken"}},
                  QStringLiteral("name taken")},
             Case{"a refusal", 422, QJsonObject{{"message", "Group name is too long"}},
                  QStringLiteral("Group name is too long")},
             Case{"created", 201, QJsonObject{{"data", QJsonObject{{"slug", "s77"}}}}, QString()},
         }) {
        SCOPED_TRACE(c.name);
        h.backend.onJson("POST", QStringLiteral("/conversation/create"), c.status, c.reply);
        // Cleared per case, so the comparison with a list of exactly one toast isn't disturbed by
        // the case before.
        toasts.shown.clear();
        // A reload may go through any of the three addresses, so their sum is compared and the
        // test does not depend on which one is used.
        const int listsBefore = requestCount(QStringLiteral("/conversation/list")) +
                                requestCount(QStringLiteral("/conversation/check")) +
                                requestCount(QStringLiteral("/conversation/sync"));
        finish(page.createConversation(QStringLiteral("Night shift"), {}, false, false));
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(toasts.texts().isEmpty());
            EXPECT_GT(requestCount(QStringLiteral("/conversation/list")) +
                          requestCount(QStringLiteral("/conversation/check")) +
                          requestCount(QStringLiteral("/conversation/sync")),
                      listsBefore)
                << "the chat list, fetched before, reloads";
        } else {
            EXPECT_EQ(toasts.texts(), QStringList{c.toast});
        }
    }
    // With an empty company id the request has nothing to refer to, and the page reports this
    // itself. The backend still holds the "created" reply, so a request sent all the same would
    // not produce this toast.
    switchCompany(QString());
    toasts.shown.clear();
    finish(page.createConversation(QStringLiteral("Night shift"), {}, false, false));
    EXPECT_EQ(toasts.texts(), QStringList{"Error: Company information not available"});
}

namespace {

// A single opaque colour over the whole picture, so scaling and round clipping leave the middle of
// the avatar exactly that colour. The format is named because a buffer has no file ending to tell
// it from.
QByteArray chatRowPhotoPng(const QColor& colour) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Paints the viewport anew on each call, so it can be polled while a picture loads or an animation
// moves. The offset counts from the row's top left corner.
QColor chatRowPixel(QListView* list, int row, QPoint offset) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return list->viewport()->grab().toImage().pixelColor(rect.topLeft() + offset);
}

} // namespace

TEST_F(ChatReportPageTest, ARowWithAPhotoShowsItOnceFetchedAndOthersKeepTheirLetter) {
    h.backend.on("GET", QStringLiteral("/photos/ann.png"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, chatRowPhotoPng(QColor(200, 30, 30)), "image/png");
    });
    const QString photo =
        QStringLiteral("http://127.0.0.1:%1/photos/ann.png").arg(h.backend.httpPort());
    // Again four chats, because openLoaded waits for that number. Minutes 9, 5, 3 and 1 put Chat 1
    // to Chat 4 at rows 0 to 3.
    serveLists(QJsonArray{sectionRow(1, 9, 0, {{"photo", photo}}), sectionRow(2, 5, 0),
                          sectionRow(3, 3, 0, {{"photo", "file:///etc/hostname"}}),
                          sectionRow(4, 1, 0)},
               QJsonArray{});
    ChatReportPage& page = openLoaded(kWide);
    QListView* list = page.panel(ChatReportTab::chat)->list();
    // The avatar's middle: 16 px in, 45 px round, centred in the 72 px row.
    const QPoint avatarMiddle(16 + 22, 36);
    // Polled because the row is drawn before its photo has been fetched and changes colour when it
    // arrives.
    EXPECT_TRUE(until([&] { return chatRowPixel(list, 0, avatarMiddle) == QColor(200, 30, 30); }));
    // Moves 14 px left of the middle to miss the letter. That is x = 24, still inside the disc,
    // which reaches from 16 to 61.
    const QColor letterDisc = chatRowPixel(list, 1, avatarMiddle + QPoint(-14, 0));
    EXPECT_NE(letterDisc, QColor(200, 30, 30));
    // A photo that is no web address is never opened: its row keeps the letter disc.
    EXPECT_EQ(chatRowPixel(list, 2, avatarMiddle + QPoint(-14, 0)), letterDisc);
}

TEST_F(ChatReportPageTest, TheSelectionTintMovesBetweenRowsOver200Ms) {
    ChatReportPage& page = openLoaded(kWide);
    ConversationListPanel* panel = page.panel(ChatReportTab::chat);
    QListView* list = panel->list();
    // A blank spot of the row, right of its texts and below its time.
    const QPoint blank(list->viewport()->width() - 6, 4);
    // Taken before anything is selected, as the colour a row must return to.
    const QColor plain = chatRowPixel(list, 2, blank);
    clickRow(page, 0);
    // Sets the fade to its end instead of waiting for it, so the colours don't depend on how fast
    // the test runs.
    panel->selectionFade()->setCurrentTime(200);
    const QColor tinted = chatRowPixel(list, 0, blank);
    // An ASSERT, since the comparisons below say nothing if a selected row looks like any other.
    ASSERT_NE(tinted, plain);

    clickRow(page, 1);
    ASSERT_EQ(panel->selectionFade()->state(), QAbstractAnimation::Running);
    // Halfway through the 200 ms both rows are on the move: the old one is neither fully tinted
    // nor plain, and the new one has left the plain colour. A tint that jumped would fail here.
    panel->selectionFade()->setCurrentTime(100);
    const QColor leaving = chatRowPixel(list, 0, blank);
    const QColor arriving = chatRowPixel(list, 1, blank);
    EXPECT_NE(leaving, tinted);
    EXPECT_NE(leaving, plain);
    EXPECT_NE(arriving, plain);
    panel->selectionFade()->setCurrentTime(200);
    EXPECT_EQ(chatRowPixel(list, 0, blank), plain);
    EXPECT_EQ(chatRowPixel(list, 1, blank), tinted);
}

TEST_F(ChatReportPageTest, TheNarrowBellCountsWhatTheNotificationChannelSays) {
    ChatReportPage& page = openLoaded(kNarrow);
    // Reading the provider is what starts the subscription. The steps below push events, so the
    // channel has to be confirmed and the first load finished before the first of them is sent.
    container->read(notificationSocketBootstrapProvider);
    ASSERT_TRUE(h.waitConfirmed(SocketChannels::privateUser(QStringLiteral("u1"))));
    ASSERT_TRUE(until(
        [&] { return !container->read(notificationSocketBootstrapProvider).state().isLoading(); }));
    auto* badge = page.findChild<QLabel*>(QStringLiteral("chatReportBellBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible()) << "nothing unread yet";

    // A count as the server might send it and what the badge makes of it. The text is null where
    // the badge is hidden, and then it isn't compared.
    struct Step {
        QJsonValue count;
        bool shown;
        const char* text;
    };
    // The count may come as a number or as a string, "12" being read like 12. Zero and a negative
    // count both hide the badge.
    const Step steps[] = {
        {4, true, "4"}, {"12", true, "12"}, {0, false, nullptr}, {-3, false, nullptr}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count.toVariant().toString().toStdString());
        h.backend.pushEvent(SocketChannels::privateUser(QStringLiteral("u1")),
                            QStringLiteral("NotificationUnreadCountUpdated"),
                            QJsonObject{{"unread_count", step.count}});
        ASSERT_TRUE(until([&] { return badge->isVisible() == step.shown; }));
        if (step.text) {
            // Polled separately from visibility: going from 4 to "12" the badge is already
            // visible, so the text alone shows that the event has arrived.
            ASSERT_TRUE(until([&] { return badge->text() == QLatin1String(step.text); }));
        }
    }
}
