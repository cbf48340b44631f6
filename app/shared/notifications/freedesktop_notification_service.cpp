/*
 * Shows, replaces and closes desktop notifications through asynchronous D-Bus calls and passes
 * clicks back to the callback. A show sends Notify and, once the answer brings the server's id,
 * stores two links: our id to the server's, and the server's id to the payload. Clicks and
 * closings arrive as signals carrying the server's id and are matched against the stored payloads.
 * As a cancel can come before the answer, each show also holds a ticket by which it can be marked
 * as withdrawn. Code that resumes after a wait checks that the service still exists before
 * touching it.
 */
#include "shared/notifications/freedesktop_notification_service.h"

#include "core/logging/dev_log.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace {

const QString kFreedesktopLogName = QStringLiteral("NotificationUtils");
const QString kDefaultActionKey = QStringLiteral("default");

// No bus, or nobody owns the notification service: nothing can be shown, which is not a
// failure of the call itself.
bool isServiceMissing(const QDBusError& error) {
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

QString appNameForNotifications() {
    const QString display = QGuiApplication::applicationDisplayName();
    if (!display.isEmpty()) {
        return display;
    }
    return QCoreApplication::applicationName();
}

// Waits for a D-Bus reply on the UI loop; the bus has its own time-out.
QCoro::Task<QDBusMessage> awaitDBusReply(QDBusPendingCall call) {
    auto* watcher = new QDBusPendingCallWatcher(call);
    // A call that has already finished needs no wait for the signal.
    if (!watcher->isFinished()) {
        auto finished = waitForSignal(watcher, &QDBusPendingCallWatcher::finished,
                                      RealTimeSource::instance(), -1);
        co_await finished;
    }
    watcher->waitForFinished();
    const QDBusMessage reply = watcher->reply();
    // The coroutine may be resuming from inside the watcher's own finished signal, so the watcher
    // is deleted later, not on the spot.
    watcher->deleteLater();
    co_return reply;
}

} // namespace

FreedesktopNotificationService::FreedesktopNotificationService(QDBusConnection connection,
                                                               QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
}

// The signals are unhooked with the same service, path, interface and slots that
// ensureSubscribed() used, and only if it got that far.
FreedesktopNotificationService::~FreedesktopNotificationService() {
    if (subscribed_) {
        connection_.disconnect(serviceName(), objectPath(), interfaceName(),
                               QStringLiteral("ActionInvoked"), this,
                               SLOT(onActionInvoked(uint, QString)));
        connection_.disconnect(serviceName(), objectPath(), interfaceName(),
                               QStringLiteral("NotificationClosed"), this,
                               SLOT(onNotificationClosed(uint, uint)));
    }
}

// The variants' exact types matter, because QtDBus derives the call's signature from them:
// replaces_id has to be a uint and the time-out an int, while urgency goes out as a byte. Optional
// hints are left out altogether when they have no value.
QVariantList
FreedesktopNotificationService::notifyArguments(const QString& appName, uint replacesId,
                                                const QString& title, const QString& body,
                                                const LocalNotificationDetails& details) {
    QVariantMap hints;
    // 1: normal urgency, the server's usual presentation.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    if (!details.presentSound) {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    if (details.attachmentPath && !details.attachmentPath->isEmpty()) {
        hints.insert(QStringLiteral("image-path"),
                     QUrl::fromLocalFile(*details.attachmentPath).toString());
    }
    const QString desktopEntry = QGuiApplication::desktopFileName();
    if (!desktopEntry.isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    }
    // The "default" action is a click on the notification itself; no buttons are shown.
    const QStringList actions = {kDefaultActionKey, QString()};
    // A replaces_id of 0 asks for a new notification, and the time-out of -1 leaves the duration
    // to the server.
    return {appName, QVariant::fromValue<uint>(replacesId), QString(), title, body, actions,
            hints,   QVariant::fromValue<int>(-1)};
}

// The 0 for an unknown id can go straight into Notify as replaces_id, where it means that nothing
// is replaced.
uint FreedesktopNotificationService::serverIdFor(int id) const {
    const auto found = serverIds_.find(id);
    return found == serverIds_.end() ? 0 : found->second;
}

// The connection is checked on each call, so a bus that has gone gives false even after an earlier
// subscription. The flag keeps the slots from being connected twice, which would deliver each
// click twice.
bool FreedesktopNotificationService::ensureSubscribed() {
    if (!connection_.isConnected()) {
        logUnavailable();
        return false;
    }
    if (!subscribed_) {
        subscribed_ = true;
        connection_.connect(serviceName(), objectPath(), interfaceName(),
                            QStringLiteral("ActionInvoked"), this,
                            SLOT(onActionInvoked(uint, QString)));
        connection_.connect(serviceName(), objectPath(), interfaceName(),
                            QStringLiteral("NotificationClosed"), this,
                            SLOT(onNotificationClosed(uint, uint)));
    }
    return true;
}

void FreedesktopNotificationService::logUnavailable() {
    if (!unavailableLogged_) {
        unavailableLogged_ = true;
        devLog(QStringLiteral("notification service unavailable"), kFreedesktopLogName);
    }
}

QCoro::Task<void> FreedesktopNotificationService::initialize(ResponseCallback onResponse) {
    onResponse_ = std::move(onResponse);
    // The result is not needed: without a bus this still completes, and the next show tries again.
    ensureSubscribed();
    co_return;
}

