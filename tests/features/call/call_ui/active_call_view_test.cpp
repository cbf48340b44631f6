/*
 * Shows the active call view on a scripted phone and checks what it displays and what its buttons
 * do. Events from the phone change the call, the view picks its layout from the call's phase and
 * kind, and taps go back to the phone or to the fake backend. The view moves from nothing to the
 * caller layout, and for video on to an overlay once the first remote frame is there. Layouts,
 * tiles and menus come and go with the call, so tests settle after each change and mostly ask the
 * view again for its parts. The clock is virtual and moves only when a test advances it.
 */
#include "call_ui_harness.h"
#include "click_where_it_lands.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "features/call/presentation/widgets/active_call_controls.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_action_tile.h"
#include "features/call/presentation/widgets/call_local_video.h"
#include "features/call/presentation/widgets/call_remote_video.h"
#include "features/call/presentation/widgets/popup_close_on_dispose.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Grid = CallActionGrid::Control;
using Video = CallVideoControls::Control;

// The active call view on the scripted phone, 480 × 800.
struct ViewHarness : CallUiHarness {
    // Prepares the recording and hang-up replies for the server call "srv-3", the id that the
    // rings in these tests carry.
    ViewHarness() {
        for (const char* action : {"start", "pause", "resume", "stop"}) {
            api.backend.onJson("POST", QStringLiteral("/calls/srv-3/record/") + action, 200,
                               QJsonObject{{"data", QJsonValue()}});
        }
        api.backend.onJson("POST", "/calls/srv-3/hangup", 200, QJsonObject{{"data", QJsonValue()}});
        screen = place(new ActiveCallView(container));
        // A fixed size, because the grid test expects full-size tiles at this width before it
        // narrows the view.
        screen->resize(480, 800);
        settle();
    }

    // Null while the view shows no caller layout, that is without a call and while the video
    // overlay is up, so callers check it first.
    CallCallerLayout* caller() { return screen->callerLayout(); }
    // Null without a caller layout and also on a video call, which has video controls instead of
    // the grid.
    CallActionGrid* grid() { return caller() ? caller()->actionGrid() : nullptr; }
    void tap(QWidget* widget) {
        clickWhereItLands(widget);
        settle();
    }
    void tick(int seconds) {
        // Advances second by second, so a clock that ticks each second passes through every value
        // instead of jumping to the last one.
        for (int i = 0; i < seconds; ++i) {
            api.time.advance(1'000);
        }
        settle();
    }

    // Becomes null by itself should the view be deleted first, and does not own it.
    QPointer<ActiveCallView> screen;
};

QSet<QObject*> descendants(QObject* root) {
    // Searches all levels below the root, without the root itself. The result holds addresses, so
    // comparing two sets shows whether objects were added or removed, not whether their contents
    // changed.
    const QList<QObject*> all = root->findChildren<QObject*>();
    return QSet<QObject*>(all.cbegin(), all.cend());
}

} // namespace

TEST(ActiveCallView, GroupDigitsPutsASpaceBeforeEveryThirdCharacter) {
    // Groups are counted from the left and every character counts, also a plus sign or a letter:
    // "+959777" becomes "+95 977 7". A full last group gets no space after it, so "123" stays as
    // it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"1", "1"},
        {"123", "123"},
        {"1234", "123 4"},
        {"0912345678", "091 234 567 8"},
        {"+959777", "+95 977 7"},
        {"abcdef", "abc def"},
    };
    for (const auto& [text, grouped] : cases) {
        EXPECT_EQ(ActiveCallView::groupDigits(QString::fromUtf8(text)), QString::fromUtf8(grouped))
            << text;
    }
}

