// The archived list: its paging against the fake backend, the socket's archive events, and
// the list column, the desktop section and the mobile page on real widgets.
#include "archive_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "core/network/connectivity_providers.h"
#include "core/socket/families/conversation_list_socket_provider.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"

#include "framework/navigation/navigator.h"

#include "utils/layout/page_pusher.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

namespace {

// Looked up through the container on each call, so the helpers and the test bodies reach the list
// by one route and no test keeps a notifier of its own.
ArchivedConversationsNotifier& archived(ProviderContainer& container) {
    return container.read(archivedConversationsProvider);
}

} // namespace

// Drives the notifier directly, without widgets. load() and more() hand their task to finish(), so
// the next line of a test can check the outcome; a test that needs a request still in flight calls
// loadMore() itself. state() returns a reference, and the tests call it afresh after each step
// instead of keeping it.
class ArchivedListTest : public ArchiveTest {
protected:
    void load() { finish(archived(*container).loadFirstPage()); }
    void more() { finish(archived(*container).loadMore()); }
    const ArchivedConversationsState& state() { return archived(*container).state(); }
};

// Pages are merged by id. Page 2 repeats a29 and a30 before its 28 new rows, as happens when the
// server's list moves between two requests. The count must come out as 30 + 28 + 2 = 60, where
// plain appending would give 62.
TEST_F(ArchivedListTest, PagesAppendOnlyNewIdsAndStopWhereThePageFiguresSay) {
    // Two repeated rows and a31 to a58 make a full page of 30, so the overlap cannot be told from
    // the page's size.
    QJsonArray second = archivedRange(29, 30); // the server's list shifted by two
    for (const QJsonValue& row : archivedRange(31, 58)) {
        second.append(row);
    }
    serveArchived({archivedPage(archivedRange(1, 30), 1, 3), archivedPage(second, 2, 3),
                   archivedPage(archivedRange(59, 60), 3, 3)});
    load();
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_TRUE(state().hasNext);
    more();
    more();
    QStringList ids = archivedIds();
    EXPECT_EQ(ids.size(), 60);
    // removeDuplicates() returns how many entries it took out, so 0 proves that the ids were
    // already unique.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    // Index 29 is the last row of page 1 and index 30 the first new row of page 2: the repeated
    // a29 and a30 are neither moved nor shown twice at the seam.
    EXPECT_EQ(ids.at(29), "a30");
    EXPECT_EQ(ids.at(30), "a31");
    EXPECT_EQ(state().currentPage, 3);
    EXPECT_FALSE(state().hasNext);
    // With hasNext false this call has to end without a request, so the count below stays at the
    // three pages already asked.
    more();
    EXPECT_EQ(archivedRequests(), 3) << "no page asked past the last";

    // A later visit reloads page 1 and keeps only what it answers.
    load();
    // Page 1 replaces the rows instead of merging into them: 60 drop to 30, and currentPage goes
    // back to 1 so that paging starts over from there.
    EXPECT_EQ(archivedIds().size(), 30);
    EXPECT_EQ(state().currentPage, 1);
}

