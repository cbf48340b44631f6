/*
 * Runs the call history column against a fake backend and checks it through mouse, keyboard,
 * accessibility tree and painted output. Tests register their replies first, then
 * ColumnHarness::open() builds the column and waits until it shows data; the test for unreadable
 * replies builds the column itself, as it expects an error instead. The harness turns a row index
 * and a tile part into a point in the list's viewport, and its hover, leave and click helpers send
 * events there. Results are read back from the list model, the tile, the providers in the
 * container and the requests the backend has logged.
 */
#include "call_history_ui_harness.h"
#include "unreadable_replies.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/list_error_view.h"
#include "fake_http_responder.h"
#include "features/call/presentation/call_peer_chat_providers.h"
#include "features/call/presentation/widgets/call_detail_sheet.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/call_log_tile.h"
#include "features/member/domain/entities/member_identity.h"
#include "recording_paint_device.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonObject historyRow(int id, const QString& peerId, const QString& name, const QString& number) {
    QJsonObject row{{"id", id}, {"direction", "outbound"}, {"start", "2026-12-01T09:30:00Z"}};
    // Missing values leave their key out instead of sending an empty string. A name without a peer
    // id gives a peer object that holds just the name.
    if (!number.isEmpty()) {
        row.insert("peer_number", number);
    }
    if (!peerId.isEmpty()) {
        row.insert("peer", QJsonObject{{"id", peerId}, {"name", name}});
    } else if (!name.isEmpty()) {
        row.insert("peer", QJsonObject{{"name", name}});
    }
    return row;
}

// Rows 1 and 3 are calls with the same colleague u-5; row 2 is an outside number.
QJsonObject historyPage() {
    // The tests address rows by index, which starts at 0, while the ids start at 1: index 1 is the
    // outside number with id 2, and index 2 is the second call with u-5.
    return QJsonObject{{"data", QJsonArray{historyRow(1, "u-5", "Aung Aung", "105"),
                                           historyRow(2, {}, {}, "0977000111"),
                                           historyRow(3, "u-5", "Aung Aung", "105")}},
                       {"meta", QJsonObject{{"offset", 0}, {"total", 3}}}};
}

struct ColumnHarness : CallHistoryUiHarness {
    explicit ColumnHarness(int width = 1280) : CallHistoryUiHarness(width) {}

    void open(std::function<void()> onShowPanel = {}) {
        column = new CallHistoryColumn(container, std::move(onShowPanel), home);
        column->setGeometry(0, 0, 432, 800);
        column->show();
        // A column that ends in an error never satisfies this wait, so the history reply has to be
        // registered before open() is called.
        ASSERT_TRUE(settleUntil(
            [this] { return column->body()->shown() == AsyncValueWidget::Shown::data; }));
    }
    CallHistoryList* list() { return column->historyList(); }
    QPoint centreOf(int row, CallLogTile::Part part) {
        // A part's place is computed with the row's present chevron state, so a point taken before
        // a hover may not fit the row after it.
        const QRect rect = list()->rowRect(row);
        return list()->tile()->partRect(rect, part, list()->tile()->showsChevron(row)).center();
    }
    void hover(int row) {
        const QPoint point = list()->rowRect(row).center();
        QMouseEvent move(QEvent::MouseMove, point, list()->view()->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack. No button is held, which makes this a plain hover and not a drag.
        QCoreApplication::sendEvent(list()->view()->viewport(), &move);
    }
    void leave() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(list()->view()->viewport(), &leave);
    }
    void click(int row, CallLogTile::Part part) {
        // The hover comes first because it can bring up the chevron, and centreOf() must measure
        // the row in the state in which the click will meet it.
        hover(row);
        QTest::mouseClick(list()->view()->viewport(), Qt::LeftButton, {}, centreOf(row, part));
        settle();
    }
    qsizetype historyRequests() const { return api.backend.requestsTo("/calls/history").size(); }

    QPointer<CallHistoryColumn> column;
};

} // namespace

