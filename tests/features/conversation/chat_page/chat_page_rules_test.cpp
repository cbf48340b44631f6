#include "chat_page_fixture.h"
#include "core/lifecycle/app_resumed_provider.h"
#include "core/socket/families/active_now_socket_provider.h"
#include "core/socket/families/socket_family_signals.h"
#include "features/auth/presentation/session_providers.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"

#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/views/empty_state_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

int seenReceipts(const FakeBackend& backend) {
    int count = 0;
    for (const FakeHttpRequest& request : backend.requests()) {
        count += request.path.startsWith(QLatin1String("/message/seen/")) ? 1 : 0;
    }
    return count;
}

double opacityOf(const QWidget* widget) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace

// The dwell marks what is on screen seen only while the conversation is settled, visible
// and in its newest window; each case ends in the state where a receipt does go out, so a
// page that never marks anything would fail too.
TEST_F(ChatPageTest, NothingIsMarkedSeenWhileLoadingSyncingHiddenOrFarBack) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});

    SCOPED_TRACE("loading");
    seedCache("team", rowRange(1, 30, false));
    hold("GET", "/message/check");
    openPage("team");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return list() && !list()->itemPositions().isEmpty() && heldCount() == 1;
    }));
    ASSERT_TRUE(state("team").isLoading);
    advance(1000);
    EXPECT_EQ(seenReceipts(h.backend), 0);
    release(0, 200, chatCheckReply(false, 30));
    ASSERT_TRUE(until([&] {
        advance(100);
        return seenReceipts(h.backend) > 0;
    }));
}

// In the background nothing is marked; coming back marks what is on screen after the dwell.
TEST_F(ChatPageTest, NothingIsMarkedSeenInTheBackgroundUntilTheWindowReturns) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
    container->read(appResumedProvider).set(false);
    openSettledPage("team", rowRange(1, 30, false));
    advance(1000);
    EXPECT_EQ(seenReceipts(h.backend), 0);
    // Coming back checks the conversation with the server first; the dwell starts when the
    // check has answered over the loopback, which takes real time.
    container->read(appResumedProvider).set(true);
    ASSERT_TRUE(until([&] {
        advance(100);
        return seenReceipts(h.backend) > 0;
    }));
}

// Leaving for the background within the dwell cancels it; a sync running when the window
// comes back marks nothing until it ends.
TEST_F(ChatPageTest, NothingIsMarkedSeenAfterLeavingOrWhileSyncing) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
    openSettledPage("team", rowRange(1, 30, false));
    // The dwell is armed and has not ended yet.
    container->read(appResumedProvider).set(false);
    advance(1000);
    EXPECT_EQ(seenReceipts(h.backend), 0);

    hold("GET", "/message/check");
    MessageNotifier& n = container->read(messageListProvider("team")).notifier();
    QCoro::Task<void> syncing = n.retryMessageSync();
    ASSERT_EQ(state("team").syncStatus, MessageSyncStatus::syncing);
    container->read(appResumedProvider).set(true);
    advance(1000);
    EXPECT_EQ(seenReceipts(h.backend), 0);

    ASSERT_TRUE(until([&] {
        drainEvents();
        return heldCount() == 1;
    }));
    release(0, 200, chatCheckReply(false, 30));
    ASSERT_TRUE(until([&] {
        advance(100);
        return seenReceipts(h.backend) > 0;
    }));
}

// A window far from the newest page marks nothing; back at the tail through the
// scroll-to-latest button the newest rows show again.
TEST_F(ChatPageTest, AFarJumpedWindowMarksNothingAndScrollToLatestReturnsToTheTail) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
    openSettledPage("team", rowRange(61, 100));
    ASSERT_EQ(seenReceipts(h.backend), 0);
    hold("GET", "/message/list");
    container->read(pendingChatScrollTargetProvider).set(ChatScrollTarget{"m20", "team"});
    ASSERT_TRUE(until([&] {
        drainEvents();
        return heldCount() == 1;
    }));
    QJsonArray rows;
    for (int i = 27; i >= 13; --i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), i, false, false));
    }
    release(0, 200, chatListReply(rows, 6, 7));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return state("team").mode == ChatMode::jumped && state("team").containsMessage("m20");
    }));
    advance(2000);
    ASSERT_EQ(container->read(highlightedMessageIdProvider("team")).state(), std::nullopt);
    EXPECT_FALSE(state("team").marksSeenOnScroll());
    EXPECT_EQ(seenReceipts(h.backend), 0);
    EXPECT_FALSE(state("team").messageById("m20")->isSeen);

    auto* button = page->findChild<ScrollToLatestButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    button->click();
    ASSERT_TRUE(until([&] {
        advance(100);
        return state("team").mode == ChatMode::tail && !state("team").isLoading &&
               state("team").containsMessage("m100");
    }));
    advance(600);
    const QList<ItemPosition> positions = list()->itemPositions();
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(),
                            [](const ItemPosition& p) { return p.index == 0; }));
    const QWidget* newest = page->findChild<QWidget*>("m100");
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->isVisible());
}

