/*
 * Runs one table of behaviours against both the chat page and the report page, so that the two
 * keep using MessageListView alike. A behaviour is a free function that opens a page over seeded
 * cache rows, then moves virtual time, delivers messages or presses keys. It judges the outcome by
 * the list's item positions, the notifier's state, keyboard focus and the requests the fake
 * backend recorded. Display index 0 is the newest row and indexes grow towards older ones, so
 * every arrival shifts the rows already there by one. Virtual time moves only when a behaviour or
 * a helper advances it.
 */
#include "chat_state_fixture.h"
#include "recording_toasts.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "core/lifecycle/app_resumed_provider.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/pages/message_list_keyboard.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// The two pages over one MessageListView, each with its own MessageListDelegate.
enum class ListPage { chat, report };

// Named ahead of its definition because SharedBehaviour, which the fixture takes as a parameter,
// points to functions over it.
class MessageListTest;

// One behaviour both pages share; `run` asserts its outcome.
struct SharedBehaviour {
    const char* name;
    // A plain function returning void, as the ASSERT macros need: a failed one ends the behaviour
    // there and then.
    void (*run)(MessageListTest& t);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. A failure then shows the behaviour's name instead of the raw bytes of the
// struct.
void PrintTo(const SharedBehaviour& behaviour, std::ostream* out) {
    *out << behaviour.name;
}

void PrintTo(ListPage page, std::ostream* out) {
    *out << (page == ListPage::chat ? "chat" : "report");
}

// A chat page or a report page in a 1280 × 800 offscreen window over the chat-state
// fixture: real repositories and database file, the fake backend on loopback, virtual time,
// the signed-in user "u1" of the company "co1", who may read and write report drafts.
class MessageListTest : public ChatStateTest,
                        public testing::WithParamInterface<std::tuple<SharedBehaviour, ListPage>> {
public:
    // The behaviours below are free functions over the fixture.
    using ChatStateTest::container;
    using ChatStateTest::drainEvents;
    using ChatStateTest::h;
    using ChatStateTest::heldCount;
    using ChatStateTest::hold;
    using ChatStateTest::release;
    using ChatStateTest::rowRange;
    using ChatStateTest::until;

    // The overrides are queued before the base SetUp so that they are there when it runs. The
    // global hooks and backend replies follow it, and the window comes last, ready for openSettled
    // to put a page in.
    void SetUp() override {
        Company company;
        company.id = QStringLiteral("co1");
        company.name = QStringLiteral("Acme");
        Role role;
        role.id = QStringLiteral("r-staff");
        role.systemType = QStringLiteral("staff");
        company.role = role;
        extraOverrides.push_back(currentCompanyProvider.overrideWithValue(std::optional(company)));
        extraOverrides.push_back(currentPermissionsProvider.overrideWith([](Ref&) {
            return QSet<QString>{QStringLiteral("view_message_draft"),
                                 QStringLiteral("create_message_draft"),
                                 QStringLiteral("edit_message_draft")};
        }));
        // No behaviour here uploads a file, so a null use case is enough.
        extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(nullptr));
        ChatStateTest::SetUp();
        SharedPrefUtils::setInstance(prefs);
        AppToast::setOverlayService(&toasts);
        // Toasts read the same virtual clock that advance() moves.
        AppToast::setTimeSource(&h.time);
        // Default replies for requests that are not the subject of a behaviour: an empty
        // conversation list, a check with nothing new, and an accepted receipt for whichever
        // message id the path ends in. Behaviours add their own replies for sending and reacting.
        h.backend.onJson(
            "GET", "/conversation/list", 200,
            QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}});
        h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
        h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        new QVBoxLayout(window.get());
        // The page gets the full 1280 × 800, which decides how many rows fit on screen.
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->show();
    }

    // Widgets go first, while the providers they use still exist, and draining events lets their
    // deferred work finish. The static hooks are cleared next because they point at members of
    // this fixture and would outlive them. The base fixture is torn down last.
    void TearDown() override {
        // The page is a child of the window; deleted by itself it leaves the window's child list,
        // so resetting the window does not delete it again.
        delete page;
        page = nullptr;
        window.reset();
        drainEvents();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        SharedPrefUtils::setInstance(nullptr);
        ChatStateTest::TearDown();
    }

    ListPage side() const { return std::get<1>(GetParam()); }
    QString slug() const { return slug_; }

    static Conversation conversationOf(ListPage side, const QString& slug) {
        Conversation c;
        c.id = QStringLiteral("c-") + slug;
        c.slug = slug;
        c.name = QStringLiteral("Room ") + slug;
        c.type = side == ListPage::chat ? QStringLiteral("group") : QStringLiteral("report");
        c.participantCount = 3;
        c.participantStatus = ParticipantStatus::active;
        // The reporter is "u2", so the signed-in "u1" takes part in the report through the chat
        // role and not as its reporter.
        if (side == ListPage::report) {
            c.reporterId = QStringLiteral("u2");
            c.isChatRoleParticipant = true;
        }
        c.createdAt = QDateTime(QDate(2023, 5, 1), QTime(8, 0), Qt::UTC);
        c.updatedAt = c.createdAt;
        return c;
    }

    // Opens the page with `rows` cached and the check answering that nothing is new; waits
    // until the list shows rows.
    void openSettled(const QJsonArray& rows, const QString& slug = QStringLiteral("room")) {
        // Set before anything else, as state(), notifier() and waitSettled() all look the
        // conversation up by it.
        slug_ = slug;
        // Seeded before the page is built, so that its first load already finds the rows.
        seedCache(slug, rows);
        if (side() == ListPage::chat) {
            ChatDetailPage::Args args;
            args.slug = slug;
            args.conversation = conversationOf(side(), slug);
            chatPage = new ChatDetailPage(*container, std::move(args), window.get());
            page = chatPage;
        } else {
            reportPage = new ReportDetailPage(*container, slug, true, conversationOf(side(), slug),
                                              window.get());
            page = reportPage;
        }
        window->layout()->addWidget(page);
        waitSettled();
    }

    // Shows another conversation in the same page.
    void switchTo(const QString& slug, const QJsonArray& rows) {
        slug_ = slug;
        seedCache(slug, rows);
        // Only the pointer of the page that openSettled built is set, so it also tells which kind
        // of page this is.
        if (chatPage) {
            ChatDetailPage::Args args;
            args.slug = slug;
            args.conversation = conversationOf(side(), slug);
            chatPage->setArgs(std::move(args));
        } else {
            reportPage->setArgs(slug, true, conversationOf(side(), slug));
        }
        waitSettled();
    }

    // Waits for the list of the current slug, a finished load and at least one placed row. The
    // name check matters after switchTo: the previous conversation's list may still be there with
    // rows placed, and would otherwise pass for the new one. Throwing ends the whole test, where
    // an ASSERT would only leave this helper and let the behaviour go on with an unsettled page.
    void waitSettled() {
        if (!until([&] {
                drainEvents();
                return list() && list()->objectName().endsWith(slug_) && !state().isLoading &&
                       !list()->itemPositions().isEmpty();
            })) {
            throw std::runtime_error("the page did not settle");
        }
    }

    // Valid only once openSettled has built a page: without a chat page it goes straight to the
    // report page's pointer.
    MessageListView* view() const {
        return chatPage ? chatPage->messageListView() : reportPage->messageListView();
    }
    PositionedList* list() const { return view()->list(); }
    ScrollToLatestButton* button() const { return view()->scrollButton(); }
    // A copy of the state at this moment. Behaviours ask again for each check, since a copy kept
    // from before an advance() would not show what changed.
    MessageState state() { return container->read(messageListProvider(slug_)).state(); }
    MessageNotifier& notifier() { return container->read(messageListProvider(slug_)).notifier(); }

    // Moves the clock in steps of at most 50 ms and handles events after each, so that a timer
    // started by one step can still fire in a later one. Advancing by 120 goes 50, 50, 20.
    void advance(std::int64_t ms) {
        constexpr std::int64_t step = 50;
        for (std::int64_t done = 0; done < ms; done += step) {
            h.time.advance(std::min(step, ms - done));
            QCoreApplication::processEvents();
        }
        drainEvents();
    }

    // Scrolled up: the newest row out of sight.
    void readOlderRows() {
        // Places row 30 near the older end of the viewport, which pushes row 0 out at the other
        // end. It needs more than 30 rows; the behaviours that call it seed 40 messages, giving
        // indexes 0 to 40 with the day row.
        list()->jumpTo(30, 0.9);
        advance(100);
        ASSERT_FALSE(newestShown());
    }

    // The highest display index on screen (the top row) and where its leading edge is.
    std::optional<ItemPosition> topVisible() const {
        // Edges are fractions of the viewport, and the list may report rows placed just outside
        // it. A row from 0.95 to 1.05 counts as visible, one from 1.0 to 1.1 does not.
        std::optional<ItemPosition> top;
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0 && (!top || p.index > top->index)) {
                top = p;
            }
        }
        return top;
    }
    // Does not ask whether the row is visible; empty only when the list reports no position for
    // that index.
    std::optional<double> leadingEdgeOf(int index) const {
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == index) {
                return p.itemLeadingEdge;
            }
        }
        return std::nullopt;
    }
    // Any visible part is enough: a newest row from -0.05 to 0.04 counts here, but not in
    // newestWhollyShown().
    bool newestShown() const {
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == 0 && p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0) {
                return true;
            }
        }
        return false;
    }
    // Both edges must lie within 0 to 1, so this fails when the row is cut off or has no position.
    bool newestWhollyShown() const {
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == 0 && p.itemLeadingEdge >= 0 && p.itemTrailingEdge <= 1) {
                return true;
            }
        }
        return false;
    }

    // Another member's message arriving over the conversation's channel.
    void arrives(const QString& id, int minute) {
        // Goes straight to the notifier's handler, so the conversation has to be open. A minute
        // later than the seeded rows makes the message the newest, as p41 at minute 41 is after
        // m40.
        notifier().handleNewMessage(newMessageEvent(id, minute, "from a member", false));
        drainEvents();
    }

    // Compares the whole path, so that receipts for m10 or m12 do not count for m1. The backend's
    // list covers the whole test, so the count never goes back to zero between steps.
    int receiptsFor(const QString& id) const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requests()) {
            count += request.path == QStringLiteral("/message/seen/") + id ? 1 : 0;
        }
        return count;
    }
    // Receipts for whichever message, by the path's prefix; used to show that none was sent at
    // all.
    int receipts() const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requests()) {
            count += request.path.startsWith(QLatin1String("/message/seen/")) ? 1 : 0;
        }
        return count;
    }

    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    // The same object as chatPage or reportPage, kept as a plain widget for lookups that suit
    // either page.
    QWidget* page = nullptr;
    ChatDetailPage* chatPage = nullptr;
    ReportDetailPage* reportPage = nullptr;