TEST(CallHistoryColumn, TileActionsFollowThePeerItsStatusAndTheLine) {
    struct Case {
        const char* name;
        QString peerId;
        // Empty when the peer's presence is not known, which is a different case from offline.
        std::optional<CallPeerStatus> status;
        bool canDial;
        CallLogTile::Actions expected;
    };
    // The middle flag is chat. It needs just a peer id, so it stays on for a busy peer or an
    // occupied line. The other two also need canDial and a peer who is not busy; unknown and
    // offline peers can still be dialled. Without a peer id the three flags are off, even though
    // canDial is true.
    const Case cases[] = {
        {"colleague, free line", "u-5", CallPeerStatus::available, true, {true, true, true}},
        {"unknown presence still dials", "u-5", std::nullopt, true, {true, true, true}},
        {"offline still dials", "u-5", CallPeerStatus::offline, true, {true, true, true}},
        {"busy peer: chat only", "u-5", CallPeerStatus::busy, true, {false, true, false}},
        {"line not free: chat only", "u-5", CallPeerStatus::available, false, {false, true, false}},
        {"outside number: nothing", "", std::nullopt, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        CallLogEntry entry;
        entry.peerId = c.peerId;
        EXPECT_EQ(CallLogTile::actionsOf(entry, c.status, c.canDial), c.expected) << c.name;
    }
    EXPECT_EQ(CallLogTile::dotColorOf(CallPeerStatus::available, false), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(CallLogTile::dotColorOf(CallPeerStatus::busy, true), QColor(0xFB, 0xBF, 0x24));
    // An offline peer gives an empty result, so there is no dot colour to compare.
    EXPECT_FALSE(CallLogTile::dotColorOf(CallPeerStatus::offline, false));
}

TEST(CallHistoryColumn, TapsFillTheDialPadOrCallBackUnlessACallIsActive) {
    ColumnHarness h;
    h.api.backend.onJson("GET", "/calls/history", 200, historyPage());
    int panelShown = 0;
    h.open([&] { ++panelShown; });
    ASSERT_EQ(h.list()->model()->rowCount(), 3);

    // An outside number goes to the dial pad; its discs do nothing.
    h.click(1, CallLogTile::Part::call);
    EXPECT_EQ(h.requestsTo("/calls/originate", "POST"), 0);
    h.click(1, CallLogTile::Part::row);
    EXPECT_EQ(h.container.read(phonePanelProvider).state().number, "0977000111");
    // One, after two clicks: the disc click before it did not open the panel, the row tap did.
    EXPECT_EQ(panelShown, 1);

    // A colleague is called back once the line is free.
    h.registered();
    h.originateReplies(QJsonObject{{"call_id", "srv-1"}});
    h.click(0, CallLogTile::Part::call);
    ASSERT_TRUE(h.settleUntil([&] { return h.requestsTo("/calls/originate", "POST") == 1; }));
    EXPECT_EQ(panelShown, 2);

    // During an active call a row tap does nothing, the detail still opens.
    ASSERT_TRUE(h.settleUntil(
        [&] { return h.container.read(phonePanelProvider).state().call.has_value(); }));
    // The wait above is needed because a sent request does not yet mean that the panel state holds
    // the call. A tap before that point would not exercise the rule for active calls.
    h.click(2, CallLogTile::Part::row);
    EXPECT_EQ(panelShown, 2);
    h.click(2, CallLogTile::Part::detail);
    ASSERT_TRUE(h.settleUntil([&] { return h.navigator->findChild<CallDetailSheet*>(); }));
}

TEST(CallHistoryColumn, TheRosterNameWinsAndOnlyTheStartingRowSpins) {
    ColumnHarness h;
    h.api.backend.onJson("GET", "/calls/history", 200, historyPage());
    // Keeps the chat request unanswered, so the test can look at the tile while the start is still
    // running and choose the reply later.
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/company/member-book/{id}/chat",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.open();
    CallLogTile* tile = h.list()->tile();
    // The context is copied, given another memberOf and set back, so its remaining fields keep the
    // values the column gave them.
    CallLogTile::Context context = tile->context();
    context.memberOf = [](const QString& id) -> std::optional<MemberIdentity> {
        if (id == "u-5") {
            return MemberIdentity{"u-5", "Aung Aung (Sales)", std::nullopt};
        }
        return std::nullopt;
    };
    tile->setContext(context);
    const CallLogListModel* model = h.list()->model();
    // The roster name replaces the "Aung Aung" sent with the call. Without a roster entry or a
    // name the number is used, and an entry with none of these gives an empty string, not a
    // placeholder.
    EXPECT_EQ(tile->nameOf(model->entryAt(0)), "Aung Aung (Sales)");
    EXPECT_EQ(tile->nameOf(model->entryAt(1)), "0977000111");
    CallLogEntry nobody;
    EXPECT_EQ(tile->nameOf(nobody), "");

    h.click(0, CallLogTile::Part::chat);
    ASSERT_TRUE(h.settleUntil([&] { return !pending.isNull(); }));
    // The spinner is tied to the call id and not to the peer: index 0 has id 1, read as "1", while
    // index 2 shares peer u-5 but has id 3.
    EXPECT_EQ(tile->context().startingChatCallId, "1") << "row 3 has the same peer but no spinner";
    // A second start while one runs sends nothing.
    h.click(2, CallLogTile::Part::chat);
    EXPECT_EQ(h.api.backend.requestsTo("/company/member-book/u-5/chat", "POST").size(), 1);

    // The failure ends the pending start. The toast shows the server's message with its
    // underscores turned into spaces.
    pending->send(FakeHttpReply::json(500, QJsonObject{{"message", "chat_start_failed"}}));
    ASSERT_TRUE(h.settleUntil([&] { return !h.toasts.shown.empty(); }));
    EXPECT_EQ(h.toasts.texts(), QStringList{"chat start failed"});
    EXPECT_FALSE(h.container.read(callPeerChatProvider).state().error) << "cleared after the toast";
    EXPECT_FALSE(tile->context().startingChatCallId.has_value());
}

// A call without a usable start reads "—" where the time goes, never the epoch.
TEST(CallHistoryColumn, ARowWithoutAStartTimeShowsADash) {
    struct Case {
        const char* name;
        // Empty means that the key is missing from the row, as opposed to a value that is present
        // but cannot be parsed.
        std::optional<QString> start;
        bool timed;
    };
    const Case cases[] = {
        {"with a start", QStringLiteral("2026-12-01T09:30:00Z"), true},
        {"no start", std::nullopt, false},
        {"a start that does not parse", QStringLiteral("soon"), false},
    };
    QJsonArray rows;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        QJsonObject row = historyRow(i + 1, "u-5", "Aung Aung", "105");
        // historyRow() always writes a start, so it is taken out first and put back just for the
        // cases that have one.
        row.remove("start");
        if (cases[i].start) {
            row.insert("start", *cases[i].start);
        }
        rows.append(row);
    }
    ColumnHarness h;
    h.api.backend.onJson(
        "GET", "/calls/history", 200,
        QJsonObject{{"data", rows}, {"meta", QJsonObject{{"offset", 0}, {"total", rows.size()}}}});
    h.open();
    QWidget* viewport = h.list()->view()->viewport();
    // The viewport is rendered into a device that records paint operations, so the test can read
    // the drawn strings instead of comparing pixels.
    RecordingPaintDevice device(viewport->size());
    viewport->render(&device);
    const QString day = UtilDateTimeParser::formatDateShort(
        QDateTime::fromString("2026-12-01T09:30:00Z", Qt::ISODate).toLocalTime());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const QRect row = h.list()->rowRect(i);
        QStringList drawn;
        // The recording covers the whole viewport. A text belongs to the row whose rectangle
        // contains the centre of its bounds.
        for (const RecordedPaintOp& op : device.opsOf(RecordedPaintOp::Kind::text)) {
            if (row.contains(op.bounds.center().toPoint())) {
                drawn.append(op.text);
            }
        }
        const QString text = drawn.join(QLatin1Char('|'));
        // On the string list, contains() wants an entry equal to the day or the dash, so each must
        // be drawn as a text of its own. The search for 1970 runs on the joined string and also
        // finds the year inside a longer text.
        EXPECT_EQ(drawn.contains(day), c.timed) << c.name << ": " << text.toStdString();
        EXPECT_EQ(drawn.contains(QStringLiteral("—")), !c.timed)
            << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("1970"))) << c.name << ": " << text.toStdString();
    }
}

