#include "udid_keychain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include <qt6keychain/keychain.h>

namespace {

// The names QtKeychain talks to on Linux: the freedesktop secret service, or KWallet.
const QStringList kSecretServiceNames = {
    QStringLiteral("org.freedesktop.secrets"),
    QStringLiteral("org.kde.kwalletd5"),
    QStringLiteral("org.kde.kwalletd6"),
};

} // namespace

UdidKeychain::UdidKeychain(QString service, QString account, std::unique_ptr<UdidStore> fallback)
    : service_(std::move(service)), account_(std::move(account)), fallback_(std::move(fallback)) {
}

void UdidKeychain::read(ReadDone done) {
    probeSecretService([this, done = std::move(done)](bool running) mutable {
        if (!running) {
            fallback_->read(std::move(done));
            return;
        }
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(account_);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [this, done = std::move(done)](QKeychain::Job* finished) mutable {
                             auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(finished);
                             switch (readJob->error()) {
                             case QKeychain::NoError:
                                 done({readJob->binaryData(), std::nullopt});
                                 break;
                             case QKeychain::EntryNotFound:
                                 done({});
                                 break;
                             case QKeychain::NoBackendAvailable:
                                 fallback_->read(std::move(done));
                                 break;
                             default:
                                 done({std::nullopt, readJob->errorString()});
                                 break;
                             }
                         });
        job->start();
    });
}

void UdidKeychain::write(const QString& value, WriteDone done) {
    probeSecretService([this, value, done = std::move(done)](bool running) mutable {
        if (!running) {
            fallback_->write(value, std::move(done));
            return;
        }
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(account_);
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [this, value, done = std::move(done)](QKeychain::Job* finished) mutable {
                             if (finished->error() == QKeychain::NoError) {
                                 done(std::nullopt);
                             } else if (finished->error() == QKeychain::NoBackendAvailable) {
                                 fallback_->write(value, std::move(done));
                             } else {
                                 done(finished->errorString());
                             }
                         });
        job->start();
    });
}

void UdidKeychain::probeSecretService(std::function<void(bool running)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    // A service counts when it owns its name now or the bus can start it.
    struct Probe {
        QStringList names;
        int pending = 2;
        std::function<void(bool)> done;
    };
    auto probe = std::make_shared<Probe>();
    probe->done = std::move(done);
    for (const QString& method :
         {QStringLiteral("ListNames"), QStringLiteral("ListActivatableNames")}) {
        const QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), method);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [probe](QDBusPendingCallWatcher* finished) {
                             const QDBusPendingReply<QStringList> reply = *finished;
                             if (!reply.isError()) {
                                 probe->names += reply.value();
                             }
                             finished->deleteLater();
                             if (--probe->pending == 0) {
                                 bool running = false;
                                 for (const QString& name : kSecretServiceNames) {
                                     running = running || probe->names.contains(name);
                                 }
                                 probe->done(running);
                             }
                         });
    }
}