private:
    QString slug_;
};

// The id of the message whose row itself has the focus, taken from the row's object name. Empty
// when a button inside the row has it, since only the focus widget is tested and not its parents.
QString focusedRowId() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<ChatPageMessageRow*>(focus) ? focus->objectName() : QString();
}

// ---- the behaviours ----

void opensAtTheNewestRow(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    EXPECT_TRUE(t.newestWhollyShown());
    EXPECT_FALSE(t.button()->isVisible());
    // One day row over the forty messages.
    EXPECT_EQ(t.view()->displayItems().size(), 41);
    // Rows are named after their message id, so this shows that the newest message has a row
    // widget and not only an entry in the state.
    EXPECT_NE(t.page->findChild<ChatPageMessageRow*>("m40"), nullptr);
}

void theButtonShowsScrolledUpAndBringsTheNewestBack(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    t.readOlderRows();
    EXPECT_TRUE(t.button()->isVisible());
    // rowRange seeds messages already seen unless its third argument is false, so scrolling up
    // alone gives the button nothing to count.
    EXPECT_EQ(t.button()->count(), 0) << "everything was seen";
    t.button()->click();
    // Virtual time for the scroll back to end; under this clock it would not progress without it.
    t.advance(600);
    EXPECT_TRUE(t.newestWhollyShown());
    EXPECT_FALSE(t.button()->isVisible());
    // The scroll state kept for the conversation must agree with what the list shows.
    EXPECT_TRUE(t.container->read(chatScrollProvider(t.slug())).state().isAtBottom);
}

