/*
 * Puts an unread count on the launcher icon by sending a D-Bus signal that names the application's
 * desktop entry. The provider at the end supplies the session bus's connection name and the entry,
 * and the badge looks the connection up by that name on each call instead of holding it.
 */
#include "features/chat/presentation/app_icon_badge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include <stdexcept>

LauncherEntryBadge::LauncherEntryBadge(QString connectionName, QString desktopEntry)
    : connectionName_(std::move(connectionName)), desktopEntry_(std::move(desktopEntry)) {
}

bool LauncherEntryBadge::isSupported() {
    return QDBusConnection(connectionName_).isConnected();
}

QString LauncherEntryBadge::appUri() const {
    return QStringLiteral("application://") + desktopEntry_ + QStringLiteral(".desktop");
}

void LauncherEntryBadge::setCount(int count) {
    QDBusMessage update = QDBusMessage::createSignal(
        QStringLiteral("/com/velmora/launcherentry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    // The launcher-entry protocol carries the count as a 64-bit integer, so the int is widened
    // before it is wrapped.
    properties.insert(QStringLiteral("count"), QVariant::fromValue<qint64>(count));
    properties.insert(QStringLiteral("count-visible"), count > 0);
    update << appUri() << properties;
    QDBusConnection connection(connectionName_);
    // A signal has no reply: send() reports only whether the message could be queued, not whether
    // a dock took it.
    if (!connection.send(update)) {
        throw std::runtime_error(connection.lastError().message().toStdString());
    }
}

const Provider<std::shared_ptr<AppIconBadge>> appIconBadgeServiceProvider(
    [](Ref&) -> std::shared_ptr<AppIconBadge> {
        QString entry = QGuiApplication::desktopFileName();
        if (entry.isEmpty()) {
            entry = QCoreApplication::applicationName().toLower();
        }
        return std::make_shared<LauncherEntryBadge>(QDBusConnection::sessionBus().name(), entry);
    },
    {.name = "appIconBadgeService"});