// Two loads overlap. Page 2 is asked, page 1 is reloaded meanwhile, and only then does page 2
// answer. That answer belongs to the old list and must not be joined to the new rows, yet paging
// has to work again afterwards.
TEST_F(ArchivedListTest, AFurtherPageAskedBeforeAReloadOfPage1IsDroppedWhenItAnswersAfter) {
    // The handler below captures this by reference, so assigning it again changes what the next
    // request for page 1 gets.
    QJsonObject firstPage = archivedPage(archivedRange(1, 30), 1, 3);
    // A QPointer turns null when its responder is destroyed, which lets the test check that the
    // held request can still be answered before it sends the reply.
    std::vector<QPointer<FakeHttpResponder>> heldPage2;
    h.backend.onDeferred("GET", "/conversation/archived",
                         [&](const FakeHttpRequest& r, FakeHttpResponder* responder) {
                             if (r.query.queryItemValue(QStringLiteral("page")) == "2") {
                                 heldPage2.emplace_back(responder);
                             } else {
                                 responder->send(FakeHttpReply::json(200, firstPage));
                             }
                         });
    load();
    // Started without waiting, since the answer comes only from the responder held above; runTask
    // sees it to its end further down.
    QCoro::Task<void> paging = archived(*container).loadMore();
    ASSERT_TRUE(until([&] { return heldPage2.size() == 1; }));
    EXPECT_TRUE(state().isLoadingMore);
    // Meanwhile two conversations were archived: page 1 now starts with them.
    QJsonArray shifted{archivedRow("n1", "New 1"), archivedRow("n2", "New 2")};
    // Two new rows push the old ones down by two: the page of 30 now ends with a28, and a29 and
    // a30 have moved to page 2.
    for (const QJsonValue& row : archivedRange(1, 28)) {
        shifted.append(row);
    }
    firstPage = archivedPage(shifted, 1, 3);
    load();
    ASSERT_TRUE(heldPage2.front());
    // This reply starts at a31, as page 2 did before the shift. Appended after a28 it would leave
    // a gap that no later page fills.
    heldPage2.front()->send(FakeHttpReply::json(200, archivedPage(archivedRange(31, 60), 2, 3)));
    // Dropping the answer must not leave the call hanging: the task still finishes, and
    // isLoadingMore is false afterwards.
    ASSERT_TRUE(runTask(std::move(paging), 15000));
    EXPECT_EQ(archivedIds().size(), 30) << "page 2 of the old list would skip a29 and a30";
    EXPECT_EQ(archivedIds().first(), "n1");
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_FALSE(state().isLoadingMore);
    EXPECT_TRUE(state().hasNext);
    // currentPage stayed at 1, so the next call asks for page 2 again, not page 3. It is the
    // second request that the handler holds.
    QCoro::Task<void> next = archived(*container).loadMore();
    ASSERT_TRUE(until([&] { return heldPage2.size() == 2; }))
        << "paging goes on with page 2 of the reloaded list";
    // Page 2 of the shifted list runs from a29 to a58. With n1, n2 and a1 to a28 already there,
    // that makes 30 + 30 = 60 ids without a gap or a repeat.
    heldPage2.back()->send(FakeHttpReply::json(200, archivedPage(archivedRange(29, 58), 2, 3)));
    ASSERT_TRUE(runTask(std::move(next), 15000));
    QStringList ids = archivedIds();
    EXPECT_EQ(ids.size(), 60);
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

// A failed further page and a failed first page are reported in separate fields, pagingError and
// error, and neither takes away rows that are already loaded.
TEST_F(ArchivedListTest, FailuresKeepTheRowsAndBadRepliesFailWhole) {
    // status and page1 are captured by reference, so the steps below change the server's answer
    // without registering a new handler.
    int status = 200;
    QJsonObject page1 = archivedPage(archivedRange(1, 30), 1, 2);
    h.backend.on("GET", "/conversation/archived", [&](const FakeHttpRequest& r) {
        if (r.query.queryItemValue(QStringLiteral("page")) == "2") {
            return FakeHttpReply::json(500, QJsonObject{{"message", "boom"}});
        }
        return FakeHttpReply::json(status, page1);
    });
    load();
    more();
    ASSERT_TRUE(state().pagingError.has_value());
    EXPECT_FALSE(state().error.has_value());
    EXPECT_EQ(archivedIds().size(), 30);

    // The body is still a well-formed page 1, so the status alone makes this load fail.
    status = 202; // answered, but not the list
    load();
    EXPECT_EQ(state().error, QStringLiteral("Failed to fetch archived conversations"));
    EXPECT_FALSE(state().pagingError.has_value()) << "a first-page load clears the paging error";
    EXPECT_EQ(archivedIds().size(), 30) << "the rows stay on screen";

    status = 200;
    // One good row stands beside a bare number. The good one is not taken over either: the 30
    // earlier rows stay, and "ok" is not among them.
    page1 = QJsonObject{{"data", QJsonArray{archivedRow("ok", "Fine"), QJsonValue(7)}}};
    load();
    EXPECT_TRUE(state().error.has_value()) << "an entry that is not an object fails the reply";
    EXPECT_EQ(archivedIds().size(), 30);
}

// Changes made on the device, without any request. Adding or removing a row must leave the list in
// a state the screens can tell from one that was never loaded.
TEST_F(ArchivedListTest, LocalChangesMarkTheListLoadedAndUnknownIdsChangeNothing) {
    EXPECT_FALSE(state().isEmpty()) << "never loaded counts as loading";
    ConversationModel row = ConversationModel::fromJson(archivedRow("x", "Sales"));
    // Nothing was fetched before, yet the add sets currentPage to 1, the same figure a loaded
    // first page leaves.
    archived(*container).addLocal(row);
    EXPECT_EQ(state().currentPage, 1);
    row.name = QStringLiteral("Sales renamed");
    // The same id again replaces the row, so the list still holds one entry, now with the new
    // name.
    archived(*container).addLocal(row);
    EXPECT_EQ(archivedIds(), QStringList{"x"});
    EXPECT_EQ(state().conversations.first().name, QStringLiteral("Sales renamed"));

    int changes = 0;
    // Counts notifications, not rows, so an update that changes nothing would show up here. The
    // handle is kept in a local so that the listener lasts for the rest of the test.
    auto watch = container->listen(archivedConversationsProvider, [&] { ++changes; });
    archived(*container).removeLocal(QStringLiteral("missing"));
    EXPECT_EQ(changes, 0);
    archived(*container).removeLocal(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    // There are no rows, as at the start, but isEmpty() now holds because the list counts as
    // loaded.
    EXPECT_TRUE(state().isEmpty());
}

// The two events work differently. An archive event makes a loaded list fetch page 1 again, while
// an unarchive event takes the row out of the rows held here.
TEST_F(ArchivedListTest, TheSocketsArchiveEventsReloadALoadedListAndTrimIt) {
    serveArchived({archivedPage(archivedRange(1, 3), 1, 1)});
    ASSERT_TRUE(h.connect());
    // Listening brings up the provider that handles the user's private channel. The wait below for
    // a subscriber matters, because an event pushed earlier would have nobody to receive it.
    auto family = container->listen(conversationListSocketProvider(QStringLiteral("u1")), [] {});
    const QString channel = SocketChannels::privateUser(QStringLiteral("u1"));
    ASSERT_TRUE(until([&] { return h.backend.pusher().subscriberCount(channel) > 0; }));
    // The assert guards the checks that expect no change: an event that reached no one would let
    // them pass too. A failing ASSERT in a lambda leaves only the lambda, not the test.
    const auto push = [&](const char* event, const QJsonObject& payload) {
        ASSERT_GT(h.backend.pushEvent(channel, QString::fromLatin1(event), payload), 0);
        drainEvents();
    };

    push("ConversationArchived", QJsonObject{{"id", "a9"}, {"slug", "slug-a9"}});
    EXPECT_EQ(archivedRequests(), 0) << "an archive never opened is not loaded";
    load();
    ASSERT_EQ(archivedRequests(), 1);
    push("ConversationArchived", QJsonObject{{"id", "a9"}}); // only an id: still a reload
    // The request is counted before its answer has been applied, so the wait also covers
    // isLoading; otherwise the next event could meet a reload still under way.
    ASSERT_TRUE(until([&] { return archivedRequests() == 2 && !state().isLoading; }));
    push("ConversationArchived", QJsonObject{});
    EXPECT_EQ(archivedRequests(), 2) << "neither id nor slug: dropped";

    push("ConversationUnarchived", QJsonObject{{"id", "a2"}});
    // The fake server still lists a2, so a reload would bring it back. Its absence shows that the
    // row was removed locally.
    EXPECT_EQ(archivedIds(), (QStringList{"a1", "a3"}));
}

// The detail view asks for the messages of the conversation it shows, so the setup answers those
// requests with an empty list and the tests deal with the archive alone.
class ArchivedScreensTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        serveNoMessages();
    }
};