void arrivalsWhileScrolledUpAreCountedAndKeepTheReadingPosition(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    t.readOlderRows();
    // Taken before the arrivals as the reference. If the top row is 33 here, the same message is
    // 34 after p41 and 35 after p42, and its leading edge must stay within a hundredth of the
    // viewport.
    const std::optional<ItemPosition> top = t.topVisible();
    ASSERT_TRUE(top.has_value());
    t.arrives("p41", 41);
    t.advance(100);
    ASSERT_EQ(t.state().messages.last().id, "p41");
    // The same row, one further from the newest, at the same place.
    ASSERT_TRUE(t.leadingEdgeOf(top->index + 1).has_value());
    EXPECT_NEAR(*t.leadingEdgeOf(top->index + 1), top->itemLeadingEdge, 0.01);
    EXPECT_TRUE(t.button()->isVisible());
    EXPECT_EQ(t.button()->count(), 1);
    t.arrives("p42", 42);
    t.advance(100);
    EXPECT_EQ(t.button()->count(), 2);
    EXPECT_NEAR(*t.leadingEdgeOf(top->index + 2), top->itemLeadingEdge, 0.01);
    // Long enough for a row on screen to be marked seen, so the missing receipt is due to p41
    // being out of sight and not to too short a wait.
    t.advance(1000);
    EXPECT_FALSE(t.state().messageById("p41")->isSeen) << "off screen";
    EXPECT_EQ(t.receiptsFor("p41"), 0);
}

