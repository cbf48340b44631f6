/*
 * Stores secrets through QtKeychain when a secret service is reachable on the session bus, and in
 * a memory store otherwise. Each operation first asks for the remembered probe result, then runs
 * one keychain job and sorts its error: success, a missing entry, a lost back end or a real
 * failure, which is thrown. A lost back end switches this object to memory, and it does not switch
 * back.
 */
#include "core/secure_store/keychain_secure_store.h"

#include "core/logging/dev_log.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString logNameKeychainSecureStore = QStringLiteral("KeychainSecureStore");

// The names QtKeychain talks to on Linux: the freedesktop secret service, or KWallet.
const QStringList secretServiceNames = {
    QStringLiteral("org.freedesktop.secrets"),
    QStringLiteral("org.kde.kwalletd5"),
    QStringLiteral("org.kde.kwalletd6"),
};

// The coroutine may be resumed from inside the job's own finished signal, so deletion is left to
// the event loop; a direct delete could destroy the job while it is still emitting.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <class J> using JobPtr = std::unique_ptr<J, JobDeleter>;

template <class J> JobPtr<J> makeJob(const QString& service, const QString& key) {
    JobPtr<J> job(new J(service));
    // QtKeychain jobs delete themselves after finishing by default. The error and text are read
    // after that point, so the JobPtr must be the only owner.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

QCoro::Task<void> runJob(QKeychain::Job* job) {
    // Listening before start(): a job may finish inside it.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    // The job is only borrowed: the caller has to keep its JobPtr until this task is done.
    job->start();
    co_await finished;
}

// A service counts when it owns its name now or the bus can start it.
QCoro::Task<QStringList> busNames(QDBusConnection bus, QString method) {
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(message));
    auto finished = qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_await finished;
    const QDBusPendingReply<QStringList> reply = *watcher;
    // Deferred for the same reason as with the jobs: the watcher may still be emitting finished.
    watcher.release()->deleteLater();
    // A failed query looks like an empty list, so the other query can still find a service.
    if (reply.isError()) {
        co_return QStringList();
    }
    const QStringList names = reply.value();
    co_return names;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {
}

void KeychainSecureStore::useMemoryOnly(const QString& why) {
    // An unset value does not equal false, so this returns only when memory mode is already on,
    // and the log line appears once. A remembered true is overwritten, which is how a back end
    // lost later is handled.
    if (available_ == false) {
        return;
    }
    available_ = false;
    devLog(QStringLiteral("no secret service (%1) — secrets are kept in memory only and are "
                          "lost when the app quits")
               .arg(why),
           logNameKeychainSecureStore);
}

QCoro::Task<bool> KeychainSecureStore::backendAvailable() {
    if (available_) {
        co_return *available_;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        useMemoryOnly(QStringLiteral("no session bus"));
        co_return false;
    }
    // The names owned now and those the bus can start are joined in one list, because a service
    // that is not running yet is started on demand.
    QCoro::Task<QStringList> running = busNames(bus, QStringLiteral("ListNames"));
    QStringList names = co_await running;
    QCoro::Task<QStringList> activatable = busNames(bus, QStringLiteral("ListActivatableNames"));
    names += co_await activatable;
    // Another call may have finished its own probe during the two awaits; its answer stands, so a
    // switch to memory is not undone here.
    if (available_) {
        co_return *available_;
    }
    // One match is enough; which of the services it was is not remembered.
    for (const QString& name : secretServiceNames) {
        if (names.contains(name)) {
            available_ = true;
            co_return true;
        }
    }
    useMemoryOnly(QStringLiteral("none on the session bus"));
    co_return false;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    QCoro::Task<bool> probing = backendAvailable();
    if (!co_await probing) {
        QCoro::Task<std::optional<QString>> reading = memory_.read(key);
        co_return co_await reading;
    }
    const auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    QCoro::Task<void> running = runJob(job.get());
    co_await running;
    switch (job->error()) {
    case QKeychain::NoError: {
        const QString value = job->textData();
        co_return value;
    }
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    // The probe found a service name, but QtKeychain cannot use it. Memory holds only what was
    // written in memory mode, so this usually reads as nothing right after the switch.
    case QKeychain::NoBackendAvailable: {
        useMemoryOnly(QStringLiteral("back end unavailable"));
        QCoro::Task<std::optional<QString>> reading = memory_.read(key);
        co_return co_await reading;
    }
    default:
        throw SecureStoreError(
            QStringLiteral("read of \"%1\" failed: %2").arg(key, job->errorString()).toStdString());
    }
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    QCoro::Task<bool> probing = backendAvailable();
    if (co_await probing) {
        const auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
        job->setTextData(value);
        QCoro::Task<void> running = runJob(job.get());
        co_await running;
        if (job->error() == QKeychain::NoError) {
            co_return;
        }
        // The value is not put in memory after such a failure; the caller learns of it through the
        // exception, whose text is given the key and not the value.
        if (job->error() != QKeychain::NoBackendAvailable) {
            throw SecureStoreError(QStringLiteral("write of \"%1\" failed: %2")
                                       .arg(key, job->errorString())
                                       .toStdString());
        }
        useMemoryOnly(QStringLiteral("back end unavailable"));
    }
    // Reached when the probe found no service and when the job has just reported none, so in both
    // cases the value is kept for this run.
    QCoro::Task<void> writing = memory_.write(key, value);
    co_await writing;
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    // The memory copy goes too, whichever back end held the entry.
    QCoro::Task<void> forgetting = memory_.remove(key);
    co_await forgetting;
    QCoro::Task<bool> probing = backendAvailable();
    if (!co_await probing) {
        co_return;
    }
    const auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    QCoro::Task<void> running = runJob(job.get());
    co_await running;
    switch (job->error()) {
    // An entry that was not there counts as removed, so removing twice is no error.
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        co_return;
    case QKeychain::NoBackendAvailable:
        useMemoryOnly(QStringLiteral("back end unavailable"));
        co_return;
    default:
        throw SecureStoreError(QStringLiteral("delete of \"%1\" failed: %2")
                                   .arg(key, job->errorString())
                                   .toStdString());
    }
}
