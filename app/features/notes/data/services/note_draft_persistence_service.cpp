/*
 * Keeps note drafts as JSON text in a preferences store, under a key derived from the company id.
 * Saving encodes the draft and starts a write, loading parses the text back, and clearing removes
 * the key. The three meet at draftKey(), so a draft is found again only while that derivation
 * stays the same. Exceptions raised on the way are logged and end there: a load then reports no
 * draft, a save or clear simply returns.
 */
#include "features/notes/data/services/note_draft_persistence_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/json_fields.h"
#include "utils/common/json_text.h"
#include "utils/pref_write_log.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

namespace {

// Call this only from inside a catch block: std::current_exception() is null once no exception is
// being handled.
void logNoteDraftFailure(const QString& label) {
    devLogAs<NoteDraftPersistenceService>(label + QStringLiteral(": ") +
                                          exceptionText(std::current_exception()));
}

} // namespace

NoteDraftPersistenceService::NoteDraftPersistenceService(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

// Resolved at each use, so the process-wide store is not asked for until the first save, load or
// clear.
SharedPrefUtils& NoteDraftPersistenceService::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

QString NoteDraftPersistenceService::draftKey(const QString& companyId) {
    return QLatin1String(keyPrefix) + companyId;
}

QString NoteDraftPersistenceService::encode(const NoteDraft& draft) {
    QJsonArray tags;
    for (const Tag& tag : draft.tags) {
        tags.append(tag.toJson());
    }
    // Written by hand: a JSON object would sort the keys.
    QString text = QStringLiteral("{\"title\":");
    appendJsonString(text, draft.title);
    text += QStringLiteral(",\"body\":");
    appendJsonString(text, draft.body);
    // The closing part supplies the last brace, so a new field has to go in before it. Title A,
    // body B and no tags give {"title":"A","body":"B","tags":[]}.
    text += QStringLiteral(",\"tags\":") + compactJsonText(tags) + QLatin1Char('}');
    return text;
}

void NoteDraftPersistenceService::save(const QString& companyId, const NoteDraft& draft) {
    const QString label = QStringLiteral("draft save failed");
    try {
        // encode() runs inside the try as well, so a tag that fails to serialize is logged under
        // the same label as a failed write.
        logPrefWriteFailure(prefs().saveString(draftKey(companyId), encode(draft)), label,
                            QString::fromLatin1(logName));
    } catch (...) {
        logNoteDraftFailure(label);
    }
}

std::optional<NoteDraft> NoteDraftPersistenceService::load(const QString& companyId) const {
    try {
        const std::optional<QString> stored = prefs().getString(draftKey(companyId));
        // Empty text counts as no draft. Passed on to the parser it would be logged as damaged.
        if (!stored || stored->isEmpty()) {
            return std::nullopt;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
        // Both tests are needed: the text [] parses without error yet is no object. The throw is
        // caught below, which logs it and returns nothing.
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            throw std::runtime_error("the stored draft is not a JSON object");
        }
        const QJsonObject json = document.object();
        NoteDraft draft;
        const QJsonValue tags = json.value(QStringLiteral("tags"));
        // Tags that are absent or not an array leave the list empty and do not cost the user the
        // title and body.
        if (tags.isArray()) {
            for (const QJsonObject& tag : json_fields::objectElements(tags.toArray())) {
                draft.tags.append(Tag::fromJson(tag));
            }
        }
        draft.title = json_fields::strictText(json, QStringLiteral("title"), QString());
        draft.body = json_fields::strictText(json, QStringLiteral("body"), QString());
        return draft;
    } catch (...) {
        logNoteDraftFailure(QStringLiteral("draft load failed"));
        return std::nullopt;
    }
}

void NoteDraftPersistenceService::clear(const QString& companyId) {
    const QString label = QStringLiteral("draft clear failed");
    try {
        logPrefWriteFailure(prefs().remove(draftKey(companyId)), label,
                            QString::fromLatin1(logName));
    } catch (...) {
        logNoteDraftFailure(label);
    }
}
