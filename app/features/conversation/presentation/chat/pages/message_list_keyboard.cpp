// The keyboard in a message list: one Tab stop, messages by Up and Down, their actions
// by Left and Right or as a menu.
#include "features/conversation/presentation/chat/pages/message_list_keyboard.h"

#include "common_widget/accessibility/keyboard_focus.h"

#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <optional>

namespace {

bool isMessageMenuKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Menu ||
           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

} // namespace

MessageListKeyboard::MessageListKeyboard(Source source, std::function<QString()> listName,
                                         std::function<QString()> menuName, QObject* parent)
    : QObject(parent), source_(std::move(source)), listName_(std::move(listName)),
      menuName_(std::move(menuName)) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { onFocusArrived(old, now); });
}

void MessageListKeyboard::install() {
    list_ = source_.list();
    if (!list_) {
        return;
    }
    list_->installEventFilter(this);
    list_->setAccessibleName(listName_());
    if (source_.readsAfter) {
        keyboard_focus::followInFocusChain(list_, source_.readsAfter());
    }
}

bool MessageListKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return onListKey(watched, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::FocusIn && watched == list_) {
        // The list itself never keeps the focus: a message row takes it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The message a click landed on, read now: by the time the focus moves on, the click
        // may have opened something over the list.
        QString clicked;
        if (reason == Qt::MouseFocusReason) {
            if (ChatPageMessageRow* row = rowHolding(QApplication::widgetAt(QCursor::pos()));
                row && row->shown().message) {
                clicked = row->shown().message->id;
            }
        }
        QTimer::singleShot(0, this, [this, reason, clicked] {
            if (list_ && list_->hasFocus()) {
                focusKeyboardMessage(reason, clicked);
            }
        });
    } else if (event->type() == QEvent::FocusOut) {
        // Deferred: the focus may only move to the row's own actions.
        if (ChatPageMessageRow* row = rowHolding(qobject_cast<QWidget*>(watched))) {
            const QPointer<ChatPageMessageRow> held(row);
            QTimer::singleShot(0, this, [this, held] {
                if (held) {
                    keyboardLeft(held);
                }
            });
        }
    }
    return false;
}

ChatPageMessageRow* MessageListKeyboard::rowHolding(const QWidget* widget) const {
    for (const QWidget* at = widget; at && at != list_; at = at->parentWidget()) {
        if (auto* row = qobject_cast<ChatPageMessageRow*>(const_cast<QWidget*>(at))) {
            return row;
        }
    }
    return nullptr;
}

void MessageListKeyboard::onFocusArrived(QWidget* old, QWidget* now) {
    if (!list_ || !now || now == list_ || !list_->isAncestorOf(now)) {
        return;
    }
    if (old && (old == list_ || list_->isAncestorOf(old))) {
        return;
    }
    if (qobject_cast<ChatPageMessageRow*>(now) || QGuiApplication::mouseButtons() != Qt::NoButton ||
        now->testAttribute(Qt::WA_InputMethodEnabled)) {
        return;
    }
    if (!rowHolding(now)) {
        return;
    }
    // Controls of rows made after the page sit at the end of the window's Tab order, past the
    // composer, not among the list's own: Tab (or Shift+Tab round the window's start) reaching
    // them goes on past the list, instead of back into it and round the composer again.
    if (old && old->window() == now->window() && !inListSpan(now)) {
        // Which way the focus went: Tab finds `old` before `now` going on from the list.
        bool next = false;
        for (QWidget* w = list_->nextInFocusChain(); w && w != list_ && w != now;
             w = w->nextInFocusChain()) {
            if (w == old) {
                next = true;
                break;
            }
        }
        if (QWidget* past = nextTabStop(now, next, true)) {
            past->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    // Tab came into a control of some bubble: the list is one stop, its message row.
    focusKeyboardMessage(Qt::TabFocusReason);
}

bool MessageListKeyboard::inListSpan(const QWidget* widget) const {
    for (QWidget* w = list_->nextInFocusChain(); w && w != list_ && list_->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (w == widget) {
            return true;
        }
    }
    return false;
}

QWidget* MessageListKeyboard::nextTabStop(QWidget* from, bool next, bool pastRows) const {
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from; w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (pastRows && list_->isAncestorOf(w)) {
            continue;
        }
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy() && w->window() == from->window()) {
            return w;
        }
    }
    return nullptr;
}

