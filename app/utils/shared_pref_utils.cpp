/*
 * Keeps string preferences in memory and mirrors them to one JSON file. init() must load the file
 * first; after that, reads come from the map, and each change updates the map and queues a write
 * of the whole store on a single worker thread. The user record takes the same path but is
 * encrypted before it is saved and decrypted when read. The task of a saving call yields whether
 * its write reached the disk.
 */
#include "utils/shared_pref_utils.h"

#include "core/logging/dev_log.h"
#include "shared/encryption_service.h"
#include "utils/common/json_text.h"

#include "framework/sqlite/private_files.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <map>
#include <stdexcept>

namespace {

const QString kSharedPrefUtilsLogName = QStringLiteral("SharedPrefUtils");

// The mutex guards the shared pointer, not the preferences behind it.
struct ProcessWide {
    QMutex mutex;
    std::shared_ptr<SharedPrefUtils> prefs;
};

ProcessWide& processWide() {
    static ProcessWide p;
    return p;
}

// Runs on the writer thread: the whole store replaces the file in one rename.
bool writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile creates its temporary file beside the target, so the folder has to exist first.
    private_files::makeFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Drafts and the user record are private to the user.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After a short write commit() is skipped, and QSaveFile discards the temporary file; the
    // previous preferences stay in place.
    return file.write(bytes) == bytes.size() && file.commit();
}

QString errorKindName(EncryptionError::Kind kind) {
    switch (kind) {
    case EncryptionError::Kind::NotBase64:
        return QStringLiteral("not Base64");
    case EncryptionError::Kind::TooShort:
        return QStringLiteral("too short");
    case EncryptionError::Kind::BadKeyOrPadding:
        return QStringLiteral("wrong key or padding");
    case EncryptionError::Kind::NotUtf8:
        return QStringLiteral("not UTF-8");
    // Leaves the switch for the final return, which also serves a value outside the enumeration.
    case EncryptionError::Kind::CryptoFailure:
        break;
    }
    return QStringLiteral("cipher failure");
}

} // namespace

struct SharedPrefUtils::Impl {
    QString path;
    bool loaded = false;
    std::map<QString, QString> values;
    // One thread, so file writes happen in the order the changes were made.
    QThreadPool writer;
};

QString SharedPrefUtils::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/shared_preferences.json");
}

// Creates the store on first use but does not load it; init() is still needed. After setInstance()
// with null, the next call creates a default store.
std::shared_ptr<SharedPrefUtils> SharedPrefUtils::instance() {
    ProcessWide& p = processWide();
    QMutexLocker lock(&p.mutex);
    if (!p.prefs) {
        p.prefs = std::make_shared<SharedPrefUtils>(defaultFilePath());
    }
    return p.prefs;
}

void SharedPrefUtils::setInstance(std::shared_ptr<SharedPrefUtils> prefs) {
    ProcessWide& p = processWide();
    QMutexLocker lock(&p.mutex);
    p.prefs = std::move(prefs);
}

SharedPrefUtils::SharedPrefUtils(QString filePath) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(filePath);
    impl_->writer.setMaxThreadCount(1);
}

SharedPrefUtils::~SharedPrefUtils() {
    // Lets queued writes finish, so changes made just before destruction still get written.
    impl_->writer.waitForDone();
}

const QString& SharedPrefUtils::filePath() const {
    return impl_->path;
}

// Reads without suspending, so the store is loaded by the time the call returns. A file that does
// not exist means an empty store.
QCoro::Task<void> SharedPrefUtils::init() {
    if (impl_->loaded) {
        co_return;
    }
    // A few kilobytes, read once before the first screen.
    QFile file(impl_->path);
    if (file.exists()) {
        QJsonParseError error{};
        QJsonDocument document;
        if (file.open(QIODevice::ReadOnly)) {
            document = QJsonDocument::fromJson(file.readAll(), &error);
            file.close();
        }
        // A default document is not an object, so a failed open, a parse error and a JSON array
        // all end here.
        if (!document.isObject()) {
            devLog(QStringLiteral("preferences file unreadable, starting empty"),
                   kSharedPrefUtilsLogName);
            const QString aside = impl_->path + QStringLiteral(".corrupt");
            // QFile::rename() does not overwrite, so an older copy has to go first; the latest
            // unreadable file is the one kept.
            QFile::remove(aside);
            QFile::rename(impl_->path, aside);
        } else {
            const QJsonObject object = document.object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                // Values of other types are skipped, and as persist() writes the map alone, they
                // leave the file at the next change.
                if (it.value().isString()) {
                    impl_->values[it.key()] = it.value().toString();
                }
            }
        }
    }
    impl_->loaded = true;
}

