/*
 * Filters the events of the scope and the widgets below it, so a paste key is seen before the
 * focused field acts on it. The filter passes the key press to handleKey, which swallows a match
 * and starts a coroutine. From there the coroutine alone decides what is pasted, since the field
 * no longer gets the key.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"

#include "core/logging/dev_log.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr char kPasteScopeLogName[] = "RequestTicketPasteScope";

// The paste the shortcut would have run in the focused field.
void pasteInto(QWidget* focused) {
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        line->paste();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        rich->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        plain->paste();
    } else if (focused->metaObject()->indexOfSlot("paste()") >= 0) {
        QMetaObject::invokeMethod(focused, "paste");
    }
}

} // namespace

RequestTicketPasteScope::RequestTicketPasteScope(PasteImage onPasteImage, PasteText onPasteText,
                                                 QWidget* child, QWidget* parent)
    : QWidget(parent), onPasteImage_(std::move(onPasteImage)), onPasteText_(std::move(onPasteText)),
      child_(child) {
    // The scope itself never takes focus: it only listens to what has it inside.
    setFocusPolicy(Qt::NoFocus);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        box->addWidget(child_);
    }
    watch(this);
}

// Walks the widget subtree. A widget met twice is still filtered once, as Qt moves a filter
// installed again instead of adding a second.
void RequestTicketPasteScope::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watch(child);
        }
    }
}

bool RequestTicketPasteScope::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType()) {
            watch(added);
        }
    } else if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        // An ignored key press travels up through parents that are watched too, so the focus test
        // lets it count only at its first stop.
        return handleKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool RequestTicketPasteScope::handleKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat()) {
        return false;
    }
    if (event->key() != Qt::Key_V) {
        return false;
    }
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    if (!onPasteImage_) {
        return false;
    }
    // The returned task is dropped and runs on by itself. It holds copies of both actions and a
    // guarded pointer, so it needs nothing from the scope.
    pasteImageOrText(onPasteImage_, onPasteText_, QPointer<QWidget>(QApplication::focusWidget()));
    return true;
}

QCoro::Task<void> RequestTicketPasteScope::pasteImageOrText(PasteImage onPasteImage,
                                                            PasteText onPasteText,
                                                            QPointer<QWidget> focused) {
    bool tookImage = false;
    try {
        QCoro::Task<bool> pasting = onPasteImage();
        tookImage = co_await pasting;
    } catch (const std::exception& error) {
        devLog(QStringLiteral("image paste failed: %1").arg(QString::fromUtf8(error.what())),
               QString::fromLatin1(kPasteScopeLogName));
        // A failed image paste ends here and does not fall back to text.
        co_return;
    }
    if (tookImage) {
        co_return;
    }
    if (onPasteText) {
        // The text action replaces the field's own paste and runs even when the field is gone.
        onPasteText();
    } else if (focused) {
        pasteInto(focused);
    }
}