void anArrivalAtTheBottomShowsWholeAndIsSeen(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    t.arrives("p41", 41);
    t.advance(100);
    ASSERT_EQ(t.state().messages.last().id, "p41");
    EXPECT_TRUE(t.newestWhollyShown());
    EXPECT_FALSE(t.button()->isVisible());
    // Together with the 100 ms above this outlasts the dwell, after which a visible message turns
    // seen.
    t.advance(400);
    EXPECT_TRUE(t.state().messageById("p41")->isSeen);
    // The state turns seen first and the request may reach the backend later, hence the wait.
    EXPECT_TRUE(t.until([&] { return t.receiptsFor("p41") >= 1; }));
    EXPECT_EQ(t.state().unseenCountFor("u1"), 0);
    EXPECT_FALSE(t.button()->isVisible());
}

void onesOwnMessageScrollsToTheNewest(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    // Starts away from the newest row, so that showing it afterwards takes a real scroll.
    t.readOlderRows();
    t.h.backend.onJson("POST", "/message/send", 200, sentReply("s41", 41, "mine"));
    ASSERT_TRUE(runTask(t.notifier().sendMessage("mine", MessageType::text), 15000));
    t.advance(600);
    ASSERT_EQ(t.state().messages.last().id, "s41");
    EXPECT_TRUE(t.newestShown());
    EXPECT_FALSE(t.button()->isVisible());
}

void theServersIdForASentMessageKeepsTheListAtTheNewest(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    // Holding the reply keeps the message under its temporary id long enough to check the list in
    // that state.
    t.hold("POST", "/message/send");
    QCoro::Task<bool> sending = t.notifier().sendMessage("mine", MessageType::text);
    t.advance(500);
    ASSERT_TRUE(isTemporaryMessageId(t.state().messages.last().id));
    EXPECT_TRUE(t.newestShown());
    // release(0, …) answers the first held request, so the request must have reached the backend
    // by then.
    ASSERT_TRUE(t.until([&] {
        t.drainEvents();
        return t.heldCount() == 1;
    }));
    t.release(0, 200, sentReply("s41", 41, "mine"));
    ASSERT_TRUE(t.until([&] {
        t.drainEvents();
        return t.state().messages.last().id == "s41";
    }));
    // The message now has the id s41 in place of the temporary one. The list must still show it at
    // index 0, in a row named after the new id.
    t.advance(100);
    EXPECT_TRUE(t.newestShown());
    EXPECT_NE(t.page->findChild<ChatPageMessageRow*>("s41"), nullptr);
}

void refillingEveryRowKeepsTheReadingPosition(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    t.list()->jumpTo(20, 0.5);
    t.advance(100);
    const std::optional<ItemPosition> top = t.topVisible();
    ASSERT_TRUE(top.has_value());
    // Compared after the refresh: unchanged positions alone would also be the result of a refresh
    // that did nothing.
    const int fills = t.view()->rowFills();
    t.view()->refreshAllRows();
    t.advance(100);
    EXPECT_GT(t.view()->rowFills(), fills) << "the rows on screen were filled again";
    ASSERT_TRUE(t.topVisible().has_value());
    EXPECT_EQ(t.topVisible()->index, top->index);
    EXPECT_NEAR(t.topVisible()->itemLeadingEdge, top->itemLeadingEdge, 0.01);
}

void whatIsOnScreenIsSeenAfterTheDwellOnlyWhileShown(MessageListTest& t) {
    // Set before the page opens, so that the rows shown first gather no viewing time. The third
    // argument of rowRange below seeds them unseen, which leaves something to send receipts for.
    t.container->read(appResumedProvider).set(false);
    t.openSettled(MessageListTest::rowRange(1, 40, false));
    t.advance(1000);
    EXPECT_EQ(t.receipts(), 0) << "in the background";
    t.container->read(appResumedProvider).set(true);
    t.advance(250);
    EXPECT_EQ(t.receipts(), 0) << "within the dwell";
    // The dwell is longer than the 250 ms already spent, so time goes on in steps of 100 until the
    // newest row's receipt arrives. Its exact length is not fixed here.
    ASSERT_TRUE(t.until([&] {
        t.advance(100);
        return t.receiptsFor("m40") > 0;
    }));
    EXPECT_TRUE(t.state().messageById("m40")->isSeen);
    EXPECT_EQ(t.receiptsFor("m1"), 0) << "off screen";
}

