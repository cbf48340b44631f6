/*
 * Checks which notification card is on show, when a push makes a sound, and how the host window
 * draws the card and handles clicks on it. Tests drive a NotificationPopupNotifier read from a
 * container whose provider is overridden, so mark-read requests and sounds end up in lists on the
 * fixture instead of leaving the process. Sound timing runs on a virtual clock shared with the
 * container, which lets a test place pushes to the millisecond. PopupHostTest builds on that
 * fixture and puts a real host widget around a navigator; there the cards appear from the
 * notifier's state, and clicks travel back through the notifier to the same lists.
 */
#include "common_widget/common_ink_well.h"
#include "core/session/app_keys.h"
#include "dev_log_capture.h"
#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "features/notification/presentation/widgets/notification_popup_card.h"
#include "features/notification/presentation/widgets/notification_popup_overlay_host.h"
#include "features/notification/presentation/widgets/popup_entrance.h"
#include "features/notification/presentation/widgets/reminder_popup_card.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Only a calendar reminder gets a raw event of its own; whatever other type is passed, the raw
// event stays "user_mentioned". A test that needs another type and event to agree must set
// rawEvent itself.
NotificationItem itemWith(const QString& id, NotificationType type = NotificationType::mention) {
    NotificationItem item;
    item.id = id;
    item.title = QStringLiteral("You were mentioned");
    item.subtitle = QStringLiteral("Ko Zaw: @Aye please check the invoice");
    item.type = type;
    item.rawEvent = type == NotificationType::calendarReminder ? QStringLiteral("calendar_reminder")
                                                               : QStringLiteral("user_mentioned");
    // A fixed UTC moment keeps the items equal from run to run. A test that expects a shown date
    // has to convert it to local time first.
    item.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC);
    return item;
}

// The pop-up notifier of a session whose mark-read requests and sounds are counted.
class PopupTest : public ::testing::Test {
protected:
    PopupTest()
        : container({notificationPopupProvider.overrideWith([this] {
                        return std::make_unique<NotificationPopupNotifier>(
                            [this](QString id) {
                                marked.append(id);
                                // Records whether a card was still up at the moment of the
                                // request. That is how a test can prove the order of closing and
                                // marking, which the final state alone would not show.
                                shownWhenMarked.append(popup().state().has_value());
                                return silentCardSound();
                            },
                            [this] {
                                // The time is the virtual clock's, so a test can compare sounds to
                                // the exact millisecond.
                                soundTimes.append(time.elapsedMs());
                                return silentCardSound();
                            });
                    })},
                    &time) {}

    NotificationPopupNotifier& popup() { return container.read(notificationPopupProvider); }
    // Gives an empty string when no card is up, so comparing it with an expected id fails plainly
    // instead of reading an empty optional.
    QString shownId() {
        const std::optional<NotificationItem>& shown = popup().state();
        return shown ? shown->id : QString();
    }

    // Must stay above the container, which takes its address in the constructor. Members are built
    // in this order and destroyed in reverse, so the clock outlives the container that uses it.
    VirtualTimeSource time;
    ProviderContainer container;
    QStringList marked;
    QList<bool> shownWhenMarked;
    QList<std::int64_t> soundTimes;
};