// A banned conversation shows the notice instead of the composer and no typing row, while
// someone types; an active one shows both.
TEST_F(ChatPageTest, TheBannedNoticeReplacesTheComposerAndTheTypingRow) {
    for (const bool banned : {true, false}) {
        SCOPED_TRACE(banned ? "banned" : "active");
        const QString slug = banned ? QStringLiteral("gone") : QStringLiteral("here");
        Conversation row = conversation(slug);
        row.isBanned = banned;
        seedCache(slug, rowRange(1, 5));
        h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
        openPage(slug, row);
        MessageNotifier& n = container->read(messageListProvider(slug)).notifier();
        n.handleUserTyping(QJsonObject{{"user_id", "stranger"}, {"is_typing", true}}, std::nullopt);
        ASSERT_TRUE(until([&] {
            drainEvents();
            return !state(slug).typingUsers.isEmpty();
        }));
        auto* notice = page->findChild<QWidget*>("chat-banned-notice");
        auto* typing = page->findChild<ChatTypingIndicator*>("chat-typing-indicator-layer");
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(typing, nullptr);
        EXPECT_EQ(notice->isVisible(), banned);
        EXPECT_EQ(page->composer()->isVisible(), !banned);
        EXPECT_EQ(typing->isVisible(), !banned);
        if (banned) {
            const QLabel* text = notice->findChild<QLabel*>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), "This conversation is no longer active.");
        }
        delete page;
        page = nullptr;
        drainEvents();
    }
}

// The typing row lies over the list's bottom edge: while it shows, the newest message and its
// sender's avatar sit above it; when typing stops they go back down to the list's inset.
TEST_F(ChatPageTest, TheTypingRowLeavesTheNewestAvatarAboveIt) {
    openSettledPage("team", rowRange(1, 20));
    auto* typing = page->findChild<ChatTypingIndicator*>("chat-typing-indicator-layer");
    ASSERT_NE(typing, nullptr);
    const auto avatarRect = [&] {
        // The row of the newest message, or the bubble inside it.
        auto* row = page->findChild<QWidget*>("m20");
        auto* newest = qobject_cast<ChatReportMessageBubble*>(row);
        if (!newest && row) {
            newest = row->findChild<ChatReportMessageBubble*>();
        }
        const QRect avatar = newest ? newest->senderAvatarRect() : QRect();
        return newest && newest->isVisible() && avatar.isValid()
                   ? QRect(newest->mapTo(page, avatar.topLeft()), avatar.size())
                   : QRect();
    };
    const QRect listRect(list()->mapTo(page, QPoint()), list()->size());
    const QRect resting = avatarRect();
    ASSERT_TRUE(resting.isValid());
    EXPECT_TRUE(listRect.contains(resting));

    MessageNotifier& n = container->read(messageListProvider("team")).notifier();
    const auto typingFrom = [&](bool on) {
        n.handleUserTyping(QJsonObject{{"user_id", "stranger"}, {"is_typing", on}}, std::nullopt);
        return until([&] {
            drainEvents();
            return state("team").typingUsers.isEmpty() != on;
        });
    };
    ASSERT_TRUE(typingFrom(true));
    drainEvents();
    ASSERT_TRUE(typing->isVisible());
    const QRect row(typing->mapTo(page, QPoint()), typing->size());
    const QRect lifted = avatarRect();
    ASSERT_TRUE(lifted.isValid());
    EXPECT_LE(lifted.bottom(), row.top());
    EXPECT_TRUE(listRect.contains(lifted));

    ASSERT_TRUE(typingFrom(false));
    drainEvents();
    EXPECT_FALSE(typing->isVisible());
    EXPECT_EQ(avatarRect(), resting);
}

