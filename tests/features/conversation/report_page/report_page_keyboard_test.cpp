#include "report_page_fixture.h"
// The bubble's header needs the full types behind its inline accessors.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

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

class ReportPageKeyboardTest : public ReportPageWidgetTest {
protected:
    void openFocused() {
        openSettledPage("weekly", QJsonArray{chatRow("m1", 1), chatRow("m2", 2, true),
                                             chatRow("m3", 3), chatRow("m4", 4)});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        list()->setFocus(Qt::TabFocusReason);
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

} // namespace

// The report list is one Tab stop, as the chat page's: Tab lands on the newest report, a
// list item; Up and Down walk the reports; Right reaches the report's actions (Copy first),
// Left comes back; Tab leaves the list, and Tab reaching another report's Copy button from no
// focus stops at the keyboard's report instead.
TEST_F(ReportPageKeyboardTest, TheListIsOneTabStopWithArrowsBetweenReportsAndTheirActions) {
    openFocused();
    EXPECT_EQ(accessibleName(list()), "Messages");
    ASSERT_EQ(focusedRowId(), "m4");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ListItem);
    EXPECT_TRUE(face->state().focused);

    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m3");
    key(Qt::Key_Up);
    EXPECT_EQ(focusedRowId(), "m2");
    key(Qt::Key_Down);
    EXPECT_EQ(focusedRowId(), "m3");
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
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), "Copy");
    EXPECT_GT(names.size(), 1) << names.join('|').toStdString();
    EXPECT_FALSE(names.contains(QString()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        key(Qt::Key_Left);
    }
    EXPECT_EQ(QApplication::focusWidget(), row);

    key(Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(inList(after)) << after->metaObject()->className();

    auto* other = page->findChild<ChatPageMessageRow*>("m1");
    ASSERT_NE(other, nullptr);
    auto* content = other->findChild<ChatReportMessageBubbleContent*>();
    ASSERT_NE(content, nullptr);
    // Copy is a part the content's host paints: the host takes the focus for it.
    ASSERT_NE(content->copyElement(), nullptr);
    QWidget* copy = content->host();
    // From no focus: from the write bar, Tab goes on past the rows made after it.
    after->clearFocus();
    drainEvents();
    copy->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_EQ(focusedRowId(), "m3");
}

// The menu key opens the focused report's actions as a named menu; Escape closes it and the
// report keeps the focus.
TEST_F(ReportPageKeyboardTest, TheMenuKeyOpensTheReportsActions) {
    openFocused();
    ASSERT_EQ(focusedRowId(), "m4");
    QWidget* row = QApplication::focusWidget();
    QTest::keyClick(row, Qt::Key_Menu);
    drainEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(accessibleName(menu), "Message actions");
    QStringList labels;
    for (QAction* action : menu->actions()) {
        labels << action->text();
    }
    EXPECT_TRUE(labels.contains("Copy")) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.contains(QString()));
    QTest::keyClick(menu, Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), row);
}