// A list that was never loaded and a list that is loaded but empty both have no rows. The view
// tells them apart: a spinner and no text before the answer, the empty text and no spinner after
// it.
TEST_F(ArchivedScreensTest, TheFirstVisitShowsASpinnerUntilAnEmptyPage1Answers) {
    // The reply is kept back until release(), which gives the test time to look at the loading
    // state.
    hold("GET", "/conversation/archived");
    auto* screen = new ArchivedChatMobileList(*container);
    openWindow(QSize(420, 800), screen);
    ASSERT_TRUE(until([&] { return heldCount() == 1; })) << "the visit loads page 1 by itself";
    EXPECT_TRUE(screen->listView()->showsSpinner());
    EXPECT_EQ(screen->listView()->placeholderText(), QString()) << "not yet the empty state";
    release(0, 200, archivedPage({}, 1, 1));
    ASSERT_TRUE(
        until([&] { return !container->read(archivedConversationsProvider).state().isLoading; }));
    EXPECT_EQ(screen->listView()->placeholderText(), "No archived chats");
    EXPECT_FALSE(screen->listView()->showsSpinner());
}

// Rows that do not fill the list leave nothing to scroll, so waiting for a scroll would strand the
// later pages. The view asks for page 2 by itself and stops there, because the page figures say 2
// of 2.
TEST_F(ArchivedScreensTest, FewRowsFetchTheNextPageWithoutScrollingUnlessAQueryIsTyped) {
    serveArchived({archivedPage({archivedRow("a1", "Ops weekly"), archivedRow("a2", "Sales"),
                                 archivedRow("a3", "OPS archive")},
                                1, 2),
                   archivedPage({archivedRow("a4", "Later")}, 2, 2)});
    auto* section = new ArchivedChatSection(*container);
    openWindow(QSize(1280, 800), section);
    ASSERT_TRUE(until([&] { return archivedRequests() == 2; })) << "the top-up asks page 2";
    ASSERT_TRUE(until([&] { return section->listView()->shownNames().size() == 4; }));
    // Four rows still do not fill the window, so frames have to pass before the count can show
    // that no third request follows.
    afterFrames();
    EXPECT_EQ(archivedRequests(), 2) << "nothing more exists";

    ArchivedChatListView& list = *section->listView();
    list.searchButton()->click();
    ASSERT_TRUE(list.searchField()->isVisible());
    // The query is trimmed and compared without regard to case: " ops " finds both "Ops weekly"
    // and "OPS archive".
    QTest::keyClicks(list.searchField(), QStringLiteral(" ops "));
    EXPECT_EQ(list.shownNames(), (QStringList{"Ops weekly", "OPS archive"}));
    // The keys are added to the text already there, so the query becomes " ops zzz" and matches no
    // row.
    QTest::keyClicks(list.searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(list.placeholderText(), "No archived chats");
    list.searchButton()->click();
    EXPECT_EQ(list.searchField()->text(), QString()) << "closing the search empties it";
    EXPECT_EQ(list.shownNames().size(), 4);
}

// The detail follows the chosen row as long as that row is in the list, and otherwise falls back
// to the first one. The two rows also differ in whether an archive time is known, which changes
// both texts of the detail.
TEST_F(ArchivedScreensTest, TheDesktopSectionShowsTheChosenRowElseTheFirst) {
    serveArchived(
        {archivedPage({archivedRow("a1", "Alpha", 1), archivedRow("a2", "Beta", 0)}, 1, 1)});
    auto* section = new ArchivedChatSection(*container);
    openWindow(QSize(1280, 800), section);
    // No row has been tapped yet, so the detail that appears here is the fallback to the first
    // row.
    ASSERT_TRUE(until([&] { return section->detail() != nullptr; }));
    EXPECT_EQ(section->detail()->conversation().id, "a1");
    EXPECT_TRUE(section->detail()->archivedByText().startsWith("Archived By Min | 0"));
    EXPECT_TRUE(section->detail()->watermarkText().startsWith("Archive Conversation   0"));
    // Rows count from 0, so this is a2. Without an archive time its archived-by line is empty,
    // while the watermark keeps its words and drops only the time.
    section->listView()->tapRow(1);
    EXPECT_EQ(section->detail()->conversation().id, "a2");
    EXPECT_EQ(section->detail()->archivedByText(), QString()) << "no archive time known";
    EXPECT_EQ(section->detail()->watermarkText(), "Archive Conversation");
    // The chosen row leaves (restored elsewhere): the first remaining row shows.
    container->read(archivedConversationsProvider).removeLocal(QStringLiteral("a2"));
    EXPECT_EQ(section->detail()->conversation().id, "a1");
}

// On mobile the detail is a route of its own over the list. When its conversation leaves the
// archive it has to close itself, since there is no other row for it to fall back to on that page.
TEST_F(ArchivedScreensTest, TheMobilePageClosesWhenItsConversationIsRestoredElsewhere) {
    serveArchived({archivedPage({archivedRow("a1", "Alpha"), archivedRow("a2", "Beta")}, 1, 1)});
    auto* screen = new ArchivedChatMobileList(*container);
    openWindow(QSize(420, 800), screen);
    ASSERT_TRUE(until([&] { return screen->listView()->shownNames().size() == 2; }));
    screen->listView()->tapRow(1);
    ArchivedDetailPage* page = nullptr;
    // findChild also returns a page that is not shown yet, so the wait asks for visibility as
    // well.
    ASSERT_TRUE(until([&] {
        page = navigator->findChild<ArchivedDetailPage*>();
        return page && page->isVisible();
    }));
    EXPECT_EQ(page->detail()->conversation().id, "a2");
    EXPECT_EQ(page->detail()->archivedByText(), QString()) << "the mobile header has no such line";
    EXPECT_EQ(navigator->routes().size(), 2);
    container->read(archivedConversationsProvider).removeLocal(QStringLiteral("a2"));
    // Checked by the number of routes and no longer through page, which may be deleted together
    // with its route.
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 1; }));
}