void theButtonsCountIsTheUnseenAndPressingItSeesThemAll(MessageListTest& t) {
    // Kept in the background so that opening the page marks nothing seen and the button counts all
    // 40. Pressing it clears even the messages that were never on screen.
    t.container->read(appResumedProvider).set(false);
    t.openSettled(MessageListTest::rowRange(1, 40, false));
    t.readOlderRows();
    EXPECT_TRUE(t.button()->isVisible());
    EXPECT_EQ(t.button()->count(), 40);
    t.button()->click();
    t.advance(600);
    EXPECT_TRUE(t.newestShown());
    EXPECT_EQ(t.state().unseenCountFor("u1"), 0);
    EXPECT_FALSE(t.button()->isVisible());
}

void theListIsOneTabStopWithArrowsBetweenMessages(MessageListTest& t) {
    t.openSettled(
        QJsonArray{chatRow("m1", 1), chatRow("m2", 2, true), chatRow("m3", 3), chatRow("m4", 4)});
    // Qt reports a focus widget only for the active window, so the keys below need this one to be
    // active.
    t.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.window.get()));
    // Focus given to the list is passed on to a message, at first the newest one.
    t.list()->setFocus(Qt::TabFocusReason);
    t.drainEvents();
    EXPECT_EQ(focusedRowId(), "m4");
    const auto key = [&](Qt::Key k) {
        // Asks for the focus widget at every press, because each key may have moved the focus to
        // another one.
        QTest::keyClick(QApplication::focusWidget(), k);
        t.drainEvents();
    };
    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m3");
    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m2");
    key(Qt::Key_Down);
    EXPECT_EQ(focusedRowId(), "m3");
    // The list's keyboard helper must name the same message that holds the widget focus.
    EXPECT_EQ(t.view()->keyboard()->keyboardMessageId(), "m3");
}

QJsonObject reaction(const QString& id, const QString& type, const QString& userId) {
    return QJsonObject{{"id", id}, {"type", type}, {"user_id", userId}, {"user_name", userId}};
}

QJsonObject reactedRow(const QString& id, int minute, const QJsonArray& reacts) {
    QJsonObject row = chatRow(id, minute);
    row.insert("reacts", reacts);
    // Derived from the array, so that the count always agrees with the reactions listed.
    row.insert("reacts_count", reacts.size());
    return row;
}

// What screen readers find focused in the focus widget: the widget, or the painted part
// of it that has the focus (a reaction chip); its role and name.
struct FocusedNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    bool focused = false;
    // A painted part rather than a control.
    bool painted = false;
};

// Returns the defaults when the focus widget has no accessible interface. Otherwise it takes the
// focused child if that child has no QObject of its own, as with a painted chip, and the widget
// itself in other cases, as with the Copy button.
FocusedNode focusedNode() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    if (!face) {
        return {};
    }
    QAccessibleInterface* child = face->focusChild();
    QAccessibleInterface* node = child && child != face && !child->object() ? child : face;
    // A part counts only when its host lists it among its children.
    const bool painted = node != face && face->indexOfChild(node) >= 0;
    return {node->role(), node->text(QAccessible::Name), node->state().focused, painted};
}