void MessageListKeyboard::focusKeyboardMessage(Qt::FocusReason reason, const QString& clicked) {
    // A click gives the focus to the message it landed on, where it is: the list never jumps
    // away from what the pointer is on to bring an earlier keyboard message back.
    const bool byPointer = reason == Qt::MouseFocusReason;
    if (byPointer && !clicked.isEmpty() && focusMessage(clicked, 0, reason, false)) {
        return;
    }
    if (!keyboardMessageId_.isEmpty() &&
        findMessageItemIndex(source_.items(), keyboardMessageId_) >= 0 &&
        focusMessage(keyboardMessageId_, 0, reason, !byPointer)) {
        return;
    }
    // The newest message at least partly on screen.
    const QList<ChatDisplayItem>& items = source_.items();
    const int n = int(items.size());
    std::optional<int> newest;
    for (const ItemPosition& p : source_.positions->positions()) {
        if (p.index >= 0 && p.index < n && p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0 &&
            std::holds_alternative<ChatMessageItem>(items.at(n - 1 - p.index)) &&
            (!newest || p.index < *newest)) {
            newest = p.index;
        }
    }
    if (newest) {
        focusMessage(std::get<ChatMessageItem>(items.at(n - 1 - *newest)).message->id, 0, reason,
                     !byPointer);
    }
}

bool MessageListKeyboard::focusMessage(const QString& id, int direction, Qt::FocusReason reason,
                                       bool bringOnScreen) {
    const QList<ChatDisplayItem>& items = source_.items();
    const int n = int(items.size());
    const qsizetype k = findMessageItemIndex(items, id);
    if (!list_ || k < 0) {
        return false;
    }
    const int index = int(n - 1 - k);
    std::optional<ItemPosition> at;
    for (const ItemPosition& p : source_.positions->positions()) {
        if (p.index == index) {
            at = p;
        }
    }
    if (!bringOnScreen && (!at || at->itemTrailingEdge <= 0 || at->itemLeadingEdge >= 1)) {
        return false;
    }
    // Brought fully on screen: at the top going up, at the bottom going down.
    if (bringOnScreen && (!at || at->itemLeadingEdge < 0 || at->itemTrailingEdge > 1)) {
        const double extent = at ? at->itemTrailingEdge - at->itemLeadingEdge : 0;
        double alignment = 0.5;
        if (at && direction > 0) {
            alignment = std::max(0.0, 1.0 - extent);
        } else if (at && direction < 0) {
            alignment = 0;
        }
        source_.scroll->jumpTo(index, alignment);
    }
    ChatPageMessageRow* row = source_.row(id);
    if (!row || !row->shown().message || row->shown().message->id != id || !row->isVisible()) {
        return false;
    }
    keyboardMessageId_ = id;
    if (row->property("keyboardRow").isNull()) {
        row->setProperty("keyboardRow", true);
        row->installEventFilter(this);
        row->setFocusLeave([this](bool next) { return leaveList(next); });
    }
    row->setFocus(reason);
    return true;
}

void MessageListKeyboard::moveMessageFocus(int step) {
    const QList<ChatDisplayItem>& items = source_.items();
    const int n = int(items.size());
    const qsizetype k = findMessageItemIndex(items, keyboardMessageId_);
    if (k < 0) {
        focusKeyboardMessage(Qt::OtherFocusReason);
        return;
    }
    // Up is older: further from the bottom of the reversed list.
    for (int index = int(n - 1 - k) + step; index >= 0 && index < n; index += step) {
        const ChatDisplayItem& item = items.at(n - 1 - index);
        if (const auto* message = std::get_if<ChatMessageItem>(&item)) {
            focusMessage(message->message->id, step, Qt::OtherFocusReason);
            return;
        }
    }
}

void MessageListKeyboard::moveActionFocus(ChatPageMessageRow* row, QWidget* from, int step) {
    auto* bubble = qobject_cast<ChatReportMessageBubble*>(row->bubble());
    if (!bubble) {
        return;
    }
    bubble->setKeyboardActive(true);
    using Stop = ChatReportMessageBubble::KeyboardStop;
    const QList<Stop> stops = bubble->keyboardStops();
    // Where the focus is: the control, else the painted part of it holding the focus.
    qsizetype at = -1;
    if (from) {
        const MessageElementHost* host = MessageElementHost::of(from);
        const MessageLayoutElement* focused = host ? host->focused() : nullptr;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (stops.at(i).widget == from && (at < 0 || stops.at(i).element == focused)) {
                at = i;
            }
        }
    }
    const qsizetype next = at + step;
    if (next < 0) {
        row->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (next >= stops.size()) {
        return;
    }
    const Stop& stop = stops.at(next);
    stop.widget->installEventFilter(this);
    const Qt::FocusReason reason = step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    MessageElementHost* host = stop.element ? MessageElementHost::of(stop.widget) : nullptr;
    if (host) {
        host->focusElement(stop.element, reason);
    } else {
        stop.widget->setFocus(reason);
    }
}