// A ban or an archive of this conversation pops a narrow window's page when it is the
// current route; a wide window, another conversation, a readmission or a covered page stay.
TEST_F(ChatPageTest, ABanOrArchivePopsTheCurrentPageOnNarrowWindows) {
    Navigator::setAnimationsEnabled(false);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    enum class Event { ban, readmit, archive };
    struct Case {
        const char* name;
        int width;
        Event event;
        QString slug;
        bool covered;
        bool pops;
    };
    const QList<Case> cases{
        {"ban on a narrow window", 800, Event::ban, "team", false, true},
        {"archive on a narrow window", 800, Event::archive, "team", false, true},
        {"ban on a wide window", 1280, Event::ban, "team", false, false},
        {"archive on a wide window", 1280, Event::archive, "team", false, false},
        {"ban of another conversation", 800, Event::ban, "other", false, false},
        {"archive of another conversation", 800, Event::archive, "other", false, false},
        {"readmission", 800, Event::readmit, "team", false, false},
        {"a route covers the page", 800, Event::ban, "team", true, false},
    };
    std::uint64_t gen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(c.width, 800);
        auto* navigator = new Navigator(window.get());
        window->layout()->addWidget(navigator);
        navigator->setHome(new QWidget());
        ChatDetailPage::Args args;
        args.slug = "team";
        args.conversation = conversation("team");
        args.pushedAsRoute = true;
        QPointer<ChatDetailPage> opened = new ChatDetailPage(*container, args);
        navigator->push(new PageRoute(opened));
        if (c.covered) {
            navigator->push(new PageRoute(new QWidget()));
        }
        drainEvents();
        const int routes = int(navigator->routes().size());
        switch (c.event) {
        case Event::ban:
        case Event::readmit:
            container->read(selfMembershipEventProvider)
                .set(SelfMembershipEvent{c.event == Event::ban, QString::number(++gen), c.slug});
            break;
        case Event::archive:
            container->read(conversationArchivedEventProvider)
                .set(ConversationArchivedEvent{++gen, c.slug});
            break;
        }
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(int(navigator->routes().size()), c.pops ? routes - 1 : routes);
        EXPECT_EQ(opened.isNull(), c.pops);
        delete navigator;
        drainEvents();
    }
    Navigator::setAnimationsEnabled(true);
}

// A translation failure shows once as an error toast and is cleared at once.
TEST_F(ChatPageTest, ATranslationErrorIsToastedAndCleared) {
    h.backend.onJson("POST", "/message/translate", 200, QJsonObject{{"message", ""}});
    openSettledPage("team", rowRange(1, 3));
    auto& translations = container->read(textTranslationProvider);
    const auto translated = TaskResult<bool>(translations.translate("m1", "my", "hello"));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return translated.isDone();
    }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Translation returned no content"});
    EXPECT_EQ(translations.state().error, std::nullopt);
}

// On a desktop window the bubbles' text is selectable exactly when the conversation lets
// its messages be copied; turning confidential takes it away from rows already built.
TEST_F(ChatPageTest, BubbleTextIsSelectableOnlyWhileCopyIsAllowed) {
    openSettledPage("team", rowRange(1, 5));
    const auto selectable = [&] {
        QList<bool> out;
        for (const ChatReportMessageBubbleContent* content :
             list()->findChildren<ChatReportMessageBubbleContent*>()) {
            if (content->host()->isVisibleTo(list()) && content->textView()) {
                out.append(content->textView()->isSelectable());
            }
        }
        return out;
    };
    ASSERT_FALSE(selectable().isEmpty());
    EXPECT_FALSE(selectable().contains(false));
    Conversation confidential = conversation("team");
    confidential.isConfidential = true;
    container->read(conversationConfidentialityProvider).hydrate({confidential});
    drainEvents();
    ASSERT_FALSE(container->read(conversationPermissionPolicyProvider("team")).allowsCopy);
    ASSERT_FALSE(selectable().isEmpty());
    EXPECT_FALSE(selectable().contains(true));
}

// Dragging files fades the list to 0.2 over 200 ms of virtual time and back when they drop.
TEST_F(ChatPageTest, DraggingFilesFadesTheListOver200ms) {
    openSettledPage("team", rowRange(1, 5));
    QWidget* layer = page->findChild<QWidget*>("chat-message-list-layer");
    QWidget* overlay = page->findChild<QWidget*>("chat-drag-drop-overlay");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(overlay, nullptr);
    QWidget* area = layer->parentWidget();
    QMimeData files;
    // A type no composer takes: the drop reaches the composer's checks and uploads nothing.
    files.setUrls({QUrl::fromLocalFile("/tmp/a.xyz")});
    const QPoint middle = area->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    EXPECT_TRUE(overlay->isVisible());
    advance(100);
    EXPECT_GT(opacityOf(layer), 0.25);
    EXPECT_LT(opacityOf(layer), 0.95);
    advance(100);
    EXPECT_DOUBLE_EQ(opacityOf(layer), 0.2);

    QDropEvent drop(QPointF(middle), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);
    EXPECT_FALSE(overlay->isVisible());
    drainEvents();
    EXPECT_EQ(toasts.texts(), QStringList{"Unsupported file type: a.xyz"});
    advance(100);
    EXPECT_GT(opacityOf(layer), 0.25);
    advance(100);
    // Opaque again, without an effect left on the list.
    EXPECT_EQ(layer->graphicsEffect(), nullptr);
    EXPECT_TRUE(layer->isVisible());
}