// One settings section, two layouts: the wide window gets the section with list and detail, the
// narrow one gets the list alone. Both contain the same kind of list view, so the rows are checked
// in one way.
TEST_F(ArchivedScreensTest, ThePersonalSettingsHoldTheArchiveSizedForTheWindow) {
    serveArchived({archivedPage({archivedRow("a1", "Alpha")}, 1, 1)});
    const struct {
        QSize window;
        bool desktop;
    } cases[] = {{QSize(1280, 800), true}, {QSize(420, 800), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        openWindow(c.window);
        auto* page =
            new PersonalSettingPage(*container, PersonalSettingSection::archivedChat, host());
        pagePusher(host(), page);
        // Waits for either layout, so a wrong choice reaches the two checks below and fails there
        // with a clear message instead of running into the time limit.
        ASSERT_TRUE(until([&] {
            return navigator->findChild<ArchivedChatSection*>() != nullptr ||
                   navigator->findChild<ArchivedChatMobileList*>() != nullptr;
        }));
        EXPECT_EQ(navigator->findChild<ArchivedChatSection*>() != nullptr, c.desktop);
        EXPECT_EQ(navigator->findChild<ArchivedChatMobileList*>() != nullptr, !c.desktop);
        ArchivedChatListView* list = navigator->findChild<ArchivedChatListView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(until([&] { return list->shownNames() == QStringList{"Alpha"}; }));
        // The bar's only button shows a bare chevron; a screen reader says what it does.
        QWidget* back = page->header()->backButton();
        ASSERT_NE(back, nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(back);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), "Back");
    }
}