QCoro::Task<void> FreedesktopNotificationService::show(int id, QString title, QString body,
                                                       LocalNotificationDetails details,
                                                       QString payload) {
    if (!ensureSubscribed()) {
        co_return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(),
                                                       QStringLiteral("Notify"));
    call.setArguments(
        notifyArguments(appNameForNotifications(), serverIdFor(id), title, body, details));
    QPointer<FreedesktopNotificationService> self(this);
    // Tickets are unique while ids are not: two shows of id 5 can be in flight together, and a
    // cancel must mark those already started without touching a later one.
    const quint64 ticket = ++lastShowTicket_;
    showsInFlight_.emplace(id, ticket);
    std::optional<QDBusMessage> answer;
    std::exception_ptr failure;
    // A failure is held back until the ticket has been cleared below; thrown from here, it would
    // leave the show listed as in flight.
    try {
        QCoro::Task<std::optional<QDBusMessage>> sending = callServer(call, self);
        answer = co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    // The service may have been destroyed during the wait. Nothing of it may be used before this
    // check, and a failure is dropped along with it.
    if (!self) {
        co_return;
    }
    // Takes the mark and the in-flight entry away together, whether the call succeeded or not. The
    // entry is found by its ticket, since other shows may share the id.
    const bool cancelled = cancelledShows_.erase(ticket) > 0;
    std::erase_if(showsInFlight_, [ticket](const auto& entry) { return entry.second == ticket; });
    if (failure) {
        std::rethrow_exception(failure);
    }
    // No answer means that no notification server is running, so there is no id to remember.
    if (!answer || answer->arguments().isEmpty()) {
        co_return;
    }
    const uint serverId = answer->arguments().constFirst().toUInt();
    const uint previous = serverIdFor(id);
    // Example: show(5) is waiting when cancel(5) comes. The cancel finds no server id yet and just
    // marks the ticket; when the answer brings id 42, nothing is stored for 5 and 42 is closed
    // here.
    if (cancelled) {
        // Withdrawn while the server was still answering (a ring taken back at once).
        if (previous == serverId) {
            serverIds_.erase(id);
        }
        payloads_.remove(serverId);
        QCoro::Task<void> closing = closeOnServer(serverId);
        co_await closing;
        co_return;
    }
    // The server gave a new id instead of reusing the old one, so the old payload goes and a late
    // click on the old notification is ignored.
    if (previous != 0 && previous != serverId) {
        payloads_.remove(previous);
    }
    serverIds_[id] = serverId;
    payloads_.insert(serverId, payload);
}

QCoro::Task<std::optional<QDBusMessage>>
FreedesktopNotificationService::callServer(QDBusMessage call,
                                           QPointer<FreedesktopNotificationService> self) {
    // The service is used before the first wait, so it must exist when the call is made. The
    // function is static so that, after the wait, the service is reached through the guarded
    // pointer alone.
    QCoro::Task<QDBusMessage> calling = awaitDBusReply(self->connection_.asyncCall(call));
    QDBusMessage reply = co_await calling;
    if (reply.type() != QDBusMessage::ErrorMessage) {
        co_return reply;
    }
    const QDBusError error(reply);
    if (isServiceMissing(error)) {
        // No notification server: logged once, nothing shown.
        if (self) {
            self->logUnavailable();
        }
        co_return std::nullopt;
    }
    // The text reads like "Notify failed:" followed by the D-Bus error's name and message.
    throw std::runtime_error((call.member() + QStringLiteral(" failed: ") + error.name() +
                              QStringLiteral(" ") + error.message())
                                 .toStdString());
}

QCoro::Task<void> FreedesktopNotificationService::cancel(int id) {
    // Shows still waiting for an answer have no server id to close, so they are marked and close
    // themselves on resuming. A notification already on screen under the same id is handled below.
    const auto [first, last] = showsInFlight_.equal_range(id);
    for (auto it = first; it != last; ++it) {
        cancelledShows_.insert(it->second);
    }
    const uint serverId = serverIdFor(id);
    if (serverId == 0 || !ensureSubscribed()) {
        co_return;
    }
    // Forgotten before the wait, so a show of the same id started meanwhile asks for a new
    // notification, and the closing signal finds nothing left to remove.
    serverIds_.erase(id);
    payloads_.remove(serverId);
    QCoro::Task<void> closing = closeOnServer(serverId);
    co_await closing;
}

// The reply's content is not used. A missing server ends this quietly, while other errors reach
// the caller through callServer().
QCoro::Task<void> FreedesktopNotificationService::closeOnServer(uint serverId) {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(),
                                                       QStringLiteral("CloseNotification"));
    call.setArguments({QVariant::fromValue<uint>(serverId)});
    QPointer<FreedesktopNotificationService> self(this);
    QCoro::Task<std::optional<QDBusMessage>> closing = callServer(call, self);
    co_await closing;
}

void FreedesktopNotificationService::onActionInvoked(uint serverId, const QString& actionKey) {
    // Every client hears these signals; only our own notifications count.
    if (actionKey != kDefaultActionKey || !payloads_.contains(serverId)) {
        return;
    }
    // A copy, so the text stays valid even if the callback leads to this entry being removed. The
    // entry itself stays until the notification is closed, replaced or cancelled.
    const QString payload = payloads_.value(serverId);
    if (onResponse_) {
        onResponse_(payload);
    }
}

void FreedesktopNotificationService::onNotificationClosed(uint serverId, uint) {
    forgetServerId(serverId);
}

void FreedesktopNotificationService::forgetServerId(uint serverId) {
    // No payload under this id means the notification is not ours or was already forgotten, so the
    // map needs no search.
    if (!payloads_.remove(serverId)) {
        return;
    }
    // The map is keyed by our id, so finding a server id takes a full pass; erase() returns the
    // next entry, which keeps the iterator valid.
    for (auto it = serverIds_.begin(); it != serverIds_.end();) {
        it = it->second == serverId ? serverIds_.erase(it) : std::next(it);
    }
}