TEST(CallHistoryColumn, AnUnreadableFirstPageIsAnErrorWithRetryNeverNoCalls) {
    for (const UnreadableReply& bad : unreadableListReplies()) {
        SCOPED_TRACE(bad.name);
        ColumnHarness h;
        // The handler holds its own copy of the shared pointer, so switching the flag here changes
        // what it answers on the next request.
        auto readable = std::make_shared<bool>(false);
        h.api.backend.on("GET", "/calls/history", [readable, bad](const FakeHttpRequest&) {
            return *readable ? FakeHttpReply::json(200, historyPage()) : bad.reply;
        });
        // open() cannot be used here, since it asserts that data is shown and this first reply has
        // to end in an error.
        h.column = new CallHistoryColumn(h.container, {}, h.home);
        h.column->setGeometry(0, 0, 432, 800);
        h.column->show();
        ASSERT_TRUE(h.settleUntil(
            [&] { return h.column->body()->shown() == AsyncValueWidget::Shown::error; }));
        auto* error = qobject_cast<ListErrorView*>(h.column->body()->content());
        ASSERT_NE(error, nullptr) << "never \"No calls yet\"";
        ASSERT_NE(error->retryButton(), nullptr);

        *readable = true;
        // The flag is switched before the click because the retry is answered by the same handler.
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        ASSERT_TRUE(h.settleUntil(
            [&] { return h.column->body()->shown() == AsyncValueWidget::Shown::data; }));
        EXPECT_EQ(h.list()->model()->rowCount(), 3);
    }
}