// The page opens without a chosen section here, so the archive must appear through the entry in
// the rail, which also has to be marked as selected.
TEST_F(ArchivedScreensTest, ThePersonalSettingsArchiveEntryShowsTheArchiveBesideTheRail) {
    serveArchived({archivedPage({archivedRow("a1", "Alpha")}, 1, 1)});
    openWindow(QSize(1600, 900));
    auto* page = new PersonalSettingPage(*container, std::nullopt, host());
    pagePusher(host(), page);
    SettingsNavButton* entry = nullptr;
    // The assignment inside the condition is intended: the entry is looked up again on each try
    // until it exists.
    ASSERT_TRUE(until([&] { return (entry = page->railEntry("archived_chat")) != nullptr; }));
    EXPECT_EQ(entry->text(), "Archived Chat");
    click(entry);
    ASSERT_TRUE(
        until([&] { return page->shownSection() == PersonalSettingSection::archivedChat; }));
    EXPECT_TRUE(entry->isSelected());
    // qobject_cast gives null for another type, so the next check also proves that the desktop
    // section was built and not the mobile list.
    auto* section = qobject_cast<ArchivedChatSection*>(page->sectionContent());
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(until([&] { return section->listView()->shownNames() == QStringList{"Alpha"}; }));
}

// rowsOf is a static function on plain messages, so this test needs no container or window. It
// sorts by time and then sets the footer on the newest message of each unbroken run of one sender.
TEST(ArchivedMessageRows, NewestFirstWithTheFooterOnTheLastMessageOfEachRun) {
    const auto message = [](const char* id, const char* sender, int minute) {
        ChatMessage m;
        m.id = QString::fromLatin1(id);
        m.senderId = QString::fromLatin1(sender);
        m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, minute), Qt::UTC);
        return m;
    };
    // Oldest first as the state holds them; one out of order.
    const QList<ChatMessage> held{message("m1", "a", 1), message("m2", "a", 2),
                                  message("m4", "b", 4), message("m3", "b", 3),
                                  message("m5", "a", 5)};
    QStringList ids;
    QList<bool> footers;
    for (const auto& [m, footer] : ArchivedMessageList::rowsOf(held)) {
        ids << m.id;
        footers << footer;
    }
    EXPECT_EQ(ids, (QStringList{"m5", "m4", "m3", "m2", "m1"}));
    // In the order m5, m4, m3, m2, m1 the senders are a, b, b, a, a. The runs are m5, then m4 and
    // m3, then m2 and m1, so the footers sit on m5, m4 and m2.
    EXPECT_EQ(footers, (QList<bool>{true, true, false, true, false}));
}