TEST(ActiveCallView, StatusLineFollowsDirectionPhaseAndClock) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    struct Case {
        CallDirection direction;
        ActiveCallPhase phase;
        bool video;
        std::int64_t elapsedMs;
        QString english;
        QString myanmar;
    };
    // Video matters for an incoming ring alone: an outgoing one reads "Ringing…" either way, and
    // the calling phase reads the same in both directions. Once connected, the clock replaces the
    // words in both languages, so 65,000 ms gives "01:05".
    const Case cases[] = {
        {CallDirection::incoming, ActiveCallPhase::ringing, true, 0, "Video Call…",
         my.callTexts().call_status_video_call()},
        {CallDirection::incoming, ActiveCallPhase::ringing, false, 0, "Incoming Call…",
         my.callTexts().call_status_incoming()},
        {CallDirection::outgoing, ActiveCallPhase::calling, false, 0, "Calling to…",
         my.callTexts().call_status_calling_to()},
        {CallDirection::incoming, ActiveCallPhase::calling, true, 0, "Calling to…",
         my.callTexts().call_status_calling_to()},
        {CallDirection::outgoing, ActiveCallPhase::ringing, true, 0, "Ringing…",
         my.callTexts().call_status_ringing()},
        {CallDirection::incoming, ActiveCallPhase::connecting, false, 0, "Connecting…",
         my.callTexts().call_status_connecting()},
        {CallDirection::outgoing, ActiveCallPhase::connected, false, 0, "00:00", "00:00"},
        {CallDirection::incoming, ActiveCallPhase::connected, true, 65'000, "01:05", "01:05"},
        // Minutes are not folded into hours.
        {CallDirection::outgoing, ActiveCallPhase::connected, false, 65 * 60'000, "65:00", "65:00"},
    };
    for (const Case& c : cases) {
        ActiveCall call;
        call.direction = c.direction;
        call.phase = c.phase;
        call.isVideo = c.video;
        call.elapsed = std::chrono::milliseconds(c.elapsedMs);
        // The text depends on nothing but the language and the call passed in, so no view or
        // harness is needed here.
        EXPECT_EQ(ActiveCallView::statusText(en, call), c.english) << c.english.toStdString();
        EXPECT_EQ(ActiveCallView::statusText(my, call), c.myanmar) << c.english.toStdString();
    }
    // Guards the table above: if the Myanmar texts were the English ones, its second column could
    // pass without showing that the language was used.
    EXPECT_NE(my.callTexts().call_status_video_call(), en.callTexts().call_status_video_call());
}

TEST(ActiveCallView, ARingingVideoCallShowsTheAnswerRowAndItsButtonsAct) {
    ViewHarness h;
    // Before a call there is neither a mode nor a caller layout, so an idle view is empty.
    EXPECT_EQ(h.screen->mode(), ActiveCallView::Mode::none);
    EXPECT_EQ(h.caller(), nullptr);

    h.registered();
    h.ring("s1", "srv-3", true, "Mya Mya");
    h.settle();
    ASSERT_EQ(h.screen->mode(), ActiveCallView::Mode::caller);
    CallCallerLayout* caller = h.caller();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->title()->text(), "Mya Mya");
    EXPECT_EQ(caller->status()->text(), "Video Call…");
    EXPECT_EQ(caller->controls(), CallCallerLayout::Controls::answer);
    ASSERT_NE(caller->answerRow(), nullptr);
    EXPECT_EQ(caller->answerRow()->declineLabel()->text(), "Decline");
    EXPECT_EQ(caller->answerRow()->answerLabel()->text(), "Answer");
    // While ringing, the answer row stands in place of the video controls; they take over after
    // the answer.
    EXPECT_EQ(caller->videoControls(), nullptr);

    // Clears what the ring and the registration recorded, so the next check sees the answer alone.
    h.phone->take();
    h.tap(caller->answerRow()->answerButton());
    EXPECT_TRUE(h.phone->take().join('\n').contains("answer s1")) << "answer reaches the phone";
    // The layout is asked for again instead of using the pointer from before the tap, since
    // answering changes what the view shows.
    ASSERT_NE(h.caller(), nullptr);
    EXPECT_EQ(h.caller()->status()->text(), "Connecting…");
    EXPECT_EQ(h.caller()->controls(), CallCallerLayout::Controls::video);

    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    // Connected video: the remote video fills the view, the caller layout waits over it.
    EXPECT_EQ(h.screen->mode(), ActiveCallView::Mode::video);
    ASSERT_NE(h.caller(), nullptr);
    EXPECT_EQ(h.caller()->status()->text(), "00:00");
}

TEST(ActiveCallView, DeclineEndsARingingCall) {
    ViewHarness h;
    h.registered();
    h.ring("s1", "srv-3", false, "Caller");
    h.settle();
    ASSERT_NE(h.caller(), nullptr);
    EXPECT_EQ(h.caller()->status()->text(), "Incoming Call…");
    h.phone->take();
    // Declining goes through the same phone operation as hanging up, so there is no separate
    // decline to look for.
    h.tap(h.caller()->answerRow()->declineButton());
    EXPECT_TRUE(h.phone->take().join('\n').contains("hangUp s1"));
}

