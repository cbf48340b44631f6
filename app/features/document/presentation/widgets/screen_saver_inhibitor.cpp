/*
 * Asks the desktop's screen saver service over D-Bus to hold off, and withdraws that request
 * later. wanted_ is what the caller asked for, asking_ marks a request still awaiting its answer,
 * and cookie_ is the service's receipt, needed to undo the request. Because the answer arrives
 * asynchronously, its handler compares the result with wanted_ again.
 */
#include "features/document/presentation/widgets/screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

bool screenSaverPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(kScreenSaverService).value();
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    wanted_ = false;
    release();
}

void ScreenSaverInhibitor::setActive(bool active) {
    if (wanted_ == active) {
        return;
    }
    wanted_ = active;
    if (active) {
        inhibit();
    } else {
        release();
    }
}

void ScreenSaverInhibitor::inhibit() {
    // One request at a time. If playback goes on, off and on again before the answer arrives, the
    // second start sends nothing: the first answer finds wanted_ true and its cookie is kept.
    if (asking_ || cookie_ || !screenSaverPresent()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Velmora") << QStringLiteral("Playing a video");
    asking_ = true;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting its signal here, so it is deleted later from the
                // event loop.
                finished->deleteLater();
                asking_ = false;
                const QDBusPendingReply<quint32> reply = *finished;
                if (reply.isError()) {
                    return;
                }
                cookie_ = reply.value();
                // Stopped while the service answered.
                if (!wanted_) {
                    release();
                }
            });
}

void ScreenSaverInhibitor::release() {
    // Nothing to undo, or the answer is still pending; in the latter case the reply handler calls
    // this again.
    if (!cookie_) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
    call << *cookie_;
    cookie_.reset();
    QDBusConnection::sessionBus().send(call);
}