// Paging in the detail view when page 2 keeps failing: the view asks for it once by itself, then
// waits for the user. A retry that ends in the same error leaves the error text empty and starts
// no further request.
TEST_F(ArchiveTest, OlderMessagesFillTheDetailAndARepeatedFailureIsNotShownAgain) {
    QJsonArray rows;
    for (int i = 1; i <= 15; ++i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), i, i % 3 == 0));
    }
    // Page 1 is announced as 1 of 3, which gives the view a reason to ask for page 2; that request
    // gets the same error each time.
    h.backend.on("GET", "/message/list", [rows](const FakeHttpRequest& r) {
        if (r.query.queryItemValue(QStringLiteral("page")) == "2") {
            return FakeHttpReply::json(500, QJsonObject{{"message", "Older messages are away."}});
        }
        return FakeHttpReply::json(200, chatListReply(rows, 1, 3));
    });
    auto* detail = new ArchivedDetailView(
        *container, ConversationModel::fromJson(archivedRow("a1", "Alpha")), false);
    // The window is made this tall so that fifteen short messages leave room and the view wants
    // more without a scroll.
    openWindow(QSize(1280, 2400), detail);
    ArchivedMessageList& list = *detail->messages();
    ASSERT_TRUE(until([&] { return list.shownIds().size() == 15; }));
    EXPECT_EQ(list.shownIds().first(), "m15") << "newest at the bottom, first from it";
    // Fifteen short messages do not fill the area: page 2 is asked without scrolling.
    ASSERT_TRUE(until([&] { return !list.pagingError().isEmpty(); }));
    // Counts only the requests for page 2, as the comparison adds 1 for a match and 0 otherwise;
    // the load of page 1 goes to the same address and must stay out.
    const auto pageTwo = [&] {
        int asked = 0;
        for (const FakeHttpRequest& r : h.backend.requestsTo("/message/list")) {
            asked += r.query.queryItemValue(QStringLiteral("page")) == "2";
        }
        return asked;
    };
    // The area is still not full after the failure, so a count of 1 shows that the automatic fill
    // does not repeat a failed page.
    EXPECT_EQ(pageTwo(), 1);
    CommonButton* retry = nullptr;
    // findChildren returns hidden buttons as well, hence the check for visibility besides the
    // text.
    for (CommonButton* button : list.findChildren<CommonButton*>()) {
        if (button->isVisible() && button->text() == "Retry") {
            retry = button;
        }
    }
    ASSERT_NE(retry, nullptr) << "the paging error row offers a retry";
    click(retry);
    ASSERT_TRUE(until([&] { return pageTwo() == 2; }));
    // The count rises when the request arrives, before its reply has been handled. Events and
    // frames have to pass first, or the checks below would look too early.
    drainEvents();
    afterFrames();
    EXPECT_EQ(list.pagingError(), QString()) << "the state already held this error";
    EXPECT_EQ(pageTwo(), 2) << "and nothing asks again by itself";
}
