/*
 * Turns an editor's draft into compact JSON text under a key built from company and type, and
 * reads it back while checking its shape. Each public save, load or clear derives its key through
 * draftKey or tagsKey, reaches the store through prefs(), and hands its write to write(), which
 * attaches failure logging. The try blocks catch what is thrown while a value is built or a write
 * is started. Loading treats an absent draft as normal and logs a damaged one, so callers get an
 * empty result either way.
 */
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"

#include "core/logging/dev_log.h"
#include "utils/common/json_text.h"
#include "utils/pref_write_log.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Parses stored text and accepts only a JSON object, so an array or broken text gives nullopt. The
// text must hold a value, because it is dereferenced unchecked; both loaders return early on a
// missing text before calling this.
std::optional<QJsonObject> storedObject(const std::optional<QString>& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

} // namespace

CoreMemoryDraftPersistenceService::CoreMemoryDraftPersistenceService(
    std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

// The shared store is looked up on each call rather than in the constructor, so building the
// service with null does not touch it.
SharedPrefUtils& CoreMemoryDraftPersistenceService::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

QString CoreMemoryDraftPersistenceService::draftKey(const QString& companyId, CoreMemoryType type) {
    return QLatin1String(bodyPrefix) + companyId + QLatin1Char('_') + coreMemoryTypeWire(type);
}

QString CoreMemoryDraftPersistenceService::tagsKey(const QString& companyId, CoreMemoryType type) {
    return QLatin1String(tagsPrefix) + companyId + QLatin1Char('_') + coreMemoryTypeWire(type);
}

void CoreMemoryDraftPersistenceService::write(QCoro::Task<bool> task, const QString& label) {
    logPrefWriteFailure(std::move(task), label, QString::fromLatin1(logName));
}

void CoreMemoryDraftPersistenceService::saveBody(const QString& body, const QString& companyId,
                                                 const QString& title, CoreMemoryType type) {
    const QString label = QStringLiteral("draft save");
    try {
        const QJsonObject json{{QStringLiteral("title"), title}, {QStringLiteral("body"), body}};
        write(prefs().saveString(draftKey(companyId, type), compactJsonText(json)), label);
    } catch (...) {
        devLogAs<CoreMemoryDraftPersistenceService>(label + QStringLiteral(" failed"));
    }
}

std::optional<CoreMemoryDraftPersistenceService::Body>
CoreMemoryDraftPersistenceService::loadBody(const QString& companyId, CoreMemoryType type) const {
    try {
        const std::optional<QString> text = prefs().getString(draftKey(companyId, type));
        // No draft is an ordinary state, so it returns here and skips the failure log at the end.
        if (!text || text->isEmpty()) {
            return std::nullopt;
        }
        const std::optional<QJsonObject> json = storedObject(text);
        // Separates an absent field from a wrongly typed one: missing or null reads as an empty
        // string, any other non-string as nullopt. It dereferences json, so it may be called only
        // after the check below.
        const auto field = [&json](const char* key) -> std::optional<QString> {
            const QJsonValue value = json->value(QLatin1String(key));
            if (value.isUndefined() || value.isNull()) {
                return QString();
            }
            if (!value.isString()) {
                return std::nullopt;
            }
            return value.toString();
        };
        if (json) {
            const std::optional<QString> body = field("body");
            const std::optional<QString> title = field("title");
            // Both fields must be readable or the whole draft is refused. A null title with body
            // "x" loads as body "x" and an empty title; a title of 5 with the same body loads
            // nothing.
            if (body && title) {
                return Body{*body, *title};
            }
        }
    } catch (...) {
    }
    // Reached by unparsable text, a wrongly typed field and a caught exception alike, which is why
    // the catch block above is empty.
    devLogAs<CoreMemoryDraftPersistenceService>(QStringLiteral("draft load failed"));
    return std::nullopt;
}

void CoreMemoryDraftPersistenceService::clearBody(const QString& companyId, CoreMemoryType type) {
    const QString label = QStringLiteral("draft clear");
    try {
        write(prefs().remove(draftKey(companyId, type)), label);
    } catch (...) {
        devLogAs<CoreMemoryDraftPersistenceService>(label + QStringLiteral(" failed"));
    }
}

void CoreMemoryDraftPersistenceService::clear(const QString& companyId, CoreMemoryType type) {
    // The body removal handles its own exceptions, so the tag names are still removed when it
    // fails.
    clearBody(companyId, type);
    const QString label = QStringLiteral("draft tags clear");
    try {
        write(prefs().remove(tagsKey(companyId, type)), label);
    } catch (...) {
        devLogAs<CoreMemoryDraftPersistenceService>(label + QStringLiteral(" failed"));
    }
}

void CoreMemoryDraftPersistenceService::saveTagNames(const QString& companyId,
                                                     const QMap<QString, QString>& names) {
    // The type is fixed here, so loadTagNames finds these names only when asked for the
    // announcement type.
    const QString key = tagsKey(companyId, CoreMemoryType::announcement);
    const QString label =
        names.isEmpty() ? QStringLiteral("draft tags clear") : QStringLiteral("draft tags save");
    try {
        // An empty map removes the key instead of storing an empty object; the label chosen above
        // follows the same test, so a logged failure names the operation that was tried.
        if (names.isEmpty()) {
            write(prefs().remove(key), label);
            return;
        }
        QJsonObject json;
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            json.insert(it.key(), it.value());
        }
        write(prefs().saveString(key, compactJsonText(json)), label);
    } catch (...) {
        devLogAs<CoreMemoryDraftPersistenceService>(label + QStringLiteral(" failed"));
    }
}

QMap<QString, QString> CoreMemoryDraftPersistenceService::loadTagNames(const QString& companyId,
                                                                       CoreMemoryType type) const {
    QMap<QString, QString> names;
    try {
        const std::optional<QString> text = prefs().getString(tagsKey(companyId, type));
        if (!text || text->isEmpty()) {
            return names;
        }
        const std::optional<QJsonObject> json = storedObject(text);
        if (!json) {
            devLogAs<CoreMemoryDraftPersistenceService>(QStringLiteral("draft tags load failed"));
            return names;
        }
        for (auto it = json->constBegin(); it != json->constEnd(); ++it) {
            // A value that is not a string is skipped alone, and the other names survive, unlike
            // loadBody, where one bad field rejects the draft.
            if (it.value().isString()) {
                names.insert(it.key(), it.value().toString());
            }
        }
    } catch (...) {
        devLogAs<CoreMemoryDraftPersistenceService>(QStringLiteral("draft tags load failed"));
    }
    return names;
}