// Right from a message steps through its parts in reading order: Copy, each reaction chip
// in turn (the painted chip named and focused in the accessibility tree), then the hover
// row's buttons; Space on a chip reacts with its emoji through the notifier and the server,
// and on the user's own reaction takes it back. The message keeps the focus after each
// press, and Tab from a chip leaves the list.
void theArrowsReachEachReactionChipAndSpaceReacts(MessageListTest& t) {
    // The message under test is between two others, so it takes one Up from the newest row to
    // reach it.
    t.openSettled(QJsonArray{
        chatRow("m1", 1),
        reactedRow("m2", 2,
                   QJsonArray{reaction("r1", "👍", "peer"), reaction("r2", "❤️", "u2")}),
        chatRow("m3", 3)});
    // Both replies carry the whole row as it stands after the change. The new reaction gets the id
    // r3, which the DELETE path then has to name.
    t.h.backend.onJson("POST", "/message/m2/react", 200,
                       QJsonObject{{"data", reactedRow("m2", 2,
                                                       QJsonArray{reaction("r1", "👍", "peer"),
                                                                  reaction("r2", "❤️", "u2"),
                                                                  reaction("r3", "👍", "u1")})}});
    t.h.backend.onJson(
        "DELETE", "/message/m2/react/r3", 200,
        QJsonObject{{"data", reactedRow("m2", 2,
                                        QJsonArray{reaction("r1", "👍", "peer"),
                                                   reaction("r2", "❤️", "u2")})}});
    t.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.window.get()));
    t.list()->setFocus(Qt::TabFocusReason);
    t.drainEvents();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        t.drainEvents();
    };
    key(Qt::Key_Up);
    ASSERT_EQ(focusedRowId(), "m2");
    // Kept to check that focus stays inside this row while stepping and comes back to the row
    // itself after a press.
    QWidget* row = QApplication::focusWidget();

    QStringList names;
    QList<FocusedNode> nodes;
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Right);
        ASSERT_TRUE(row->isAncestorOf(QApplication::focusWidget()));
        const FocusedNode node = focusedNode();
        // At the last part Right moves nowhere, so the same name twice in a row ends the walk. The
        // limit of 12 only stops a walk that would not end.
        if (!names.isEmpty() && names.last() == node.name) {
            break;
        }
        names << node.name;
        nodes << node;
    }
    // Copy, two chips and at least one button; the slices below rely on this order, with the
    // buttons from index 3 on.
    ASSERT_GE(names.size(), 4) << names.join('|').toStdString();
    // A chip shows its count from two on.
    EXPECT_EQ(names.mid(0, 3).join('|').toStdString(), "Copy|👍|❤️")
        << names.join('|').toStdString();
    // Then the hover row's buttons, controls of their own, with React among them.
    EXPECT_TRUE(names.contains("React")) << names.join('|').toStdString();
    for (const FocusedNode& action : nodes.mid(3)) {
        EXPECT_FALSE(action.painted) << action.name.toStdString();
    }
    for (const FocusedNode& chip : nodes.mid(1, 2)) {
        SCOPED_TRACE(chip.name.toStdString());
        EXPECT_EQ(chip.role, QAccessible::Button);
        EXPECT_TRUE(chip.focused);
        EXPECT_TRUE(chip.painted);
    }
    // Left walks back the same way.
    for (qsizetype i = names.size() - 1; i > 1; --i) {
        key(Qt::Key_Left);
    }
    ASSERT_EQ(focusedNode().name.toStdString(), "👍");

    key(Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), row);
    ASSERT_TRUE(t.until([&] {
        t.drainEvents();
        // Three reactions could already be there before the server answers, so the wait also asks
        // for r3, the id that only the reply brings.
        return t.h.backend.requestsTo("/message/m2/react").size() == 1 &&
               t.state().messageById("m2")->reactions.size() == 3 &&
               t.state().messageById("m2")->reactions.last().id == QStringLiteral("r3");
    }));
    EXPECT_EQ(t.h.backend.requestsTo("/message/m2/react").first().field("type"), "👍");

    // The chip now counts the user's reaction; Space on it again takes it back.
    key(Qt::Key_Right);
    // The press put the focus back on the row, so the first Right reaches Copy and the second the
    // chip.
    key(Qt::Key_Right);
    ASSERT_EQ(focusedNode().name.toStdString(), "👍 2");
    // Return presses the chip just as Space did above.
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), row);
    EXPECT_TRUE(t.until([&] {
        t.drainEvents();
        return t.h.backend.requestsTo("/message/m2/react/r3").size() == 1;
    }));

    // Tab from a chip leaves the list, which is one Tab stop, rather than going on to the
    // next chip.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(focusedNode().name.toStdString(), "👍");
    key(Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after == t.list() || t.list()->isAncestorOf(after))
        << after->metaObject()->className();
}