bool SharedPrefUtils::isLoaded() const {
    return impl_->loaded;
}

// Without this check, a save before init() would replace the stored file with a nearly empty map.
void SharedPrefUtils::requireLoaded() const {
    if (!impl_->loaded) {
        throw std::logic_error(
            "SharedPrefUtils.init() must finish before the preferences are used.");
    }
}

QCoro::Task<bool> SharedPrefUtils::saveString(QString key, QString value) {
    requireLoaded();
    // The map changes before the write is queued, so getString() sees the new value at once. It
    // keeps that value even if the write fails and the result is false.
    impl_->values[key] = std::move(value);
    QCoro::Task<bool> written = persist();
    co_return co_await written;
}

std::optional<QString> SharedPrefUtils::getString(const QString& key) const {
    requireLoaded();
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        return std::nullopt;
    }
    return it->second;
}

QCoro::Task<bool> SharedPrefUtils::saveBool(QString key, bool value) {
    return saveString(std::move(key), value ? QStringLiteral("true") : QStringLiteral("false"));
}

std::optional<bool> SharedPrefUtils::getBool(const QString& key,
                                             std::optional<bool> defaultValue) const {
    const std::optional<QString> stored = getString(key);
    if (!stored) {
        return defaultValue;
    }
    // Any stored text other than "true", in whatever case, reads as false: "TRUE" gives true, "1"
    // gives false. The default applies to a missing key alone.
    return stored->toLower() == QLatin1String("true");
}

QCoro::Task<bool> SharedPrefUtils::remove(QString key) {
    requireLoaded();
    // An absent key is no error; the file is written all the same.
    impl_->values.erase(key);
    QCoro::Task<bool> written = persist();
    co_return co_await written;
}

bool SharedPrefUtils::containsKey(const QString& key) const {
    requireLoaded();
    return impl_->values.count(key) != 0;
}

QStringList SharedPrefUtils::keys() const {
    requireLoaded();
    QStringList result;
    result.reserve(static_cast<qsizetype>(impl_->values.size()));
    // The keys come out sorted, because std::map iterates in key order.
    for (const auto& [key, value] : impl_->values) {
        result.append(key);
    }
    return result;
}

QCoro::Task<bool> SharedPrefUtils::saveUserJson(QJsonObject json) {
    requireLoaded();
    const QString text = compactJsonText(json);
    // If encryption throws, the exception ends up in the returned task and the stored record is
    // unchanged.
    QString encrypted = EncryptionService::instance().encryptText(text);
    QCoro::Task<bool> saved = saveString(userKey(), std::move(encrypted));
    co_return co_await saved;
}

// A missing record, a failed decryption and text that is not a JSON object all give no value. The
// stored entry is left as it is.
std::optional<QJsonObject> SharedPrefUtils::readUserJson() const {
    const std::optional<QString> stored = getString(userKey());
    if (!stored) {
        return std::nullopt;
    }
    QString text;
    try {
        text = EncryptionService::instance().decryptText(*stored);
    } catch (const EncryptionError& error) {
        devLog(QStringLiteral("decrypt failed key=%1 (%2)")
                   .arg(userKey(), errorKindName(error.kind())),
               kSharedPrefUtilsLogName);
        return std::nullopt;
    } catch (const std::logic_error&) {
        devLog(QStringLiteral("decrypt failed key=%1 (encryption key setting)").arg(userKey()),
               kSharedPrefUtilsLogName);
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

QCoro::Task<bool> SharedPrefUtils::persist() {
    // The snapshot is taken on the calling thread, so the worker never reads the map. Saving a and
    // then b queues a file with a, then one with both, and the newest state lands last.
    QJsonObject object;
    for (const auto& [key, value] : impl_->values) {
        object.insert(key, value);
    }
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Shared because QPromise can only be moved, while the pool stores its job in a copyable
    // std::function.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> written = promise->future();
    promise->start();
    impl_->writer.start([promise, path = impl_->path, bytes = std::move(bytes)] {
        promise->addResult(writeFile(path, bytes));
        // Completes the future, which resumes the coroutine waiting below; a failed write still
        // arrives here, with false as its result.
        promise->finish();
    });
    // Nothing of `this` is touched after the write, so the store may go meanwhile.
    co_return co_await written;
}