bool MessageListKeyboard::pressAction(ChatPageMessageRow* row, QWidget* action) {
    auto* bubble = qobject_cast<ChatReportMessageBubble*>(row->bubble());
    if (bubble && action == bubble->menuButton()) {
        openMessageMenu(row, true);
        return true;
    }
    if (MessageElementHost* host = MessageElementHost::of(action)) {
        // A painted part (Copy, a reaction chip, See More): the message keeps the focus, as
        // for a button, and the part is pressed last, since pressing may lay the row out anew.
        MessageLayoutElement* focused = host->focused();
        if (focused && focused->isPressable()) {
            row->setFocus(Qt::OtherFocusReason);
            focused->press();
        }
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(action);
    if (!button) {
        // A control with keys of its own (the sender's card opens on Enter or Space).
        return false;
    }
    // The message keeps the focus unless the action takes it (Reply: the composer).
    row->setFocus(Qt::OtherFocusReason);
    button->click();
    return true;
}

void MessageListKeyboard::openMessageMenu(ChatPageMessageRow* row, bool moreOnly) {
    auto* bubble = qobject_cast<ChatReportMessageBubble*>(row->bubble());
    if (!bubble) {
        return;
    }
    bubble->setKeyboardActive(true);
    const QList<ChatReportMessageBubble::MenuAction> actions = bubble->menuActions(moreOnly);
    if (actions.isEmpty()) {
        return;
    }
    row->setFocus(Qt::OtherFocusReason);
    auto* menu = new QMenu(row);
    menu->setObjectName(QStringLiteral("messageActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(menuName_());
    for (const ChatReportMessageBubble::MenuAction& entry : actions) {
        QAction* action = menu->addAction(entry.label);
        QObject::connect(action, &QAction::triggered, row, entry.trigger);
    }
    const QWidget* anchor = bubble->shell() ? static_cast<const QWidget*>(bubble->shell()) : row;
    menu->popup(anchor->mapToGlobal(QPoint(anchor->width() / 2, 0)));
}

bool MessageListKeyboard::leaveList(bool next) {
    if (!list_) {
        return false;
    }
    const auto takesTab = [this](QWidget* w) {
        return w != list_ && !list_->isAncestorOf(w) && w->window() == list_->window() &&
               (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
               !w->focusProxy();
    };
    QWidget* w = next ? list_->nextInFocusChain() : list_->previousInFocusChain();
    while (w && w != list_) {
        if (takesTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    }
    return false;
}

void MessageListKeyboard::keyboardLeft(ChatPageMessageRow* row) {
    const QWidget* focus = QApplication::focusWidget();
    // A menu of the row's own keeps its actions showing.
    if ((focus && (focus == row || row->isAncestorOf(focus))) ||
        QApplication::activePopupWidget()) {
        return;
    }
    if (auto* bubble = qobject_cast<ChatReportMessageBubble*>(row->bubble())) {
        bubble->setKeyboardActive(false);
    }
}

bool MessageListKeyboard::onListKey(QObject* target, QKeyEvent* key) {
    auto* widget = qobject_cast<QWidget*>(target);
    ChatPageMessageRow* row = rowHolding(widget);
    if (!row) {
        return false;
    }
    const bool onRow = widget == row;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (isMessageMenuKey(key)) {
        openMessageMenu(row, false);
        return true;
    }
    if (!onRow && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // The list is one Tab stop from a message's part too: a control painting several
        // parts would step through them first.
        return leaveList(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
    if (mods != Qt::NoModifier) {
        return false;
    }
    const bool rtl = row->layoutDirection() == Qt::RightToLeft;
    switch (key->key()) {
    case Qt::Key_Up:
        moveMessageFocus(1);
        return true;
    case Qt::Key_Down:
        moveMessageFocus(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const int step = (key->key() == Qt::Key_Right) != rtl ? 1 : -1;
        moveActionFocus(row, onRow ? nullptr : widget, step);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (onRow) {
            return false;
        }
        return pressAction(row, widget);
    case Qt::Key_Escape:
        if (onRow) {
            return false;
        }
        row->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}