TEST(ActiveCallView, TitleAndNumberLines) {
    struct Case {
        QString name;
        QString number;
        QString title;
        bool numberShown;
    };
    // Without a name the grouped number moves up to the title and its own line is hidden, so it is
    // not shown twice. With neither, the layout still appears, with an empty title.
    const Case cases[] = {
        {"Mya", "0977123456", "Mya", true},
        {"", "0977123456", "097 712 345 6", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        ViewHarness h;
        h.registered();
        h.originateReplies({{"call_id", "srv-1"}});
        runTask(h.panel().callMember(c.name, c.number, "u-9"));
        h.settle();
        ASSERT_NE(h.caller(), nullptr) << c.title.toStdString();
        EXPECT_EQ(h.caller()->title()->text(), c.title);
        // Asks whether the line would be visible within the view, which does not depend on the
        // window itself being on the screen.
        EXPECT_EQ(h.caller()->number()->isVisibleTo(h.screen), c.numberShown);
        if (c.numberShown) {
            EXPECT_EQ(h.caller()->number()->text(), ActiveCallView::groupDigits(c.number));
        }
    }
}

TEST(ActiveCallView, TheActionGridFollowsTheEnablementTable) {
    struct Row {
        Grid control;
        bool beforeConnection;
        bool afterConnection;
    };
    // Speaker: this phone cannot switch the speaker.
    const Row rows[] = {
        {Grid::record, false, true}, {Grid::transfer, false, true}, {Grid::note, true, true},
        {Grid::mute, false, true},   {Grid::hold, false, true},     {Grid::speaker, false, false},
        {Grid::history, true, true}, {Grid::keypad, true, true},
    };
    ViewHarness h;
    h.registered();
    h.ring("s1", "srv-3", false, "Caller");
    // Answered but not yet connected: this is the state the first of the two columns describes.
    h.panel().answer();
    h.settle();
    ASSERT_NE(h.grid(), nullptr);
    EXPECT_EQ(h.caller()->status()->text(), "Connecting…");
    for (const Row& row : rows) {
        CallActionTile* tile = h.grid()->tile(row.control);
        ASSERT_NE(tile, nullptr) << int(row.control);
        // The look and the reaction are checked apart because History breaks the link between
        // them: it looks enabled and still takes no tap.
        EXPECT_EQ(tile->isEnabledLook(), row.beforeConnection) << int(row.control);
        // A tile that is not enabled has no action at all; History never has one.
        EXPECT_EQ(tile->reacts(), row.beforeConnection && row.control != Grid::history)
            << int(row.control);
    }
    // Hanging up must work before the connection too, or a call stuck in connecting could not be
    // ended.
    EXPECT_TRUE(h.grid()->hangUpButton()->isEnabled());
    // A disabled Mute does nothing.
    h.phone->take();
    // The tap is really sent to the tile, so the empty list below shows that a disabled tile
    // passes nothing on.
    h.tap(h.grid()->tile(Grid::mute));
    EXPECT_TRUE(h.phone->take().isEmpty());

    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    for (const Row& row : rows) {
        CallActionTile* tile = h.grid()->tile(row.control);
        EXPECT_EQ(tile->isEnabledLook(), row.afterConnection) << int(row.control);
        EXPECT_EQ(tile->reacts(), row.afterConnection && row.control != Grid::history)
            << int(row.control);
        // Becoming enabled must not switch a tile on; none is active until the user or the phone
        // changes it.
        EXPECT_FALSE(tile->isActive()) << int(row.control);
    }
    h.tap(h.grid()->tile(Grid::mute));
    // The tap sends a request and no more. The tile turns active with the mute event below, so
    // what it shows is what the phone reports.
    EXPECT_TRUE(h.phone->take().join('\n').contains("setMuted s1"));
    // The state follows the phone's own report.
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    h.settle();
    EXPECT_TRUE(h.grid()->tile(Grid::mute)->isActive());
    EXPECT_TRUE(h.grid()->tile(Grid::mute)->face()->isBold());
    // Unlike Mute, the keypad needs no report from the phone: the tap alone makes its tile active.
    h.tap(h.grid()->tile(Grid::keypad));
    EXPECT_TRUE(h.grid()->tile(Grid::keypad)->isActive());
    h.tap(h.grid()->tile(Grid::transfer));
    // The tap on Transfer shows up in the call panel's state, not as an operation on the phone.
    EXPECT_TRUE(h.view().transfer.has_value());

    h.tap(h.grid()->hangUpButton());
    EXPECT_TRUE(h.phone->take().join('\n').contains("hangUp s1"));
}

TEST(ActiveCallView, ATransferNeedsTheServerCall) {
    ViewHarness h;
    h.registered();
    // No PBX call id comes with this ring, so the server call stays unknown even after the
    // connection.
    h.ring("s1", std::nullopt, false, "Caller");
    runTask(h.notifier().answer());
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    ASSERT_NE(h.grid(), nullptr);
    // Transfer and recording address the call by its server id and must stay off without one. Mute
    // is handled by the phone and works all the same.
    EXPECT_FALSE(h.grid()->tile(Grid::transfer)->reacts());
    EXPECT_FALSE(h.grid()->tile(Grid::record)->reacts());
    EXPECT_TRUE(h.grid()->tile(Grid::mute)->reacts());
}

TEST(ActiveCallView, TheRecordingTileOffersTheStepsOfItsStateAndClosesItsMenuWithTheCall) {
    ViewHarness h;
    h.connectIncoming();
    h.settle();
    ASSERT_NE(h.grid(), nullptr);
    // There is no recording tile before recording starts; it takes the place of the plain Record
    // tile, which is then gone from the grid.
    EXPECT_EQ(h.grid()->recordingTile(), nullptr);
    h.tap(h.grid()->tile(Grid::record));
    // The tile appears after the server's reply, so the test waits for it instead of settling
    // once.
    ASSERT_TRUE(h.settleUntil([&] { return h.grid()->recordingTile() != nullptr; }));
    ASSERT_EQ(h.api.backend.requestsTo("/calls/srv-3/record/start", "POST").size(), 1);
    CallRecordingTile* recording = h.grid()->recordingTile();
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(h.grid()->tile(Grid::record), nullptr);
    EXPECT_EQ(recording->tile()->label(), "Recording");
    EXPECT_TRUE(recording->tile()->isActive());

    // Collects the labels of the open menu and checks the height of its rows on the way. It reads
    // the menu anew at each call, since every opening may bring another one.
    const auto menuTexts = [&]() {
        QStringList texts;
        for (CommonPopupMenuItem* item : recording->menu()->items()) {
            texts << item->label();
            EXPECT_EQ(item->sizeHint().height(), 48);
        }
        return texts;
    };
    h.tap(recording->tile());
    ASSERT_NE(recording->menu(), nullptr);
    EXPECT_TRUE(recording->wrapper()->isPopupOpen());
    EXPECT_EQ(menuTexts(), (QStringList{"Pause recording", "Stop recording"}));
    // Choosing marks the menu closed, then runs the step.
    recording->menu()->items().first()->triggered(recording->menu()->items().first()->value());
    EXPECT_FALSE(recording->wrapper()->isPopupOpen());
    // The step is finished when the busy flag falls; until then the label still belongs to the old
    // state.
    ASSERT_TRUE(h.settleUntil([&] { return !h.view().call->isRecordBusy; }));
    EXPECT_EQ(h.api.backend.requestsTo("/calls/srv-3/record/pause", "POST").size(), 1);
    ASSERT_EQ(h.grid()->recordingTile(), recording) << "the tile stays while paused";
    EXPECT_EQ(recording->tile()->label(), "Paused");
    h.tap(recording->tile());
    ASSERT_NE(recording->menu(), nullptr);
    EXPECT_EQ(menuTexts(), (QStringList{"Resume recording", "Stop recording"}));
    // Closing without a choice has to reset the open mark as well, or the tile would go on
    // believing that its menu is up.
    recording->menu()->close();
    h.settle();
    EXPECT_FALSE(recording->wrapper()->isPopupOpen());

    // While a step is under way the menu cannot be opened.
    QPointer<FakeHttpResponder> pending;
    // Keeps the resume request unanswered for as long as the test wants, which holds the recording
    // in its busy state.
    h.api.backend.onDeferred(
        "POST", "/calls/srv-3/record/resume",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    // Started through the panel, not the menu, so a step begun elsewhere has to block the tile
    // too.
    QCoro::Task<void> resuming = h.panel().record(CallRecordAction::resume);
    ASSERT_TRUE(h.settleUntil([&] { return !pending.isNull(); }));
    EXPECT_FALSE(recording->tile()->reacts());
    // Calls the opening directly, past the tile that no longer reacts, to show that the menu
    // refuses by itself while a step runs.
    recording->openMenu();
    EXPECT_EQ(recording->menu(), nullptr);
    // The reply ends the step, after which the label goes back to "Recording" and the tile takes
    // taps again.
    pending->send(FakeHttpReply::json(200, QJsonObject{{"data", QJsonValue()}}));
    runTask(std::move(resuming));
    h.settle();
    EXPECT_EQ(recording->tile()->label(), "Recording");
    EXPECT_TRUE(recording->tile()->reacts());
}

TEST(ActiveCallView, AnOpenRecordingMenuClosesWhenTheCallEnds) {
    ViewHarness h;
    h.connectIncoming();
    h.settle();
    h.tap(h.grid()->tile(Grid::record));
    ASSERT_TRUE(h.settleUntil([&] { return h.grid()->recordingTile() != nullptr; }));
    h.tap(h.grid()->recordingTile()->tile());
    // The menu may be deleted together with the call, and this pointer then turns null instead of
    // dangling.
    QPointer<CommonPopupMenu> menu = h.grid()->recordingTile()->menu();
    ASSERT_FALSE(menu.isNull());
    ASSERT_TRUE(menu->isVisible());

    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    h.settle();
    EXPECT_EQ(h.screen->mode(), ActiveCallView::Mode::none);
    // Either outcome will do, a deleted menu or a hidden one; what counts is that it does not stay
    // over an empty view.
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
}

TEST(PopupCloseOnDispose, ClosesOnlyAPopupStillOpenWhenItGoes) {
    for (const bool closedFirst : {false, true}) {
        QWidget window;
        // A child of the window, not of the wrapper, so deleting the wrapper does not take the
        // popup along and the test can still look at it.
        auto* popup = new QWidget(&window, Qt::Popup);
        // Keeps the callbacks the wrapper hands to its builder, so that the test can play the
        // control that reports opening and closing, even after the wrapper is gone.
        PopupCloseOnDispose::OnOpened opened;
        PopupCloseOnDispose::OnClosed closed;
        auto* wrapper = new PopupCloseOnDispose(
            [&](QWidget* context, PopupCloseOnDispose::OnOpened o,
                PopupCloseOnDispose::OnClosed c) {
                opened = std::move(o);
                closed = std::move(c);
                return new QLabel(QStringLiteral("button"), context);
            },
            &window);
        window.show();
        popup->show();
        opened(popup);
        if (closedFirst) {
            closed();
        }
        // The open mark follows the reports and not the widget: with closedFirst the popup is
        // still visible, yet the wrapper counts it as closed.
        EXPECT_EQ(wrapper->isPopupOpen(), !closedFirst);
        delete wrapper;
        // Late reports of a control whose wrapper went are ignored.
        closed();
        EXPECT_TRUE(popup->isVisible()) << "closed after the current event, not inside teardown";
        // Runs the postponed close. A popup reported open is hidden now, while one already
        // reported closed is left alone and stays visible, hence the comparison with closedFirst.
        QCoreApplication::processEvents();
        EXPECT_EQ(popup->isVisible(), closedFirst);
    }
}

TEST(ActiveCallView, AVideoCallShowsItsControlsThenTheOverlayOnceTheRemoteVideoShows) {
    ViewHarness h;
    h.connectIncoming(true, "Mya");
    h.settle();
    // Video mode starts with the connection, before any picture is there. The caller layout with
    // its controls fills the gap until a frame arrives.
    ASSERT_EQ(h.screen->mode(), ActiveCallView::Mode::video);
    ASSERT_NE(h.caller(), nullptr);
    EXPECT_EQ(h.caller()->actionGrid(), nullptr) << "no Record on video calls";
    CallVideoControls* controls = h.caller()->videoControls();
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->overVideo());
    struct Row {
        Video control;
        bool enabled;
        bool active;
    };
    // Connected, without local video yet: sharing is not offered, the camera counts as off.
    const Row rows[] = {{Video::speaker, false, false},     {Video::mute, true, false},
                        {Video::history, true, false},      {Video::note, true, false},
                        {Video::screenShare, false, false}, {Video::videoOff, true, true}};
    for (const Row& row : rows) {
        EXPECT_EQ(controls->tile(row.control)->isEnabledLook(), row.enabled) << int(row.control);
        EXPECT_EQ(controls->tile(row.control)->isActive(), row.active) << int(row.control);
    }
    EXPECT_EQ(controls->tile(Video::screenShare)->label(), "Screen Share");
    EXPECT_EQ(h.screen->videoOverlay(), nullptr);

    // The other party's video: the first frame flips to the overlay.
    h.phone->emitEvent(SipCallStream{"s1", fakeMediaStream("remote", 1, 1), false});
    h.phone->emitEvent(SipCallStream{"s1", fakeMediaStream("own", 1, 1), true});
    h.settle();
    ASSERT_FALSE(h.renderers.empty());
    for (const auto& renderer : h.renderers) {
        // The renderers are told apart by the id of their source, and a frame goes to the remote
        // one alone, because that is the picture the overlay waits for.
        if (renderer->source() && renderer->source()->id == QLatin1String("remote")) {
            renderer->deliver(1280, 720);
        }
    }
    h.settle();
    CallConnectedVideoOverlay* overlay = h.screen->videoOverlay();
    ASSERT_NE(overlay, nullptr);
    // The caller layout and the overlay exclude each other from here on, so a caller pointer kept
    // from before must not be used.
    EXPECT_EQ(h.caller(), nullptr);
    EXPECT_TRUE(overlay->controls()->overVideo());
    EXPECT_EQ(overlay->title()->text(), "Mya");
    EXPECT_EQ(overlay->elapsed()->text(), "00:00");
    // The own picture is shown exactly when the camera is on, so the size and position below are
    // checked only if it exists.
    EXPECT_EQ(h.view().call->cameraOn, overlay->localVideo() != nullptr);
    if (overlay->localVideo()) {
        EXPECT_EQ(overlay->localVideo()->size(), QSize(192, 200));
        // QRect counts its right edge inclusively, as left + width - 1. A gap of 32 pixels
        // therefore puts the corner at width - 33, which is x = 447 in an overlay 480 pixels wide.
        EXPECT_EQ(overlay->localVideo()->geometry().topRight(),
                  QPoint(overlay->width() - 1 - 32, 32));
    }
    h.tick(3);
    // The same overlay pointer is read after the ticks: the running time changes the text of the
    // existing widget.
    EXPECT_EQ(overlay->elapsed()->text(), "00:03");
}

TEST(ActiveCallView, ClockTicksChangeTextsAndMakeNoWidgets) {
    ViewHarness h;
    h.connectIncoming();
    h.settle();
    ASSERT_NE(h.caller(), nullptr);
    // Taken after the view has settled, so the objects made for the connected call are already in
    // the set.
    const QSet<QObject*> before = descendants(h.screen);
    h.tick(60);
    EXPECT_EQ(h.caller()->status()->text(), "01:00");
    // Equal sets mean that sixty ticks neither created nor removed an object. A view rebuilt each
    // second would lose the focus and any open menu.
    EXPECT_EQ(descendants(h.screen), before);
}

TEST(ActiveCallView, ANarrowViewShrinksTheGridAsAWhole) {
    ViewHarness h;
    h.connectIncoming();
    h.settle();
    ASSERT_NE(h.grid(), nullptr);
    EXPECT_EQ(h.grid()->tile(Grid::mute)->size(), QSize(100, 80));
    // Too narrow for the full-size grid, so a scale below 1 is needed to fit the tiles in.
    h.screen->resize(220, 800);
    h.settle();
    const qreal scale = h.grid()->scale();
    EXPECT_LT(scale, 1.0);
    // The keypad tile must end inside the grid, which shows that the tiles were shrunk to fit and
    // not cut off at the right.
    EXPECT_LE(h.grid()->tile(Grid::keypad)->geometry().right(), h.grid()->width());
    // One scale applies to the tiles and to the hang-up button. At a scale of 0.5, for example,
    // they would be 50 and 40 pixels wide; the tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(h.grid()->tile(Grid::mute)->width(), 100 * scale, 1);
    EXPECT_NEAR(h.grid()->hangUpButton()->width(), 80 * scale, 1);
}

TEST(ActiveCallView, TextsFollowTheLanguage) {
    ViewHarness h;
    // Chosen before the call exists, so the grid is built in this language from the start.
    h.useMyanmar();
    h.connectIncoming();
    h.settle();
    const AppLocalizationsMy my;
    ASSERT_NE(h.grid(), nullptr);
    EXPECT_EQ(h.grid()->tile(Grid::mute)->label(), my.callTexts().call_mute());
    EXPECT_EQ(h.grid()->tile(Grid::keypad)->label(), my.callTexts().call_keypad());
}

TEST(ActiveCallView, ScreenReadersHearTheSwitchesAndEscapeClosesTheKeypad) {
    ViewHarness h;
    h.registered();
    h.ring("s1", "srv-3", false, "Caller");
    h.panel().answer();
    h.phone->emitEvent(SipCallConnected{"s1"});
    h.settle();
    ASSERT_NE(h.grid(), nullptr);
    const auto face = [&](Grid control) {
        // Looks the tile up at each use, so a check after an event reads the present state and not
        // an older interface.
        return QAccessible::queryAccessibleInterface(h.grid()->tile(control));
    };
    // Mute, Hold, Speaker and Keypad can be on or off and must announce themselves as checkable.
    // Record, Transfer and Note are plain buttons. History is left out of the table.
    struct Case {
        Grid control;
        const char* name;
        bool isSwitch;
    } const cases[] = {
        {Grid::record, "Record", false}, {Grid::transfer, "Transfer", false},
        {Grid::note, "Note", false},     {Grid::mute, "Mute", true},
        {Grid::hold, "Hold", true},      {Grid::speaker, "Speaker", true},
        {Grid::keypad, "Keypad", true},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* item = face(c.control);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(item->text(QAccessible::Name), c.name);
        EXPECT_EQ(bool(item->state().checkable), c.isSwitch) << c.name;
        EXPECT_FALSE(item->state().checked) << c.name;
        // The icon and the label inside a tile must not show up as items of their own, or a screen
        // reader would stop several times at one button.
        EXPECT_EQ(item->childCount(), 0) << c.name;
    }
    // Pressing Mute through the screen reader mutes; the phone's report turns it on.
    h.phone->take();
    // Goes through the accessibility interface instead of the mouse, so it shows that a press from
    // a screen reader reaches the same mute request as a tap.
    face(Grid::mute)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    h.settle();
    EXPECT_TRUE(h.phone->take().join('\n').contains("setMuted s1"));
    h.phone->emitEvent(SipCallMuteChanged{"s1", true});
    h.settle();
    // The switch reads as on only after the phone's event, in step with what the tile shows.
    EXPECT_TRUE(face(Grid::mute)->state().checked);
    EXPECT_TRUE(face(Grid::mute)->state().pressed);

    // Tab reads the grid row by row: the hang-up button before the keypad.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
                                 next->isVisibleTo(next->window()))) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    // (Speaker and History take no taps on this phone.)
    QWidget* hold = h.grid()->tile(Grid::hold)->well();
    EXPECT_EQ(nextTabStop(hold), h.grid()->hangUpButton());
    // The hang-up button shares a row with the keypad and stands before it. A focus order that
    // followed creation alone could put the two the other way round.
    EXPECT_EQ(nextTabStop(h.grid()->hangUpButton()), h.grid()->tile(Grid::keypad)->well());

    // Space on the focused Keypad opens it, Escape closes it again.
    QWidget* keypad = h.grid()->tile(Grid::keypad)->well();
    keypad->setFocus();
    // The key goes straight to the focused well, so opening the keypad must work without a mouse.
    QTest::keyClick(keypad, Qt::Key_Space);
    h.settle();
    ASSERT_TRUE(h.grid()->tile(Grid::keypad)->isActive());
    EXPECT_TRUE(face(Grid::keypad)->state().checked);
    // Sent to the same well, which still has to handle keys after the keypad has opened.
    QTest::keyClick(keypad, Qt::Key_Escape);
    h.settle();
    EXPECT_FALSE(h.grid()->tile(Grid::keypad)->isActive());
}
