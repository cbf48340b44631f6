#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// The application's preferences: small texts and flags that survive a restart
// (session keys, language, drafts, sync cursors, user settings). Everything is
// stored as text, booleans as "true" / "false"; the signed-in user's record
// (key "user") is stored encrypted by EncryptionService.
//
// The values live in memory once init() has loaded them; reads are immediate.
// Each write changes memory at once, then writes the whole store to one JSON
// file (owner-only, replaced atomically) on a background thread and answers
// whether that file write succeeded. Writes reach the file in the order made.
// A failed file write leaves the change in memory; the next write persists it.
//
// One process-wide instance (instance()); tests build their own on a folder of
// their own and may install it with setInstance(). Used on the UI thread.
class SharedPrefUtils {
public:
    // The key of the encrypted user record.
    static QString userKey() { return QStringLiteral("user"); }

    // "shared_preferences.json" in the application's config folder.
    static QString defaultFilePath();
    // The process-wide store, created on first use over defaultFilePath().
    static std::shared_ptr<SharedPrefUtils> instance();
    // Replaces the process-wide store; null goes back to the default on next use.
    static void setInstance(std::shared_ptr<SharedPrefUtils> prefs);

    explicit SharedPrefUtils(QString filePath);
    // Waits for writes still on their way to the file.
    ~SharedPrefUtils();
    SharedPrefUtils(const SharedPrefUtils&) = delete;
    SharedPrefUtils& operator=(const SharedPrefUtils&) = delete;

    const QString& filePath() const;

    // Loads the file the first time; later calls return at once. A file that
    // cannot be read as a store is moved aside ("<file>.corrupt") and the store
    // starts empty, so the next write does not destroy it.
    QCoro::Task<void> init();
    bool isLoaded() const;

    // Every operation below throws std::logic_error before init() has finished.
    QCoro::Task<bool> saveString(QString key, QString value);
    std::optional<QString> getString(const QString& key) const;
    QCoro::Task<bool> saveBool(QString key, bool value);
    // Nothing stored gives `defaultValue`; otherwise true exactly when the
    // stored text, lower-cased, is "true".
    std::optional<bool> getBool(const QString& key,
                                std::optional<bool> defaultValue = std::nullopt) const;
    QCoro::Task<bool> remove(QString key);
    bool containsKey(const QString& key) const;
    // Every stored key, sorted.
    QStringList keys() const;

    // Stores toJson(user) encrypted under "user". Throws what EncryptionService
    // throws (a missing SH_ENCRYPT_KEY among them) when the task is awaited.
    template <class T, class ToJson> QCoro::Task<bool> saveObject(ToJson toJson, const T& user) {
        return saveUserJson(toJson(user));
    }
    // The user read back from "user" with fromJson, or nothing when absent,
    // not decryptable (logged without the value) or not decodable (fromJson
    // may throw to refuse the record).
    template <class FromJson>
    auto getObject(FromJson fromJson) const
        -> std::optional<std::invoke_result_t<FromJson&, const QJsonObject&>> {
        const std::optional<QJsonObject> json = readUserJson();
        if (!json) {
            return std::nullopt;
        }
        try {
            return fromJson(*json);
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    struct Impl;

    QCoro::Task<bool> saveUserJson(QJsonObject json);
    std::optional<QJsonObject> readUserJson() const;
    void requireLoaded() const;
    QCoro::Task<bool> persist();

    std::unique_ptr<Impl> impl_;
};
