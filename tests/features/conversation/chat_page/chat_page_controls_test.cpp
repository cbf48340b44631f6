/*
 * Tests the smaller controls of the chat page and the way they share state. Two tests call static
 * functions with plain numbers and need no page. The others use the page fixture: one moves its
 * clock to time the date pill, one sends key presses to a composer built on its own, and one goes
 * through the full page from hovering over a bubble to sending the reply. The reply target, the
 * edit state and the pill are read from providers in the container, which is where the widgets
 * meet.
 */
#include "chat_page_fixture.h"
// The actions header (for the composer's send record) includes the bubble's, whose inline
// accessors need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(ChatPageControls, FloatingPillTopIndexAndUserScrolls) {
    // Each entry gives a row index and the row's two edges as fractions of the viewport, with 0 at
    // the top. Row 2 begins above the top edge but reaches down to 0.3, so it is the topmost
    // visible row.
    const QList<ItemPosition> three{{0, 0.8, 1.0}, {1, 0.3, 0.8}, {2, -0.1, 0.3}};
    EXPECT_EQ(FloatingDatePill::topVisibleIndex(three, 3), 2);
    // With only two items index 2 no longer exists, so the stale position is passed over and row 1
    // is taken.
    EXPECT_EQ(FloatingDatePill::topVisibleIndex(three, 2), 1);
    // A row starting exactly at 1.0 lies just below the view, so there is no top row.
    EXPECT_EQ(FloatingDatePill::topVisibleIndex({{1, 1.0, 1.2}}, 3), std::nullopt);

    using Kind = ListScrollNotification::Kind;
    // Counts as the user's scroll when three things hold: an update, the flag set, and depth 0.
    // Each case below breaks one of them.
    EXPECT_TRUE(FloatingDatePill::isUserDriven({Kind::update, true, 0}));
    EXPECT_FALSE(FloatingDatePill::isUserDriven({Kind::update, false, 0})); // a jump
    EXPECT_FALSE(FloatingDatePill::isUserDriven({Kind::update, true, 1}));  // nested
    EXPECT_FALSE(FloatingDatePill::isUserDriven({Kind::end, true, 0}));
}

TEST(ChatPageControls, TypingDotsFlashAndBadge) {
    EXPECT_EQ(TypingDotsSequence::visibleDotCount(0.0), 1);
    // The cycle fits three equal parts: 0.34 × 3 is 1.02, just inside the second.
    EXPECT_EQ(TypingDotsSequence::visibleDotCount(0.34), 2);
    EXPECT_EQ(TypingDotsSequence::visibleDotCount(0.99), 3);

    // Up over the first 16 %, held until 46 %, gone at the end.
    EXPECT_DOUBLE_EQ(ChatPageMessageRow::flashIntensity(0), 0);
    EXPECT_DOUBLE_EQ(ChatPageMessageRow::flashIntensity(0.16), 1);
    EXPECT_DOUBLE_EQ(ChatPageMessageRow::flashIntensity(0.4), 1);
    // Halfway up the rise, where a straight line would give exactly 0.5.
    EXPECT_GT(ChatPageMessageRow::flashIntensity(0.08), 0.5); // ease out rises fast
    // About a quarter of the way from 0.46 to 1, where a straight line would already be down to
    // about 0.74.
    EXPECT_GT(ChatPageMessageRow::flashIntensity(0.6), 0.9);  // ease in falls late
    EXPECT_DOUBLE_EQ(ChatPageMessageRow::flashIntensity(1), 0);

    EXPECT_EQ(ScrollToLatestButton::badgeText(0), "");
    EXPECT_EQ(ScrollToLatestButton::badgeText(99), "99");
    EXPECT_EQ(ScrollToLatestButton::badgeText(100), "99+");
}

TEST_F(ChatPageTest, ThePillShowsWhileTheUserScrollsAndHides1500msAfter) {
    // Watched, as the page watches it; unwatched it would be gone at once.
    const ProviderSubscription watching =
        container->listen(chatScrollProvider(QStringLiteral("pill")), [] {});
    auto& scroll = container->read(chatScrollProvider(QStringLiteral("pill")));
    scroll.setTopVisibleDay(QDate(2023, 5, 1));
    scroll.revealFloatingDay();
    EXPECT_TRUE(scroll.state().isFloatingDayVisible);
    // The first reveal would end at 1500 ms. The second, at 1000, moves the end to 2500, so the
    // pill is still there at 2400 and gone at 2550.
    advance(1000);
    scroll.revealFloatingDay(); // another scroll restarts the clock
    advance(1400);
    EXPECT_TRUE(scroll.state().isFloatingDayVisible);
    advance(150);
    EXPECT_FALSE(scroll.state().isFloatingDayVisible);
}

