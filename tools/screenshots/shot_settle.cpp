/*
 * Waiting, encoding and compositing helpers for the screenshot code. The waits pump the Qt event
 * loop rather than sleep, so timers and repaints go on while the caller is blocked.
 */
#include "shot_settle.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

void settleFor(int ms) {
    // A condition that never holds makes the wait last the full time.
    settleUntil([] { return false; }, ms);
}

bool settleUntil(const std::function<bool()>& ready, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked again, so a condition met during the last round of events still counts as success.
    return ready();
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool saveWithPopup(QWidget& window, QWidget* popup, const QString& name,
                   const std::function<bool(QWidget&, const QString&)>& save) {
    if (!popup) {
        return save(window, name);
    }
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        // A pop-up is a window of its own and missing from the grab. Its global corner is mapped
        // into the window: at (500, 300) over a window at (100, 100) it is drawn at (400, 200).
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    QLabel composite;
    composite.setPixmap(picture);
    composite.resize(window.size());
    return save(composite, name);
}

QString ShotLook::suffix() const {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

void ShotLook::apply(MyApp& app) const {
    ThemeController::instance().setThemeMode(mode);
    app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
}
