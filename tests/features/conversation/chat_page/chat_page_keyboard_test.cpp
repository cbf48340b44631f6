#include "chat_page_fixture.h"
// The actions header includes the bubble's, whose inline accessors need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "utils/format/util_date_time_parser.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The name of what holds the focus in `object`: the object, or the painted part of it that
// has the focus (the bubble's Copy).
QString accessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    QAccessibleInterface* focused = face ? face->focusChild() : nullptr;
    if (focused && focused != face && !focused->object()) {
        return focused->text(QAccessible::Name);
    }
    return face ? face->text(QAccessible::Name) : QString();
}

QString focusedRowId() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<ChatPageMessageRow*>(focus) ? focus->objectName() : QString();
}

} // namespace

class ChatPageKeyboardTest : public ChatPageTest {
protected:
    void openFocused() {
        openSettledPage("team", rowRange(1, 10));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page->composer()->field()->setFocus(Qt::OtherFocusReason);
        drainEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, mods);
        drainEvents();
    }
    bool inList(const QWidget* widget) const {
        return widget && (widget == list() || list()->isAncestorOf(widget));
    }
};

// The message list is one Tab stop: entering it by Tab lands on the newest message, a list
// item named by its text, sender and time; Up and Down move from message to message; Tab leaves
// it. A bubble's own control that Tab reaches hands the focus to its message.
TEST_F(ChatPageKeyboardTest, TheListIsOneTabStopAndArrowsMoveBetweenMessages) {
    openFocused();
    EXPECT_EQ(accessibleName(list()), "Messages");
    list()->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(focusedRowId(), "m10");
    auto* row = static_cast<ChatPageMessageRow*>(QApplication::focusWidget());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ListItem);
    EXPECT_TRUE(face->state().focused);
    const QString name = face->text(QAccessible::Name);
    EXPECT_TRUE(name.startsWith("Text m10, Peer, ")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(" AM") || name.endsWith(" PM")) << name.toStdString();

    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m9");
    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m8");
    key(Qt::Key_Down);
    EXPECT_EQ(focusedRowId(), "m9");

    key(Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(inList(after)) << after->metaObject()->className();

    // Tab arriving at a Copy button of another message from no focus stops at the keyboard's
    // message.
    auto* other = page->findChild<ChatPageMessageRow*>("m6");
    ASSERT_NE(other, nullptr);
    auto* content = other->findChild<ChatReportMessageBubbleContent*>();
    ASSERT_NE(content, nullptr);
    // Copy is a part the content's host paints: the host takes the focus for it.
    ASSERT_NE(content->copyElement(), nullptr);
    QWidget* copy = content->host();
    after->clearFocus();
    drainEvents();
    copy->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_EQ(focusedRowId(), "m9");
}

// Right steps from the message into its actions (Copy, then the hover row), Left back;
// Enter presses the focused one: Reply puts the caret in the composer.
TEST_F(ChatPageKeyboardTest, ArrowsReachTheMessagesActionsAndEnterPressesThem) {
    openFocused();
    list()->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(focusedRowId(), "m10");
    auto* row = static_cast<ChatPageMessageRow*>(QApplication::focusWidget());

    QStringList names;
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Right);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && row->isAncestorOf(focus));
        const QString name = accessibleName(focus);
        if (!names.isEmpty() && names.last() == name) {
            break;
        }
        names << name;
    }
    EXPECT_EQ(names.first(), "Copy");
    EXPECT_TRUE(names.contains("Reply")) << names.join('|').toStdString();
    EXPECT_FALSE(names.contains(QString()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        key(Qt::Key_Left);
    }
    EXPECT_EQ(QApplication::focusWidget(), row);

    // Copy is painted by the bubble: Enter on it copies the message, and the message keeps
    // the focus.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    key(Qt::Key_Right);
    ASSERT_EQ(accessibleName(QApplication::focusWidget()), "Copy");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), "Text m10");
    EXPECT_EQ(QApplication::focusWidget(), row);

    while (accessibleName(QApplication::focusWidget()) != "Reply") {
        key(Qt::Key_Right);
    }
    key(Qt::Key_Return);
    const std::optional<ChatMessage> target =
        container->read(replyToMessageProvider("team")).state();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, "m10");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(page->composer()->isAncestorOf(focus)) << focus->metaObject()->className();
}