TEST_F(ChatPageTest, TheComposerSendsOnEnterBreaksOnShiftEnterAndRefusesDroppedFiles) {
    QList<MessageInputSend> sent;
    // The composer gets a pointer to this and a callback that refers to sent, so both are declared
    // before it and outlive it.
    RichTextController richText;
    MessageInputWidget composer(
        *container, chatPageComposerParams(
                        "team", "c1", QStringLiteral("group"), false, &richText, std::nullopt,
                        [&](MessageInputSend send) { sent.append(std::move(send)); }));
    composer.show();
    QTest::keyClicks(composer.field(), "first");
    QTest::keyClick(composer.field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(composer.field(), "second");
    EXPECT_TRUE(sent.isEmpty());
    QTest::keyClick(composer.field(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    // One message with a line break: Shift+Enter did not send the first line by itself.
    EXPECT_EQ(sent.first().text, "first\nsecond");
    EXPECT_EQ(sent.first().messageType, MessageType::text);
    EXPECT_TRUE(composer.textController()->text().isEmpty());
    QTest::keyClick(composer.field(), Qt::Key_Return); // blank: nothing
    EXPECT_EQ(sent.size(), 1);

    // An edit publishes its dirty flag and its save; ending it resets both.
    ChatMessage editing;
    editing.id = "m1";
    editing.content = "old text";
    composer.loadContentForEdit(editing);
    EXPECT_EQ(composer.textController()->text(), "old text");
    // Loading the text is not an edit, so the flag stays down, but the save callback is already
    // published.
    EXPECT_FALSE(container->read(editDirtyProvider).state());
    ASSERT_TRUE(container->read(messageEditSaveProvider).state().has_value());
    // Moves the caret to the end of the line so that the "!" is appended, wherever loading left
    // the caret.
    QTest::keyClick(composer.field(), Qt::Key_End);
    QTest::keyClicks(composer.field(), "!");
    EXPECT_TRUE(container->read(editDirtyProvider).state());
    (*container->read(messageEditSaveProvider).state())();
    // The published save delivers through the same callback as Enter, so it arrives as the second
    // entry.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().text, "old text!");
    composer.clearInputsForEdit();
    EXPECT_FALSE(container->read(editDirtyProvider).state());
    EXPECT_FALSE(container->read(messageEditSaveProvider).state().has_value());

    composer.handleDroppedFiles({QUrl::fromLocalFile("/tmp/a.xyz")});
    drainEvents();
    // The whole list is compared, so nothing before the drop may have shown a toast. The message
    // has the file name without its folder.
    EXPECT_EQ(toasts.texts(), QStringList{"Unsupported file type: a.xyz"});
}

// Reply from a bubble's hover row puts the caret in the composer, as Edit does: what is
// typed next is the reply and Enter sends it. Before, the focus fell to a control of the
// list when the hover row closed, so the typing went nowhere and Enter pressed that control.
TEST_F(ChatPageTest, ReplyPutsTheCaretInTheComposer) {
    openSettledPage("team", rowRange(1, 10));
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below depend on this wait.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* row = page->findChild<ChatPageMessageRow*>("m10");
    ASSERT_NE(row, nullptr);
    auto* bubble = row->findChild<ChatReportMessageBubble*>();
    ASSERT_NE(bubble, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), bubble->mapToGlobal(QPointF(5, 5)));
    // Delivers the hover straight to the bubble, without moving the real pointer, so that its
    // hover row opens.
    QApplication::sendEvent(bubble, &enter);
    drainEvents();
    auto* reply = bubble->findChild<QAbstractButton*>("hoverReply");
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(reply->isVisible());
    QTest::mouseClick(reply, Qt::LeftButton);
    drainEvents();
    const std::optional<ChatMessage> target =
        container->read(replyToMessageProvider("team")).state();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, "m10");
    // Typing goes to whichever widget really has the focus, not to composer.field(), so a caret
    // left elsewhere is noticed.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(page->composer()->isAncestorOf(focus)) << focus->metaObject()->className();

    // The request stays unanswered, so the message read below is in the list before the backend
    // has replied.
    hold("POST", "/message/send");
    QTest::keyClicks(focus, "on it");
    QTest::keyClick(focus, Qt::Key_Return);
    drainEvents();
    const ChatMessage sent = state("team").messages.last();
    EXPECT_EQ(sent.content, "on it");
    ASSERT_NE(sent.replyTo, nullptr);
    EXPECT_EQ(sent.replyTo->id, "m10");
    // Sending clears the reply target without waiting for the backend, so the next message is not
    // a reply to m10 as well.
    EXPECT_FALSE(container->read(replyToMessageProvider("team")).state());
}
