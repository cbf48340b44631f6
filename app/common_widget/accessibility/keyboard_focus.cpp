/*
 * Remembers whether focus last moved by keyboard, draws the focus ring accordingly, and steers
 * focus and Tab order inside a window. One event filter on the application, made on first use,
 * holds a single flag for the whole process. Controls read it through ringShown while painting, so
 * they keep no focus state of their own. The two focus chain functions at the end leave that flag
 * as it is.
 */
#include "common_widget/accessibility/keyboard_focus.h"

#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// Whether the focus last arrived by keyboard. A click clears it; focus handed on by the
// program (a sheet opening, a popup closing) keeps what the user did last.
class FocusOrigin final : public QObject {
public:
    bool byKeyboard = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched->isWidgetType()) {
                switch (static_cast<QFocusEvent*>(event)->reason()) {
                case Qt::TabFocusReason:
                case Qt::BacktabFocusReason:
                case Qt::ShortcutFocusReason:
                    byKeyboard = true;
                    break;
                case Qt::MouseFocusReason:
                    byKeyboard = false;
                    break;
                // Other reasons keep the flag: after Tab to a button and Enter, a field focused
                // with OtherFocusReason still gets the ring; after a mouse click it does not.
                default:
                    break;
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (byKeyboard && watched->isWidgetType()) {
                byKeyboard = false;
                // The press may land on a widget that takes no focus. The focused widget then gets
                // no focus event, so it is repainted here to drop its ring.
                if (QWidget* focus = QApplication::focusWidget()) {
                    focus->update();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

FocusOrigin* origin() {
    static QPointer<FocusOrigin> instance;
    // Before the application exists this returns null and a later call tries again. The
    // application owns the filter; when it goes, the QPointer turns null.
    if (!instance && qApp) {
        instance = new FocusOrigin;
        instance->setParent(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

// A one-line field: rich editors manage their own focus (toolbars, placeholders).
bool isTextField(const QWidget* w) {
    const auto* line = qobject_cast<const QLineEdit*>(w);
    return line && !line->isReadOnly();
}

} // namespace

namespace keyboard_focus {

void track() {
    origin();
}

bool ringShown(const QWidget* widget) {
    const FocusOrigin* o = origin();
    return widget && o && o->byKeyboard && widget->hasFocus();
}

void paintRingFor(QPainter& painter, const QWidget* owner, const QWidget* themed,
                  const QRectF& rect, qreal radius) {
    if (ringShown(owner)) {
        drawRing(painter, themed ? themed : owner, rect, radius);
    }
}

void drawRing(QPainter& painter, const QWidget* themed, const QRectF& rect, qreal radius) {
    const AppInputLook& look = ThemeController::themeOf(themed).input;
    const qreal width = std::max(2, look.focusedBorderWidth);
    painter.save();
    painter.setOpacity(1.0); // at full strength over a faded row or control
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look.focusedBorder, width));
    // A pen is centred on its path, so the path moves in by half the width: width 2 on a 100 by 40
    // rect with radius 8 gives 98 by 38 with radius 7.
    const QRectF inside = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const qreal r = std::max<qreal>(0, radius - width / 2);
    painter.drawRoundedRect(inside, r, r);
    painter.restore();
}

void paintRing(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius) {
    paintRingFor(painter, widget, widget, rect, radius);
}

bool focusFirstField(QWidget* root) {
    if (!root) {
        return false;
    }
    // The chain is a ring through the whole window, hence the stop at root and the ancestor test.
    // isVisibleTo(root) also accepts fields while root itself is not shown yet.
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && isTextField(w) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void followInFocusChain(QWidget* anchor, QWidget* widget) {
    if (!anchor || !widget || anchor == widget || anchor->window() != widget->window()) {
        return;
    }
    // The chain is walked whole: children made after a later sibling sit further on.
    QWidget* lastOfAnchor = anchor; // replaced by its last focusable part
    QList<QWidget*> moved;
    QWidget* start = anchor->window();
    QWidget* w = start;
    // setTabOrder ignores widgets that take no focus.
    do {
        if (w->focusPolicy() != Qt::NoFocus) {
            if (w == widget || widget->isAncestorOf(w)) {
                moved.append(w);
            } else if (w == anchor || anchor->isAncestorOf(w)) {
                lastOfAnchor = w;
            }
        }
        w = w->nextInFocusChain();
    } while (w && w != start);
    if (lastOfAnchor->focusPolicy() == Qt::NoFocus) {
        return;
    }
    QWidget* previous = lastOfAnchor;
    // Runs after the walk, as reordering would change the chain being followed. With chain A, B,
    // W1, W2 and anchor A, the calls (A, W1) and (W1, W2) give A, W1, W2, B.
    for (QWidget* next : std::as_const(moved)) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

} // namespace keyboard_focus