// Replacing the card and making a sound are separate: a push inside the two seconds still changes
// the card and only its sound is dropped. The limit itself counts as far enough, so 2000 ms after
// the last sound plays again and 1999 ms does not.
TEST_F(PopupTest, EachPushReplacesTheCardAndABurstMakesOneSound) {
    struct Case {
        const char* name;
        // Milliseconds after the first push at which the others come.
        QList<std::int64_t> at;
        // The times, also counted from the first push, at which a sound is expected.
        QList<std::int64_t> sounds;
    };
    const Case cases[] = {
        {"three 0.5 s apart", {0, 500, 1000}, {0}},
        {"a fourth 2 s after the first", {0, 500, 1000, 2000}, {0, 2000}},
        {"just under 2 s", {0, 1999}, {0}},
        // A skipped sound does not move the time: 2.2 s is 2 s after the first, not after 1.5.
        {"skipped sounds keep the first time", {0, 1500, 2200}, {0, 2200}},
        {"far apart", {0, 5000, 10000}, {0, 5000, 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Well past the last case's sounds.
        time.advance(10000);
        soundTimes.clear();
        // Cases share one notifier, so times are taken relative to this start. The card left from
        // the case before is also still up: with two or more pushes per case it is n1 or later, so
        // the first n0 is not skipped as a duplicate. A case with a single push would break that
        // for the one after it.
        const std::int64_t start = time.elapsedMs();
        for (int i = 0; i < c.at.size(); ++i) {
            // advance takes a distance, not a target, hence the subtraction. In the first case,
            // with start at 10000, the second push needs 10000 + 500 - 10000 = 500 ms.
            time.advance(start + c.at[i] - time.elapsedMs());
            popup().push(itemWith(QStringLiteral("n%1").arg(i)));
            EXPECT_EQ(shownId(), QStringLiteral("n%1").arg(i)) << "the newest card shows";
        }
        QList<std::int64_t> relative;
        for (std::int64_t at : soundTimes) {
            relative.append(at - start);
        }
        EXPECT_EQ(relative, c.sounds);
    }
}

// Two pushes are refused, one for its empty id and one for repeating the id on show. Neither may
// touch the card or the sound, and both must leave a log line that tells why.
TEST_F(PopupTest, AnItemWithoutAnIdOrTheOneOnShowChangesNothing) {
    DevLogCapture log;
    NotificationItem nameless = itemWith(QString());
    nameless.title = QStringLiteral("Budget sync");
    popup().push(nameless);
    EXPECT_FALSE(popup().state().has_value());
    EXPECT_TRUE(soundTimes.isEmpty());

    popup().push(itemWith("n1"));
    NotificationItem sameId = itemWith("n1");
    sameId.title = QStringLiteral("edited later");
    popup().push(sameId);
    // The first title stays: a push with the id on show is dropped whole, not merged into the
    // card.
    EXPECT_EQ(popup().state()->title, QStringLiteral("You were mentioned"));
    EXPECT_EQ(soundTimes.size(), 1);

    popup().push(itemWith("n2"));
    const QString lines = log.lines.join('\n');
    EXPECT_TRUE(
        lines.contains("NotificationPopupNotifier: push skipped — empty id (title=Budget sync)"));
    EXPECT_TRUE(lines.contains("NotificationPopupNotifier: push skipped — duplicate id n1"));
    // The closing line break matters: it proves that nothing follows the type, so the first card
    // does not claim to have replaced another one.
    EXPECT_TRUE(lines.contains("NotificationPopupNotifier: showing id=n1 type=mention\n"));
    EXPECT_TRUE(
        lines.contains("NotificationPopupNotifier: showing id=n2 type=mention (replaced n1)"));
    // Comes from n2, pushed at the same virtual moment as n1, so 0 ms after the last sound.
    EXPECT_TRUE(lines.contains("NotificationPopupNotifier: sound skipped — within 2s of the last"));
}

// The duplicate check looks at the card on show, not at ids seen before, so a closed notification
// can come back. Marking as read does not depend on the card: an id that is not on show is still
// sent and leaves the card alone.
TEST_F(PopupTest, ClosedCardsShowAgainAndEveryDismissMarksRead) {
    popup().push(itemWith("n1"));
    ASSERT_TRUE(runTask(popup().dismissAndMarkRead("n1")));
    EXPECT_FALSE(popup().state().has_value());
    EXPECT_EQ(shownWhenMarked, QList<bool>{false}) << "the card goes before the request";

    popup().push(itemWith("n1"));
    EXPECT_EQ(shownId(), "n1") << "pushed again after its card was closed";

    // A notification not on show: the card stays, the request still goes.
    ASSERT_TRUE(runTask(popup().dismissAndMarkRead("elsewhere")));
    EXPECT_EQ(shownId(), "n1");
    EXPECT_EQ(marked, (QStringList{"n1", "elsewhere"}));

    popup().clear();
    EXPECT_FALSE(popup().state().has_value());
}

// The width is the window less 40, held between 0 and 420. A window of 300 gives 260, 460 is the
// first to give the full 420, and 30 gives 0 where the plain subtraction would be -10.
TEST(PopupAnchorWidth, FollowsTheWindowWithinZeroTo420) {
    const std::pair<int, int> cases[] = {{30, 0},    {40, 0},    {41, 1},    {300, 260},
                                         {460, 420}, {461, 420}, {1000, 420}};
    for (const auto& [window, width] : cases) {
        EXPECT_EQ(NotificationPopupOverlayHost::anchorWidth(window), width) << window;
    }
}

// The host around a plain page, on a window of a chosen size.
class PopupHostTest : public PopupTest {
protected:
    void SetUp() override {
        // Concerns the navigator's transitions only. The card's own entrance still runs, and
        // AReplacingCardEntersAfresh waits for it.
        Navigator::setAnimationsEnabled(false);
        navigator = new Navigator;
        navigator->setHome(new QLabel(QStringLiteral("home")));
        host = std::make_unique<NotificationPopupOverlayHost>(&container, navigator);
        // Stands in for opening the detail page: it notes the id and checks that the host hands
        // over this navigator and this session's container.
        host->setOpenHandler(
            [this](Navigator& on, ProviderContainer& in, const NotificationItem& item) {
                opened.append(item.id);
                EXPECT_EQ(&on, navigator);
                EXPECT_EQ(&in, &container);
            });
        host->resize(1280, 800);
        host->show();
        navigatorKey.attach(navigator);
    }
    void TearDown() override {
        // The key is not part of the fixture and lives on after it, so it is detached before the
        // window goes and cannot point a later test at a dead navigator.
        navigatorKey.attach(nullptr);
        host.reset();
    }

    // Null means either that no card is up or that the card is of another class, since the cast
    // fails then. Tests use the second case to tell the two kinds of card apart.
    template <class Card> Card* shownCard() {
        PopupEntrance* anchor = host->anchor();
        return anchor ? qobject_cast<Card*>(anchor->child()) : nullptr;
    }

    Navigator* navigator = nullptr;
    std::unique_ptr<NotificationPopupOverlayHost> host;
    QStringList opened;
};

TEST_F(PopupHostTest, TheCardSitsBottomLeftAboveThePageAtEveryWindowWidth) {
    popup().push(itemWith("n1"));
    struct Case {
        int window;
        int width;
    };
    for (const Case c : {Case{1280, 420}, Case{460, 420}, Case{300, 260}, Case{30, 0}}) {
        host->resize(c.window, 700);
        QApplication::processEvents();
        ASSERT_NE(host->anchor(), nullptr);
        const QRect placed = host->anchor()->geometry();
        EXPECT_EQ(placed.left(), 20) << c.window;
        EXPECT_EQ(placed.width(), c.width) << c.window;
        // QRect::bottom() is the last row inside the rectangle, one less than the edge, hence the
        // + 1. With a window 700 high the edge lies at 680, which is 20 px above the bottom.
        EXPECT_EQ(placed.bottom() + 1, 700 - 20) << c.window;
    }
    // The loop ended on a window 30 wide, where the card has no width. The positions checked below
    // need the full 420.
    host->resize(1280, 800);
    QApplication::processEvents();
    auto* card = shownCard<NotificationPopupCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->body()->accessibleName(), "You were mentioned");
    EXPECT_EQ(card->body()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(card->closeButton()->well()->accessibleName(), "Close");
    EXPECT_TRUE(card->closeButton()->isElevated());
    ASSERT_NE(card->subtitleLabel(), nullptr);
    // The close button outside the card, the elbow joining them.
    const QRect box = card->box()->geometry().marginsRemoved(card->box()->contentsMargins());
    EXPECT_EQ(box.top(), 28);
    EXPECT_EQ(box.right() + 1, 420 - 30);
    EXPECT_EQ(card->closeButton()->geometry(), QRect(420 - 28, 0, 28, 28));
    EXPECT_EQ(card->elbow()->geometry(), QRect(420 - 30, 28, 16, 25));
    EXPECT_EQ(host->childAt(host->anchor()->geometry().center())->window(), host.get());
    EXPECT_TRUE(host->anchor()->isVisible());

    // An empty subtitle leaves the label out altogether, so the accessor gives null and not a
    // label with empty text.
    NotificationItem bare = itemWith("n2");
    bare.subtitle.clear();
    popup().push(bare);
    EXPECT_EQ(shownCard<NotificationPopupCard>()->subtitleLabel(), nullptr);
}

TEST_F(PopupHostTest, TappingTheCardMarksItReadThenOpensIt) {
    popup().push(itemWith("n1"));
    auto* card = shownCard<NotificationPopupCard>();
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->body(), Qt::LeftButton);
    EXPECT_EQ(marked, QStringList{"n1"});
    EXPECT_EQ(opened, QStringList{"n1"});
    EXPECT_FALSE(popup().state().has_value());
    // The notifier's state is empty straight after the click, but the anchor is only looked at
    // once pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(host->anchor(), nullptr);

    // Without a navigator nothing opens and the log says why; the card still goes read.
    popup().push(itemWith("n2"));
    // Detached after the push, so the card is already up when the click comes. The host still
    // holds its own navigator, so this shows that the tap goes by the key.
    navigatorKey.attach(nullptr);
    DevLogCapture log;
    QTest::mouseClick(shownCard<NotificationPopupCard>()->body(), Qt::LeftButton);
    EXPECT_EQ(marked, (QStringList{"n1", "n2"}));
    EXPECT_EQ(opened, QStringList{"n1"});
    // Here the list itself is searched, so the line must match in full, unlike the tests that
    // search the joined text for a part.
    EXPECT_TRUE(log.lines.contains(
        "NotificationPopupOverlayHost: navigatorKey.currentContext is null — notification "
        "detail nav skipped for id=n2"));
}

TEST_F(PopupHostTest, TheCloseButtonOnlyMarksRead) {
    popup().push(itemWith("n1"));
    QTest::mouseClick(shownCard<NotificationPopupCard>()->closeButton()->well(), Qt::LeftButton);
    EXPECT_EQ(marked, QStringList{"n1"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(popup().state().has_value());
}

// The type alone picks the card. Its heading and line are fixed texts that take nothing from the
// title or subtitle set here, and a click on its body neither closes it nor marks it as read.
TEST_F(PopupHostTest, AReminderGetsItsOwnCardThatOnlyCloses) {
    NotificationItem reminder = itemWith("r1", NotificationType::calendarReminder);
    reminder.title = QStringLiteral("Budget sync");
    reminder.subtitle = QStringLiteral("Starts at 10:00");
    popup().push(reminder);
    auto* card = shownCard<ReminderPopupCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(shownCard<NotificationPopupCard>(), nullptr);
    EXPECT_EQ(card->headingLabel()->text(), "Reminder");
    EXPECT_EQ(card->lineLabel()->text(), "Please confirm that you have set reminder.");
    // The expected date goes through the same local conversion, so the test holds in any time
    // zone. At UTC-10, for instance, 09:30 UTC on 4 March is still 23:30 on 3 March.
    EXPECT_EQ(card->dateLabel()->text(),
              reminder.createdAt.toLocalTime().toString(QStringLiteral("dd MMM yyyy")));
    EXPECT_FALSE(card->closeButton()->isElevated());

    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    EXPECT_TRUE(popup().state().has_value()) << "the card has no tap action";
    EXPECT_TRUE(marked.isEmpty());

    QTest::mouseClick(card->closeButton()->well(), Qt::LeftButton);
    EXPECT_EQ(marked, QStringList{"r1"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(popup().state().has_value());
}

TEST_F(PopupHostTest, AReplacingCardEntersAfresh) {
    popup().push(itemWith("n1"));
    // A QPointer turns null when its widget is deleted, which lets the end of the test see the
    // replaced card go without touching freed memory.
    QPointer<PopupEntrance> first = host->anchor();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->offset(), PopupEntrance::kRise) << "starts 12 px low and clear";
    EXPECT_DOUBLE_EQ(first->value(), 0.0);
    // This wait runs in real time, up to two seconds; the fixture's virtual clock plays no part in
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->value() == 1.0; }, 2000));
    EXPECT_EQ(first->offset(), 0);

    popup().push(itemWith("n2"));
    ASSERT_NE(host->anchor(), first.data());
    EXPECT_DOUBLE_EQ(host->anchor()->value(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }, 2000)) << "the replaced card goes";
}

TEST_F(PopupHostTest, AnotherSessionTakesTheCardAway) {
    popup().push(itemWith("n1"));
    ASSERT_NE(host->anchor(), nullptr);
    // Lives on the test's stack and is gone before TearDown drops the host, so the host must have
    // moved off it by the end of the test. It has no override, so its notifier does not write to
    // the fixture's lists.
    ProviderContainer next(&time);
    host->setContainer(&next);
    EXPECT_EQ(host->anchor(), nullptr);
    next.read(notificationPopupProvider).push(itemWith("m1"));
    ASSERT_NE(host->anchor(), nullptr);
    EXPECT_EQ(host->shownItem()->id, "m1");
    // Nothing closed n1 in the first session while the host was away, so its notifier still holds
    // the card and the host shows it again without a new push.
    host->setContainer(&container);
    EXPECT_EQ(host->shownItem()->id, "n1") << "following back shows that session's card";
    host->setContainer(nullptr);
}

} // namespace