// The floating day pill fades in over 200 ms when the user scrolls and out after 1.5 s.
TEST_F(ChatPageTest, TheFloatingPillFadesInAndOut) {
    const ProviderSubscription watching =
        container->listen(chatScrollProvider(QStringLiteral("pill")), [] {});
    QWidget host;
    host.resize(400, 400);
    host.show();
    FloatingDatePill pill(*container, "pill", &host);
    EXPECT_FALSE(pill.isVisible());
    auto& scroll = container->read(chatScrollProvider(QStringLiteral("pill")));
    scroll.setTopVisibleDay(QDate(2023, 5, 1));
    scroll.revealFloatingDay();
    EXPECT_TRUE(pill.isVisible());
    advance(100);
    EXPECT_GT(pill.opacity(), 0.2);
    EXPECT_LT(pill.opacity(), 0.8);
    advance(100);
    EXPECT_DOUBLE_EQ(pill.opacity(), 1.0);
    advance(1300);
    // Hidden by the notifier after 1.5 s, then fading for 200 ms.
    ASSERT_FALSE(scroll.state().isFloatingDayVisible);
    advance(100);
    EXPECT_TRUE(pill.isVisible());
    EXPECT_LT(pill.opacity(), 0.8);
    EXPECT_GT(pill.opacity(), 0.2);
    advance(100);
    EXPECT_DOUBLE_EQ(pill.opacity(), 0.0);
    EXPECT_FALSE(pill.isVisible());
}

// A day separator that scrolls under the floating pill shows the day itself: the pill makes
// way while the separator lies under it and shows again once it has moved on.
TEST_F(ChatPageTest, TheFloatingPillMakesWayForADaySeparatorUnderIt) {
    QJsonArray rows = rowRange(1, 20);
    for (int i = 21; i <= 40; ++i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), 3000 + i));
    }
    openSettledPage("team", rows);
    auto* pill = page->findChild<FloatingDatePill*>();
    ASSERT_NE(pill, nullptr);
    auto& scroll = container->read(chatScrollProvider(QStringLiteral("team")));
    // Rows oldest first: a day, m1..m20, the next day, m21..m40; display index 0 is m40.
    constexpr int kSecondDay = 20;
    const auto separatorRect = [&]() -> QRect {
        for (auto* separator : page->findChildren<DateSeparator*>()) {
            if (separator->isVisible()) {
                return QRect(separator->mapTo(pill->parentWidget(), QPoint()), separator->size());
            }
        }
        return {};
    };
    const struct {
        const char* what;
        int bottomFromTop; // where the separator's lower edge lands, from the list's top
        bool pillShows;
    } cases[] = {
        {"separator under the pill", 40, false},
        {"separator below the pill", 300, true},
        {"separator just under the pill's lower edge", pill->geometry().bottom() + 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int extent = list()->height();
        list()->jumpTo(kSecondDay, double(extent - c.bottomFromTop) / extent);
        scroll.revealFloatingDay();
        advance(300);
        const QRect separator = separatorRect();
        ASSERT_TRUE(separator.isValid());
        EXPECT_EQ(separator.intersects(pill->geometry()), !c.pillShows);
        EXPECT_DOUBLE_EQ(pill->opacity(), c.pillShows ? 1.0 : 0.0);
    }
}

// The page places the pill once; a longer day name later grows it about the same centre
// instead of being cut ("Today" then "May 1, 2023").
TEST_F(ChatPageTest, TheFloatingPillGrowsAboutItsCentreForALongerDay) {
    const ProviderSubscription watching =
        container->listen(chatScrollProvider(QStringLiteral("pill")), [] {});
    QWidget host;
    host.resize(400, 400);
    host.show();
    FloatingDatePill pill(*container, "pill", &host);
    auto& scroll = container->read(chatScrollProvider(QStringLiteral("pill")));
    scroll.setTopVisibleDay(container->timeSource().now().toLocalTime().date());
    scroll.revealFloatingDay();
    const QSize shortPill = pill.sizeHint();
    pill.setGeometry((400 - shortPill.width()) / 2, 8, shortPill.width(), shortPill.height());
    const int centre = pill.geometry().x() + pill.width() / 2;

    scroll.setTopVisibleDay(QDate(2023, 5, 1));
    EXPECT_GT(pill.width(), shortPill.width());
    EXPECT_EQ(pill.size(), pill.sizeHint());
    EXPECT_NEAR(pill.geometry().x() + pill.width() / 2, centre, 1);
    EXPECT_EQ(pill.y(), 8);
}

