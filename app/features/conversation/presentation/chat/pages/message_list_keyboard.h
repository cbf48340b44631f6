#pragma once

// The keyboard in a message list of ChatPageMessageRow rows (the chat page's and the report
// page's): the list is one Tab stop, the focus sits on a message row (a list item), Up and
// Down step between messages, Left and Right through the focused message's actions, the menu
// key or Shift+F10 opens them as a menu.

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ChatPageMessageRow;
class QKeyEvent;

class MessageListKeyboard final : public QObject {
public:
    // What the page hands in: its list (rebuilt lists are read again each time), its display
    // items in reading order (the list shows them reversed), the list's positions, its
    // scroll controller and the row showing a message, if any.
    struct Source {
        std::function<PositionedList*()> list;
        std::function<const QList<ChatDisplayItem>&()> items;
        ItemPositionsListener* positions = nullptr;
        ItemScrollController* scroll = nullptr;
        std::function<ChatPageMessageRow*(const QString& id)> row;
        // What reads after the list (the composer): the list comes before it in Tab order,
        // though it is made later.
        std::function<QWidget*()> readsAfter;
    };

    // `listName` and `menuName` are read when the list is installed and the menu opened, so
    // they follow the language.
    MessageListKeyboard(Source source, std::function<QString()> listName,
                        std::function<QString()> menuName, QObject* parent);

    // Watches the current list; called again after a rebuild.
    void install();
    const QString& keyboardMessageId() const { return keyboardMessageId_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onListKey(QObject* target, QKeyEvent* key);
    void onFocusArrived(QWidget* old, QWidget* now);
    // The row of the keyboard's message (else the newest message on screen) takes the focus.
    // A click hands in the message it landed on.
    void focusKeyboardMessage(Qt::FocusReason reason, const QString& clicked = {});
    // Without `bringOnScreen` a message off screen is not focused and nothing scrolls.
    bool focusMessage(const QString& id, int direction, Qt::FocusReason reason,
                      bool bringOnScreen = true);
    void moveMessageFocus(int step);
    void moveActionFocus(ChatPageMessageRow* row, QWidget* from, int step);
    // Presses the focused action; false for a control whose own keys press it.
    bool pressAction(ChatPageMessageRow* row, QWidget* action);
    void openMessageMenu(ChatPageMessageRow* row, bool moreOnly);
    bool leaveList(bool next);
    // The next widget Tab (`next`) or Shift+Tab reaches from `from`, passing over the widgets
    // inside the list when `pastRows` (the list itself still counts); null for none.
    QWidget* nextTabStop(QWidget* from, bool next, bool pastRows) const;
    // Whether `widget` sits among the list's own widgets right after it in the Tab order.
    bool inListSpan(const QWidget* widget) const;
    ChatPageMessageRow* rowHolding(const QWidget* widget) const;
    void keyboardLeft(ChatPageMessageRow* row);

    Source source_;
    std::function<QString()> listName_;
    std::function<QString()> menuName_;
    QPointer<PositionedList> list_;
    QString keyboardMessageId_;
};