// An own message's parts read as they are laid out: Copy, the chip, the receipt beside it on
// the footer's line, then a report's "Show n replies" under them, then the hover row.
void anOwnMessagesPartsComeInReadingOrder(MessageListTest& t) {
    // What gives the row its parts: the sender "u1" makes it the signed-in user's own, the reader
    // "peer" brings the receipt, and the two comments bring the report page's replies link.
    QJsonObject own = reactedRow("m2", 2, QJsonArray{reaction("r1", "👍", "peer")});
    own.insert("sender_id", "u1");
    own.insert("sender", "Aye");
    own.insert("type", "send");
    own.insert("seen", QJsonArray{QJsonObject{{"user_id", "peer"}, {"name", "Peer"}}});
    own.insert("seen_user_ids", QJsonArray{"peer"});
    own.insert("comment_count", 2);
    t.openSettled(QJsonArray{chatRow("m1", 1), own, chatRow("m3", 3)});
    t.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.window.get()));
    t.list()->setFocus(Qt::TabFocusReason);
    t.drainEvents();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        t.drainEvents();
    };
    key(Qt::Key_Up);
    ASSERT_EQ(focusedRowId(), "m2");
    QWidget* row = QApplication::focusWidget();
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Right);
        ASSERT_TRUE(row->isAncestorOf(QApplication::focusWidget()));
        const QString name = focusedNode().name;
        if (!names.isEmpty() && names.last() == name) {
            break;
        }
        names << name;
    }
    // The rows are the same on both pages, comment count included, yet only the report page lists
    // the replies. The buttons that follow differ as well.
    const QString expected = t.side() == ListPage::chat
                                 ? QStringLiteral("Copy|👍|Seen by Peer|Translate|Reply")
                                 : QStringLiteral("Copy|👍|Seen by Peer|Show 2 replies|Comment");
    // Only the beginning is fixed; further buttons of the hover row may follow.
    EXPECT_TRUE(names.join('|').startsWith(expected)) << names.join('|').toStdString();

    // The receipt is painted; Space on it opens its card of readers, Escape closes it.
    for (qsizetype i = names.size() - 1; i > names.indexOf("Seen by Peer"); --i) {
        // One press for each part between the last one and the receipt: with six names and the
        // receipt at index 2, three presses.
        key(Qt::Key_Left);
    }
    ASSERT_EQ(focusedNode().name, QStringLiteral("Seen by Peer"));
    auto* bubble = row->findChild<ChatReportMessageBubble*>();
    ASSERT_NE(bubble, nullptr);
    key(Qt::Key_Space);
    ASSERT_NE(bubble->seenByCard(), nullptr);
    EXPECT_TRUE(bubble->seenByCard()->isShown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(bubble->seenByCard()->isShown());
    // isAncestorOf() is false for the widget itself, so focus on the row needs its own test.
    EXPECT_TRUE(row->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == row);
}

void anotherConversationGetsANewListAtItsNewestRow(MessageListTest& t) {
    t.openSettled(MessageListTest::rowRange(1, 40));
    // Leaves the first conversation scrolled up with its button showing, so that anything carried
    // over to the next one would be noticed.
    t.readOlderRows();
    ASSERT_TRUE(t.button()->isVisible());
    // Turns null if the old list is deleted, so the comparison below cannot be misled by a new
    // list placed at the same address.
    const QPointer<PositionedList> before = t.list();
    QJsonArray rows;
    for (int i = 1; i <= 30; ++i) {
        rows.append(chatRow(QStringLiteral("o%1").arg(i), i, false, true));
    }
    t.switchTo(QStringLiteral("other"), rows);
    EXPECT_NE(t.list(), before.data());
    EXPECT_TRUE(t.newestWhollyShown());
    EXPECT_FALSE(t.button()->isVisible());
    // Thirty messages and one day row, with nothing left of the first conversation.
    EXPECT_EQ(t.view()->displayItems().size(), 31);
    EXPECT_NE(t.page->findChild<ChatPageMessageRow*>("o30"), nullptr);
}

void theFifthOldestRowOnTopLoadsOlderMessages(MessageListTest& t) {
    // 250 cached, the newest 200 shown: older rows come from the cache.
    t.openSettled(MessageListTest::rowRange(1, 250));
    ASSERT_EQ(t.state().messages.size(), 200);
    // One day row over the 200 messages.
    const int items = int(t.view()->displayItems().size());
    ASSERT_EQ(items, 201);
    // The 201 items have indexes 0 to 200, so items - 6 is 195, the sixth oldest, and must load
    // nothing. Index 196 is the fifth oldest, with 197 to 200 beyond it, and starts the load.
    t.list()->jumpTo(items - 6, 0.95);
    t.advance(100);
    ASSERT_EQ(t.topVisible()->index, items - 6);
    EXPECT_EQ(t.state().messages.size(), 200);
    t.list()->jumpTo(items - 5, 0.95);
    t.advance(100);
    EXPECT_TRUE(t.until([&] {
        t.drainEvents();
        return t.state().messages.size() > 200;
    }));
}