TEST(CallHistoryColumn, EmptyTextsFollowTheTrimmedQueryAndOldRowsStayWhileSearching) {
    ColumnHarness h;
    QPointer<FakeHttpResponder> pending;
    // Requests with a search stay unanswered until the test replies, the others get the full page
    // at once. That leaves time to look at the list while a search is running.
    h.api.backend.onDeferred("GET", "/calls/history",
                             [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 if (request.query.hasQueryItem("search")) {
                                     pending = responder;
                                 } else {
                                     responder->send(FakeHttpReply::json(200, historyPage()));
                                 }
                             });
    h.open();
    ASSERT_EQ(h.list()->model()->rowCount(), 3);

    h.container.read(callLogSearchExpandedProvider).set(true);
    // The field is fetched after settling, since expanding the search has to reach the header
    // before there is a field to type into.
    h.settle();
    ASSERT_NE(h.column->header()->searchField(), nullptr);
    QTest::keyClicks(h.column->header()->searchField()->lineEdit(), QStringLiteral("zz"));
    // Typing is followed by 300 ms on the test's clock before the search request is waited for.
    h.api.time.advance(300);
    ASSERT_TRUE(h.settleUntil([&] { return !pending.isNull(); }));
    EXPECT_EQ(h.column->body()->shown(), AsyncValueWidget::Shown::data);
    EXPECT_EQ(h.list()->model()->rowCount(), 3) << "the old rows stay while the search runs";
    pending->send(FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
    ASSERT_TRUE(h.settleUntil([&] { return h.list()->model()->rowCount() == 0; }));
    EXPECT_EQ(h.list()->emptyText(), "No results found");

    // Blanks only: the whole history, and an empty one reads "No calls yet".
    h.api.backend.onJson("GET", "/calls/history", 200, QJsonObject{{"data", QJsonArray{}}});
    // Sets the query directly, without the text field. The three blanks trim to nothing, so the
    // request must go out with no search parameter.
    h.container.read(callLogSearchQueryProvider).set(QStringLiteral("   "));
    // Three requests are the first load, the search for "zz" and this one. The count alone would
    // be met while the reply is still on its way, so shown data is required as well.
    ASSERT_TRUE(h.settleUntil([&] {
        return h.api.backend.requestsTo("/calls/history").size() == 3 &&
               h.column->body()->shown() == AsyncValueWidget::Shown::data;
    }));
    EXPECT_FALSE(h.api.backend.requestsTo("/calls/history").last().query.hasQueryItem("search"));
    EXPECT_EQ(h.list()->emptyText(), "No calls yet");
}

TEST(CallHistoryColumn, TheChevronFollowsTheHoverOnDesktopAndAlwaysShowsWhenNarrow) {
    // At 1280 the chevron appears just under the pointer, at 700 it is there with or without a
    // hover. Hence the checks on rows without the pointer expect !desktop, and those on the
    // hovered row expect true at both widths.
    for (const int width : {1280, 700}) {
        ColumnHarness h(width);
        h.api.backend.onJson("GET", "/calls/history", 200, historyPage());
        h.open();
        CallLogTile* tile = h.list()->tile();
        const bool desktop = width == 1280;
        EXPECT_EQ(tile->showsChevron(0), !desktop) << width;
        h.hover(0);
        EXPECT_TRUE(tile->showsChevron(0)) << width;
        EXPECT_EQ(tile->showsChevron(1), !desktop) << width;
        // Moves straight from row 0 to row 1 with no leave in between, so the old row has to lose
        // its hover through the move itself.
        h.hover(1);
        EXPECT_EQ(tile->showsChevron(0), !desktop) << width;
        EXPECT_TRUE(tile->showsChevron(1)) << width;
        h.leave();
        EXPECT_EQ(tile->showsChevron(1), !desktop) << width;
        EXPECT_EQ(tile->tooltipOf(CallLogTile::Part::detail, h.list()), "Call Detail");
    }
}

TEST(CallHistoryColumn, ScreenReadersSeeEachRowAndItsDiscs) {
    ColumnHarness h;
    h.api.backend.onJson("GET", "/calls/history", 200, historyPage());
    h.open();
    h.registered();
    h.settle();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(h.list()->view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Each row, then its Call, Chat and Video call discs.
    ASSERT_EQ(list->childCount(), 12);
    // Children are numbered flat, four to a row: slot = 4 * row + offset, where 0 is the row
    // itself and 1 to 3 are its discs. Slot 5 is thus Call on index 1, and three rows give the 12
    // children above.
    struct Case {
        int slot;
        QAccessible::Role role;
        QString name;
        bool pressable;
    } const cases[] = {
        {1, QAccessible::Button, "Call Aung Aung", true},
        {2, QAccessible::Button, "Chat with Aung Aung", true},
        {3, QAccessible::Button, "Video call Aung Aung", true},
        {5, QAccessible::Button, "Call 0977000111", false},
        {6, QAccessible::Button, "Chat with 0977000111", false},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* item = list->child(c.slot);
        ASSERT_NE(item, nullptr) << c.slot;
        EXPECT_EQ(item->role(), c.role) << c.slot;
        EXPECT_EQ(item->text(QAccessible::Name), c.name);
        // A disabled disc stays in the tree with its name but offers no action to press.
        EXPECT_EQ(item->actionInterface()->actionNames().isEmpty(), !c.pressable) << c.slot;
        // Walking from child to parent and back to the index must agree with the way down, as
        // screen readers move in both directions.
        EXPECT_EQ(list->indexOfChild(item), c.slot);
        EXPECT_EQ(item->parent(), list);
    }
    QAccessibleInterface* first = list->child(0);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    // Named as the row shows the caller, described by the rest of the row.
    EXPECT_EQ(first->text(QAccessible::Name), "Aung Aung");
    const QString day =
        UtilDateTimeParser::formatDateShort(h.list()->model()->entryAt(0).startedAt);
    EXPECT_TRUE(first->text(QAccessible::Description).contains(day))
        << first->text(QAccessible::Description).toStdString();
    EXPECT_EQ(list->child(4)->text(QAccessible::Name), "0977000111");
    // The Call button on the screen: where the tile paints its disc.
    EXPECT_TRUE(list->child(1)->rect().contains(
        h.list()->view()->viewport()->mapToGlobal(h.centreOf(0, CallLogTile::Part::call))));

    // Pressing Call calls back as a click on the disc does.
    h.originateReplies(QJsonObject{{"call_id", "srv-1"}});
    // Goes through the accessibility action with no mouse event, so it shows that the action
    // itself is wired to the call.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(h.settleUntil([&] { return h.requestsTo("/calls/originate", "POST") == 1; }));
}

// The rows are one Tab stop: the focus lands on the first row, drawn with the ring in the
// theme's focus colour; Up and Down move it, Left and Right step through the row's enabled
// discs, Enter does what a click on the row or the disc does, Escape goes back to the row.
// Screen readers are told which row or disc has the focus.
TEST(CallHistoryColumn, TheKeyboardMovesAVisibleRowAndPressesItOrItsDiscs) {
    ColumnHarness h;
    h.api.backend.onJson("GET", "/calls/history", 200, historyPage());
    int panelShown = 0;
    h.open([&] { ++panelShown; });
    h.registered();
    h.settle();
    // Keyboard focus exists only in the active window, so without this focusWidget() could be null
    // when press() sends a key to it.
    h.host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.host.get()));
    QListView* view = h.list()->view();
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        h.settle();
    };

    // Tab from the header's Search reaches the rows.
    h.column->header()->searchButton()->setFocus(Qt::TabFocusReason);
    // At most six Tabs are tried. If the focus never reaches the rows, the loop still ends and the
    // assertion after it reports the failure.
    for (int i = 0; i < 6 && QApplication::focusWidget() != view; ++i) {
        press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(h.list()->keyboardRow(), 0);
    EXPECT_EQ(h.list()->keyboardPart(), CallLogTile::Part::row);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    // Collects each focused slot instead of stopping at the first, so comparing with a list of one
    // also proves that no second row or disc claims the focus.
    const auto focusedSlots = [&] {
        QList<int> found;
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->state().focused) {
                found << i;
            }
        }
        return found;
    };
    EXPECT_EQ(focusedSlots(), QList<int>{0});
    // The row is the one focused object, not the list as well.
    EXPECT_FALSE(list->state().focused);
    EXPECT_EQ(list->focusChild(), list->child(0));

    const QColor ring = ThemeController::themeOf(view).input.focusedBorder;
    // Samples one pixel, 5 px in from the row's left edge at half its height. The grabbed image is
    // in device pixels, so both coordinates are scaled: with a ratio of 2 and a row starting at x
    // = 0, the pixel read is at x = 10.
    const auto leftEdgeOf = [&](int row) {
        const QImage shot = view->viewport()->grab().toImage();
        const QRect rect = h.list()->rowRect(row);
        return shot.pixelColor(int((rect.left() + 5) * shot.devicePixelRatio()),
                               int(rect.center().y() * shot.devicePixelRatio()));
    };
    EXPECT_EQ(leftEdgeOf(0).rgb(), ring.rgb());
    EXPECT_NE(leftEdgeOf(1).rgb(), ring.rgb());

    // Down to the outside number; Enter fills the dial pad as a click on the row does.
    press(Qt::Key_Down);
    EXPECT_EQ(h.list()->keyboardRow(), 1);
    // Index 1 starts at slot 4 * 1 = 4, and the ring must have left row 0 as well.
    EXPECT_EQ(focusedSlots(), QList<int>{4});
    EXPECT_EQ(leftEdgeOf(1).rgb(), ring.rgb());
    EXPECT_NE(leftEdgeOf(0).rgb(), ring.rgb());
    press(Qt::Key_Return);
    EXPECT_EQ(h.container.read(phonePanelProvider).state().number, "0977000111");
    EXPECT_EQ(panelShown, 1);
    // Its discs are all disabled: Right goes straight to the chevron, Left back to the row.
    press(Qt::Key_Right);
    EXPECT_EQ(h.list()->keyboardPart(), CallLogTile::Part::detail);
    // No pointer has hovered over the row in this test, and at this width an idle row hides its
    // chevron, so it is the keyboard that brings it up.
    EXPECT_TRUE(h.list()->tile()->showsChevron(1));
    press(Qt::Key_Left);
    EXPECT_EQ(h.list()->keyboardPart(), CallLogTile::Part::row);

    // Up to the colleague: Right walks Call, Chat, Video call; Escape is back on the row.
    press(Qt::Key_Up);
    const CallLogTile::Part discs[] = {CallLogTile::Part::call, CallLogTile::Part::chat,
                                       CallLogTile::Part::video};
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Right);
        EXPECT_EQ(h.list()->keyboardPart(), discs[i]);
        EXPECT_EQ(focusedSlots(), QList<int>{1 + i});
    }
    // One press leads from Video call straight back to the row, not through the other discs, and
    // the list keeps the focus.
    press(Qt::Key_Escape);
    EXPECT_EQ(h.list()->keyboardPart(), CallLogTile::Part::row);
    EXPECT_EQ(QApplication::focusWidget(), view);

    // Enter on Call calls back as the disc's click does.
    h.originateReplies(QJsonObject{{"call_id", "srv-1"}});
    press(Qt::Key_Right);
    // Stops the test here if the focus is elsewhere, as Enter on another part would do something
    // other than call.
    ASSERT_EQ(h.list()->keyboardPart(), CallLogTile::Part::call);
    press(Qt::Key_Return);
    ASSERT_TRUE(h.settleUntil([&] { return h.requestsTo("/calls/originate", "POST") == 1; }));
    // The first was Enter on the outside number, the second is this call back.
    EXPECT_EQ(panelShown, 2);
}