// The menu key and Shift+F10 open the focused message's actions as a menu; Escape closes
// it and the message keeps the focus.
TEST_F(ChatPageKeyboardTest, TheMenuKeyOpensTheMessagesActions) {
    openFocused();
    list()->setFocus(Qt::TabFocusReason);
    drainEvents();
    key(Qt::Key_Up);
    ASSERT_EQ(focusedRowId(), "m9");
    QWidget* row = QApplication::focusWidget();
    for (const auto& [k, mods] :
         {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(row, k, mods);
        drainEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList labels;
        for (QAction* action : menu->actions()) {
            labels << action->text();
        }
        EXPECT_TRUE(labels.contains("Copy")) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.contains("Reply")) << labels.join('|').toStdString();
        EXPECT_FALSE(labels.contains("More actions"));
        EXPECT_FALSE(labels.contains(QString()));
        QTest::keyClick(menu, Qt::Key_Escape);
        drainEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), row);
    }

    // Copy from the menu copies the message.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(row, Qt::Key_Menu);
    drainEvents();
    auto* copying = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(copying, nullptr);
    for (QAction* action : copying->actions()) {
        if (action->text() == "Copy") {
            action->trigger();
        }
    }
    copying->close();
    drainEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), "Text m9");

    // Reply from the menu: the caret goes to the composer.
    QTest::keyClick(row, Qt::Key_Menu);
    drainEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == "Reply") {
            menu->setActiveAction(action);
        }
    }
    QTest::keyClick(menu, Qt::Key_Return);
    drainEvents();
    const std::optional<ChatMessage> target =
        container->read(replyToMessageProvider("team")).state();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->id, "m9");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(page->composer()->isAncestorOf(focus)) << focus->metaObject()->className();
}

// The composer's icon buttons are named for screen readers.
TEST_F(ChatPageKeyboardTest, TheComposersIconButtonsHaveNames) {
    RichTextController richText;
    MessageInputWidget composer(
        *container, chatPageComposerParams("team", "c1", QStringLiteral("group"), false, &richText,
                                           std::nullopt, [](MessageInputSend) {}));
    composer.show();
    const QList<std::pair<const char*, QString>> cases{
        {"composerAttachButton", "Add attachment"},
        {"composerEmojiButton", "Emoji"},
        {"composerMicrophoneButton", "Record voice message"},
    };
    for (const auto& [objectName, expected] : cases) {
        SCOPED_TRACE(objectName);
        auto* button = composer.findChild<QWidget*>(objectName);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(accessibleName(button), expected);
    }
}

// A row reads its message as a person would: mentions by name, attachments by file name,
// a failed send said, a deleted message by its tombstone.
TEST_F(ChatPageKeyboardTest, ARowReadsItsMessageAsShown) {
    ChatMessage message;
    message.id = "m1";
    message.senderName = "Peer";
    message.content = "Shipped @[Ann](u3) today";
    message.createdAt = QDateTime(QDate(2023, 5, 1), QTime(9, 5), QTimeZone::utc());
    Attachment file;
    file.fileName = "plan.pdf";
    message.attachments = {file};
    message.status = MessageStatus::failed;
    ChatPageMessageRow row(*container);
    row.markShown({std::make_shared<const ChatMessage>(message), false, 0});
    const QString time = UtilDateTimeParser::formatClockTimeAmPm(message.createdAt);
    EXPECT_EQ(row.spokenText(), "Shipped @Ann today, plan.pdf, Peer, " + time + ", Message Failed");

    message.isDeleted = true;
    message.status = MessageStatus::delivered;
    row.markShown({std::make_shared<const ChatMessage>(message), false, 0});
    EXPECT_EQ(row.spokenText(), "Message deleted, Peer, " + time);
}

