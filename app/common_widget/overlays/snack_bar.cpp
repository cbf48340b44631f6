/*
 * Puts a message strip over its host, replacing the one before, and removes it when the clock's
 * delay has run out. The object name is what current searches for, so a strip on its way out gives
 * it up first. An event filter on the host places the strip again at each resize.
 */
#include "common_widget/overlays/snack_bar.h"

#include "framework/async/time_source.h"

#include <QEvent>
#include <QPointer>

SnackBar::SnackBar(QWidget* host, const QString& message, const QColor& background)
    : QLabel(message, host) {
    setObjectName(QStringLiteral("snackBar"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel#snackBar { background: %1; color: white; "
                                 "border-radius: 4px; padding: 14px 16px; }")
                      .arg(background.name(QColor::HexRgb)));
    host->installEventFilter(this);
    place();
}

SnackBar* SnackBar::current(QWidget* host) {
    return host ? host->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

SnackBar* SnackBar::show(QWidget* host, const QString& message, TimeSource& time,
                         std::optional<QColor> background) {
    if (SnackBar* old = current(host)) {
        // deleteLater leaves the old strip among the host's children for a while; with its name it
        // could still be found by current.
        old->setObjectName(QString());
        old->hide();
        old->deleteLater();
    }
    auto* bar = new SnackBar(host, message, background.value_or(QColor(0xFF323232)));
    bar->QLabel::show();
    bar->raise();
    // The host may delete the strip before the timer fires.
    QPointer<SnackBar> guard(bar);
    time.singleShot(kDurationMs, bar, [guard] {
        if (guard) {
            guard->setObjectName(QString());
            guard->hide();
            guard->deleteLater();
        }
    });
    return bar;
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        place();
    }
    return QLabel::eventFilter(watched, event);
}

void SnackBar::place() {
    const QWidget* host = parentWidget();
    const int width = host->width() - 32;
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // A host of 400x600 and a height of 48 give a strip of 368x48 at (16, 536).
    setGeometry(16, host->height() - height - 16, width, height);
}