// A conversation without messages shows the empty state with its drawn icon.
TEST_F(ChatPageTest, AnEmptyConversationShowsTheEmptyStateIcon) {
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    h.backend.onJson("GET", "/message/list", 200, chatListReply(QJsonArray()));
    openPage("quiet");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !state("quiet").isLoading;
    }));
    auto* empty = page->findChild<EmptyStateView*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    auto* icon = empty->findChild<CommonSvg*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->hasPicture());
}

// The header of a private chat names the other member's presence from the conversation's
// members (not the viewer, nothing while they load); a group shows its member count.
TEST_F(ChatPageTest, ThePrivateHeaderShowsTheOtherMembersPresence) {
    hold("GET", "/conversation/duo/members");
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    Conversation duo = conversation("duo");
    duo.type = QStringLiteral("private");
    openPage("duo", duo);
    auto* subtitle = page->findChild<QLabel*>("chat-header-subtitle");
    ASSERT_NE(subtitle, nullptr);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return heldCount() == 1;
    }));
    // Presence of the other member is known, but the members are still loading.
    const QDateTime now = h.time.now();
    auto& presence = container->read(activeNowStatusProvider);
    presence.put(ActiveNowStatus{"u2", PresenceStatus::available, now.addSecs(-4 * 60)});
    drainEvents();
    EXPECT_FALSE(subtitle->isVisible());

    // The viewer is listed first; the subtitle follows the second member.
    release(0, 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                            QJsonObject{{"id", "u2"}, {"name", "Bo"}}}}});
    ASSERT_TRUE(until([&] {
        drainEvents();
        return subtitle->isVisible();
    }));
    EXPECT_EQ(subtitle->text(), "Active Now");
    // The member's presence driver is kept alive while the header shows them.
    EXPECT_TRUE(container->exists(activeNowDriverProvider("u2")));
    EXPECT_FALSE(container->exists(activeNowDriverProvider("u1")));

    presence.put(ActiveNowStatus{"u2", PresenceStatus::available, now.addSecs(-6 * 60)});
    drainEvents();
    EXPECT_TRUE(subtitle->text().startsWith("Last seen "));
    EXPECT_NE(subtitle->text(), "Last seen ");
}

TEST_F(ChatPageTest, AGroupHeaderCountsItsMembersFromTwo) {
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    const QList<std::pair<std::optional<int>, QString>> cases{
        {std::nullopt, ""}, {1, ""}, {2, "2 Members"}, {12, "12 Members"}};
    int index = 0;
    for (const auto& [total, label] : cases) {
        SCOPED_TRACE(label.toStdString());
        const QString slug = QStringLiteral("group%1").arg(++index);
        Conversation row = conversation(slug);
        row.participantCount = total;
        openPage(slug, row);
        auto* subtitle = page->findChild<QLabel*>("chat-header-subtitle");
        ASSERT_NE(subtitle, nullptr);
        EXPECT_EQ(subtitle->isVisible(), !label.isEmpty());
        if (!label.isEmpty()) {
            EXPECT_EQ(subtitle->text(), label);
        }
        delete page;
        page = nullptr;
        drainEvents();
    }
}

namespace {

// The signed-in user has a photo on the fake backend.
class ChatPagePrewarmTest : public ChatPageTest {
protected:
    void SetUp() override {
        avatarUrl = h.backend.httpBaseUrl() + QStringLiteral("/avatars/u1.png");
        User user{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
        user.profilePhoto = avatarUrl;
        extraOverrides.push_back(currentUserProvider.overrideWithValue(
            AsyncValue<std::optional<User>>::data(std::optional<User>(user))));
        ChatPageTest::SetUp();
    }
    QString avatarUrl;
};

} // namespace

// The page keeps the signed-in user's avatar in the file cache while it lives.
TEST_F(ChatPagePrewarmTest, ThePageKeepsTheOwnAvatarWarmWhileItLives) {
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    ASSERT_FALSE(container->exists(cachedFileProvider(avatarUrl)));
    openPage("team");
    EXPECT_TRUE(container->exists(cachedFileProvider(avatarUrl)));
    delete page;
    page = nullptr;
    advance(60000);
    EXPECT_FALSE(container->exists(cachedFileProvider(avatarUrl)));
}