// The list is made once its messages came, after the composer under it; keyboard users still
// meet it first: Shift+Tab out of the composer lands on a message, Tab out of the list in the
// composer.
TEST_F(ChatPageKeyboardTest, TheListComesBeforeTheComposerInTabOrder) {
    openFocused();
    MessageInputWidget* composer = page->composer();
    auto inComposer = [composer](const QWidget* w) {
        return w && (w == composer || composer->isAncestorOf(w));
    };
    for (int i = 0; i < 8 && inComposer(QApplication::focusWidget()); ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_FALSE(focusedRowId().isEmpty())
        << "Shift+Tab out of the composer went to "
        << QApplication::focusWidget()->metaObject()->className();

    key(Qt::Key_Tab);
    EXPECT_TRUE(inComposer(QApplication::focusWidget()))
        << "Tab out of the list went to " << QApplication::focusWidget()->metaObject()->className();
}

// A message's Copy button is made when first needed (here: Right to the message's actions),
// so it sits at the end of the window's Tab order, after the composer: Tab from the
// composer's last button goes on to what follows in the window instead of back into the list,
// and comes round to the composer; Shift+Tab the same way back. The list stays one stop.
TEST_F(ChatPageKeyboardTest, TabGoesOnPastControlsMadeLater) {
    openFocused();
    list()->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(focusedRowId(), "m10");
    key(Qt::Key_Right);
    ASSERT_EQ(accessibleName(QApplication::focusWidget()), "Copy");
    key(Qt::Key_Left);
    // Another Tab stop of the window, made after the Copy button.
    QPushButton outside(QStringLiteral("Elsewhere"), window.get());
    outside.show();
    MessageInputWidget* composer = page->composer();
    for (const auto& [k, mods] :
         {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        SCOPED_TRACE(k == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        composer->field()->setFocus(Qt::OtherFocusReason);
        drainEvents();
        bool reached = false;
        bool back = false;
        int messages = 0;
        for (int i = 0; i < 40 && !back; ++i) {
            key(k, mods);
            reached = reached || QApplication::focusWidget() == &outside;
            messages += focusedRowId().isEmpty() ? 0 : 1;
            back = reached && QApplication::focusWidget() == composer->field();
        }
        EXPECT_TRUE(reached) << "Tab did not get out of the list and the composer";
        EXPECT_TRUE(back) << "Tab did not come round to the composer";
        EXPECT_EQ(messages, 1) << "the list is one Tab stop";
    }
}

// A click in the list gives the focus to the message under the pointer where it is: the list
// never jumps back to a keyboard message that has scrolled away.
TEST_F(ChatPageKeyboardTest, AClickFocusesTheMessageUnderThePointerWithoutJumping) {
    openSettledPage("team", rowRange(1, 60));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list()->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(focusedRowId(), "m60");
    page->composer()->field()->setFocus(Qt::OtherFocusReason);
    drainEvents();

    // Scroll far up: the keyboard's message is off screen.
    list()->jumpTo(45, 0.5);
    drainEvents();
    const int top = topVisibleIndex();
    ASSERT_GT(top, 40);
    auto* clicked = page->findChild<ChatPageMessageRow*>("m15");
    ASSERT_NE(clicked, nullptr);
    ASSERT_TRUE(clicked->isVisible());
    const QPoint inside = clicked->rect().center();
    QCursor::setPos(clicked->mapToGlobal(inside));
    QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, inside);
    drainEvents();
    EXPECT_EQ(focusedRowId(), "m15");
    EXPECT_EQ(topVisibleIndex(), top) << "the list stayed where it was";
}