void aJumpedWindowsButtonCountsNewMessagesAndBringsTheNewestBack(MessageListTest& t) {
    // The cache holds m61 to m100, so m20 is not in it and the jump has to ask the server.
    t.openSettled(MessageListTest::rowRange(61, 100));
    t.hold("GET", "/message/list");
    QCoro::Task<void> jumping = t.notifier().jumpToMessage("m20");
    ASSERT_TRUE(t.until([&] {
        t.drainEvents();
        return t.heldCount() == 1;
    }));
    QJsonArray rows;
    // Newest first, from m27 down to m13, which puts m20 in the middle of the fifteen.
    for (int i = 27; i >= 13; --i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), i, false, true));
    }
    t.release(0, 200, chatListReply(rows, 6, 7));
    ASSERT_TRUE(t.until([&] {
        t.drainEvents();
        return t.state().mode == ChatMode::jumped && t.state().containsMessage("m20");
    }));
    t.advance(100);
    // The window's day row and its fifteen messages.
    EXPECT_EQ(t.view()->displayItems().size(), 16);
    EXPECT_FALSE(t.list()->itemPositions().isEmpty());
    // The newest loaded row is not the conversation's newest in this mode, so the button shows;
    // nothing unseen has arrived yet, hence the count of 0.
    EXPECT_TRUE(t.button()->isVisible());
    EXPECT_EQ(t.button()->count(), 0);
    t.arrives("p101", 101);
    t.advance(100);
    EXPECT_EQ(t.button()->count(), 1) << "new while away from the newest";
    t.button()->click();
    // Going back to the newest loads messages again, so the wait covers the change of mode, the
    // end of loading and the return of m100.
    ASSERT_TRUE(t.until([&] {
        t.advance(100);
        return t.state().mode == ChatMode::tail && !t.state().isLoading &&
               t.state().containsMessage("m100");
    }));
    t.advance(600);
    EXPECT_TRUE(t.newestShown());
    // Takes the last id from the state, so the check holds whichever message is the newest after
    // the reload.
    EXPECT_NE(t.page->findChild<ChatPageMessageRow*>(t.state().messages.last().id), nullptr);
}

// A behaviour runs only if it is listed here. Its name becomes part of the test's name, so it must
// be unique and made of letters, digits and underscores.
const SharedBehaviour kSharedBehaviours[] = {
    {"OpensAtTheNewestRow", opensAtTheNewestRow},
    {"TheButtonShowsScrolledUpAndBringsTheNewestBack",
     theButtonShowsScrolledUpAndBringsTheNewestBack},
    {"ArrivalsWhileScrolledUpAreCountedAndKeepTheReadingPosition",
     arrivalsWhileScrolledUpAreCountedAndKeepTheReadingPosition},
    {"AnArrivalAtTheBottomShowsWholeAndIsSeen", anArrivalAtTheBottomShowsWholeAndIsSeen},
    {"OnesOwnMessageScrollsToTheNewest", onesOwnMessageScrollsToTheNewest},
    {"TheServersIdForASentMessageKeepsTheListAtTheNewest",
     theServersIdForASentMessageKeepsTheListAtTheNewest},
    {"RefillingEveryRowKeepsTheReadingPosition", refillingEveryRowKeepsTheReadingPosition},
    {"WhatIsOnScreenIsSeenAfterTheDwellOnlyWhileShown",
     whatIsOnScreenIsSeenAfterTheDwellOnlyWhileShown},
    {"TheButtonsCountIsTheUnseenAndPressingItSeesThemAll",
     theButtonsCountIsTheUnseenAndPressingItSeesThemAll},
    {"TheListIsOneTabStopWithArrowsBetweenMessages", theListIsOneTabStopWithArrowsBetweenMessages},
    {"TheArrowsReachEachReactionChipAndSpaceReacts", theArrowsReachEachReactionChipAndSpaceReacts},
    {"AnOwnMessagesPartsComeInReadingOrder", anOwnMessagesPartsComeInReadingOrder},
    {"AnotherConversationGetsANewListAtItsNewestRow",
     anotherConversationGetsANewListAtItsNewestRow},
    {"TheFifthOldestRowOnTopLoadsOlderMessages", theFifthOldestRowOnTopLoadsOlderMessages},
    {"AJumpedWindowsButtonCountsNewMessagesAndBringsTheNewestBack",
     aJumpedWindowsButtonCountsNewMessagesAndBringsTheNewestBack},
};

} // namespace

// The only test body; each run has a fixture of its own, so behaviours share no page, cache or
// clock state through it.
TEST_P(MessageListTest, BehavesAlikeOnBothPages) {
    std::get<0>(GetParam()).run(*this);
}

// Crosses the 15 behaviours with the two pages, which makes 30 tests.
INSTANTIATE_TEST_SUITE_P(Shared, MessageListTest,
                         testing::Combine(testing::ValuesIn(kSharedBehaviours),
                                          testing::Values(ListPage::chat, ListPage::report)),
                         [](const testing::TestParamInfo<MessageListTest::ParamType>& info) {
                             // Gives names such as OpensAtTheNewestRow_chat, which can be picked
                             // out with a test filter.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == ListPage::chat ? "_chat"
                                                                               : "_report");
                         });
